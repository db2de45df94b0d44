#include "platform/DiskNames.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace plat {

QString nameFromDisk(const char *bytes)
{
    const QByteArrayView raw(bytes, qsizetype(std::strlen(bytes)));
    // Most names are plain ASCII, which reads the same in every encoding; a folder of
    // 10,000 files then needs no decoder at all.
    if (std::all_of(raw.begin(), raw.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(raw);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString name = utf8.decode(raw);
    if (!utf8.hasError())
        return name;
    // Byte by byte: a valid sequence as its character, a stray byte as its surrogate.
    name.clear();
    qsizetype i = 0;
    while (i < raw.size()) {
        const uchar lead = uchar(raw[i]);
        const qsizetype len = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
        if (len > 0 && i + len <= raw.size()) {
            QStringDecoder one(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            const QString c = one.decode(raw.sliced(i, len));
            if (!one.hasError()) {
                name += c;
                i += len;
                continue;
            }
        }
        name += QChar(char16_t(0xDC00 | lead));
        ++i;
    }
    return name;
}

} // namespace plat
