#pragma once
// What a form's designer sets on each control, in one call a control: its name, its place in
// twips and its place in the tab order, and the caption of the controls that show one. A
// form's InitializeComponent then reads a line a control, as its design does.
#include "toolkit/Constants.h"
#include "toolkit/Control.h"
#include "toolkit/Form.h"

#include <QString>

namespace tk {

// Left, top, width and height in twips; a width or height of -1 keeps the control's own.
struct Bounds {
    float left = 0;
    float top = 0;
    float width = -1;
    float height = -1;
};

// No tab index: the control keeps the one it has.
inline constexpr int kNoTabIndex = -1;

inline void Design(Control &c, const char *name, Bounds b, int tabIndex = kNoTabIndex)
{
    c.setName(QString::fromLatin1(name));
    c.Move(b.left, b.top, b.width, b.height);
    if (tabIndex != kNoTabIndex)
        c.setTabIndex(tabIndex);
}

// Labels, buttons, check and option buttons: the caption is set before the control is placed.
template <class Captioned>
void Design(Captioned &c, const char *name, const char *caption, Bounds b, int tabIndex = kNoTabIndex)
{
    c.setCaption(QString::fromLatin1(caption));
    Design(static_cast<Control &>(c), name, b, tabIndex);
}

// A dialog of fixed size that sees its keys before its controls do (Enter, Escape, the access
// keys), at its client size in twips.
inline void DesignFixedDialog(Form &f, const char *name, const char *caption, float width, float height)
{
    f.setName(QString::fromLatin1(name));
    f.setCaption(QString::fromLatin1(caption));
    f.setBorderStyle(vbFixedDialog);
    f.setKeyPreview(true);
    f.Move(0, 0, width, height);
}

} // namespace tk
