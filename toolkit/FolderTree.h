#pragma once
// A tree of the file system's folders. Path is the selected folder; Change is raised when
// it changes, by the user or by code.
#include "toolkit/Control.h"

class QFileSystemModel;
class QTimer;
class QTreeView;

namespace tk {

class FolderTree : public Control {
public:
    explicit FolderTree(Control *container);
    QString Path() const { return path_; }
    // Selects and reveals an existing folder; false when there is none.
    bool setPath(const QString &folder);
    QTreeView *treeView() const { return tree_; }

    Event Change;
    Event Click;
    Event DblClick;
    KeyEvent KeyDown;
    KeyPressEvent KeyPress;

protected:
    KeyEvent *keyDownSlot() override { return &KeyDown; }
    KeyPressEvent *keyPressSlot() override { return &KeyPress; }

private:
    void selected(const QString &p);
    // Brings the folder setPath chose into view once the tree has a size and the folders
    // above it are read (the model reads them in the background).
    void revealPending();
    QTreeView *tree_ = nullptr;
    QFileSystemModel *model_ = nullptr;
    QTimer *revealTimer_ = nullptr;
    QString path_;
    QString reveal_;
};

} // namespace tk
