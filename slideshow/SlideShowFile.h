#pragma once
// The slide show file without the dialog: what it holds, the text the writer makes of it
// and what the reader takes from a file's bytes. The set-up dialog copies between this and
// its controls (frmSlideShow.GuardaSlideShow, frmSlideShow.LeeSlideShow).
#include <QByteArray>
#include <QLocale>
#include <QString>


#include <optional>
#include <vector>

struct SlideShowItem {
    QString name;        // the file's real name, without its folder
    bool checked = true; // in the show
};

struct SlideShowData {
    QString folder;
    std::vector<SlideShowItem> items;
    bool random = false;
    bool repeat = false;
    bool fit = false;
    bool showName = false;
    bool automatic = false;
    QString intervalText; // as the interval box shows it
};

// The header the writer puts on line 1: the name of the layout, which stays when the
// program's own version moves on.
inline constexpr char kSlideShowHeader[] = "Zindora 6.2 SlideShow";

// The interval line: the box's text read with the locale's decimal separator (0 when it
// does not read), rounded to tenths, written in the invariant form (".5", "2.5", "3").
QString IntervalLine(const QString &intervalText, const QLocale &locale);

// The whole file: N + 9 lines, each ended by CR LF, in UTF-8.
QByteArray SlideShowFileText(const SlideShowData &data, const QLocale &locale);

// What a file's bytes give, or nothing when line 1 is none of the three headers. A file that
// ends early gives what its lines hold: no more items than lines follow the count, and a
// missing line reads as an empty one.
std::optional<SlideShowData> ParseSlideShowText(const QByteArray &bytes, const QLocale &locale);

// More items than a list can usefully show are not kept (the reader passes over the rest).
inline constexpr size_t kMaxSlideShowItems = 100'000;

// More than any slide show a folder gives; a larger file is read this far.
inline constexpr qint64 kMaxSlideShowBytes = qint64(64) << 20;
