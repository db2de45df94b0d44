#include "toolkit/FolderTree.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace tk {

namespace {
// Runs onShow when the tree is shown or resized (the window manager may size a new window
// after it is shown); stops revealing once the user moves in it.
class RevealFilter : public QObject {
public:
    RevealFilter(QObject *parent, std::function<void()> onShow, std::function<void()> onUser)
        : QObject(parent), onShow_(std::move(onShow)), onUser_(std::move(onUser)) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::Resize:
            onShow_();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            onUser_();
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::function<void()> onShow_, onUser_;
};
} // namespace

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
    auto *filter = new RevealFilter(tree_, [this] { revealPending(); }, [this] { reveal_.clear(); });
    tree_->installEventFilter(filter);
    tree_->viewport()->installEventFilter(filter);
    tree_->verticalScrollBar()->installEventFilter(filter);
    revealTimer_ = new QTimer(tree_);
    revealTimer_->setSingleShot(true);
    revealTimer_->setInterval(0);
    QObject::connect(revealTimer_, &QTimer::timeout, [this] {
        if (reveal_.isEmpty() || !tree_->isVisible())
            return;
        const QModelIndex idx = model_->index(reveal_);
        if (idx.isValid())
            tree_->scrollTo(idx, QAbstractItemView::PositionAtCenter);
    });
    // Rows read or sorted later move the folder, or give the room below it to centre it.
    QObject::connect(model_, &QFileSystemModel::directoryLoaded, [this](const QString &) { revealPending(); });
    QObject::connect(model_, &QAbstractItemModel::rowsInserted, [this] { revealPending(); });
    QObject::connect(model_, &QAbstractItemModel::layoutChanged, [this] { revealPending(); });
    QObject::connect(tree_, &QTreeView::clicked, [this](const QModelIndex &) { raise(Click); });
    QObject::connect(tree_, &QTreeView::doubleClicked, [this](const QModelIndex &) { raise(DblClick); });
}

void FolderTree::selected(const QString &p)
{
    // One setPath can arrive here twice, through currentChanged and directly; an equal path is
    // dropped so that Change is raised once.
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
    // Kept after success, since folders read later insert rows and can push the target out of
    // view.
    reveal_ = clean;
    return true;
}

void FolderTree::revealPending()
{
    // After the events being handled: a tree just shown has not laid its rows out yet.
    if (!reveal_.isEmpty() && tree_->isVisible() && !revealTimer_->isActive())
        revealTimer_->start();
}

} // namespace tk
