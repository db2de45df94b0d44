#pragma once
// Every message box, common dialog and modal form show asks the installed hook first.
// Production installs none and real Qt dialogs appear; the tests install a scripted
// stand-in that answers from a queue of expected dialogs.
#include <QString>
#include <cstdint>
#include <optional>

namespace tk {

class Form;
class Menu;

struct MsgBoxRequest {
    QString prompt;
    int style = 0;
    QString title;
};

enum class DialogKind { Open, Save, Color, Printer, Help };

struct CommonDialogRequest {
    DialogKind kind = DialogKind::Open;
    QString filter;      // "desc|patterns|desc|patterns"
    int filterIndex = 1; // 1-based
    QString fileName;
    QString dialogTitle;
    QString initDir;
    QString acceptLabel; // the file dialog's confirm button, "" for its own
    int32_t flags = 0;
    int32_t color = 0;
    QString helpFile;
    int helpCommand = 0;
    QString helpKey;
};

struct CommonDialogAnswer {
    bool cancelled = false;
    QString fileName;
    int filterIndex = 0; // 0 keeps the request's
    int32_t color = 0;
    int32_t orientation = 0; // printer set-up: cdlPortrait or cdlLandscape, 0 keeps it
};

class ModalHook {
public:
    virtual ~ModalHook() = default;
    // An answer, or nullopt to let the real dialog appear.
    virtual std::optional<int> msgBox(const MsgBoxRequest &request) = 0;
    virtual std::optional<CommonDialogAnswer> commonDialog(const CommonDialogRequest &request) = 0;
    // Called once the form is shown and modal; returns true when the hook has driven the
    // form itself (the nested event loop is then skipped).
    virtual bool modalForm(Form &form) = 0;
    // A pop-up menu about to open; true when the hook has handled it (nothing is shown).
    virtual bool popupMenu(Menu &) { return false; }
};

// The installed hook (not owned), nullptr for none.
ModalHook *modalHook();
void setModalHook(ModalHook *hook);

} // namespace tk
