#pragma once
// The slide show's look-ahead: the next slides are read and brought to the size they will be
// shown at on a worker thread while the current one is on screen, so that a tick only puts a
// finished picture into the hidden display box. Files the image loader reads through a
// picture box (cur, emf, gif, ico, rle, wmf) stay on the interface thread.
#include "imaging/codecs/Codecs.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <thread>

struct SlideRequest {
    QString path;
    float boxW = 0; // the display box's inner size, twips
    float boxH = 0;
    float tx = 15;  // twips per pixel
    float ty = 15;
    bool fit = false;
    bool operator==(const SlideRequest &) const = default;
};

struct PreparedSlide {
    bool loaded = false;
    int32_t w0 = 0; // the natural size in twips, as TagTamano holds it
    int32_t h0 = 0;
    // The picture the imaging control gets: the image itself, or, when it is shown reduced,
    // the image resampled to exactly the shown size (then drawn one to one).
    QImage picture;
    bool atShownSize = false;
    // The file as it was read; a held slide whose file has changed since (or was read while
    // it changed, or could not be read) is prepared again when it is taken.
    std::optional<img::FileStamp> stamp;
};

// Whether the file can be prepared away from the interface thread.
bool CanPrepareAhead(const QString &path);

// The shown size in pixels of a slide of w0 x h0 twips at factor z, as the control's twips
// size lands on the screen.
QSize ShownPixels(int32_t w0, int32_t h0, float z, float tx, float ty);

// One slide's work, on any thread: the file read as the image loader reads it (same codecs,
// same pixel limit), a JPEG decoded at the reduced scale that still covers the shown size.
PreparedSlide PrepareSlide(const SlideRequest &request);

class SlideLookAhead {
public:
    SlideLookAhead();
    ~SlideLookAhead();
    SlideLookAhead(const SlideLookAhead &) = delete;
    SlideLookAhead &operator=(const SlideLookAhead &) = delete;

    // Starts preparing the slide on the worker, unless it is held or on its way already.
    void Request(const SlideRequest &request);
    // The slide: the prepared one (waiting for it when the worker is on it), or prepared
    // here and now when it was never asked for.
    PreparedSlide Take(const SlideRequest &request);
    // Whether the slide is prepared and held, its file unchanged since.
    bool IsReady(const SlideRequest &request);
    // Forgets every slide held or queued.
    void Clear();

    // Slides held at most: the two on the display boxes, the next and one more.
    static constexpr size_t kKept = 4;

private:
    struct Entry {
        SlideRequest request;
        enum State { Queued, Working, Done } state = Queued;
        PreparedSlide slide;
        uint64_t lastUse = 0;
    };
    void Work();
    std::list<Entry>::iterator Find(const SlideRequest &request);
    static bool StillCurrent(const Entry &e);
    void Trim();

    std::mutex m_;
    std::condition_variable changed_;
    std::list<Entry> entries_;
    uint64_t clock_ = 0;
    bool stop_ = false;
    std::thread worker_;
};
