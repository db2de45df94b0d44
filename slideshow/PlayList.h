#pragma once
// The slide show's arithmetic that needs no window: the interval in tenths, the play list
// with its shuffle, the step forward or back, and the display factor of a slide.
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

// Int(x * 10 + 0.5) / 10, Int the floor: the nearest tenth, halves upward.
double RoundToTenths(double x);

// The interval the set-up dialog accepts: the box's text read with the locale's decimal
// separator and rounded to tenths; nothing when it does not read or lies outside 0.1 to
// 9999.9 seconds.
std::optional<double> AcceptedInterval(const QString &text);
// The player's interval from the same text: rounded to tenths and held to 0.1 to 9999.9
// (a text that does not read counts as 0).
double PlayerInterval(const QString &text);
// One 100 ms tick of the automatic show: `tiempo`, the seconds the slide has been shown, goes
// on by a tenth, counted in whole tenths so that ten ticks make exactly one second; returns
// whether the interval is reached.
bool CountTick(double &tiempo, double intervalo);

// One item of the set-up dialog's list as the play list reads it.
struct PlayListItem {
    QString name; // the file's real name
    bool checked = false;
    bool selected = false;
};

// Uniform numbers in [0, 1), one per call.
using UniformSource = std::function<double()>;

// The play list (CreaLista): the checked names in list order, from the selected item when
// it is checked (from the top otherwise, and always with Random) round to the item before
// it; with Random, shuffled by count x 21 swap attempts of two drawn positions.
std::vector<QString> BuildPlayList(const std::vector<PlayListItem> &items, bool random, const UniformSource &uniform);
// The swap attempts on their own.
void ShufflePlayList(std::vector<QString> &list, const UniformSource &uniform);

// The player's generator, reseeded before every shuffle: from the clock, or from the seeds
// a test hands out.
class ShowRandom {
public:
    // Reseeds and returns the source.
    UniformSource Reseeded();
    // nullptr: the clock again.
    static void setSeedSource(std::function<uint64_t()> seeds);

private:
    std::mt19937_64 engine_;
};

// What one step (Avanza) does from entry `current` of a list of `count` entries.
struct ShowStep {
    enum Kind { Nothing, Show, End, NewPass } kind = Nothing;
    int32_t index = 0; // the entry to show (Show and NewPass)
};
ShowStep StepFrom(int32_t current, int32_t count, bool back, bool random, bool repeat);

// The display factor of a slide whose natural size is w0 x h0 in a box of boxW x boxH
// (twips): 1, or the factor that fits the whole image when fit is on or the image is larger
// than the box, held to 0.1 to 10.
float SlideZoom(float w0, float h0, float boxW, float boxH, bool fit);

// Where a control of `size` starts to stand centred in `inner`: never before 0.
float CentredStart(float inner, float size);
