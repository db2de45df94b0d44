/*
 * Picks the one image that stands for the current file and loads it into the work control, from
 * disk or viewer.
 */
#include "print/modImprimir.h"

#include "browse/CargaImagen.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain_paths.h"

bool LoadWorkImage(const QString &path, bool fromViewer)
{
    FrmMain &f = *frmMain;
    if (!fromViewer)
        return CargaImagen(f.imaMain, path);
    f.imaMain.setPicture(f.imaImagen.Picture());
    f.imaMain.setTag(f.imaImagen.Tag());
    return f.imaMain.LastError() == 0;
}

std::optional<ChosenImage> PreviewImage()
{
    const QString path = SacaArchivoActual();
    if (path.isEmpty())
        return std::nullopt;
    // AbiertoArchivo passes this test in any view, because only folder mode pairs the thumbnails
    // with a different viewer image.
    const bool viewerShowsIt = !(ModoArchivo == AbiertoCarpeta && ModoVista == VistaThumbnails);
    return ChosenImage{path, viewerShowsIt && HayImagen && !EsMetarchivo(path)};
}
