#include "slideshow/SlideShowFile.h"

#include "shell/TextFile.h"
#include "slideshow/PlayList.h"
#include "toolkit/Runtime.h"

#include <QStringList>

#include <algorithm>

namespace {

enum class Layout { Current, Fifty, Oldest };

// Trimmed and lower-cased before comparing, so " SLIDESHOW50 " still counts as Fifty.
std::optional<Layout> LayoutOfHeader(const QString &line)
{
    const QString h = tk::LCase(tk::Trim(line));
    if (h == tk::LCase(QString::fromLatin1(kSlideShowHeader)))
        return Layout::Current;
    if (h == u"slideshow50")
        return Layout::Fifty;
    if (h == u"slideshow")
        return Layout::Oldest;
    return std::nullopt;
}

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// The file's lines read in order, split as they are asked for so that no list of every
// line is ever held; past the end every line is empty.
class LineReader {
public:
    explicit LineReader(QString text) : text_(std::move(text)) {}
    QString next()
    {
        const qsizetype n = text_.size();
        qsizetype end = pos_;
        while (end < n && text_.at(end) != u'\r' && text_.at(end) != u'\n')
            ++end;
        QString line = text_.mid(pos_, end - pos_);
        if (end < n && text_.at(end) == u'\r' && end + 1 < n && text_.at(end + 1) == u'\n')
            ++end;
        pos_ = std::min(n, end + 1);
        return line;
    }
    bool atEnd() const { return pos_ >= text_.size(); }

private:
    QString text_;
    qsizetype pos_ = 0;
};

double LeadingNumber(const QString &line) { return tk::Val(line, tk::Exponent::Yes); }

} // namespace

QString IntervalLine(const QString &intervalText, const QLocale &locale)
{
    const double v = tk::LocaleToDouble(intervalText, locale).value_or(0.0);
    return tk::InvariantNumberText(RoundToTenths(v));
}

QByteArray SlideShowFileText(const SlideShowData &data, const QLocale &locale)
{
    QStringList l;
    l << QString::fromLatin1(kSlideShowHeader) << data.folder << QString::number(data.items.size());
    for (const SlideShowItem &item : data.items)
        l << (item.checked ? QStringLiteral(".") : QStringLiteral(" ")) + item.name;
    l << Flag(data.random) << Flag(data.repeat) << Flag(data.fit) << Flag(data.showName);
    // The mode line runs the other way from the flags above: 0 is automatic, 1 is manual.
    l << (data.automatic ? QStringLiteral("0") : QStringLiteral("1"));
    l << IntervalLine(data.intervalText, locale);
    return JoinCrLfLines(l);
}

std::optional<SlideShowData> ParseSlideShowText(const QByteArray &bytes, const QLocale &locale)
{
    LineReader f(DecodeTextFile(bytes));
    const std::optional<Layout> layout = LayoutOfHeader(f.next());
    if (!layout)
        return std::nullopt;
    SlideShowData d;
    d.folder = f.next();
    // A count the 32 bits cannot hold gives no items, as does one below 1; no more items
    // are read than there are lines left, and no more kept than a list can usefully show
    // (the lines beyond are passed over, so the options after them still read).
    const int32_t count = tk::TryCLng(LeadingNumber(f.next())).value_or(0);
    for (int32_t i = 0; i < count && !f.atEnd(); ++i) {
        const QString line = f.next();
        if (d.items.size() >= kMaxSlideShowItems)
            continue;
        SlideShowItem item;
        item.checked = line.isEmpty() || line.at(0) != u' ';
        // The mark is one character, which may take two UTF-16 units.
        const qsizetype mark = line.size() > 1 && line.at(0).isHighSurrogate() && line.at(1).isLowSurrogate() ? 2 : 1;
        item.name = line.mid(mark);
        d.items.push_back(std::move(item));
    }
    d.random = LeadingNumber(f.next()) != 0;
    d.repeat = LeadingNumber(f.next()) != 0;
    d.fit = LeadingNumber(f.next()) != 0;
    d.showName = *layout == Layout::Current && LeadingNumber(f.next()) != 0;
    d.automatic = LeadingNumber(f.next()) == 0;
    const QString interval = f.next();
    d.intervalText = *layout == Layout::Oldest ? interval : tk::LocaleFromDouble(LeadingNumber(interval), locale);
    return d;
}
