#include "shell/modMain_interface.h"

#include "shell/Globals.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Constants.h"
#include "toolkit/Form.h"
#include "toolkit/Runtime.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/TextBox.h"

#include <algorithm>
#include <cmath>

void PonFuente(tk::Form &form)
{
    for (tk::Control *c : std::vector<tk::Control *>(form.Controls()))
        if (c->HasFont())
            c->setFontName(kControlsFontName);
}

void SeleccionaTexto(tk::TextBox &txt)
{
    txt.setSelStart(0);
    txt.setSelLength(int(txt.Text().size()));
}

void SeleccionaTexto(tk::ComboBox &cbo)
{
    cbo.setSelStart(0);
    cbo.setSelLength(int(cbo.Text().size()));
}

void AjustaScroll(tk::ScrollBar &bar, int32_t n)
{
    const double small = std::max(1.0, tk::RoundHalfEven(n / 100.0 + 0.5));
    const double large = std::max(1.0, tk::RoundHalfEven(double(int64_t(n) * 24) / 100.0 + 0.5));
    // The steps are 16-bit values: one out of range is left as it was.
    if (small <= 32767)
        bar.setSmallChange(int32_t(small));
    if (large <= 32767)
        bar.setLargeChange(int32_t(large));
}

namespace {
// The channels come from the value's last six hexadecimal digits, so a system colour
// or a value above &HFFFFFF is read by those digits only.
int channel(int32_t color, int shift) { return int((uint32_t(color) >> shift) & 0xFFu); }

int lighten(int c, double w)
{
    const double v = std::floor(255.0 * w + 2.0 * c + 0.5) / 3.0;
    if (std::isnan(v))
        return 0;
    return int(std::clamp(tk::RoundHalfEven(std::clamp(v, -1.0, 256.0)), 0.0, 255.0));
}
} // namespace

int32_t AclaraColor(int32_t color, double w)
{
    return tk::RGB(lighten(channel(color, 0), w), lighten(channel(color, 8), w), lighten(channel(color, 16), w));
}

int32_t CalculaColorContraste(int32_t color)
{
    const int r = channel(color, 0), g = channel(color, 8), b = channel(color, 16);
    const float s = float(r + g + b);
    const float t = float((255 - r) + (255 - g) + (255 - b));
    return s <= t ? tk::RGB(255, 255, 255) : tk::RGB(0, 0, 0);
}

int32_t CalculaColorTextoPantalla() { return CalculaColorContraste(ColorFondoPantallaCompleta); }
