#include "browse/CargaImagen.h"

#include "browse/ZoomMath.h"
#include "imaging/DecodeAhead.h"
#include "imaging/ImagingControl.h"
#include "imaging/SharedPixels.h"
#include "imaging/codecs/Codecs.h"
#include "imaging/metafile/Metafile.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "toolkit/Constants.h"
#include "toolkit/PictureBox.h"
#include "toolkit/Runtime.h"

#include <QPainter>
#include <QStringList>

#include <cmath>
#include <cstring>
#include <optional>

namespace {

// The platform's picture loader: every picture as its codec reads it, and what the codecs
// leave to the metafile player (known by content, or by name) at its natural size,
// transparent where it draws nothing. An opaque picture comes as RGB32 (its own pixels,
// not copied): drawn over the white box it is the box's image as it stands.
std::optional<QImage> ReadPictureFile(const QString &sRuta)
{
    img::LoadResult result = img::LoadImageFile(sRuta);
    if (result.ok() && !result.loaded.image.isNull()) {
        if (!result.loaded.hasAlpha)
            return img::SharedPixelsAs(result.loaded.image, QImage::Format_RGB32);
        // The pixels are composed in place: the copy held for the next use would be a second one.
        if (!result.loaded.image.isDetached())
            img::DecodeAhead::Release(sRuta);
        QImage over = OverWhiteBox(std::move(result.loaded.image));
        if (over.isNull())
            return std::nullopt;
        return over;
    }
    if (result.error != img::LoadError::Unsupported)
        return std::nullopt;
    const auto meta = img::Metafile::Load(sRuta);
    if (!meta)
        return std::nullopt;
    QImage drawn = meta->Render(meta->naturalSizePixels(), Qt::transparent);
    if (drawn.isNull())
        return std::nullopt;
    return drawn;
}

// The box's whole inner area filled with its BackColor as a filled box.
void ClearPictureBox(tk::PictureBox &caja)
{
    caja.setBackColor(tk::RGB(255, 255, 255));
    caja.Line(0, 0, caja.ScaleWidth(), caja.ScaleHeight(), caja.BackColor(), tk::PictureBox::BoxFilled);
}

} // namespace

// Composed a band of rows at a time into the picture's own pixels, as the box would compose it.
QImage OverWhiteBox(QImage argb)
{
    if (argb.format() != QImage::Format_ARGB32 && argb.format() != QImage::Format_RGB32)
        argb = argb.convertToFormat(QImage::Format_ARGB32);
    uchar *const bits = argb.bits();
    if (!bits)
        return {};
    const int w = argb.width(), h = argb.height();
    constexpr int kBand = 64;
    QImage band(w, std::min(kBand, h), QImage::Format_ARGB32);
    if (band.isNull())
        return {};
    QImage canvas(bits, w, h, argb.bytesPerLine(), QImage::Format_RGB32);
    QPainter p(&canvas);
    for (int y = 0; y < h; y += kBand) {
        const int n = std::min(kBand, h - y);
        for (int i = 0; i < n; ++i)
            std::memcpy(band.scanLine(i), canvas.constScanLine(y + i), size_t(w) * 4);
        p.fillRect(0, y, w, n, Qt::white);
        p.drawImage(QPoint(0, y), band, QRect(0, 0, w, n));
    }
    p.end();
    return img::SharedPixelsAs(argb, QImage::Format_RGB32);
}

QString TagTamano(int32_t ancho, int32_t alto)
{
    return QString::number(ancho) + QLatin1Char(' ') + QString::number(alto);
}

void WriteSizeTag(img::ImagingControl &ima)
{
    ima.setTag(TagTamano(tk::CLng(ima.ImageWidth()), tk::CLng(ima.ImageHeight())));
}

bool CargaImagen(img::ImagingControl &ima, const QString &sRuta, tk::PictureBox &picAbreArchivo)
{
    bool error = false;
    if (img::LoadsThroughPictureBox(SacaExtension(sRuta))) {
        picAbreArchivo.setPicture(QImage());
        ClearPictureBox(picAbreArchivo);
        picAbreArchivo.Refresh();
        if (const auto imagen = ReadPictureFile(sRuta))
            picAbreArchivo.setPicture(*imagen);
        else
            error = true;
        ima.setPicture(picAbreArchivo.Image());
        WriteSizeTag(ima);
    } else {
        ima.setLoadFileName(sRuta);
        WriteSizeTag(ima);
    }
    if (!error && ima.LastError() == 0)
        return true;
    ima.setPicture(QImage());
    return false;
}

float SacaAnchoImagen(const tk::Control &ima)
{
    const QString tag = ima.Tag();
    const qsizetype p = tag.indexOf(QLatin1Char(' '));
    if (p < 0)
        return 0;
    return static_cast<float>(tk::LocaleToDouble(QStringView(tag).left(p)).value_or(0.0));
}

float SacaAltoImagen(const tk::Control &ima)
{
    const QString tag = ima.Tag();
    const qsizetype p = tag.indexOf(QLatin1Char(' '));
    if (p < 0)
        return 0;
    return static_cast<float>(tk::LocaleToDouble(QStringView(tag).mid(p + 1)).value_or(0.0));
}

void RedibujaMetarchivo(img::ImagingControl &ima, const QString &sArchivo, tk::PictureBox &picDespuesZoom)
{
    if (!EsMetarchivo(sArchivo))
        return;
    PunteroEspera();
    const int32_t w = tk::CLng(ima.Width());
    const int32_t h = tk::CLng(ima.Height());
    ima.ZoomFactor(1.0f);
    ima.Refresh();

    // A bitmap the shown size of a big zoom would not fit in memory: it is drawn at the
    // largest size the player allows and the control stretches it the rest of the way.
    const double tppX = tk::Control::twipsPerPixelX();
    const double tppY = tk::Control::twipsPerPixelY();
    const double ancho = std::max(1.0, std::round(w / tppX));
    const double alto = std::max(1.0, std::round(h / tppY));
    double escala = 1.0;
    const double pixeles = ancho * alto;
    if (pixeles > static_cast<double>(img::Metafile::kMaxRenderPixels))
        escala = std::sqrt(static_cast<double>(img::Metafile::kMaxRenderPixels) / pixeles);
    const int anchoDibujo = std::max(1, static_cast<int>(ancho * escala));
    const int altoDibujo = std::max(1, static_cast<int>(alto * escala));

    picDespuesZoom.setPicture(QImage());
    picDespuesZoom.setWidth(escala < 1.0 ? static_cast<float>(anchoDibujo * tppX) : static_cast<float>(w));
    picDespuesZoom.setHeight(escala < 1.0 ? static_cast<float>(altoDibujo * tppY) : static_cast<float>(h));
    ClearPictureBox(picDespuesZoom);
    if (const auto meta = img::Metafile::Load(sArchivo)) {
        const QImage dibujo = meta->Render(QSize(anchoDibujo, altoDibujo), Qt::transparent);
        if (!dibujo.isNull()) {
            picDespuesZoom.setPicture(dibujo);
            ima.setPicture(picDespuesZoom.Image());
            if (escala < 1.0)
                ima.ZoomFactor(static_cast<float>(ancho / anchoDibujo));
            ima.Refresh();
        }
    }
    PunteroNormal();
}

void SizeControlToZoom(img::ImagingControl &ima, int32_t zoom)
{
    ima.setWidth(ZoomedLength(SacaAnchoImagen(ima), zoom));
    ima.setHeight(ZoomedLength(SacaAltoImagen(ima), zoom));
}

void SizeImageToZoom(img::ImagingControl &ima, int32_t zoom)
{
    ima.ZoomFactor(static_cast<float>(zoom) / 100.0f);
    SizeControlToZoom(ima, zoom);
    ima.Refresh();
}

void SizeImageToZoom(img::ImagingControl &ima, int32_t zoom, const QString &sArchivo)
{
    SizeImageToZoom(ima, zoom);
    RedibujaMetarchivo(ima, sArchivo);
}
