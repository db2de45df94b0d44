#pragma once
// The common dialog: open, save, colour, printer set-up and help. Every Show asks the
// modal hook first. Each Show returns false when the user cancelled (Cancelled() tells
// the same afterwards); any failure of the dialog counts as a cancel.
#include "toolkit/ModalHook.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QPrinter;

namespace tk {

constexpr int32_t cdlOFNReadOnly = 0x1;
constexpr int32_t cdlOFNOverwritePrompt = 0x2;
constexpr int32_t cdlOFNHideReadOnly = 0x4;
constexpr int32_t cdlOFNNoChangeDir = 0x8;
constexpr int32_t cdlOFNPathMustExist = 0x800;
constexpr int32_t cdlOFNFileMustExist = 0x1000;
constexpr int32_t cdlCCRGBInit = 0x1;
constexpr int32_t cdlCCFullOpen = 0x2;
// Printer dialogs: the set-up form, and the orientations it reports.
constexpr int32_t cdlPDPrintSetup = 0x40;
constexpr int32_t cdlPortrait = 1;
constexpr int32_t cdlLandscape = 2;
constexpr int cdlHelpContext = 1;
constexpr int cdlHelpQuit = 2;
constexpr int cdlHelpContents = 3;
constexpr int cdlHelpFinder = 11;
constexpr int cdlHelpForceFile = 9;
constexpr int cdlHelpPartialKey = 0x105;
constexpr int cdlHelpKey = 0x101;
constexpr int cdlHelpSetContents = 5;
constexpr int cdlHelpCommandHelp = 0x102;
constexpr int cdlHelpIndex = 3;
constexpr int cdlHelpGeneral = 15; // the help file's general entry (command 15)

// One entry of a "desc|patterns|desc|patterns" filter; patterns separated by ";".
struct FilterEntry {
    QString description;
    QStringList patterns;
};
std::vector<FilterEntry> ParseFilter(const QString &filter);
// Whether the file name matches one of the patterns, whatever the letter case.
bool MatchesPatterns(const QString &fileName, const QStringList &patterns);
// The size an Open or Save dialog opens at on a screen of `available` pixels: the size the
// user last gave one in this session (nothing yet: an invalid size), or 900 x 600; never
// more than nine tenths of the screen.
QSize FileDialogStartSize(const QSize &remembered, const QSize &available);

class CommonDialog {
public:
    QString Filter() const { return filter_; }
    void setFilter(const QString &f) { filter_ = f; }
    int FilterIndex() const { return filterIndex_; }
    void setFilterIndex(int i) { filterIndex_ = i; }
    QString FileName() const { return fileName_; }
    void setFileName(const QString &f) { fileName_ = f; }
    // The file name without its folder.
    QString FileTitle() const;
    int32_t Flags() const { return flags_; }
    void setFlags(int32_t f) { flags_ = f; }
    QString DialogTitle() const { return title_; }
    void setDialogTitle(const QString &t) { title_ = t; }
    QString InitDir() const { return initDir_; }
    void setInitDir(const QString &d) { initDir_ = d; }
    // The Open or Save dialog's confirm button, when it does something else than open or
    // save ("Copy", "Move"); "" keeps the dialog's own.
    QString AcceptLabel() const { return acceptLabel_; }
    void setAcceptLabel(const QString &l) { acceptLabel_ = l; }
    QString DefaultExt() const { return defaultExt_; }
    void setDefaultExt(const QString &e) { defaultExt_ = e; }
    bool CancelError() const { return cancelError_; }
    void setCancelError(bool c) { cancelError_ = c; }
    int32_t Color() const { return color_; }
    void setColor(int32_t c) { color_ = c; }
    QString HelpFile() const { return helpFile_; }
    void setHelpFile(const QString &f) { helpFile_ = f; }
    int HelpCommand() const { return helpCommand_; }
    void setHelpCommand(int c) { helpCommand_ = c; }
    QString HelpKey() const { return helpKey_; }
    void setHelpKey(const QString &k) { helpKey_ = k; }
    // The printer ShowPrinter sets up (not owned).
    void setPrinter(QPrinter *p) { printer_ = p; }
    // The orientation ShowPrinter ended with (cdlPortrait or cdlLandscape).
    int32_t Orientation() const { return orientation_; }
    void setOrientation(int32_t o) { orientation_ = o; }

    bool ShowOpen();
    bool ShowSave();
    bool ShowColor();
    bool ShowPrinter();
    bool ShowHelp();
    // The last Show was cancelled (or failed).
    bool Cancelled() const { return cancelled_; }

    // Who shows help in production (set by the program at start-up).
    using HelpHandler = std::function<void(const QString &helpFile, int command, const QString &key)>;
    static void setHelpHandler(HelpHandler h);

private:
    CommonDialogRequest request(DialogKind kind) const;
    bool fileDialog(DialogKind kind);
    QString filter_;
    int filterIndex_ = 1;
    QString fileName_;
    int32_t flags_ = 0;
    QString title_;
    QString initDir_;
    QString defaultExt_;
    QString acceptLabel_;
    bool cancelError_ = false;
    int32_t color_ = 0;
    QString helpFile_;
    int helpCommand_ = 0;
    QString helpKey_;
    QPrinter *printer_ = nullptr;
    int32_t orientation_ = cdlPortrait;
    bool cancelled_ = false;
};

} // namespace tk
