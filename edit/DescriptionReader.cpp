/*
 * Cuts a description into tokens and builds the list of dialog elements from them. ReadDescription
 * takes a token as a keyword, then pulls that kind's fields through the same Reader, so the order
 * of the calls in each case is the order of the fields in the text. SacaElemento does the cutting
 * and moves the shared position forward. Number settings are kept outside the loop and so pass
 * from one element to the next.
 */
#include "edit/DescriptionReader.h"

#include "toolkit/Runtime.h"

#include <optional>

void SacaElemento(const QString &texto, int32_t &posicion, QString &elemento, bool &ultimo,
                  const QString &separador)
{
    const qsizetype largo = texto.size();
    const qsizetype desde = posicion < 1 ? 0 : qsizetype(posicion) - 1;
    // An empty separator would match at desde itself and leave the position where it was, so a
    // loop over the tokens would not end; it is kept out of the search.
    const qsizetype k = separador.isEmpty() || desde >= largo ? -1 : texto.indexOf(separador, desde);
    if (k >= 0) {
        elemento = texto.mid(desde, k - desde);
        // Back from 0-based to 1-based: in "a,b" the comma is at k = 1, which gives position 3,
        // the "b".
        posicion = int32_t(k + separador.size() + 1);
        ultimo = false;
        return;
    }
    elemento = desde < largo ? texto.mid(desde) : QString();
    posicion = int32_t(largo + 1);
    ultimo = true;
}

namespace {

const QString kSeparator = QStringLiteral(",");

// Keeps a reference to the text, not a copy, so the text must outlive the Reader.
class Reader {
public:
    explicit Reader(const QString &text) : text_(text) {}

    // The next token and whether it was the last one.
    bool next(QString &token)
    {
        bool last = false;
        SacaElemento(text_, position_, token, last, kSeparator);
        return last;
    }
    // The last-token result is dropped on purpose of the format: fields missing at the end read as
    // empty, and the main loop stops at its next call.
    QString field()
    {
        QString token;
        next(token);
        return token;
    }
    // Fractions are allowed: "27.5" gives 3300 twips.
    float grid() { return tk::CSng(tk::Val(field()) * kDesignGrid); }
    // A whole-number field into its carried setting.
    int32_t whole(int32_t &setting)
    {
        // The setting is the caller's variable, so a number read here becomes the fallback for
        // later elements; a failed conversion leaves it alone.
        if (const std::optional<int32_t> n = tk::LocaleToLong(field()))
            setting = *n;
        return setting;
    }

private:
    const QString &text_;
    int32_t position_ = 1;
};

std::optional<DesignKind> KindOf(const QString &token)
{
    const QString k = tk::LCase(token);
    if (k == QLatin1String("cla")) return DesignKind::Class;
    if (k == QLatin1String("ven")) return DesignKind::Window;
    if (k == QLatin1String("let")) return DesignKind::Label;
    if (k == QLatin1String("tex")) return DesignKind::TextBox;
    if (k == QLatin1String("con")) return DesignKind::Slider;
    if (k == QLatin1String("pre")) return DesignKind::Preview;
    if (k == QLatin1String("che")) return DesignKind::CheckBox;
    if (k == QLatin1String("opt")) return DesignKind::Option;
    if (k == QLatin1String("bot")) return DesignKind::Button;
    return std::nullopt;
}

} // namespace

DesignReading ReadDescription(const QString &description)
{
    DesignReading out;
    Reader r(description);
    int32_t min = 0, max = 0, value = 0, link = 0;
    QString token;
    // The loop ends before the last token is looked at. With "pre,24,1" at the end, the 1 has
    // already been read as a field, and the next call finds only the empty end.
    while (!r.next(token)) {
        const std::optional<DesignKind> kind = KindOf(token);
        if (!kind)
            continue;
        DesignElement e;
        e.kind = *kind;
        switch (*kind) {
        case DesignKind::Class:
            e.text = r.field();
            break;
        case DesignKind::Window:
            e.width = r.grid();
            e.height = r.grid();
            e.text = r.field();
            break;
        case DesignKind::Label:
            e.x = r.grid();
            e.y = r.grid();
            e.text = r.field();
            break;
        case DesignKind::TextBox:
            e.x = r.grid();
            e.y = r.grid();
            e.width = r.grid();
            e.link = r.whole(link);
            break;
        case DesignKind::Slider:
            e.x = r.grid();
            e.y = r.grid();
            e.width = r.grid();
            e.min = r.whole(min);
            e.max = r.whole(max);
            e.value = r.whole(value);
            e.link = r.whole(link);
            break;
        case DesignKind::Preview:
            e.x = r.grid();
            e.y = r.grid();
            break;
        case DesignKind::CheckBox:
        case DesignKind::Option:
        case DesignKind::Button:
            e.x = r.grid();
            e.y = r.grid();
            e.width = r.grid();
            e.text = r.field();
            break;
        }
        if (*kind != DesignKind::Class && *kind != DesignKind::Window && *kind != DesignKind::Preview)
            e.tabIndex = out.tabCount++;
        out.elements.push_back(std::move(e));
    }
    return out;
}

int32_t TickFrequency(int32_t min, int32_t max)
{
    // Working in double keeps max - min from overflowing 32 bits. -100 to 100 gives 201 / 4 =
    // 50.25, so 50; 1 to 10 gives 2.5, so 2.
    return tk::CLng((double(max) - double(min) + 1.0) / 4.0);
}
