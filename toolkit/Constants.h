#pragma once
// The original toolkit's named values: colours, mouse pointers, form and control styles.
#include <QColor>
#include <cstdint>

namespace tk {

// Colours are 32-bit values &H00BBGGRR, red in the low byte. A value with the high bit set
// names a system colour (&H80000000 + index), resolved from the palette when drawn.
constexpr int32_t RGB(int r, int g, int b)
{
    return int32_t((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(int32_t c) { return c & 0xFF; }
constexpr int GreenOf(int32_t c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(int32_t c) { return (c >> 16) & 0xFF; }
// A colour value as Qt draws it (system colours resolved through the application palette).
QColor ToQColor(int32_t color);
int32_t FromQColor(const QColor &c);

constexpr int32_t vbBlack = 0x000000;
constexpr int32_t vbWhite = 0xFFFFFF;
constexpr int32_t vbRed = 0x0000FF;
constexpr int32_t vbGreen = 0x00FF00;
constexpr int32_t vbBlue = 0xFF0000;
constexpr int32_t vbYellow = 0x00FFFF;
constexpr int32_t vbMagenta = 0xFF00FF;
constexpr int32_t vbCyan = 0xFFFF00;

constexpr int32_t vbScrollBars = int32_t(0x80000000u);
constexpr int32_t vbDesktop = int32_t(0x80000001u);
constexpr int32_t vbActiveTitleBar = int32_t(0x80000002u);
constexpr int32_t vbInactiveTitleBar = int32_t(0x80000003u);
constexpr int32_t vbMenuBar = int32_t(0x80000004u);
constexpr int32_t vbWindowBackground = int32_t(0x80000005u);
constexpr int32_t vbWindowFrame = int32_t(0x80000006u);
constexpr int32_t vbMenuText = int32_t(0x80000007u);
constexpr int32_t vbWindowText = int32_t(0x80000008u);
constexpr int32_t vbTitleBarText = int32_t(0x80000009u);
constexpr int32_t vbActiveBorder = int32_t(0x8000000Au);
constexpr int32_t vbInactiveBorder = int32_t(0x8000000Bu);
constexpr int32_t vbApplicationWorkspace = int32_t(0x8000000Cu);
constexpr int32_t vbHighlight = int32_t(0x8000000Du);
constexpr int32_t vbHighlightText = int32_t(0x8000000Eu);
constexpr int32_t vbButtonFace = int32_t(0x8000000Fu);
constexpr int32_t vbButtonShadow = int32_t(0x80000010u);
constexpr int32_t vbGrayText = int32_t(0x80000011u);
constexpr int32_t vbButtonText = int32_t(0x80000012u);
constexpr int32_t vbInactiveCaptionText = int32_t(0x80000013u);
constexpr int32_t vb3DHighlight = int32_t(0x80000014u);
constexpr int32_t vb3DDKShadow = int32_t(0x80000015u);
constexpr int32_t vb3DLight = int32_t(0x80000016u);
constexpr int32_t vbInfoText = int32_t(0x80000017u);
constexpr int32_t vbInfoBackground = int32_t(0x80000018u);

// Mouse pointers (Control::MousePointer, Screen::MousePointer).
constexpr int vbDefault = 0;
constexpr int vbArrow = 1;
constexpr int vbCrosshair = 2;
constexpr int vbIbeam = 3;
constexpr int vbSizePointer = 5;
constexpr int vbSizeNESW = 6;
constexpr int vbSizeNS = 7;
constexpr int vbSizeNWSE = 8;
constexpr int vbSizeWE = 9;
constexpr int vbUpArrow = 10;
constexpr int vbHourglass = 11;
constexpr int vbNoDrop = 12;
constexpr int vbArrowHourglass = 13;
constexpr int vbArrowQuestion = 14;
constexpr int vbSizeAll = 15;
constexpr int vbHandPointer = 16; // stand-in for a custom hand cursor
constexpr int vbCustom = 99;      // the control's MouseIcon

// Form::Show
constexpr int vbModeless = 0;
constexpr int vbModal = 1;

// Form::WindowState
constexpr int vbNormal = 0;
constexpr int vbMinimized = 1;
constexpr int vbMaximized = 2;

// QueryUnload's UnloadMode
constexpr int vbFormControlMenu = 0;
constexpr int vbFormCode = 1;
constexpr int vbAppWindows = 2;
constexpr int vbAppTaskManager = 3;

// Form::BorderStyle
constexpr int vbBSNone = 0;
constexpr int vbFixedSingle = 1;
constexpr int vbSizable = 2;
constexpr int vbFixedDialog = 3;
constexpr int vbFixedToolWindow = 4;
constexpr int vbSizableToolWindow = 5;

// Align of picture boxes
constexpr int vbAlignNone = 0;
constexpr int vbAlignTop = 1;
constexpr int vbAlignBottom = 2;
constexpr int vbAlignLeft = 3;
constexpr int vbAlignRight = 4;

// ScaleMode of picture boxes
constexpr int vbTwips = 1;
constexpr int vbPixels = 3;

// Alignment of labels and text boxes
constexpr int vbLeftJustify = 0;
constexpr int vbRightJustify = 1;
constexpr int vbCenter = 2;

// BackStyle of labels and shapes
constexpr int vbTransparent = 0;
constexpr int vbOpaque = 1;

// Check box Value
constexpr int vbUnchecked = 0;
constexpr int vbChecked = 1;
constexpr int vbGrayed = 2;

// Line/Shape BorderStyle and PictureBox DrawStyle
constexpr int vbBSTransparent = 0; // shapes and lines: no border
constexpr int vbBSSolid = 1;
constexpr int vbBSDash = 2;
constexpr int vbBSDot = 3;
constexpr int vbSolid = 0; // DrawStyle
constexpr int vbDash = 1;
constexpr int vbDot = 2;

// ZOrder position
constexpr int vbBringToFront = 0;
constexpr int vbSendToBack = 1;

} // namespace tk
