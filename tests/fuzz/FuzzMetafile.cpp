// libFuzzer targets for the metafile player, one per format (ZINDORA_FUZZ_METAFILE_EMF picks
// the enhanced format). A loaded picture must have a size and render without fault.

#include "imaging/metafile/Metafile.h"

#include <QGuiApplication>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Fontconfig keeps its caches for the life of the process; that is not ours to report.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libfreetype\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Text output needs the font database, which needs an application object.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    auto mf = img::Metafile::FromData(bytes);
    if (!mf)
        return 0;
#ifdef ZINDORA_FUZZ_METAFILE_EMF
    if (mf->kind() != img::Metafile::Kind::Emf)
        return 0;
#else
    if (mf->kind() == img::Metafile::Kind::Emf)
        return 0;
#endif
    const QSize natural = mf->naturalSizePixels();
    if (natural.isEmpty())
        __builtin_trap();
    const QImage small = mf->Render(natural.boundedTo(QSize(160, 160)));
    if (small.isNull())
        __builtin_trap();
    (void)mf->Render(QSize(37, 23), Qt::transparent);
    return 0;
}
