// The imaging control: holds one picture, shows it scaled by ZoomFactor on its BackColor,
// and performs every pixel operation the program asks for. The operations carry the names
// and argument kinds the program calls them by; Integer arguments are 16-bit, Long 32-bit.
//
// Error rule: every operation sets LastError, 0 when it did its work and non-zero when it
// could not (no picture, bad arguments, unreadable or unwritable file). A picture put always
// succeeds, so it clears an earlier failure.
#pragma once

#include "imaging/DecodeAhead.h"
#include "imaging/Engine.h"
#include "imaging/ZoomView.h"
#include "toolkit/Control.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QPainter;

namespace img {

class ImagingDisplay;

// LastError values. Callers only compare with 0.
enum ImagingError : int16_t {
    ImagingOk = 0,
    ImagingErrNoPicture = 1,    // the operation needs a picture and there is none
    ImagingErrArgument = 2,     // an argument is out of range
    ImagingErrNotFound = 3,     // the file to load does not exist
    ImagingErrUnsupported = 4,  // not a picture file the component reads
    ImagingErrCorrupt = 5,      // the file is damaged
    ImagingErrTooLarge = 6,     // the picture is over the pixel limit
    ImagingErrSave = 7,         // the file could not be written
    ImagingErrSaveType = 8,     // the save type or the target's extension names no format
};

// SaveFileType codes. 0 takes the format from SaveFileName's extension.
enum ImagingSaveType : int32_t {
    SaveTypeByExtension = 0,
    SaveTypeBmp = 1,
    SaveTypeDcx = 2,
    SaveTypeDib = 3,
    SaveTypePbm = 4,
    SaveTypePcx = 5,
    SaveTypePgm = 6,
    SaveTypePng = 7,
    SaveTypeJpeg = 8,
    SaveTypePpm = 9,
    SaveTypeTga = 10,
    SaveTypeTif = 11,
    SaveTypeWpg = 12,
};

class ImagingControl : public tk::Control {
public:
    explicit ImagingControl(tk::Control* container);
    ~ImagingControl() override;

    // ---- Loading and the picture's size
    void setLoadFileName(const QString& path);   // put: loads the file (LastError tells)
    // Our own: the same load, letting the codec decode at a reduced scale that still
    // covers fitWithin (thumbnails). ImageWidth/ImageHeight then report the decoded size.
    void LoadFileFitting(const QString& path, QSize fitWithin);
    QString LoadFileName() const { return loadFileName_; }
    int16_t LastError() const { return lastError_; }
    int32_t ImageWidth() const;                  // twips: pixels x twips per pixel
    int32_t ImageHeight() const;
    // The picture object: the whole picture, 32-bit. A put takes a copy and resets the
    // processing area; an empty image empties the control. The picture put is a new one,
    // without the metadata of the photo loaded before.
    QImage Picture() const { return settled().image(); }
    void setPicture(const QImage& picture);
    // Our own: the picture of another control put into this one, with the depth, the
    // transparency and the metadata known of it, so no pixel needs looking at. A picture of the same size
    // that this control holds alone is written over; otherwise the pixels are shared until
    // either control changes them.
    void CopyPictureOf(const ImagingControl& other);
    // Our own: a put of a picture whose depth and see-through pixels are known (an undo
    // state), shared and not scanned. The photo's metadata stays: an undo state is the same
    // photo.
    void setPicture(const QImage& picture, int bitsPerPixel, bool hasAlpha);

    // Our own: a full-size load of a file held ahead as the reduced level it is shown from
    // (DecodeAhead::TakeLevel) shows that level at once and decodes the picture itself in the
    // background. The picture's size, depth and transparency are known meanwhile; everything
    // that needs its pixels waits for them (engine(), Picture() and every operation).
    void setShowsLevelFirst(bool on) { showsLevelFirst_ = on; }
    // The picture's pixels are still being decoded.
    bool PicturePending() const { return pending_.has_value(); }
    // Waits for the pixels of a pending picture; false when there is no picture (the
    // background decode failed: the control is then empty and LastError tells why).
    bool WaitForPicture() const { return !settled().isNull(); }
    // Called once a pending picture's pixels are in (PictureArrived) or its decode failed
    // (PictureFailed; the control is then empty), on the thread that waited for them.
    std::function<void()> PictureArrived;
    std::function<void()> PictureFailed;

    // ---- Display
    void ZoomFactor(float factor);               // 1.0 = 100 %; the caller sizes the control
    float ZoomFactor() const { return zoom_; }
    void setBackColor(int32_t colour) override;  // RGB long, red in the low byte
    void Refresh() override;                     // immediate repaint
    // Our own: the whole picture fitted into the control, in proportion and centred,
    // instead of drawn at ZoomFactor from the top left (the parameter dialog's preview).
    void setFitToControl(bool fit);
    bool FitToControl() const { return fit_; }
    // MousePointer (0 default, 2 cross), Tag, Left/Top/Width/Height, Visible, Move and
    // SetFocus are the toolkit's, as on every control.

    // ---- Processing area (image pixels)
    void ProcessArea(bool limit, int32_t left = 0, int32_t top = 0, int32_t width = 0, int32_t height = 0);

    // ---- Operations without arguments
    void Flip();
    void Mirror();
    void Negate();
    void Equalize();
    void Blur();
    void Diffuse();
    void Dilate();
    void Erode();
    void Median();
    void CopyToClipboard();                      // the whole picture
    void CommitPixels();                         // ends a run of SetPixel calls
    void SaveFile();                             // writes SaveFileName as SaveFileType says

    // ---- One Integer
    void Brightness(int16_t value);
    void Contrast(int16_t value);
    void Mosaic(int16_t size);
    void Sharpen(int16_t value);
    void Soften(int16_t value);
    void Solarize(int16_t threshold);
    void Parabolic(int16_t concave);             // 1 concave, 0 convex
    void Blend(int16_t value);
    void Pinch(int16_t value);

    // ---- Two Integers
    void AddNoise(int16_t frequency, int16_t intensity);
    void Perspective(int16_t direction, int16_t value);
    void ResizeImage(int16_t width, int16_t height);   // pixels, resampled to exactly that

    // ---- Three Integers
    void MotionBlur(int16_t intensity, int16_t speedX, int16_t speedY);
    void Ripple(int16_t frequency, int16_t intensity, int16_t direction);
    void AdjustHSL(int16_t hue, int16_t saturation, int16_t luminance);
    void ColorDepth(int16_t bits, int16_t palette, int16_t dither);

    // ---- Four Integers
    void AdjustRGB(int16_t mode, int16_t red, int16_t green, int16_t blue);
    void Crop(int16_t left, int16_t top, int16_t width, int16_t height);  // image pixels

    // ---- Reals
    void Gamma(float value);
    void Rotate(double degrees);                 // counter-clockwise; grows to hold it, corners in BackColor
    void Swirl(double& angle);

    // ---- Pixels (image pixels; colours are longs with red in the low byte)
    int32_t GetPixel(int16_t x, int16_t y);      // -1 (and LastError) outside the picture
    void SetPixel(int16_t x, int16_t y, int32_t& colour);

    // ---- Saving
    void setSaveFileName(const QString& path) { saveFileName_ = path; }
    QString SaveFileName() const { return saveFileName_; }
    void setSaveFileType(int32_t type) { saveFileType_ = type; }   // ImagingSaveType
    int32_t SaveFileType() const { return saveFileType_; }
    void setSaveJPEGSetting(int32_t setting) { saveJpegSetting_ = setting; }  // 0 = standard
    int32_t SaveJPEGSetting() const { return saveJpegSetting_; }
    void setSaveJPEGLumFactor(int32_t factor) { jpegLumFactor_ = factor; }    // 0 best .. 255 worst
    int32_t SaveJPEGLumFactor() const { return jpegLumFactor_; }
    void setSaveJPEGChromFactor(int32_t factor) { jpegChromFactor_ = factor; }
    int32_t SaveJPEGChromFactor() const { return jpegChromFactor_; }

    // ---- Our own, for the program and tests
    // The depth the picture was loaded at (1, 4, 8, 16, 24, 32).
    int BitsPerPixel() const { return pending_ ? pending_->held.bitsPerPixel : engine_.bitsPerPixel(); }
    Engine& engine() { return settled(); }
    const Engine& engine() const { return settled(); }
    // Draws the exposed part of the picture (widget pixels) with painter; the display's
    // paint event and the benchmark use it.
    void PaintExposed(QPainter& painter, const QRect& exposed);
    // The reduced level the display drew the picture from just before the last operation
    // changed it, with that picture's cacheKey (see ReducedLevels::lastDrawn); empty when
    // there is none. Handed over once: the control keeps it only until then, or until the
    // next change of the picture.
    SavedLevel TakeLevelBeforeEdit();
    // A level made from pixels equal to the picture now held (an undo state's, made when it
    // was last shown), for the next paint to use instead of building it, when it is the very
    // level that paint would build; dropped otherwise.
    void OfferLevel(SavedLevel level);
    // The display's reduced levels as they stand (tests and measurements).
    const ReducedLevels& Levels() const { return levels_; }

    // ---- Events (Button 1 = left, 2 = right, 4 = middle; X and Y twips from the top left;
    // moves keep coming while a button is held)
    tk::Event Click;
    tk::Event DblClick;
    tk::MouseEvent MouseDown;
    tk::MouseEvent MouseMove;
    tk::MouseEvent MouseUp;

private:
    friend class ImagingDisplay;
    void setResult(bool ok, ImagingError failure = ImagingErrArgument);
    bool needPicture();
    void finish(bool ok);
    // finish for a mirror (true) or a flip of the processing area.
    void finishTurned(bool ok, bool mirror);
    void pictureChanged();
    // pictureChanged for an operation on the picture: the level drawn from before is kept
    // for TakeLevelBeforeEdit.
    void pictureEdited();
    // Something the paint draws has changed: the display is to be painted again.
    void lookChanged();
    // The engine, with a pending picture's pixels waited for first.
    Engine& settled() const;
    // A pending picture is let go (another picture replaces it).
    void dropPending();
    // The picture's size, known while it is pending.
    QSize pictureSize() const;

    struct Pending {
        QString path;
        HeldLevel held;
        std::optional<QRect> area;  // a processing area set meanwhile
    };
    mutable std::optional<Pending> pending_;
    bool showsLevelFirst_ = false;

    ImagingDisplay* display_ = nullptr;
    // The display shows what the last whole paint drew at this size, nothing changed since:
    // a Refresh then has nothing to draw.
    bool drawnCurrent_ = false;
    QSize drawnSize_;
    mutable Engine engine_;
    mutable ReducedLevels levels_;
    SavedLevel levelBeforeEdit_;
    QString loadFileName_;
    QString saveFileName_;
    int32_t saveFileType_ = SaveTypeByExtension;
    int32_t saveJpegSetting_ = 0;
    int32_t jpegLumFactor_ = 13;
    int32_t jpegChromFactor_ = 13;
    mutable int16_t lastError_ = ImagingOk;
    float zoom_ = 1.0f;
    bool fit_ = false;
};

} // namespace img
