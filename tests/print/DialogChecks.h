#pragma once
// Checks the print dialogs' tests share: controls where the form designed them, captions
// with room in the substitute font, and the exclamation box a refusal shows.
#include "tests/support/Dialogs.h"
#include "toolkit/Control.h"
#include "toolkit/MsgBox.h"

#include <QString>
#include <QWidget>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace zt {

struct DesignedPlace {
    tk::Control &c;
    float left, top, width, height;
};

inline void ExpectDesignedPlaces(std::initializer_list<DesignedPlace> places)
{
    for (const DesignedPlace &p : places) {
        SCOPED_TRACE(p.c.Name().toStdString() + (p.c.Index() >= 0 ? std::to_string(p.c.Index()) : std::string()));
        EXPECT_FLOAT_EQ(p.c.Left(), p.left);
        EXPECT_FLOAT_EQ(p.c.Top(), p.top);
        EXPECT_FLOAT_EQ(p.c.Width(), p.width);
        EXPECT_FLOAT_EQ(p.c.Height(), p.height);
    }
}

// A check box or option button at its designed place, at least its designed width, wide
// enough for its whole caption and ending before rightLimit.
inline void ExpectRoomForCaption(const DesignedPlace &p, float rightLimit)
{
    SCOPED_TRACE(p.c.Name().toStdString() + std::to_string(p.c.Index()));
    EXPECT_FLOAT_EQ(p.c.Left(), p.left);
    EXPECT_FLOAT_EQ(p.c.Top(), p.top);
    EXPECT_FLOAT_EQ(p.c.Height(), p.height);
    EXPECT_GE(p.c.Width(), p.width);
    EXPECT_LE(p.c.Left() + p.c.Width(), rightLimit);
    EXPECT_GE(p.c.Width(), float(p.c.widget()->sizeHint().width()) * 15.0f);
}

// The last dialog asked was a refusal: the exclamation icon with OK under `title`.
inline void ExpectRefusal(const QString &title)
{
    const AskedDialog *a = lastAsked();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->kind, AskedDialog::MsgBox);
    EXPECT_EQ(a->title, title);
    EXPECT_EQ(a->style, tk::vbExclamation | tk::vbOKOnly);
}

} // namespace zt
