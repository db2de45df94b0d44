#pragma once
// Photos with a camera's metadata, written and read back by another program (exiftool), so
// that what our codecs keep is judged by someone else's reader.
#include <QColorSpace>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

namespace zt {

inline QString ExifToolProgram() { return QStandardPaths::findExecutable(QStringLiteral("exiftool")); }

// Runs exiftool with args; its standard output, or nothing when it failed.
inline QByteArray RunExifTool(const QStringList &args)
{
    const QString program = ExifToolProgram();
    EXPECT_FALSE(program.isEmpty()) << "exiftool (libimage-exiftool-perl) is needed";
    if (program.isEmpty())
        return {};
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "exiftool " << args.join(u' ').toStdString() << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

// Every tag exiftool finds, named "group:tag" by the directory it sits in (IFD0, ExifIFD,
// GPS, IFD1, ICC_Profile, XMP-dc, PNG, ...), with numbers as numbers.
inline QJsonObject ExifToolTags(const QString &path)
{
    const QJsonArray a = QJsonDocument::fromJson(RunExifTool({"-j", "-n", "-a", "-G1", path})).array();
    return a.isEmpty() ? QJsonObject() : a.first().toObject();
}

// Writes tags (arguments such as "-Make=Zcam") into the file in place.
inline bool ExifToolWrite(const QString &path, QStringList args)
{
    args << QStringLiteral("-overwrite_original") << path;
    return !RunExifTool(args).isNull();
}

// An RGB ICC profile: Qt's sRGB, with a private tag of `padding` bytes added so that a large
// profile can be made (JPEG splits one over 64 KB into several segments).
inline QByteArray RgbIccProfile(int padding = 0)
{
    QByteArray icc = QColorSpace(QColorSpace::SRgb).iccProfile();
    auto be32 = [](const QByteArray &a, int at) {
        return quint32(uchar(a[at])) << 24 | quint32(uchar(a[at + 1])) << 16 | quint32(uchar(a[at + 2])) << 8 | uchar(a[at + 3]);
    };
    auto put32 = [](QByteArray &a, int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            a[at + i] = char(v >> (24 - 8 * i));
    };
    if (padding <= 0 || icc.size() < 132)
        return icc;
    const int count = int(be32(icc, 128));
    const int tableEnd = 132 + 12 * count;
    QByteArray out = icc.left(tableEnd);
    for (int i = 0; i < count; ++i)
        put32(out, 132 + 12 * i + 4, be32(icc, 132 + 12 * i + 4) + 12);
    QByteArray entry(12, '\0');
    entry.replace(0, 4, "zzzz");
    put32(entry, 4, quint32(icc.size() + 12));
    put32(entry, 8, quint32(padding));
    out.append(entry);
    out.append(icc.mid(tableEnd));
    QByteArray data(padding, '\0');
    data.replace(0, 4, "data");
    for (int i = 8; i < padding; ++i)
        data[i] = char(i * 7);
    out.append(data);
    put32(out, 128, quint32(count + 1));
    put32(out, 0, quint32(out.size()));
    return out;
}

inline bool WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// exiftool's arguments for what a camera writes: maker, model, dates, GPS position, the
// orientation, a thumbnail (thumbnailJpeg, a file), the ICC profile (iccFile) and an XMP packet
// with a title, the orientation and a pixel width.
inline QStringList CameraTags(const QString &thumbnailJpeg, const QString &iccFile, int orientation)
{
    return {QStringLiteral("-Make=Zcam"),
            QStringLiteral("-Model=Z 1 Mark II"),
            QStringLiteral("-DateTimeOriginal=2024:05:06 07:08:09"),
            QStringLiteral("-Artist=Ana Pérez"),
            QStringLiteral("-Copyright=(c) Ana"),
            QStringLiteral("-GPSLatitude=48.5"), QStringLiteral("-GPSLatitudeRef=N"),
            QStringLiteral("-GPSLongitude=2.25"), QStringLiteral("-GPSLongitudeRef=E"),
            QStringLiteral("-Orientation#=%1").arg(orientation),
            QStringLiteral("-ExifImageWidth=999"), QStringLiteral("-ExifImageHeight=888"),
            QStringLiteral("-ThumbnailImage<=") + thumbnailJpeg,
            QStringLiteral("-ICC_Profile<=") + iccFile,
            QStringLiteral("-XMP-dc:Title=Harbour at dawn"),
            QStringLiteral("-XMP-tiff:Orientation#=%1").arg(orientation),
            QStringLiteral("-XMP-exif:ExifImageWidth=999")};
}

// The tags of CameraTags as exiftool reads them from a file we saved, the picture being w x h.
inline void ExpectCameraTagsKept(const QString& path, int w, int h)
{
    const QJsonObject t = zt::ExifToolTags(path);
    SCOPED_TRACE(path.toStdString());
    EXPECT_EQ(t["IFD0:Make"].toString(), "Zcam");
    EXPECT_EQ(t["IFD0:Model"].toString(), "Z 1 Mark II");
    EXPECT_EQ(t["IFD0:Artist"].toString(), QStringLiteral("Ana Pérez"));
    EXPECT_EQ(t["IFD0:Copyright"].toString(), "(c) Ana");
    EXPECT_EQ(t["ExifIFD:DateTimeOriginal"].toString(), "2024:05:06 07:08:09");
    EXPECT_DOUBLE_EQ(t["GPS:GPSLatitude"].toDouble(), 48.5);
    EXPECT_DOUBLE_EQ(t["GPS:GPSLongitude"].toDouble(), 2.25);
    EXPECT_EQ(t["GPS:GPSLatitudeRef"].toString(), "N");
    // The pixels are saved upright and at their new size; no thumbnail of the old picture.
    EXPECT_EQ(t["IFD0:Orientation"].toInt(), 1);
    EXPECT_EQ(t["ExifIFD:ExifImageWidth"].toInt(), w);
    EXPECT_EQ(t["ExifIFD:ExifImageHeight"].toInt(), h);
    for (auto it = t.begin(); it != t.end(); ++it)
        EXPECT_FALSE(it.key().startsWith("IFD1:") || it.key().contains("Thumbnail")) << it.key().toStdString();
    EXPECT_EQ(t["ICC_Profile:ProfileDescription"].toString(), "sRGB");
    EXPECT_EQ(t["XMP-dc:Title"].toString(), "Harbour at dawn");
    // What the XMP packet says of the pixels is told anew as well.
    EXPECT_EQ(t["XMP-tiff:Orientation"].toInt(), 1);
    EXPECT_EQ(t["XMP-exif:ExifImageWidth"].toInt(), w);
    EXPECT_FALSE(t.contains("ExifTool:Warning")) << t["ExifTool:Warning"].toString().toStdString();
}

} // namespace zt
