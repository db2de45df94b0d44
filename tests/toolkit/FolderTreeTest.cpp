// The folder tree reports the selected folder and raises Change when it changes.
#include "tests/support/EventsUntil.h"
#include "tests/support/Sandbox.h"
#include "toolkit/FolderTree.h"
#include "toolkit/Form.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QTreeView>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Drives a folder tree on a form through setPath and counts its Change calls. Setting the current
// folder again succeeds without raising Change, a trailing slash is cleaned away, and a missing
// folder returns false and leaves the selection where it was.
TEST(FolderTree, PathSelectsAnExistingFolderAndRaisesChangeOnce)
{
    tk::Form f;
    tk::FolderTree fol(&f);
    int changes = 0;
    fol.Change = [&] { ++changes; };
    const QString a = zt::currentSandbox().dir("pics/a");
    const QString b = zt::currentSandbox().dir("pics/b");
    EXPECT_TRUE(fol.setPath(a));
    EXPECT_EQ(fol.Path(), QDir::cleanPath(a));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(fol.setPath(a));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(fol.setPath(b + "/"));
    EXPECT_EQ(fol.Path(), QDir::cleanPath(b));
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(fol.setPath(b + "/missing"));
    EXPECT_EQ(fol.Path(), QDir::cleanPath(b));
}

// At its first showing, while the folders around it are still being read and sorted, the
// tree ends with the folder chosen before it was shown in the middle of its view.
TEST(FolderTree, TheChosenFolderIsInViewAtTheFirstShowing)
{
    const QString base = zt::currentSandbox().dir("many");
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(QDir(base).mkpath(QStringLiteral("a%1").arg(i, 3, 10, QLatin1Char('0'))));
    const QString target = zt::currentSandbox().dir("many/a150/target");
    tk::Form f;
    f.Move(0, 0, 400 * 15, 300 * 15);
    tk::FolderTree fol(&f);
    fol.Move(0, 0, 380 * 15, 250 * 15);
    ASSERT_TRUE(fol.setPath(target));
    f.Show();
    QTreeView *tree = fol.treeView();
    auto *model = qobject_cast<QFileSystemModel *>(tree->model());
    ASSERT_NE(model, nullptr);
    // Until the folders of the path are read and no row has moved for half a second.
    QElapsedTimer quiet, all;
    quiet.start();
    all.start();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, tree, [&] { quiet.restart(); });
    QObject::connect(model, &QAbstractItemModel::layoutChanged, tree, [&] { quiet.restart(); });
    while (all.elapsed() < 10000 && (quiet.elapsed() < 500 || model->rowCount(model->index(base)) < 300))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QModelIndex idx = model->index(QDir::cleanPath(target));
    ASSERT_TRUE(idx.isValid());
    EXPECT_EQ(tree->currentIndex(), idx);
    const QRect row = tree->visualRect(idx);
    EXPECT_TRUE(tree->viewport()->rect().contains(row)) << row.y() << " in " << tree->viewport()->height();
    auto centred = [&] {
        const QRect r = tree->visualRect(model->index(QDir::cleanPath(target)));
        return std::abs(r.center().y() - tree->viewport()->height() / 2) <= r.height();
    };
    EXPECT_TRUE(zt::EventsUntil(centred)) << row.y() << " in " << tree->viewport()->height();

    // The window manager gives the window its size after showing it: centred again.
    tree->scrollToTop();
    ASSERT_FALSE(centred());
    fol.Move(0, 0, 380 * 15, 400 * 15);
    // The resize is laid out and the folder centred over a few passes of the event loop, more
    // of them on a busy machine.
    EXPECT_TRUE(zt::EventsUntil(centred));
    // Folders read later, above it, move it: centred again.
    tree->scrollToTop();
    ASSERT_FALSE(centred());
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(QDir(base).mkpath(QStringLiteral("a000-%1").arg(i)));
    EXPECT_TRUE(zt::EventsUntil([&] { return model->rowCount(model->index(base)) >= 320 && centred(); }));
    f.Hide();
}

} // namespace
