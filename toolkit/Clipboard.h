#pragma once
// The clipboard object: images and text.
#include <QImage>
#include <QString>

namespace tk {

constexpr int vbCFText = 1;
constexpr int vbCFBitmap = 2;

class Clipboard {
public:
    static void Clear();
    static void SetData(const QImage &image);
    static QImage GetData();
    // Whether the clipboard holds data of the format (vbCFText, vbCFBitmap).
    static bool GetFormat(int format);
};

} // namespace tk
