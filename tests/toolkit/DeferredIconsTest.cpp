// The style's standard icons, made when first drawn, are the style's own.
#include "toolkit/DeferredIcons.h"
#include "toolkit/Form.h"

#include <QApplication>
#include <QIcon>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the proxy style that creating a tk::Form puts on the application: it must be installed a
// single time, and its deferred icons must match those of the style behind it in nullness, size
// and pixels.
TEST(DeferredIcons, AFormPutsTheStyleBehindTheProxyOnce)
{
    tk::Form f;
    auto *proxy = qobject_cast<QProxyStyle *>(QApplication::style());
    ASSERT_NE(proxy, nullptr);
    // The form has already installed the proxy, so this call must leave it in place; a second
    // wrapping would change the pointer compared next.
    tk::DeferStandardIcons();
    EXPECT_EQ(QApplication::style(), proxy);
}

TEST(DeferredIcons, EachStandardIconDrawsAsTheStylesOwn)
{
    tk::Form f;
    auto *proxy = qobject_cast<QProxyStyle *>(QApplication::style());
    ASSERT_NE(proxy, nullptr);
    // A fresh instance of the base style, made by name, bypasses the proxy and so gives the
    // reference icons. QStyleFactory hands over ownership, hence the unique_ptr.
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(proxy->baseStyle()->name()));
    ASSERT_NE(plain, nullptr);
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_MessageBoxWarning, QStyle::SP_DirIcon,
          QStyle::SP_ArrowUp}) {
        const QIcon deferred = proxy->standardIcon(which);
        const QIcon own = plain->standardIcon(which);
        EXPECT_EQ(deferred.isNull(), own.isNull()) << which;
        for (const int side : {16, 32}) {
            EXPECT_EQ(deferred.actualSize(QSize(side, side)), own.actualSize(QSize(side, side))) << which;
            EXPECT_EQ(deferred.pixmap(side).toImage(), own.pixmap(side).toImage()) << which << " at " << side;
        }
        // A copy draws the same.
        const QIcon copy = deferred;
        EXPECT_EQ(copy.pixmap(16).toImage(), own.pixmap(16).toImage()) << which;
    }
}

} // namespace
