#pragma once
// The screen object: its size and twips per pixel, and the program-wide mouse pointer,
// which is ONE state: setting it replaces the previous pointer, it never stacks.
#include <QString>

namespace tk {

class Form;

class Screen {
public:
    // 1440 / logical DPI (15 at 96 DPI).
    static float TwipsPerPixelX();
    static float TwipsPerPixelY();
    // The primary screen's size in twips.
    static float Width();
    static float Height();
    static int MousePointer();
    static void setMousePointer(int pointer);
};

} // namespace tk
