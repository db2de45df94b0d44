/*
 * Holds the slide show's calculations: reading the interval, counting ticks, building and
 * shuffling the list, stepping through it and sizing a slide. AcceptedInterval and PlayerInterval
 * round the same text alike and differ outside the range, where the first refuses and the second
 * clamps. The one state kept at file level is g_seeds, which every ShowRandom reads when it
 * reseeds.
 */
#include "slideshow/PlayList.h"

#include "toolkit/Runtime.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {
constexpr double kMinInterval = 0.1;
constexpr double kMaxInterval = 9999.9;

std::function<uint64_t()> g_seeds;
} // namespace

double RoundToTenths(double x) { return tk::Int(x * 10 + 0.5) / 10; }

std::optional<double> AcceptedInterval(const QString &text)
{
    // A text that does not read becomes 0 and fails the range test below. Rounding comes first, so
    // 0.06 is accepted as 0.1 and 0.04 is refused.
    const double v = RoundToTenths(tk::LocaleToDouble(text).value_or(0.0));
    if (v < kMinInterval || v > kMaxInterval)
        return std::nullopt;
    return v;
}

double PlayerInterval(const QString &text)
{
    return std::clamp(RoundToTenths(tk::LocaleToDouble(text).value_or(0.0)), kMinInterval, kMaxInterval);
}

bool CountTick(double &tiempo, double intervalo)
{
    // Going back to whole tenths before adding keeps binary fractions from piling up. With an
    // interval of 2, the twentieth tick from 0 gives 20 >= 20 and returns true; tiempo is not
    // reset here.
    const double decimas = std::round(tiempo * 10) + 1;
    tiempo = decimas / 10;
    return decimas >= std::round(intervalo * 10);
}

void ShufflePlayList(std::vector<QString> &list, const UniformSource &uniform)
{
    const int64_t n = int64_t(list.size());
    for (int64_t k = 0; k < n * 21; ++k) {
        const double a = tk::Int(uniform() * double(n));
        const double b = tk::Int(uniform() * double(n));
        // A draw of exactly 1 would give n, one past the end; such an attempt is dropped, as is
        // one that draws the same position twice.
        if (a >= 0 && a < double(n) && b >= 0 && b < double(n) && a != b)
            std::swap(list[size_t(a)], list[size_t(b)]);
    }
}

std::vector<QString> BuildPlayList(const std::vector<PlayListItem> &items, bool random, const UniformSource &uniform)
{
    const size_t count = items.size();
    size_t s = 0;
    if (!random)
        for (size_t i = 0; i < count; ++i)
            if (items[i].checked && items[i].selected)
                s = i;
    std::vector<QString> list;
    // With A, B, C, D all checked and C selected, the list is C, D, A, B. An empty list never
    // reaches the modulo.
    for (size_t k = 0, i = s; k < count; ++k, i = (i + 1) % count)
        if (items[i].checked)
            list.push_back(items[i].name);
    if (random)
        ShufflePlayList(list, uniform);
    return list;
}

UniformSource ShowRandom::Reseeded()
{
    engine_.seed(g_seeds ? g_seeds() : uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
    // The source draws from this object's engine, so the ShowRandom must outlive it.
    return [this] { return std::generate_canonical<double, 53>(engine_); };
}

void ShowRandom::setSeedSource(std::function<uint64_t()> seeds) { g_seeds = std::move(seeds); }

ShowStep StepFrom(int32_t current, int32_t count, bool back, bool random, bool repeat)
{
    if (back) {
        if (current == 0 && (random || !repeat))
            return {};
        const int32_t i = current - 1;
        return {ShowStep::Show, i == -1 ? count - 1 : i};
    }
    // Widened so that adding 1 cannot overflow. From entry 4 of 5, i is 5, past the last index 4,
    // and repeat decides between End and NewPass.
    const int64_t i = int64_t(current) + 1;
    if (i <= int64_t(count) - 1)
        return {ShowStep::Show, int32_t(i)};
    if (!repeat)
        return {ShowStep::End, 0};
    return {ShowStep::NewPass, 0};
}

float SlideZoom(float w0, float h0, float boxW, float boxH, bool fit)
{
    float z = 1;
    const bool needed = fit || w0 > boxW || h0 > boxH;
    if (needed && w0 != 0 && h0 != 0)
        z = std::min(tk::SngDiv(boxW, w0), tk::SngDiv(boxH, h0));
    // Written as a negation so that a NaN is caught as well and becomes 0.1.
    if (!(z >= 0.1f))
        z = 0.1f;
    if (z > 10)
        z = 10;
    return z;
}

float CentredStart(float inner, float size) { return std::max(0.0f, tk::SngDiv(tk::SngSub(inner, size), 2)); }
