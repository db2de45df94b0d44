// The real programs side by side under an X server (Xvfb): Zindora, feh, qimgv and geeqie shown the
// same generated photographs, the screen watched for each picture. bench/run-viewers.sh starts
// the server and runs this; the method is in bench/README.md.
//
//   viewer_bench photos <folder> [count] [width height]
//   viewer_bench run <folder> <zindora program> [rounds] [next images] [viewers, comma separated]
//   viewer_bench bombs <folder> <zindora program>
//
// Each photograph has its own hue (photo k: 9 x k degrees) and carries a photograph's
// entropy in its brightness only, so that a screen sample tells which picture it shows at
// any scale. A picture is on screen from the first grab in which its samples reach 90 % of
// the count they settle at.
#include "imaging/codecs/Codecs.h"
#include "tests/support/HostileFiles.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QStringList>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kHues = 40;        // photo k has hue 9 k degrees
constexpr double kHueStep = 360.0 / kHues;
constexpr double kHueTolerance = 3.0;
constexpr int kSampleStep = 2;   // every second pixel in both directions
constexpr int kMinSamples = 300; // a picture (or a thumbnail) shows at least this many samples

double Now()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void Sleep(double ms) { std::this_thread::sleep_for(std::chrono::microseconds(int64_t(ms * 1000))); }

// ---- The photographs

// Gradients, bands, texture and grain in the brightness, one hue all over.
QImage Photo(int w, int h, int k)
{
    QImage im(w, h, QImage::Format_ARGB32);
    const double hue = k * kHueStep / 360.0;
    // The hue's colour at full brightness; every pixel is that colour scaled.
    const QColor c = QColor::fromHsvF(float(hue), 0.85f, 1.0f);
    const double cr = c.redF(), cg = c.greenF(), cb = c.blueF();
    unsigned s = 7u + unsigned(k) * 7919u;
    for (int y = 0; y < h; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(im.scanLine(y));
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            const double grain = (double((s >> 16) & 31) - 16) / 255.0;
            const double band = ((x / (97 + k)) ^ (y / 61)) & 1 ? 0.08 : 0.0;
            const double wave = 0.06 * std::sin(x * 0.013 + k) * std::cos(y * 0.011);
            const double v = std::clamp(0.55 + 0.35 * x / w + band + wave + grain, 0.35, 1.0);
            row[x] = qRgb(int(cr * v * 255 + 0.5), int(cg * v * 255 + 0.5), int(cb * v * 255 + 0.5));
        }
    }
    return im;
}

QString PhotoName(int k) { return QStringLiteral("Photo%1.jpg").arg(k + 1, 2, 10, QLatin1Char('0')); }

int WritePhotos(const QString &folder, int count, int w, int h)
{
    QDir().mkpath(folder);
    std::vector<std::thread> threads;
    std::atomic<int> next{0};
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    for (int t = 0; t < std::min(cores, 8); ++t)
        threads.emplace_back([&] {
            for (int k = next++; k < count; k = next++) {
                const QString path = QDir(folder).filePath(PhotoName(k));
                if (QFileInfo::exists(path))
                    continue;
                img::SaveImageFile(Photo(w, h, k % kHues), path, img::SaveFormat::Jpg, img::SaveOptions{});
            }
        });
    for (auto &t : threads)
        t.join();
    // Old enough that no program takes them for files being written.
    return 0;
}

// A 64 x 64 PNG of photo 0's hue alone in a folder, and a folder of 10,000 such files (links
// of one file: the folder's entries are what is measured, not the disk).
constexpr int kManyFiles = 10000;

QString SmallFolder(const QString &root) { return root + QStringLiteral("/small"); }
QString ManyFolder(const QString &root) { return root + QStringLiteral("/many"); }
QString ManyName(int i) { return QStringLiteral("Img%1.png").arg(i + 1, 5, 10, QLatin1Char('0')); }

bool WriteSmallFiles(const QString &root)
{
    const QString small = SmallFolder(root), many = ManyFolder(root);
    QDir().mkpath(small);
    QDir().mkpath(many);
    const QString png = QDir(small).filePath(QStringLiteral("Small.png"));
    if (!QFileInfo::exists(png) && !img::SaveImageFile(Photo(64, 64, 0), png, img::SaveFormat::Png, img::SaveOptions{}))
        return false;
    for (int i = 0; i < kManyFiles; ++i) {
        const QString f = QDir(many).filePath(ManyName(i));
        if (!QFileInfo::exists(f) && link(QFile::encodeName(png).constData(), QFile::encodeName(f).constData()) != 0)
            return false;
    }
    return true;
}

// ---- The screen

using FakeKey = int (*)(Display *, unsigned int, Bool, unsigned long);
using FakeMotion = int (*)(Display *, int, int, int, unsigned long);

class Screen {
public:
    bool open()
    {
        // The server may still be starting.
        for (int i = 0; i < 100 && !dpy_; ++i) {
            dpy_ = XOpenDisplay(nullptr);
            if (!dpy_)
                Sleep(50);
        }
        if (!dpy_)
            return false;
        const int scr = DefaultScreen(dpy_);
        w_ = DisplayWidth(dpy_, scr);
        h_ = DisplayHeight(dpy_, scr);
        image_ = XShmCreateImage(dpy_, DefaultVisual(dpy_, scr), unsigned(DefaultDepth(dpy_, scr)), ZPixmap, nullptr,
                                 &shm_, unsigned(w_), unsigned(h_));
        if (!image_)
            return false;
        shm_.shmid = shmget(IPC_PRIVATE, size_t(image_->bytes_per_line) * size_t(h_), IPC_CREAT | 0600);
        shm_.shmaddr = image_->data = static_cast<char *>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        XShmAttach(dpy_, &shm_);
        shmctl(shm_.shmid, IPC_RMID, nullptr);
        // XTest from the runtime library (the program needs no development package for it).
        if (void *xtst = dlopen("libXtst.so.6", RTLD_NOW)) {
            key_ = reinterpret_cast<FakeKey>(dlsym(xtst, "XTestFakeKeyEvent"));
            motion_ = reinterpret_cast<FakeMotion>(dlsym(xtst, "XTestFakeMotionEvent"));
            button_ = reinterpret_cast<FakeKey>(dlsym(xtst, "XTestFakeButtonEvent"));
        }
        return key_ && motion_ && button_;
    }
    int width() const { return w_; }
    int height() const { return h_; }

    // The samples of each photo's hue on the whole screen.
    std::array<int, kHues> sample()
    {
        std::array<int, kHues> n{};
        XShmGetImage(dpy_, DefaultRootWindow(dpy_), image_, 0, 0, AllPlanes);
        cx_ = cy_ = 0;
        long long sx = 0, sy = 0, total = 0;
        for (int y = 0; y < h_; y += kSampleStep) {
            const auto *row = reinterpret_cast<const uint32_t *>(image_->data + size_t(y) * size_t(image_->bytes_per_line));
            for (int x = 0; x < w_; x += kSampleStep) {
                const int k = classify(row[x]);
                if (k >= 0) {
                    ++n[size_t(k)];
                    sx += x;
                    sy += y;
                    ++total;
                }
            }
        }
        if (total > 0) {
            cx_ = int(sx / total);
            cy_ = int(sy / total);
        }
        return n;
    }
    // The screen in blocks of 30 x 30 pixels, each the sum of its sampled pixels' channels: what
    // changes when an edit keeps the hue (Mirror).
    std::vector<int> blocks()
    {
        XShmGetImage(dpy_, DefaultRootWindow(dpy_), image_, 0, 0, AllPlanes);
        const int bw = (w_ + kBlock - 1) / kBlock, bh = (h_ + kBlock - 1) / kBlock;
        std::vector<int> b(size_t(bw) * size_t(bh), 0);
        for (int y = 0; y < h_; y += kSampleStep) {
            const auto *row = reinterpret_cast<const uint32_t *>(image_->data + size_t(y) * size_t(image_->bytes_per_line));
            int *out = &b[size_t(y / kBlock) * size_t(bw)];
            for (int x = 0; x < w_; x += kSampleStep) {
                const uint32_t p = row[x];
                out[x / kBlock] += int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
            }
        }
        return b;
    }
    static constexpr int kBlock = 30;
    // Where the coloured samples of the last grab lie, on average.
    int centreX() const { return cx_; }
    int centreY() const { return cy_; }

    // The top-level window at a point of the screen moved to the top left and given the
    // whole screen.
    void fillScreenWithWindowAt(int x, int y)
    {
        Window root = DefaultRootWindow(dpy_), child = 0;
        int wx = 0, wy = 0;
        if (XTranslateCoordinates(dpy_, root, root, x, y, &wx, &wy, &child) && child) {
            XMoveResizeWindow(dpy_, child, 0, 0, unsigned(w_), unsigned(h_));
            XFlush(dpy_);
        }
    }
    void click(int x, int y)
    {
        pointerTo(x, y);
        button_(dpy_, 1, True, 0);
        button_(dpy_, 1, False, 0);
        XFlush(dpy_);
    }

    void pointerTo(int x, int y)
    {
        motion_(dpy_, -1, x, y, 0);
        XFlush(dpy_);
    }
    // Presses and releases a key, with modifiers held around it.
    void key(KeySym sym, std::vector<KeySym> modifiers = {})
    {
        for (KeySym m : modifiers)
            key_(dpy_, XKeysymToKeycode(dpy_, m), True, 0);
        key_(dpy_, XKeysymToKeycode(dpy_, sym), True, 0);
        key_(dpy_, XKeysymToKeycode(dpy_, sym), False, 0);
        for (KeySym m : modifiers)
            key_(dpy_, XKeysymToKeycode(dpy_, m), False, 0);
        XFlush(dpy_);
    }

private:
    static int classify(uint32_t p)
    {
        const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
        const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
        if (mx < 80 || mx - mn < mx / 2)
            return -1; // dark or pale: no photo's colour
        const double d = mx - mn;
        double h;
        if (mx == r)
            h = 60.0 * std::fmod((g - b) / d + 6.0, 6.0);
        else if (mx == g)
            h = 60.0 * ((b - r) / d + 2.0);
        else
            h = 60.0 * ((r - g) / d + 4.0);
        const int k = int(std::lround(h / kHueStep)) % kHues;
        double off = std::abs(h - k * kHueStep);
        off = std::min(off, 360.0 - off);
        return off <= kHueTolerance ? k : -1;
    }

    Display *dpy_ = nullptr;
    XImage *image_ = nullptr;
    XShmSegmentInfo shm_{};
    FakeKey key_ = nullptr;
    FakeMotion motion_ = nullptr;
    FakeKey button_ = nullptr;
    int w_ = 0, h_ = 0, cx_ = 0, cy_ = 0;
};

// ---- The programs

struct Program {
    pid_t pid = -1;
};

Program Launch(const std::vector<std::string> &argv, const std::string &home)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("HOME=", 0) == 0 || v.rfind("XDG_", 0) == 0 || v.rfind("QT_QPA_PLATFORM=", 0) == 0)
            continue;
        env.push_back(v);
    }
    env.push_back("HOME=" + home);
    env.push_back("XDG_CONFIG_HOME=" + home + "/.config");
    env.push_back("XDG_CACHE_HOME=" + home + "/.cache");
    env.push_back("XDG_DATA_HOME=" + home + "/.local/share");
    std::vector<char *> a, e;
    for (const auto &s : argv)
        a.push_back(const_cast<char *>(s.c_str()));
    a.push_back(nullptr);
    for (const auto &s : env)
        e.push_back(const_cast<char *>(s.c_str()));
    e.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    if (!getenv("VIEWER_BENCH_STDERR"))
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    Program p;
    if (posix_spawnp(&p.pid, a[0], &fa, nullptr, a.data(), e.data()) != 0)
        p.pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return p;
}

void Stop(Program &p)
{
    if (p.pid <= 0)
        return;
    kill(p.pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(p.pid, nullptr, WNOHANG) == p.pid) {
            p.pid = -1;
            return;
        }
        Sleep(10);
    }
    kill(p.pid, SIGKILL);
    waitpid(p.pid, nullptr, 0);
    p.pid = -1;
}

// VmRSS or VmHWM of the process, MB.
double MemoryMB(pid_t pid, const char *field)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::strlen(field))) / 1024.0;
    return 0;
}

// Whether a condition checked at each grab has held without a break for 400 ms.
struct SettledFor {
    double since = -1;
    bool heldFor400ms(bool holds, double t)
    {
        if (!holds) {
            since = -1;
            return false;
        }
        if (since < 0)
            since = t;
        return t - since >= 400;
    }
};

// Watches the screen until the photos of `targets` show and their counts have settled (an
// empty `targets`: every photo that shows then, a page of thumbnails); the time (ms after t0)
// of the first grab after the last one in which one of them had less than 90 % of its
// settled count. `shown` receives the photos waited for.
std::optional<double> WaitFor(Screen &screen, double t0, std::vector<int> targets, double timeoutMs = 20000,
                              std::vector<int> *shown = nullptr)
{
    struct Grab {
        double t;
        std::array<int, kHues> n;
    };
    const bool any = targets.empty();
    std::vector<Grab> grabs;
    SettledFor settled;
    std::array<int, kHues> last{};
    for (;;) {
        const double t = Now();
        const auto n = screen.sample();
        grabs.push_back({t, n});
        if (any) {
            targets.clear();
            for (int k = 0; k < kHues; ++k)
                if (n[size_t(k)] >= kMinSamples)
                    targets.push_back(k);
        }
        bool all = !targets.empty(), same = true;
        for (int k = 0; k < kHues; ++k) {
            const bool target = std::find(targets.begin(), targets.end(), k) != targets.end();
            if (target)
                all = all && n[size_t(k)] >= kMinSamples;
            if (target || any) {
                const int d = std::abs(n[size_t(k)] - last[size_t(k)]);
                same = same && d <= std::max(4, last[size_t(k)] / 50);
            }
        }
        last = n;
        if (settled.heldFor400ms(all && same, t))
            break;
        if (t - t0 > timeoutMs)
            return std::nullopt;
        Sleep(1);
    }
    if (shown)
        *shown = targets;
    if (getenv("VIEWER_BENCH_TRACE"))
        for (const Grab &g : grabs)
            std::fprintf(stderr, "grab %.1f %d of %d\n", g.t - t0, targets.empty() ? 0 : g.n[size_t(targets[0])],
                         std::accumulate(g.n.begin(), g.n.end(), 0));
    double arrival = grabs.front().t;
    for (size_t i = 0; i < grabs.size(); ++i)
        for (int k : targets)
            if (grabs[i].n[size_t(k)] < 0.9 * last[size_t(k)])
                arrival = i + 1 < grabs.size() ? grabs[i + 1].t : grabs[i].t;
    return arrival - t0;
}

// Watches the screen after a key until it differs from `before` and has settled (no block
// moved by more than 1 % for 400 ms); the time (ms after t0) of the first grab after the last
// one in which fewer than 90 % of the changed blocks were already at their settled value.
std::optional<double> WaitForChange(Screen &screen, double t0, const std::vector<int> &before, double timeoutMs = 10000)
{
    const auto near = [](int a, int b) { return std::abs(a - b) <= std::max(200, std::abs(b) / 100); };
    struct Grab {
        double t;
        std::vector<int> b;
    };
    std::vector<Grab> grabs;
    SettledFor settled;
    for (;;) {
        const double t = Now();
        grabs.push_back({t, screen.blocks()});
        const std::vector<int> &now = grabs.back().b;
        bool changed = false, same = grabs.size() > 1;
        for (size_t i = 0; i < now.size(); ++i) {
            changed = changed || !near(now[i], before[i]);
            if (grabs.size() > 1)
                same = same && near(now[i], grabs[grabs.size() - 2].b[i]);
        }
        if (settled.heldFor400ms(changed && same, t))
            break;
        if (t - t0 > timeoutMs)
            return std::nullopt;
        Sleep(1);
    }
    const std::vector<int> &last = grabs.back().b;
    std::vector<size_t> moved;
    for (size_t i = 0; i < last.size(); ++i)
        if (!near(last[i], before[i]))
            moved.push_back(i);
    double arrival = grabs.front().t;
    for (size_t g = 0; g < grabs.size(); ++g) {
        size_t there = 0;
        for (size_t i : moved)
            there += near(grabs[g].b[i], last[i]);
        if (there < 0.9 * double(moved.size()))
            arrival = g + 1 < grabs.size() ? grabs[g + 1].t : grabs[g].t;
    }
    return arrival - t0;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

struct Viewer {
    std::string name;
    std::function<std::vector<std::string>(const std::string &path)> command;
    KeySym next;
    // Shows the folder's thumbnails, page 1, from the image shown (timed), after what leads
    // to that key (untimed: a menu opened); none: no such view.
    std::function<void(Screen &)> thumbnails;
    // Turns to the next page of thumbnails; none: not timed.
    std::function<void(Screen &)> nextPage;
    std::function<void(Screen &)> openThumbnails = nullptr;
    // The command line that shows a folder's first picture (and its list, where there is one).
    std::function<std::vector<std::string>(const std::string &folder)> folderCommand = nullptr;
};

// Edits timed on a 24-megapixel photo: the key that leads to the command (untimed: a menu
// opened), then the timed key with its modifiers.
struct Edit {
    const char *name;
    std::vector<KeySym> menu;
    KeySym key;
    std::vector<KeySym> modifiers;
};
const Edit kEdits[] = {
    {"Negative", {XK_Alt_L, XK_c}, XK_t, {}},
    {"Undo", {}, XK_z, {XK_Control_L}},
    {"Mirror", {XK_Alt_L, XK_i}, XK_m, {}},
    {"Undo", {}, XK_z, {XK_Control_L}},
};

struct Figures {
    std::vector<double> start, startRss, next, browseRss, browsePeak, page, nextPage;
    std::vector<double> small, smallRss, many;
    std::map<std::string, std::vector<double>> edits;
    std::vector<int> pageCells, nextPageCells;
};

std::string FreshHome()
{
    char tmpl[] = "/tmp/viewer-bench-home-XXXXXX";
    const char *d = mkdtemp(tmpl);
    return d ? d : "/tmp";
}

void RemoveHome(const std::string &home) { QDir(QString::fromStdString(home)).removeRecursively(); }

// The program started on the folder's first photo (Zindora on the folder), its window given
// the whole screen, the pointer over the picture; no process when the photo never showed.
Program OpenFilled(Screen &screen, const Viewer &v, const QString &folder, const std::string &home,
                   bool onFolder = true)
{
    const std::string first = QDir(folder).filePath(PhotoName(0)).toStdString();
    Program p = Launch(v.command(v.name == "zindora" && onFolder ? folder.toStdString() : first), home);
    if (!WaitFor(screen, Now(), {0})) {
        Stop(p);
        return p;
    }
    screen.fillScreenWithWindowAt(screen.centreX(), screen.centreY());
    Sleep(300);
    WaitFor(screen, Now(), {0});
    screen.pointerTo(screen.centreX(), screen.centreY());
    Sleep(500);
    return p;
}

// Started with a command line until photo 0 is on screen; its time in `to`.
void TimeStart(Screen &screen, const std::vector<std::string> &argv, std::vector<double> &to,
               std::vector<double> *rss = nullptr)
{
    const std::string home = FreshHome();
    const double t0 = Now();
    Program p = Launch(argv, home);
    if (const auto t = WaitFor(screen, t0, {0})) {
        to.push_back(*t);
        if (rss) {
            Sleep(600);
            rss->push_back(MemoryMB(p.pid, "VmRSS:"));
        }
    }
    Stop(p);
    RemoveHome(home);
}

// The small PNG alone, then the first picture of the 10,000-file folder.
void SmallRound(Screen &screen, const Viewer &v, const QString &root, Figures &fig)
{
    TimeStart(screen, v.command(QDir(SmallFolder(root)).filePath(QStringLiteral("Small.png")).toStdString()), fig.small,
              &fig.smallRss);
    const std::string many = ManyFolder(root).toStdString();
    TimeStart(screen, v.folderCommand ? v.folderCommand(many) : v.command(many), fig.many);
}

// Zindora on photo 1 filling the screen: each edit from its key until the screen has changed.
void EditRound(Screen &screen, const Viewer &v, const QString &folder, Figures &fig)
{
    const std::string home = FreshHome();
    Program p = OpenFilled(screen, v, folder, home, false);
    for (const Edit &e : kEdits) {
        if (p.pid <= 0)
            break;
        if (!e.menu.empty()) {
            screen.key(e.menu.back(), std::vector<KeySym>(e.menu.begin(), e.menu.end() - 1));
            Sleep(300);
        }
        const std::vector<int> before = screen.blocks();
        const double t0 = Now();
        screen.key(e.key, e.modifiers);
        if (const auto t = WaitForChange(screen, t0, before))
            fig.edits[e.name].push_back(*t);
        // The background work after an edit (the state left packed) is given its moment.
        Sleep(700);
    }
    Stop(p);
    RemoveHome(home);
}

// Thumbnails, started again on the first photo so that the view opens at page 1: the
// view entered with the key that shows it, timed until every thumbnail it shows has
// settled, then the next page.
void ThumbnailsRound(Screen &screen, const Viewer &v, const QString &folder, Figures &fig)
{
    const std::string home = FreshHome();
    Program p = OpenFilled(screen, v, folder, home);
    if (p.pid > 0) {
        std::vector<int> shown;
        if (v.openThumbnails) {
            v.openThumbnails(screen);
            Sleep(300);
        }
        const double t0 = Now();
        v.thumbnails(screen);
        if (const auto t = WaitFor(screen, t0, {}, 20000, &shown)) {
            fig.page.push_back(*t);
            fig.pageCells.push_back(int(shown.size()));
        }
        if (v.nextPage) {
            Sleep(500);
            const double t1 = Now();
            v.nextPage(screen);
            // The next page holds the photos after the ones shown.
            std::vector<int> after;
            for (size_t k = shown.size(); k < std::min<size_t>(2 * shown.size(), kHues); ++k)
                after.push_back(int(k));
            if (const auto t = WaitFor(screen, t1, after, 20000, &shown)) {
                fig.nextPage.push_back(*t);
                fig.nextPageCells.push_back(int(shown.size()));
            }
        }
    }
    Stop(p);
    RemoveHome(home);
}

void OneRound(Screen &screen, const Viewer &v, const QString &folder, int nextImages, Figures &fig)
{
    const std::string first = QDir(folder).filePath(PhotoName(0)).toStdString();
    // Cold start with the file on the command line.
    {
        const std::string home = FreshHome();
        const double t0 = Now();
        Program p = Launch(v.command(first), home);
        if (const auto t = WaitFor(screen, t0, {0})) {
            fig.start.push_back(*t);
            Sleep(1000);
            fig.startRss.push_back(MemoryMB(p.pid, "VmRSS:"));
        }
        Stop(p);
        RemoveHome(home);
    }
    // A negative count of next images: the cold start alone.
    if (nextImages < 0)
        return;
    // The folder in a window the size of the screen, then the next image again and again.
    {
        const std::string home = FreshHome();
        Program p = OpenFilled(screen, v, folder, home);
        for (int i = 1; p.pid > 0 && i <= nextImages; ++i) {
            const double t0 = Now();
            screen.key(v.next);
            const auto t = WaitFor(screen, t0, {i % kHues});
            if (!t)
                break;
            fig.next.push_back(*t);
            // The user looks at each picture for a moment.
            Sleep(300);
        }
        if (p.pid > 0) {
            fig.browseRss.push_back(MemoryMB(p.pid, "VmRSS:"));
            fig.browsePeak.push_back(MemoryMB(p.pid, "VmHWM:"));
        }
        Stop(p);
        RemoveHome(home);
    }
    if (v.thumbnails)
        ThumbnailsRound(screen, v, folder, fig);
}

bool OpenScreen(Screen &screen)
{
    if (screen.open())
        return true;
    std::fprintf(stderr, "no X display (or no XTest) at DISPLAY\n");
    return false;
}

// Each page's time over the cells it showed.
std::vector<double> PerCell(const std::vector<double> &t, const std::vector<int> &cells)
{
    std::vector<double> per;
    for (size_t i = 0; i < t.size(); ++i)
        per.push_back(t[i] / std::max(1, cells[i]));
    return per;
}

// The programs compared, with their keys; geeqie only when installed.
std::vector<Viewer> Viewers(const std::string &zindora)
{
    const auto parent = [](const std::string &p) { return QFileInfo(QString::fromStdString(p)).path().toStdString(); };
    std::vector<Viewer> viewers = {
        {"zindora", [zindora](const std::string &p) { return std::vector<std::string>{zindora, p}; }, XK_Down,
         // View > Thumbnails through the menu's mnemonics: the menu opened, then its item.
         [](Screen &s) { s.key(XK_t); }, [](Screen &s) { s.key(XK_Next); },
         [](Screen &s) { s.key(XK_v, {XK_Alt_L}); }},
        {"feh",
         [parent](const std::string &p) {
             // Fitted to a full-screen-sized window like the others, the folder's files in order.
             return std::vector<std::string>{"feh", "--scale-down", "-g", "1920x1080", "-S", "filename",
                                             "--start-at", p, parent(p)};
         },
         XK_Right, nullptr, nullptr, nullptr,
         [](const std::string &d) {
             return std::vector<std::string>{"feh", "--scale-down", "-g", "1920x1080", "-S", "filename", d};
         }},
        {"qimgv", [](const std::string &p) { return std::vector<std::string>{"qimgv", p}; }, XK_Right,
         [](Screen &s) { s.key(XK_Return); }, nullptr},
        {"geeqie", [](const std::string &p) { return std::vector<std::string>{"geeqie", p}; }, XK_space, nullptr,
         nullptr},
    };
    // geeqie only when installed.
    if (std::system("command -v geeqie >/dev/null 2>&1") != 0)
        viewers.pop_back();
    return viewers;
}

int Run(const QString &folder, const std::string &zindora, int rounds, int nextImages, const QStringList &which)
{
    Screen screen;
    if (!OpenScreen(screen))
        return 1;
    const std::vector<Viewer> viewers = Viewers(zindora);
    const QString root = QFileInfo(folder).path() + QStringLiteral("/") + QFileInfo(folder).fileName() +
                         QStringLiteral("-small");
    if (!WriteSmallFiles(root)) {
        std::fprintf(stderr, "could not write the small files into %s\n", qPrintable(root));
        return 1;
    }
    std::map<std::string, Figures> figures;
    for (int r = 0; r < rounds; ++r) {
        // Interleaved, each round starting with another program.
        for (size_t i = 0; i < viewers.size(); ++i) {
            const Viewer &v = viewers[(i + size_t(r)) % viewers.size()];
            if (!which.isEmpty() && !which.contains(QString::fromStdString(v.name)))
                continue;
            std::fprintf(stderr, "round %d: %s\n", r + 1, v.name.c_str());
            SmallRound(screen, v, root, figures[v.name]);
            OneRound(screen, v, folder, nextImages, figures[v.name]);
            if (v.name == "zindora")
                EditRound(screen, v, folder, figures[v.name]);
        }
    }
    std::printf("| program | cold start to image (ms) | RSS shown (MB) | next image (ms) | RSS browsing / peak (MB) "
                "| thumbnails view (ms, cells) | per cell (ms) | next page (ms) |\n|---|---|---|---|---|---|---|---|\n");
    auto text = [](double v, int digits = 0) {
        if (std::isnan(v))
            return std::string("—");
        char b[32];
        std::snprintf(b, sizeof b, "%.*f", digits, v);
        return std::string(b);
    };
    for (const Viewer &v : viewers) {
        auto it = figures.find(v.name);
        if (it == figures.end())
            continue;
        const Figures &f = it->second;
        std::vector<double> cells(f.pageCells.begin(), f.pageCells.end());
        std::printf("| %s | %s (%zu) | %s | %s (%zu) | %s / %s | %s (%s) | %s | %s |\n", v.name.c_str(),
                    text(Median(f.start)).c_str(), f.start.size(), text(Median(f.startRss)).c_str(),
                    text(Median(f.next)).c_str(), f.next.size(), text(Median(f.browseRss)).c_str(),
                    text(Median(f.browsePeak)).c_str(), text(Median(f.page)).c_str(), text(Median(cells)).c_str(),
                    text(Median(PerCell(f.page, f.pageCells)), 1).c_str(), text(Median(f.nextPage)).c_str());
    }
    std::printf("\n| program | start-up to a 64 x 64 PNG (ms) | RSS of it (MB) | 10,000-file folder to the first picture (ms) "
                "| Negative (ms) | Mirror (ms) | Undo (ms) |\n|---|---|---|---|---|---|---|\n");
    for (const Viewer &v : viewers) {
        auto it = figures.find(v.name);
        if (it == figures.end())
            continue;
        const Figures &f = it->second;
        const auto edit = [&](const char *name) {
            auto e = f.edits.find(name);
            return e == f.edits.end() ? std::string("—")
                                      : text(Median(e->second)) + " (" + std::to_string(e->second.size()) + ")";
        };
        std::printf("| %s | %s (%zu) | %s | %s (%zu) | %s | %s | %s |\n", v.name.c_str(), text(Median(f.small)).c_str(),
                    f.small.size(), text(Median(f.smallRss)).c_str(), text(Median(f.many)).c_str(), f.many.size(),
                    edit("Negative").c_str(), edit("Mirror").c_str(), edit("Undo").c_str());
    }
    return 0;
}

// The start-up rows alone (the small PNG, the 10,000-file folder), interleaved over the
// programs given, each round starting with another one: a name (feh, qimgv, geeqie) or the
// path of a Zindora build ("label=path" names it), so that builds are compared in one session.
int RunStartUp(const QString &folder, int rounds, const QStringList &programs)
{
    Screen screen;
    if (!OpenScreen(screen))
        return 1;
    const QString root = QFileInfo(folder).path() + QStringLiteral("/") + QFileInfo(folder).fileName() +
                         QStringLiteral("-small");
    if (!WriteSmallFiles(root)) {
        std::fprintf(stderr, "could not write the small files into %s\n", qPrintable(root));
        return 1;
    }
    std::vector<Viewer> viewers;
    for (const QString &program : programs) {
        if (program.contains(u'/')) {
            const qsizetype eq = program.indexOf(u'=');
            Viewer z = Viewers((eq < 0 ? program : program.mid(eq + 1)).toStdString()).front();
            z.name = (eq < 0 ? program : program.left(eq)).toStdString();
            viewers.push_back(std::move(z));
            continue;
        }
        for (Viewer &v : Viewers(std::string()))
            if (v.name == program.toStdString())
                viewers.push_back(std::move(v));
    }
    std::map<std::string, Figures> figures;
    for (int r = 0; r < rounds; ++r)
        for (size_t i = 0; i < viewers.size(); ++i) {
            const Viewer &v = viewers[(i + size_t(r)) % viewers.size()];
            std::fprintf(stderr, "round %d: %s\n", r + 1, v.name.c_str());
            SmallRound(screen, v, root, figures[v.name]);
        }
    std::printf("| program | start-up to a 64 x 64 PNG (ms) | RSS of it (MB) | 10,000-file folder to the first picture (ms) |\n"
                "|---|---|---|---|\n");
    for (const Viewer &v : viewers) {
        const Figures &f = figures[v.name];
        std::printf("| %s | %.1f (%zu) | %.0f | %.1f (%zu) |\n", v.name.c_str(), Median(f.small), f.small.size(),
                    Median(f.smallRss), Median(f.many), f.many.size());
    }
    return 0;
}

// The thumbnails view alone, on several folders (photos of several sizes), the programs
// with such a view interleaved, each round starting with another one.
int RunThumbnails(const QStringList &folders, const std::string &zindora, int rounds)
{
    Screen screen;
    if (!OpenScreen(screen))
        return 1;
    std::vector<Viewer> viewers;
    for (Viewer &v : Viewers(zindora))
        if (v.thumbnails)
            viewers.push_back(std::move(v));
    std::map<std::pair<int, std::string>, Figures> figures;
    for (int r = 0; r < rounds; ++r)
        for (int f = 0; f < int(folders.size()); ++f)
            for (size_t i = 0; i < viewers.size(); ++i) {
                const Viewer &v = viewers[(i + size_t(r) + size_t(f)) % viewers.size()];
                std::fprintf(stderr, "round %d: %s, %s\n", r + 1, v.name.c_str(), qPrintable(folders[f]));
                ThumbnailsRound(screen, v, folders[f], figures[{f, v.name}]);
            }
    std::printf("| photos | program | thumbnails view (ms, cells) | per cell (ms) |\n|---|---|---|---|\n");
    for (int f = 0; f < int(folders.size()); ++f) {
        const QSize size = img::ReadImageSize(QDir(folders[f]).filePath(PhotoName(0))).value_or(QSize());
        for (const Viewer &v : viewers) {
            const Figures &fig = figures[{f, v.name}];
            const std::vector<double> cells(fig.pageCells.begin(), fig.pageCells.end());
            std::printf("| %d x %d | %s | %.0f (%.0f; %zu) | %.2f |\n", size.width(), size.height(), v.name.c_str(),
                        Median(fig.page), Median(cells), fig.page.size(), Median(PerCell(fig.page, fig.pageCells)));
        }
    }
    return 0;
}

// Zindora started on files that declare a 14000 x 14000 picture in a few bytes, and on a
// small picture for the process's own size: the peak resident size once it has settled.
int Bombs(const QString &folder, const std::string &zindora)
{
    QDir().mkpath(folder);
    constexpr int kSide = 14000;
    const double declaredMB = double(kSide) * kSide * 4 / (1024.0 * 1024.0);
    struct Case {
        const char *name;
        QByteArray bytes;
        double pictureMB; // what the file's frames really cover, decoded
    };
    {
        QImage im(15, 15, QImage::Format_RGB32);
        im.fill(Qt::red);
        img::SaveImageFile(im, QDir(folder).filePath("small.png"), img::SaveFormat::Png, img::SaveOptions{});
    }
    const std::vector<Case> cases = {
        {"small.png", QByteArray(), 0},
        {"huge.bmp", zt::RleBombBytes(kSide, kSide), declaredMB},
        {"screen.gif", zt::GifScreenBombBytes(kSide), declaredMB},
        {"png.ico", zt::IconHoldingPng(zt::PngBombBytes(kSide, kSide)), declaredMB},
    };
    std::printf("| file | bytes | declared picture (MB) | picture decoded (MB) | peak (MB) | peak over small.png's (MB) |\n"
                "|---|---|---|---|---|---|\n");
    // Written before the first start, as files a user opens were written some time before.
    for (const Case &c : cases) {
        QFile f(QDir(folder).filePath(QString::fromLatin1(c.name)));
        if (!c.bytes.isEmpty() && (!f.open(QIODevice::WriteOnly) || f.write(c.bytes) != c.bytes.size()))
            return 1;
    }
    Sleep(100);
    double base = 0;
    for (const Case &c : cases) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(c.name));
        const std::string home = FreshHome();
        Program p = Launch({zindora, path.toStdString()}, home);
        // Settled: the peak unchanged for a second and a half (at most 20 seconds).
        double peak = 0, since = Now();
        for (const double t0 = Now(); Now() - t0 < 20000 && Now() - since < 1500;) {
            Sleep(100);
            const double m = MemoryMB(p.pid, "VmHWM:");
            if (m != peak) {
                peak = m;
                since = Now();
            }
        }
        Stop(p);
        RemoveHome(home);
        if (base == 0)
            base = peak;
        std::printf("| %s | %lld | %.0f | %.0f | %.0f | %.0f |\n", c.name, static_cast<long long>(QFileInfo(path).size()),
                    c.bytes.isEmpty() ? 0.0 : declaredMB, c.pictureMB, peak, std::max(0.0, peak - base));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() >= 2 && a[0] == "photos") {
        const int count = a.size() > 2 ? std::stoi(a[2]) : 40;
        const int w = a.size() > 4 ? std::stoi(a[3]) : 6000, h = a.size() > 4 ? std::stoi(a[4]) : 4000;
        return WritePhotos(QString::fromStdString(a[1]), count, w, h);
    }
    if (a.size() >= 3 && a[0] == "run") {
        const int rounds = a.size() > 3 ? std::stoi(a[3]) : 5;
        const int next = a.size() > 4 ? std::stoi(a[4]) : 50;
        const QStringList which = a.size() > 5 ? QString::fromStdString(a[5]).split(u',') : QStringList();
        return Run(QString::fromStdString(a[1]), a[2], rounds, next, which);
    }
    if (a.size() >= 4 && a[0] == "start") {
        QStringList programs;
        for (size_t i = 3; i < a.size(); ++i)
            programs += QString::fromStdString(a[i]).split(u',', Qt::SkipEmptyParts);
        return RunStartUp(QString::fromStdString(a[1]), std::stoi(a[2]), programs);
    }
    if (a.size() >= 4 && a[0] == "thumbs") {
        QStringList folders;
        for (size_t i = 3; i < a.size(); ++i)
            folders.push_back(QString::fromStdString(a[i]));
        return RunThumbnails(folders, a[1], std::stoi(a[2]));
    }
    if (a.size() == 3 && a[0] == "bombs")
        return Bombs(QString::fromStdString(a[1]), a[2]);
    std::fprintf(stderr, "usage: viewer_bench photos <folder> [count] [width height]\n"
                         "       viewer_bench run <folder> <zindora> [rounds] [next images] [viewers]\n"
                         "       viewer_bench thumbs <zindora> <rounds> <folder>...\n"
                         "       viewer_bench start <folder> <rounds> <viewer or [label=]zindora build>...\n"
                         "       viewer_bench bombs <folder> <zindora>\n");
    return 2;
}
