#pragma once
// The scripted stand-in for every dialog in the tests. A test queues the dialogs it
// expects, in order, with their answers; the harness fails the test on a dialog nobody
// expected (answering it with Cancel, No or OK) and, at the test's end, on an expected
// one that never came. Everything asked is recorded for checks on prompt, style, title
// and filter.
//
//   zt::expectMsgBox("Can't open file", tk::vbOK);
//   zt::expectOpen(path);
//   zt::expectModal<FrmZoom>([](FrmZoom &f) { f.txtZoom.setText("200"); f.cmdAceptar_Click(); });
#include "toolkit/Form.h"
#include "toolkit/ModalHook.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <typeindex>
#include <vector>

namespace tk {
class Menu;
}

namespace zt {

struct AskedDialog {
    enum Kind { MsgBox, Open, Save, Color, Printer, Help, Modal };
    Kind kind = MsgBox;
    QString prompt;    // message boxes
    int style = 0;
    QString title;     // message box title, dialog title or form caption
    QString filter;    // file dialogs
    int filterIndex = 0;
    QString fileName;  // file name given to the dialog
    QString initDir;
    QString acceptLabel; // file dialogs
    int32_t flags = 0;
    QString helpKey;
    int helpCommand = 0;
    QString formClass; // modal forms
};

void expectMsgBox(const QString &prompt, int answer);
// The next file dialog is an Open (Save) dialog and answers `path`; filterIndex 0 keeps
// the caller's.
void expectOpen(const QString &path, int filterIndex = 0);
void expectSave(const QString &path, int filterIndex = 0);
void expectColor(int32_t color);
// The printer set-up answers OK, with the orientation chosen (cdlPortrait, cdlLandscape;
// 0 keeps the one it was given).
void expectPrinter(int32_t orientation = 0);
void expectHelp();
// The next common dialog (of any kind) is cancelled.
void expectCancel();
// The next modal form show is of form class F; the script drives its handlers while it
// is shown and must end with the form hidden or unloaded.
void expectModalOf(std::type_index type, const char *name, std::function<void(tk::Form &)> script);
template <class F> void expectModal(std::function<void(F &)> script)
{
    expectModalOf(std::type_index(typeid(F)), typeid(F).name(),
                  [script = std::move(script)](tk::Form &f) { script(static_cast<F &>(f)); });
}
template <class F> void expectModal() { expectModal<F>([](F &) {}); }

// Every dialog asked during the test, in order (expected or not).
const std::vector<AskedDialog> &askedDialogs();
// The last one, or nullptr.
const AskedDialog *lastAsked();

// Pop-up menus never open in tests: each is recorded (its Click is raised as opening
// would) and, when one was queued, the given item is chosen.
void choosePopupItem(tk::Menu *item);
const std::vector<tk::Menu *> &shownPopups();

// For the test main: install the hook, forget everything, and the expectations left.
void installDialogHook();
void resetDialogs();
QStringList unmetExpectations();

} // namespace zt
