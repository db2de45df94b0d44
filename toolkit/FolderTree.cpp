#include "toolkit/FolderTree.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>

namespace tk {

FolderTree::FolderTree(Control *container) : Control(container)
{
    tree_ = new QTreeView(containerWidget());
    model_ = new QFileSystemModel(tree_);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QDir::rootPath());
    tree_->setModel(model_);
    for (int c = 1; c < model_->columnCount(); ++c)
        tree_->hideColumn(c);
    tree_->setHeaderHidden(true);
    tree_->setUniformRowHeights(true);
    attach(tree_);
    QObject::connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged,
                     [this](const QModelIndex &cur, const QModelIndex &) {
                         if (cur.isValid())
                             selected(model_->filePath(cur));
                     });
    QObject::connect(tree_, &QTreeView::clicked, [this](const QModelIndex &) { raise(Click); });
    QObject::connect(tree_, &QTreeView::doubleClicked, [this](const QModelIndex &) { raise(DblClick); });
}

void FolderTree::selected(const QString &p)
{
    if (p == path_)
        return;
    path_ = p;
    raise(Change);
}

bool FolderTree::setPath(const QString &folder)
{
    const QFileInfo fi(folder);
    if (!fi.isDir())
        return false;
    const QString clean = QDir::cleanPath(fi.absoluteFilePath());
    const QModelIndex idx = model_->index(clean);
    if (!idx.isValid())
        return false;
    tree_->setCurrentIndex(idx);
    tree_->scrollTo(idx);
    tree_->expand(idx);
    selected(clean); // when the model's index did not change the current item
    return true;
}

} // namespace tk
