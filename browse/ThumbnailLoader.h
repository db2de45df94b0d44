#pragma once
// The files of one thumbnails page, decoded on worker threads while the interface thread
// waits for them in cell order. Each file is read as the image loader reads it (same codecs,
// same pixel limit), its size taken from its header for the caption, JPEGs decoded at the
// reduced scale that still covers the fitted size, and the picture resampled to the fitted
// size there. Files the loader opens through its picture box are drawn over white there,
// as the box draws them; only metafiles, which are drawn rather than decoded, are left to
// the interface thread.
#include "browse/ThumbnailMath.h"
#include "imaging/codecs/Codecs.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

struct ThumbnailRequest {
    QString path;
    float bw = 0; // the box, twips
    float bh = 0;
    float tx = 15; // twips per pixel
    float ty = 15;
    friend bool operator==(const ThumbnailRequest &, const ThumbnailRequest &) = default;
};

struct LoadedThumbnail {
    bool loaded = false;
    int32_t W0 = 0; // the picture at 100 %, twips (as ImageWidth and ImageHeight read)
    int32_t H0 = 0;
    ThumbnailFit fit;
    QImage picture; // what the cell draws: resampled to fit's size when it says so
    // Left to the interface thread, which loads it through the image loader.
    bool onInterfaceThread = false;
};

// True for the files only the interface thread may load: metafiles, drawn through the
// picture box by the image loader.
bool LoadsOnInterfaceThread(const QString &path);

// One file's work, on any thread.
LoadedThumbnail LoadThumbnail(const ThumbnailRequest &request);

// The picture as the cell draws it once the file is loaded at its full size (the
// interface-thread path, and files whose header could not be read).
void FitLoaded(LoadedThumbnail &t, const QImage &picture, int bitsPerPixel, bool alpha, float bw, float bh, float tx,
               float ty);

// Workers for a page, started at once; 0 threads means one per core, up to one per file.
class ThumbnailPageLoader {
public:
    ThumbnailPageLoader(std::vector<ThumbnailRequest> requests, int threads = 0);
    ~ThumbnailPageLoader();
    ThumbnailPageLoader(const ThumbnailPageLoader &) = delete;
    ThumbnailPageLoader &operator=(const ThumbnailPageLoader &) = delete;

    const std::vector<ThumbnailRequest> &Requests() const;
    // Whether the page's files are as they were when their decoding started (size, time,
    // inode): a page decoded ahead of its paint shows what its files hold now, or is
    // decoded again.
    bool FilesUnchanged() const;
    // Whether file k is done (Wait would not block).
    bool Ready(size_t k) const;
    // Waits at most `ms` for file k to be done; whether it is.
    bool ReadyWithin(size_t k, int ms) const;
    // Blocks until file k is done (files the interface thread loads come back not loaded,
    // at once).
    LoadedThumbnail Wait(size_t k);

    // Bytes the decodes in flight may hold together; a file estimated above it runs alone.
    static constexpr int64_t kMemoryBudget = int64_t(128) << 20;

private:
    struct State;
    void Work();
    std::shared_ptr<State> state_;
    std::vector<std::optional<img::FileStamp>> stamps_;
    int64_t startedNs_ = 0;
    std::vector<std::thread> threads_;
};
