/*
 * Sorts texts without moving them, returning positions that the caller applies to its own items.
 * Each text is folded once up front, so the comparisons in the sort don't fold again.
 */
#include "toolkit/ListOrder.h"

#include <algorithm>

namespace tk {

namespace {

// toCaseFolded, with plain ASCII texts (most file names) folded by hand: Qt's general
// folding costs about a microsecond a name.
QString folded(const QString &text)
{
    bool upper = false;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return text.toCaseFolded();
        upper = upper || (c >= u'A' && c <= u'Z');
    }
    // With nothing to fold the result shares the text's data, so lower-case names allocate
    // nothing.
    if (!upper)
        return text;
    QString out(text.size(), Qt::Uninitialized);
    QChar *to = out.data();
    for (const QChar c : text)
        *to++ = c >= u'A' && c <= u'Z' ? QChar(char16_t(c.unicode() + (u'a' - u'A'))) : c;
    return out;
}

} // namespace

std::vector<qsizetype> ListOrder(const QStringList &texts, const QStringList &tags)
{
    struct Entry {
        QString folded;
        qsizetype pos;
    };
    std::vector<Entry> keys;
    keys.reserve(size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i)
        keys.push_back({folded(texts[i]), i});
    const auto tagOf = [&](qsizetype i) { return i < tags.size() ? tags[i] : QString(); };
    std::stable_sort(keys.begin(), keys.end(), [&](const Entry &a, const Entry &b) {
        // For "b", "B", "a" the folded keys put "a" first; the other two tie, and "B" (66) sorts
        // before "b" (98), giving {2, 1, 0}. Entries equal in tag too keep their input order, as
        // the sort is stable.
        if (const int c = a.folded.compare(b.folded); c != 0)
            return c < 0;
        if (const int c = texts[a.pos].compare(texts[b.pos]); c != 0)
            return c < 0;
        return tagOf(a.pos) < tagOf(b.pos);
    });
    std::vector<qsizetype> order;
    order.reserve(keys.size());
    for (const Entry &e : keys)
        order.push_back(e.pos);
    return order;
}

} // namespace tk
