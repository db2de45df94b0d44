#pragma once
// What File > Save and File > Save As hand the imaging control: the save dialog's formats,
// the type code, the JPEG settings, and the read-only notice of their failure messages.
#include <QString>
#include <cstdint>

namespace img {
class ImagingControl;
}

// The save dialog's filter: the twelve formats Save As writes.
QString SaveFilter();
// The filter entry (1 to 12) a file with that extension (lower case, no dot) preselects;
// 1, Bitmap, for every extension the list does not name.
int32_t SaveFilterIndex(const QString &sExtension);
// The extension (no dot) that filter entry writes; "bmp" outside 1 to 12.
QString SaveFilterExtension(int32_t indice);
// Save cannot write these back in place, so it turns into Save As.
bool SaveAsOnly(const QString &sExtension);
// SaveFileType for a target: 8 when its extension is exactly "jpeg", else 0 (by extension).
int32_t SaveTypeOf(const QString &sRuta);
// A name the dialog gave without an extension the formats know gets the extension of the
// chosen filter entry; any other name comes back unchanged.
QString PathWithExtension(const QString &sRuta, int32_t indiceFiltro);

// The three JPEG settings every save hands the control.
void PonCalidadJPEG(img::ImagingControl &ima);
// The suffix of a failure message about sArchivo when it is read-only (no write bit in its
// mode, whoever runs the program); "" when it is not, is missing or cannot be read.
QString SacaAvisoSoloLectura(const QString &sArchivo, bool bDestino);
// The file exists and has no write bit in its mode.
bool IsReadOnlyFile(const QString &sArchivo);

// Writes ima's picture to sRuta with the settings above; true when the control wrote it.
// A read-only target is refused without writing (root could otherwise replace it). The
// control writes to a temporary file beside the target and renames it into place, so a
// failed write leaves an existing file as it was.
bool SavePicture(img::ImagingControl &ima, const QString &sRuta);
