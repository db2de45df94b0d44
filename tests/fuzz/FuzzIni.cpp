// The settings file: its decoding (UTF-8, a Latin-1 line, a byte-order mark), its line
// splitting and the reading of both layouts into the settings.

#include "shell/TextFile.h"
#include "shell/modIni.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = DecodeTextFile(bytes);
    const std::vector<QString> lines = SplitTextLines(text);
    qsizetype chars = 0;
    for (const QString& line : lines) {
        if (line.contains(u'\r') || line.contains(u'\n'))
            __builtin_trap();
        chars += line.size();
    }
    if (chars > text.size())
        __builtin_trap();
    // Written back, the lines split the same way (a first line that itself begins with U+FEFF
    // reads back as the file's byte-order mark).
    QStringList list(lines.begin(), lines.end());
    if ((lines.empty() || !lines.front().startsWith(QChar(0xFEFF)))
        && SplitTextLines(DecodeTextFile(JoinCrLfLines(list))) != lines)
        __builtin_trap();
    (void)ApplyIniText(bytes);
    return 0;
}
