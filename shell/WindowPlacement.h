#pragma once
// The main window's normal rectangle as the settings file keeps it: the outer rectangle,
// frame included, in pixels. Qt places a window by its frame but sizes it by its client
// area, and the frame is known only once the window manager has framed the shown window;
// this keeps the two apart so that a window comes back exactly where it was instead of
// growing by its frame on every run. A window restored maximised is put at its normal
// rectangle the first time it is normal, whatever the window manager remembered.
#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

class WindowPlacement : public QObject {
public:
    explicit WindowPlacement(QWidget *window);
    // Puts the window's normal outer rectangle at `outer` (pixels, screen coordinates).
    void restore(const QRect &outer);
    // The normal (neither maximised nor minimised) outer rectangle now.
    QRect normalOuter() const;
    bool maximised() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A look on a move or resize, or a later one (by a timer) that may judge a placement.
    enum class Check { OnEvent, Later };
    void learnFrame(Check check);
    void learnFrameSoon();
    void place(const QMargins &frame);
    QWidget *window_;
    QMargins frame_;
    QRect restoredOuter_;
    QRect restoredClient_;
    // Until the window has been seen framed in its normal state at the restored rectangle,
    // with the frame it was placed by.
    bool placing_ = false;
    QMargins placedWith_;
    int placements_ = 0;
};
