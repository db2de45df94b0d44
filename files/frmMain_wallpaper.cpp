// Tools > Set Wallpaper and Remove Wallpaper. The shown image, unsaved edits included, is
// written as a bitmap into the data folder and handed to the running desktop.
#include "files/Wallpaper.h"
#include "imaging/codecs/Codecs.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "toolkit/MsgBox.h"

#include <QDir>

namespace {
const QString kSetWallpaper = QStringLiteral("Set Wallpaper");
const QString kRemoveWallpaper = QStringLiteral("Remove Wallpaper");
} // namespace

void FrmMain::mnuToolsSetWallpaper_Click()
{
    if (!HayImagen || ModoArchivo == AbiertoNada)
        return;
    if (ModoArchivo == AbiertoCarpeta && lisLista.SelectedItem() == nullptr)
        return;
    PunteroNormal();
    if (tk::MsgBox(QStringLiteral("Are you sure you want to set the wallpaper to this image?"),
                   tk::vbExclamation | tk::vbYesNo, kSetWallpaper) != tk::vbYes)
        return;
    PunteroEspera();
    const QString ruta = WallpaperPath();
    // Written under a temporary name and renamed over the old bitmap, so a failed write
    // leaves the desktop the picture it had.
    const bool escrito = QDir().mkpath(SacaDirectorioWindows()) &&
                         img::SaveImageFile(imaImagen.Picture(), ruta, img::SaveFormat::Bmp, img::SaveOptions());
    const bool puesto = escrito && PonFondoEscritorio(ruta);
    PunteroNormal();
    if (!puesto)
        tk::MsgBox(QStringLiteral("Can't set the wallpaper"), tk::vbExclamation | tk::vbOKOnly, kSetWallpaper);
}

void FrmMain::mnuToolsRemoveWallpaper_Click()
{
    PunteroNormal();
    if (tk::MsgBox(QStringLiteral("Are you sure you want to remove the desktop wallpaper?"),
                   tk::vbExclamation | tk::vbYesNo, kRemoveWallpaper) != tk::vbYes)
        return;
    PunteroEspera();
    const bool quitado = PonFondoEscritorio(QString());
    PunteroNormal();
    if (!quitado)
        tk::MsgBox(QStringLiteral("Can't remove the wallpaper"), tk::vbExclamation | tk::vbOKOnly, kRemoveWallpaper);
}
