// The slide show file reader; what it reads, written again and read back, gives the same show.

#include "slideshow/SlideShowFile.h"

#include <cstddef>
#include <cstdint>

namespace {

// Parses raw bytes as a slide show, writes the result out and parses it again, trapping if the
// second show is missing or SameShow finds a difference.
bool SameShow(const SlideShowData& a, const SlideShowData& b)
{
    if (a.folder != b.folder || a.items.size() != b.items.size() || a.random != b.random || a.repeat != b.repeat
        || a.fit != b.fit || a.showName != b.showName || a.automatic != b.automatic)
        return false;
    // The sizes were found equal above, so i is in range for both lists.
    for (size_t i = 0; i < a.items.size(); ++i)
        if (a.items[i].name != b.items[i].name || a.items[i].checked != b.items[i].checked)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Parsing and writing share one fixed locale, so the host's settings cannot change the result.
    const QLocale locale = QLocale::c();
    const std::optional<SlideShowData> first = ParseSlideShowText(bytes, locale);
    if (!first)
        return 0;
    const std::optional<SlideShowData> again = ParseSlideShowText(SlideShowFileText(*first, locale), locale);
    if (!again || !SameShow(*first, *again))
        __builtin_trap();
    return 0;
}
