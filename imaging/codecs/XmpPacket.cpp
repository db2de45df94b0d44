/*
 * Edits an XMP packet as text, by pattern, so that nothing else in it is reordered or reformatted.
 * A property the packet lacks is not added.
 */
#include "imaging/codecs/XmpPacket.h"

#include <QRegularExpression>
#include <QString>
#include <QStringConverter>

namespace img::codec {

namespace {

// Sets a property's value where it stands as an attribute (name="v") or as a simple element
// (<name>v</name>).
void SetProperty(QString& xml, const QString& name, int value)
{
    const QString v = QString::number(value);
    const QString n = QRegularExpression::escape(name);
    // The closing quote must match the opening one held in group 2, so tiff:Orientation='6'
    // becomes tiff:Orientation='1'.
    static const QString kAttribute = QStringLiteral("(\\b%1\\s*=\\s*)([\"'])[^\"'<>]*\\2");
    static const QString kElement = QStringLiteral("(<%1\\s*>)\\s*[^<]*?\\s*(</%1\\s*>)");
    // The digits of v follow a back-reference directly. With two groups Qt reads \21 as group 2
    // and then a 1; a pattern with ten or more groups could break that.
    xml.replace(QRegularExpression(kAttribute.arg(n)), QStringLiteral("\\1\\2") + v + QStringLiteral("\\2"));
    xml.replace(QRegularExpression(kElement.arg(n)), QStringLiteral("\\1") + v + QStringLiteral("\\2"));
}

} // namespace

QByteArray XmpForSaving(const QByteArray& xmp, QSize size)
{
    if (xmp.isEmpty())
        return xmp;
    auto decode = QStringDecoder(QStringDecoder::Utf8);
    QString xml = decode(xmp);
    if (decode.hasError())
        return xmp;
    SetProperty(xml, QStringLiteral("tiff:Orientation"), 1);
    SetProperty(xml, QStringLiteral("tiff:ImageWidth"), size.width());
    SetProperty(xml, QStringLiteral("tiff:ImageLength"), size.height());
    SetProperty(xml, QStringLiteral("exif:PixelXDimension"), size.width());
    SetProperty(xml, QStringLiteral("exif:PixelYDimension"), size.height());
    return xml.toUtf8();
}

} // namespace img::codec
