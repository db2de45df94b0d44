#pragma once
// Shortening a text with "..." to fit a width, as the status bar, the thumbnail captions
// and the slide show's name strip print their texts.
#include <QString>
#include <concepts>
#include <functional>

// The width of a text in the caller's units (twips for a picture box, pixels for a painter).
using TextMeasure = std::function<float(const QString &)>;

// sTexto itself when it fits sAncho; else the longest head of at least two characters
// followed by "..." that fits; else two, then one character followed by "."; else "".
// Widths compare with less-or-equal.
QString RecortaTexto(const TextMeasure &medida, QString sTexto, float sAncho);

// Any object that measures text with TextWidth (a picture box, a form, a printer).
template <class T>
    requires requires(T &o, const QString &s) { { o.TextWidth(s) } -> std::convertible_to<float>; }
QString RecortaTexto(T &obj, QString sTexto, float sAncho)
{
    return RecortaTexto(TextMeasure([&obj](const QString &s) { return static_cast<float>(obj.TextWidth(s)); }),
                        std::move(sTexto), sAncho);
}

template <class T>
    requires requires(T *o, const QString &s) { { o->TextWidth(s) } -> std::convertible_to<float>; }
QString RecortaTexto(T *obj, QString sTexto, float sAncho)
{
    if (!obj)
        return QString();
    return RecortaTexto(*obj, std::move(sTexto), sAncho);
}
