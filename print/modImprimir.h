#pragma once
// What the print run and the page preview share: bringing an image into the main window's
// hidden work control, and the one image the preview (and "Selected image") stands for.
#include <QString>

#include <optional>

// Puts the image into frmMain.imaMain: the viewer's picture with its Tag when fromViewer
// (the image on screen, unsaved edits included), else the file through CargaImagen. True
// when the work control now holds it.
bool LoadWorkImage(const QString &path, bool fromViewer);

struct ChosenImage {
    QString path;
    bool fromViewer = false;
};
// The image the preview shows: the open file, the current thumbnail's file, or the list's
// selected file; from the viewer when an image is shown and the file is no metafile
// (never in the thumbnails view, whose viewer shows something else). Empty for none.
std::optional<ChosenImage> PreviewImage();
