#include "shell/RecortaTexto.h"

namespace {

// The first n characters, never ending in half of a surrogate pair (which would print as
// a box and measure as nothing).
QString head(const QString &s, qsizetype n)
{
    if (n >= s.size())
        return s;
    if (n > 0 && s.at(n - 1).isHighSurrogate())
        --n;
    return s.left(n);
}

} // namespace

QString RecortaTexto(const TextMeasure &medida, QString sTexto, float sAncho)
{
    if (!medida)
        return QString();
    auto fits = [&](const QString &s) { return medida(s) <= sAncho; };
    if (fits(sTexto))
        return sTexto;
    // A prefix only grows wider as it gets longer, so the longest one that fits is found by
    // bisection: a settings line of thousands of characters must not cost thousands of
    // measurements.
    auto fitsWithDots = [&](qsizetype n) { return fits(head(sTexto, n) + QStringLiteral("...")); };
    if (sTexto.size() - 1 >= 2 && fitsWithDots(2)) {
        qsizetype lo = 2, hi = sTexto.size() - 1;   // fitsWithDots(lo) holds
        while (lo < hi) {
            const qsizetype mid = lo + (hi - lo + 1) / 2;
            if (fitsWithDots(mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        return head(sTexto, lo) + QStringLiteral("...");
    }
    for (qsizetype n = 2; n >= 1; --n) {
        const QString t = head(sTexto, n) + QStringLiteral(".");
        if (fits(t))
            return t;
    }
    return QString();
}
