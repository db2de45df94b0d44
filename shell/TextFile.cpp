#include "shell/TextFile.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QStringDecoder>

std::vector<QString> SplitTextLines(const QString &text)
{
    std::vector<QString> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.push_back(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.push_back(text.mid(start));
    return lines;
}

QString DecodeTextFile(const QByteArray &bytes)
{
    // Each line is judged on its own, so one stray byte does not turn every other line's
    // UTF-8 into mojibake (which the next save would then write back).
    QString text;
    text.reserve(bytes.size());
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start <= n) {
        qsizetype end = start;
        while (end < n && bytes.at(end) != '\r' && bytes.at(end) != '\n')
            ++end;
        const QByteArrayView line(bytes.constData() + start, end - start);
        // A U+FEFF that begins a line is text; only the file's own mark goes (below).
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QString decoded = utf8.decode(line);
        text += utf8.hasError() ? QString::fromLatin1(line) : decoded;
        if (end >= n)
            break;
        text += QChar::fromLatin1(bytes.at(end)); // the line end as it was
        start = end + 1;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QByteArray JoinCrLfLines(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines) {
        out += line.toUtf8();
        out += "\r\n";
    }
    return out;
}

std::optional<QByteArray> ReadSmallTextFile(const QString &path, qint64 maxBytes)
{
    QFile file;
    if (!plat::OpenRegularFile(file, path))
        return std::nullopt;
    QByteArray bytes = file.read(maxBytes);
    if (bytes.isNull() && file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}
