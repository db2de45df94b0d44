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

QString RecortaTexto(const MedidaTexto &medida, QString sTexto, float sAncho)
{
    if (!medida)
        return QString();
    auto fits = [&](const QString &s) { return medida(s) <= sAncho; };
    if (fits(sTexto))
        return sTexto;
    for (qsizetype n = sTexto.size() - 1; n >= 2; --n) {
        const QString t = head(sTexto, n) + QStringLiteral("...");
        if (fits(t))
            return t;
    }
    for (qsizetype n = 2; n >= 1; --n) {
        const QString t = head(sTexto, n) + QStringLiteral(".");
        if (fits(t))
            return t;
    }
    return QString();
}
