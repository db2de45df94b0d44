#pragma once
// The one procedure that loads an image file into an imaging control, and the size
// convention (TagTamano) it leaves in the control's Tag: "W H", the natural size in twips.
#include <QImage>
#include <QString>

#include <cstdint>

namespace img {
class ImagingControl;
}
namespace tk {
class Control;
class PictureBox;
}

// Loads path into ima; True when the control now shows the file. cur, emf, gif, ico, rle
// and wmf go through picAbreArchivo (invisible, AutoSize on), drawn over white so that
// transparent areas come out white; every other file is read by the control itself. On
// failure the control is left with an empty picture. Never shows a message.
bool CargaImagen(img::ImagingControl &ima, const QString &sRuta, tk::PictureBox &picAbreArchivo);
// The same through frmMain.picAbreArchivo; defined with the main window.
bool CargaImagen(img::ImagingControl &ima, const QString &sRuta);

// A picture as the box shows it over its white, opaque (RGB32), in the picture's own pixels
// when it holds them alone: no second, composed copy beside it (a GIF's logical screen may
// declare 784 MB). Null when memory is short.
QImage OverWhiteBox(QImage picture);

// The TagTamano text for a size in twips: "1920 1440".
QString TagTamano(int32_t ancho, int32_t alto);
// Rewrites ima's Tag from its ImageWidth and ImageHeight.
void WriteSizeTag(img::ImagingControl &ima);
// The width (height) held in a control's TagTamano, twips; 0 when the Tag has no blank or
// the part read is not a number. Read nothing but the Tag.
float SacaAnchoImagen(const tk::Control &ima);
float SacaAltoImagen(const tk::Control &ima);

// For an emf or wmf file: draws the metafile anew at ima's present Width and Height through
// picDespuesZoom (invisible, sized here) and shows it one to one (ZoomFactor 1.0). The Tag
// keeps the natural size. Other files are left alone.
void RedibujaMetarchivo(img::ImagingControl &ima, const QString &sArchivo, tk::PictureBox &picDespuesZoom);
// The same through frmMain.picDespuesZoom; defined with the main window.
void RedibujaMetarchivo(img::ImagingControl &ima, const QString &sArchivo);

// ima's Width and Height: the natural size its Tag holds at zoom percent.
void SizeControlToZoom(img::ImagingControl &ima, int32_t zoom);
// Shows ima at zoom percent: its ZoomFactor, Width and Height, then a repaint.
void SizeImageToZoom(img::ImagingControl &ima, int32_t zoom);
// The same, then a metafile sArchivo drawn anew at the new size (RedibujaMetarchivo).
void SizeImageToZoom(img::ImagingControl &ima, int32_t zoom, const QString &sArchivo);
