#include "toolkit/CommonDialog.h"

#include "toolkit/Constants.h"
#include "toolkit/Events.h"
#include "toolkit/MsgBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMimeDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QTreeView>

#include <memory>

namespace tk {

namespace {
CommonDialog::HelpHandler g_help;
// The size the user last gave an Open or Save dialog, for the rest of the session.
QSize g_fileDialogSize;

// Lets the file dialog show names matching the chosen patterns whatever their case.
class CaseBlindFilter : public QSortFilterProxyModel {
public:
    QStringList patterns;
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        // Without a file system model there are no names to test, so every row shows.
        auto *fs = qobject_cast<QFileSystemModel *>(sourceModel());
        if (!fs)
            return true;
        const QModelIndex idx = fs->index(row, 0, parent);
        // Folders pass whatever the patterns say, or the user could not browse into them.
        if (fs->isDir(idx))
            return true;
        return MatchesPatterns(fs->fileName(idx), patterns);
    }
    // Rows are not tested again just because patterns was assigned, so call this after each change
    // to it.
    void refresh() { invalidateFilter(); }
};

// Widths for the detail view's columns from long values of their kinds in the dialog's own
// font and the user's locale, so that sizes, types (those of the filter's extensions) and
// dates show whole; the name takes what is left. Qt's own widths are made for shorter texts.
void fitColumns(QFileDialog &dlg, const std::vector<FilterEntry> &entries)
{
    // "treeView" is the object name inside Qt's own dialog. If it is not found, or has fewer than
    // four columns, the widths stay as Qt set them.
    auto *tree = dlg.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!tree || !tree->model() || tree->model()->columnCount() < 4)
        return;
    const QFontMetrics fm(tree->font());
    const QLocale here = QLocale::system();
    QStringList types{QFileDialog::tr("Folder")};
    const QMimeDatabase mimes;
    // Only plain "*.ext" patterns name a type: "*.txt" becomes the made-up name "a.txt".
    // MatchExtension judges by the name alone, so no such file has to exist.
    for (const FilterEntry &e : entries)
        for (const QString &p : e.patterns)
            if (p.startsWith(QLatin1String("*.")) && p.size() > 2 && p.count(QLatin1Char('*')) == 1)
                types << mimes.mimeTypeForFile(QStringLiteral("a") + p.mid(1), QMimeDatabase::MatchExtension).comment();
    // Indexed by column. Entry 0 is blank because the name column stretches, and entry 2 because
    // the types are measured one by one from the list above.
    const QString longest[4] = {
        QString(), here.formattedDataSize(qint64(999.99 * 1024 * 1024)), QString(),
        here.toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58, 58)), QLocale::ShortFormat)};
    QHeaderView *header = tree->header();
    const int margin = 3 * fm.averageCharWidth();
    for (int c = 1; c < 4; ++c) {
        int w = header->sectionSizeHint(c);
        if (c == 2) {
            for (const QString &t : types)
                w = std::max(w, fm.horizontalAdvance(t) + margin);
        } else {
            w = std::max(w, fm.horizontalAdvance(longest[c]) + margin);
        }
        header->resizeSection(c, w);
    }
    // The name takes the width left, as the dialog is resized too.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
}

// A filter of every file says nothing of the types shown: the type column widens for those
// of each folder as it is read.
void fitTypesShown(QFileDialog &dlg, QSortFilterProxyModel &proxy)
{
    auto *fs = qobject_cast<QFileSystemModel *>(proxy.sourceModel());
    if (!fs)
        return;
    QObject::connect(fs, &QFileSystemModel::directoryLoaded, &dlg, [&dlg, fs](const QString &path) {
        auto *tree = dlg.findChild<QTreeView *>(QStringLiteral("treeView"));
        if (!tree || fs->columnCount() < 3)
            return;
        const QModelIndex parent = fs->index(path);
        const QFontMetrics fm(tree->font());
        const int margin = 3 * fm.averageCharWidth();
        int w = tree->header()->sectionSize(2);
        const int rows = std::min(fs->rowCount(parent), 5000);
        for (int r = 0; r < rows; ++r)
            w = std::max(w, fm.horizontalAdvance(fs->index(r, 2, parent).data().toString()) + margin);
        tree->header()->resizeSection(2, w);
    });
}

// In a Save dialog, a folder typed into the name box and confirmed opens that folder; the
// name the user had there comes back instead of an empty box.
void keepTypedName(QFileDialog &dlg, const QString &startName)
{
    auto *edit = dlg.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!edit)
        return;
    auto name = std::make_shared<QString>(startName);
    auto isFolder = [&dlg](const QString &t) {
        const QFileInfo fi(QDir(dlg.directory()).filePath(t));
        return fi.isDir();
    };
    QObject::connect(edit, &QLineEdit::textChanged, &dlg, [name, isFolder](const QString &t) {
        const QString n = t.trimmed();
        if (!n.isEmpty() && !n.contains(QLatin1Char('/')) && !isFolder(n))
            *name = t;
    });
    auto *fs = dlg.proxyModel() ? qobject_cast<QFileSystemModel *>(dlg.proxyModel()->sourceModel()) : nullptr;
    if (!fs)
        return;
    // Every change of folder, typed or clicked, sets the model's root.
    QObject::connect(fs, &QFileSystemModel::rootPathChanged, &dlg, [&dlg, edit, name, isFolder](const QString &) {
        // The dialog empties the box, or leaves the typed folder in it, after it has changed
        // folders.
        QTimer::singleShot(0, &dlg, [edit, name, isFolder] {
            const QString t = edit->text().trimmed();
            if (!name->isEmpty() && (t.isEmpty() || t.contains(QLatin1Char('/')) || isFolder(t)))
                edit->setText(*name);
        });
    });
}

// Asks before replacing a file with the program's own message box, so that this question
// looks like every other; No leaves the dialog open for another name.
class ConfirmingFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    bool confirmOverwrite = false;
    // The file the user agreed to replace; the dialog's own selection may have moved while
    // the question was up.
    QString replaced;
    void accept() override
    {
        const QStringList files = selectedFiles();
        if (confirmOverwrite && acceptMode() == AcceptSave && !files.isEmpty()) {
            const QFileInfo target(files.first());
            if (target.exists() && !target.isDir()) {
                auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                const QString typed = edit ? edit->text() : QString();
                // While the name box has no focus, the list writes the names it selected into
                // it: the question takes the focus, so the list keeps quiet until the box
                // holds what the user typed again.
                auto *list = findChild<QAbstractItemView *>(QStringLiteral("listView"));
                const QSignalBlocker quiet(list ? list->selectionModel() : nullptr);
                if (MsgBox(target.fileName() + QStringLiteral(" already exists.\nDo you want to replace it?"),
                           vbYesNo + vbExclamation, windowTitle()) != vbYes) {
                    if (list)
                        list->selectionModel()->clearSelection();
                    if (edit) {
                        edit->setText(typed);
                        edit->setFocus();
                    }
                    return;
                }
                replaced = target.absoluteFilePath();
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }
};

} // namespace

// Descriptions and pattern lists alternate: "Text|*.txt;*.log|All|*.*" gives two entries, the
// first with two patterns. A last part without a partner is dropped, and an empty filter gives no
// entries.
std::vector<FilterEntry> ParseFilter(const QString &filter)
{
    std::vector<FilterEntry> out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        FilterEntry e;
        e.description = parts[i];
        for (const QString &p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            e.patterns << p.trimmed();
        out.push_back(e);
    }
    return out;
}

// An empty pattern list matches nothing, so callers that want all files must pass "*".
bool MatchesPatterns(const QString &fileName, const QStringList &patterns)
{
    for (const QString &p : patterns) {
        // As a wildcard "*.*" would demand a dot and miss a name such as "Makefile", so it is
        // taken to mean all files.
        if (p == QLatin1String("*.*") || p == QLatin1String("*"))
            return true;
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(fileName).hasMatch())
            return true;
    }
    return false;
}

// The result stays within nine tenths of the available area: on 1000 x 600 the default 900 x 600
// becomes 900 x 540. An empty area, as when no screen is known, sets no bound.
QSize FileDialogStartSize(const QSize &remembered, const QSize &available)
{
    const QSize wanted = remembered.isValid() && !remembered.isEmpty() ? remembered : QSize(900, 600);
    if (available.isEmpty())
        return wanted;
    return wanted.boundedTo(QSize(available.width() * 9 / 10, available.height() * 9 / 10));
}

QString CommonDialog::FileTitle() const { return QFileInfo(fileName_).fileName(); }

void CommonDialog::setHelpHandler(HelpHandler h) { g_help = std::move(h); }

CommonDialogRequest CommonDialog::request(DialogKind kind) const
{
    CommonDialogRequest r;
    r.kind = kind;
    r.filter = filter_;
    r.filterIndex = filterIndex_;
    r.fileName = fileName_;
    r.dialogTitle = title_;
    r.initDir = initDir_;
    r.acceptLabel = acceptLabel_;
    r.flags = flags_;
    r.color = color_;
    r.helpFile = helpFile_;
    r.helpCommand = helpCommand_;
    r.helpKey = helpKey_;
    return r;
}

bool CommonDialog::fileDialog(DialogKind kind)
{
    cancelled_ = true;
    if (ModalHook *hook = modalHook()) {
        if (std::optional<CommonDialogAnswer> a = hook->commonDialog(request(kind))) {
            cancelled_ = a->cancelled;
            if (!cancelled_) {
                fileName_ = a->fileName;
                if (a->filterIndex > 0)
                    filterIndex_ = a->filterIndex;
            }
            return !cancelled_;
        }
    }
    const std::vector<FilterEntry> entries = ParseFilter(filter_);
    QStringList names;
    for (const FilterEntry &e : entries)
        names << e.description;
    ConfirmingFileDialog dlg(QApplication::activeWindow(), title_);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(kind == DialogKind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(kind == DialogKind::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    dlg.confirmOverwrite = (flags_ & cdlOFNOverwritePrompt) != 0;
    if (!names.isEmpty())
        dlg.setNameFilters(names);
    auto *proxy = new CaseBlindFilter;
    dlg.setProxyModel(proxy);
    auto usePatterns = [&](int i) {
        proxy->patterns = (i >= 0 && size_t(i) < entries.size()) ? entries[size_t(i)].patterns : QStringList{QStringLiteral("*")};
        if (auto *fs = qobject_cast<QFileSystemModel *>(proxy->sourceModel()))
            fs->setNameFilters({});
        proxy->refresh();
    };
    const int start = std::clamp(filterIndex_, 1, std::max<int>(1, int(entries.size()))) - 1;
    if (!names.isEmpty())
        dlg.selectNameFilter(names[start]);
    usePatterns(start);
    QObject::connect(&dlg, &QFileDialog::filterSelected, [&](const QString &f) { usePatterns(int(names.indexOf(f))); });
    QString dir = initDir_;
    if (!fileName_.isEmpty()) {
        const QFileInfo fi(fileName_);
        if (fi.isAbsolute())
            dir = fi.absolutePath();
        dlg.selectFile(fi.fileName());
    }
    if (!dir.isEmpty())
        dlg.setDirectory(dir);
    if (!defaultExt_.isEmpty())
        dlg.setDefaultSuffix(defaultExt_);
    // Qt's own start size cuts the columns of the detail view.
    const QScreen *screen = dlg.screen() ? dlg.screen() : QGuiApplication::primaryScreen();
    dlg.resize(FileDialogStartSize(g_fileDialogSize, screen ? screen->availableGeometry().size() : QSize()));
    fitColumns(dlg, entries);
    fitTypesShown(dlg, *proxy);
    if (kind == DialogKind::Save)
        keepTypedName(dlg, QFileInfo(fileName_).fileName());
    if (!acceptLabel_.isEmpty())
        dlg.setLabelText(QFileDialog::Accept, acceptLabel_);
    detail::HandlerScope scope;
    const int result = dlg.exec();
    g_fileDialogSize = dlg.size();
    if (result != QDialog::Accepted || (dlg.replaced.isEmpty() && dlg.selectedFiles().isEmpty()))
        return false;
    fileName_ = dlg.replaced.isEmpty() ? dlg.selectedFiles().first() : dlg.replaced;
    const int fi = int(names.indexOf(dlg.selectedNameFilter()));
    if (fi >= 0)
        filterIndex_ = fi + 1;
    cancelled_ = false;
    return true;
}

bool CommonDialog::ShowOpen() { return fileDialog(DialogKind::Open); }
bool CommonDialog::ShowSave() { return fileDialog(DialogKind::Save); }

bool CommonDialog::ShowColor()
{
    cancelled_ = true;
    if (ModalHook *hook = modalHook()) {
        if (std::optional<CommonDialogAnswer> a = hook->commonDialog(request(DialogKind::Color))) {
            cancelled_ = a->cancelled;
            if (!cancelled_)
                color_ = a->color;
            return !cancelled_;
        }
    }
    detail::HandlerScope scope;
    const QColor c = QColorDialog::getColor(ToQColor(color_), QApplication::activeWindow(), title_);
    // getColor reports a cancel as an invalid colour, and color_ then keeps its old value.
    if (!c.isValid())
        return false;
    color_ = FromQColor(c);
    cancelled_ = false;
    return true;
}

bool CommonDialog::ShowPrinter()
{
    cancelled_ = true;
    if (ModalHook *hook = modalHook()) {
        if (std::optional<CommonDialogAnswer> a = hook->commonDialog(request(DialogKind::Printer))) {
            cancelled_ = a->cancelled;
            // Orientation 0 in an answer means none was given, so the current one stays.
            if (!cancelled_ && a->orientation != 0)
                orientation_ = a->orientation;
            return !cancelled_;
        }
    }
    // Checked after the hook, so a hook can answer even when no printer is set.
    if (!printer_)
        return false;
    detail::HandlerScope scope;
    QPrintDialog dlg(printer_, QApplication::activeWindow());
    if (flags_ & cdlPDPrintSetup) {
        // Choosing the printer and its paper only: no page ranges, and nothing is printed
        // from here, so the button that closes it is OK, not Print.
        dlg.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
        dlg.setWindowTitle(QStringLiteral("Print Setup"));
        if (auto *box = dlg.findChild<QDialogButtonBox *>())
            if (QPushButton *ok = box->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("OK"));
    }
    // Comes after the setup branch so that a caller's title replaces "Print Setup".
    if (!title_.isEmpty())
        dlg.setWindowTitle(title_);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Read once the dialog is accepted, because only then does the printer carry the user's
    // choice.
    orientation_ = printer_->pageLayout().orientation() == QPageLayout::Landscape ? cdlLandscape : cdlPortrait;
    cancelled_ = false;
    return true;
}

bool CommonDialog::ShowHelp()
{
    // Starts as not cancelled, unlike the other dialogs: the help handler's call yields no result
    // to test, so reaching it counts as success. Only the hook's answer or a missing handler turns
    // this into a cancel.
    cancelled_ = false;
    if (ModalHook *hook = modalHook()) {
        if (std::optional<CommonDialogAnswer> a = hook->commonDialog(request(DialogKind::Help))) {
            cancelled_ = a->cancelled;
            return !cancelled_;
        }
    }
    if (!g_help) {
        cancelled_ = true;
        return false;
    }
    g_help(helpFile_, helpCommand_, helpKey_);
    return true;
}

} // namespace tk
