// The set-up dialog's Open... and Save...: the slide show file read into the dialog's
// controls and written from them.
#include "files/FileListItems.h"
#include "platform/AtomicFile.h"
#include "shell/Globals.h"
#include "shell/TextFile.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "slideshow/frmSlideShow.h"
#include "toolkit/DoEvents.h"
#include "toolkit/MsgBox.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Pairs of description and pattern, split by bars. The filter index set below counts from 1, so 1
// preselects the *.txt pair.
const char kSaveFilterEntries[] = "Slide Show files (*.txt)|*.txt|All files (*.*)|*.*|";

// The folder of the slide show file last opened or saved in this session.
QString &LastShowFileFolder()
{
    // Empty until the first Open or Save is confirmed. The reference returned lets
    // RememberShowFile assign straight into it.
    static QString folder;
    return folder;
}

// Open and Save share one dialog control, so each call sets all of these properties again and
// clears the file name the previous use left.
void PrepareFileDialog(tk::CommonDialog &com, const char *titulo, int32_t flags, const QString &carpeta)
{
    com.setCancelError(true);
    com.setDialogTitle(QString::fromLatin1(titulo));
    com.setFileName(QString());
    com.setInitDir(SlideShowDialogFolder(carpeta, LastShowFileFolder()));
    com.setFilter(QString::fromLatin1(kSaveFilterEntries));
    com.setFilterIndex(1);
    com.setFlags(flags);
}

// Keeps the folder part alone: "/home/a/show.txt" leaves "/home/a".
void RememberShowFile(const QString &ruta) { LastShowFileFolder() = QFileInfo(ruta).absolutePath(); }
} // namespace

// The first candidate that exists as a folder wins, the home folder being the last resort. With
// showFolder "/gone" deleted and lastUsed "/docs" present, the result is "/docs".
QString SlideShowDialogFolder(const QString &showFolder, const QString &lastUsed)
{
    for (const QString &d : {showFolder, lastUsed})
        if (!d.isEmpty() && QFileInfo(d).isDir())
            return d;
    return QDir::homePath();
}

void FrmSlideShow::cmdAbrir_Click()
{
    PrepareFileDialog(comSlideShow, "Open", tk::cdlOFNFileMustExist | tk::cdlOFNHideReadOnly, Carpeta);
    if (!comSlideShow.ShowOpen()) {
        tk::DoEvents();
        return;
    }
    // Remembered before the file is read, so the next dialog starts in this folder even if the
    // file turns out not to be a slide show.
    RememberShowFile(comSlideShow.FileName());
    tk::DoEvents();
    PunteroEspera();
    LeeSlideShow(comSlideShow.FileName());
    PunteroNormal();
}

void FrmSlideShow::cmdGuardar_Click()
{
    if (Carpeta.isEmpty())
        return;
    PrepareFileDialog(comSlideShow, "Save", tk::cdlOFNOverwritePrompt | tk::cdlOFNHideReadOnly, Carpeta);
    if (!comSlideShow.ShowSave()) {
        tk::DoEvents();
        Cancelado = true;
        return;
    }
    RememberShowFile(comSlideShow.FileName());
    tk::DoEvents();
    PunteroEspera();
    const bool escrito = GuardaSlideShow(comSlideShow.FileName());
    PunteroNormal();
    // The user would otherwise take a file that was never written for saved.
    if (!escrito)
        tk::MsgBox(QStringLiteral("Can't save file"), tk::vbExclamation | tk::vbOKOnly, Caption());
}

// Snapshot of the controls for saving. ApplyData is its counterpart, and the control indexes used
// in the two must agree.
SlideShowData FrmSlideShow::DialogData() const
{
    SlideShowData d;
    d.folder = Carpeta;
    const tk::ListItemCollection &items = lisLista.ListItems();
    d.items.reserve(size_t(items.Count()));
    // List items count from 1. RealName is stored rather than the item's text, which may be
    // folded: PHOTO.JPG can be listed as Photo.jpg.
    for (int i = 1; i <= items.Count(); ++i)
        d.items.push_back(SlideShowItem{RealName(items(i)), items(i).Checked()});
    d.random = chkOpcion[0].Value() == tk::vbChecked;
    d.repeat = chkOpcion[1].Value() == tk::vbChecked;
    d.fit = chkOpcion[2].Value() == tk::vbChecked;
    d.showName = chkOpcion[3].Value() == tk::vbChecked;
    d.automatic = optModo[1].Value();
    d.intervalText = txtVelocidad.Text();
    return d;
}

bool FrmSlideShow::GuardaSlideShow(const QString &sRuta)
{
    // The default locale is used here and in LeeSlideShow, so text written under one locale is
    // parsed under the same one while that default stays unchanged.
    return plat::WriteFileAtomically(sRuta, SlideShowFileText(DialogData(), QLocale()));
}

void FrmSlideShow::ApplyData(const SlideShowData &d)
{
    PrepareList();
    Carpeta = d.folder;
    ShowFolderText(QStringLiteral("Folder: ") + Carpeta);
    MuestraPreview(QString());
    // Parallel lists: entry i of both describes the same file.
    QStringList textos, nombres;
    textos.reserve(qsizetype(d.items.size()));
    nombres.reserve(qsizetype(d.items.size()));
    for (const SlideShowItem &item : d.items) {
        // Shown as the main list shows a file's name; the real name is kept beside it.
        textos << FoldAllCapitals(item.name);
        nombres << item.name;
    }
    tk::ListItemCollection &items = lisLista.ListItems();
    items.AddBulk(textos, nombres);
    // Check marks are matched by position, d.items[0] going to items(1), so the list must still be
    // in the order it was filled.
    for (size_t i = 0; i < d.items.size(); ++i)
        items(int(i) + 1).setChecked(d.items[i].checked);
    if (lisLista.SelectedItem())
        lisLista.setSelectedItem(nullptr);
    // Same order as chkOpcion's indexes 0 to 3 in DialogData.
    const bool opciones[] = {d.random, d.repeat, d.fit, d.showName};
    for (int i = 0; i <= 3; ++i)
        chkOpcion[i].setValue(opciones[i] ? tk::vbChecked : tk::vbUnchecked);
    optModo[d.automatic ? 1 : 0].setValue(true);
    // The interval can be edited in automatic mode only, but its text is filled in either way.
    txtVelocidad.setEnabled(d.automatic);
    txtVelocidad.setText(d.intervalText);
}

void FrmSlideShow::LeeSlideShow(const QString &sRuta)
{
    LeeTwipsPorPixel();
    // The dialog keeps what it holds until the whole file has been read and recognised.
    const std::optional<QByteArray> bytes = ReadSmallTextFile(sRuta, kMaxSlideShowBytes);
    if (!bytes)
        return;
    const std::optional<SlideShowData> datos = ParseSlideShowText(*bytes, QLocale());
    if (!datos)
        return;
    // Raised only once the data is valid, so the early returns above can't leave it set; it marks
    // the time when code, not the user, changes the controls.
    Ocupado = true;
    ApplyData(*datos);
    Ocupado = false;
}
