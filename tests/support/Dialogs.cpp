/*
 * Answers dialogs in place of a user: tests queue what they expect, and the hook takes the front
 * entry when the toolkit asks for a dialog. Each request is recorded before it is matched, so
 * tests can inspect even the unexpected ones. Only the front is compared, so dialogs must come in
 * queued order. A mismatch fails the test, keeps the queue and still returns, so the code under
 * test can go on. Popup menus use a separate queue and never fail. The state is shared by the
 * whole process, so it has to be reset between tests.
 */
#include "tests/support/Dialogs.h"

#include "toolkit/CommonDialog.h"
#include "toolkit/Menu.h"
#include "toolkit/MsgBox.h"

#include <deque>
#include <gtest/gtest.h>
#include <optional>

namespace zt {

namespace {

// One shape serves all kinds. The text is the prompt of a message box or the path a file dialog
// returns, and fields a kind does not use keep their defaults.
struct Expectation {
    enum Kind { MsgBox, Open, Save, Color, Printer, Help, Cancel, Modal };
    Kind kind;
    QString text;
    int answer = 0;
    int filterIndex = 0;
    int32_t color = 0;
    int32_t orientation = 0;
    // Optional because std::type_index has no default constructor. It is set for modal forms only.
    std::optional<std::type_index> type;
    QString typeName;
    std::function<void(tk::Form &)> script;
};

const char *kindName(Expectation::Kind k)
{
    switch (k) {
    case Expectation::MsgBox: return "message box";
    case Expectation::Open: return "Open dialog";
    case Expectation::Save: return "Save dialog";
    case Expectation::Color: return "Color dialog";
    case Expectation::Printer: return "Printer dialog";
    case Expectation::Help: return "Help";
    case Expectation::Cancel: return "cancelled common dialog";
    case Expectation::Modal: return "modal form";
    }
    return "?";
}

QString describe(const Expectation &e)
{
    QString s = QString::fromLatin1(kindName(e.kind));
    if (!e.text.isEmpty())
        s += QStringLiteral(" \"%1\"").arg(e.text);
    if (!e.typeName.isEmpty())
        s += QLatin1Char(' ') + e.typeName;
    return s;
}

std::deque<Expectation> g_expected;
std::vector<AskedDialog> g_asked;
std::deque<tk::Menu *> g_popupChoices;
std::vector<tk::Menu *> g_popups;

// The low three bits of the style hold the button set, so the mask drops the icon: vbExclamation
// with vbOKOnly leaves 0 and gives vbOK. Where there is a choice, the answer is the one that
// refuses.
int defaultAnswer(int style)
{
    switch (style & 7) {
    case tk::vbOKCancel: case tk::vbYesNoCancel: case tk::vbRetryCancel: return tk::vbCancel;
    case tk::vbYesNo: return tk::vbNo;
    case tk::vbAbortRetryIgnore: return tk::vbAbort;
    default: return tk::vbOK;
    }
}

class ScriptedHook : public tk::ModalHook {
public:
    std::optional<int> msgBox(const tk::MsgBoxRequest &r) override
    {
        AskedDialog a;
        a.kind = AskedDialog::MsgBox;
        a.prompt = r.prompt;
        a.style = r.style;
        a.title = r.title;
        g_asked.push_back(a);
        // Only the prompt is compared, and it must be equal to the last character. Style and title
        // are left for the test to check through lastAsked().
        if (!g_expected.empty() && g_expected.front().kind == Expectation::MsgBox
            && g_expected.front().text == r.prompt) {
            // Copied first, because pop_front destroys the entry.
            const int answer = g_expected.front().answer;
            g_expected.pop_front();
            return answer;
        }
        ADD_FAILURE() << "Unexpected message box \"" << r.prompt.toStdString() << "\" (style " << r.style
                      << ", title \"" << r.title.toStdString() << "\")"
                      << (g_expected.empty() ? std::string()
                                             : ", expected " + describe(g_expected.front()).toStdString());
        return defaultAnswer(r.style);
    }

    std::optional<tk::CommonDialogAnswer> commonDialog(const tk::CommonDialogRequest &r) override
    {
        AskedDialog a;
        switch (r.kind) {
        case tk::DialogKind::Open: a.kind = AskedDialog::Open; break;
        case tk::DialogKind::Save: a.kind = AskedDialog::Save; break;
        case tk::DialogKind::Color: a.kind = AskedDialog::Color; break;
        case tk::DialogKind::Printer: a.kind = AskedDialog::Printer; break;
        case tk::DialogKind::Help: a.kind = AskedDialog::Help; break;
        }
        a.title = r.dialogTitle;
        a.filter = r.filter;
        a.filterIndex = r.filterIndex;
        a.fileName = r.fileName;
        a.initDir = r.initDir;
        a.acceptLabel = r.acceptLabel;
        a.flags = r.flags;
        a.helpKey = r.helpKey;
        a.helpCommand = r.helpCommand;
        g_asked.push_back(a);
        tk::CommonDialogAnswer ans;
        if (!g_expected.empty()) {
            const Expectation &e = g_expected.front();
            // A Cancel entry fits a common dialog of whatever kind, but not a message box, which
            // takes its answer from expectMsgBox.
            const bool matches = e.kind == Expectation::Cancel
                                 || (e.kind == Expectation::Open && r.kind == tk::DialogKind::Open)
                                 || (e.kind == Expectation::Save && r.kind == tk::DialogKind::Save)
                                 || (e.kind == Expectation::Color && r.kind == tk::DialogKind::Color)
                                 || (e.kind == Expectation::Printer && r.kind == tk::DialogKind::Printer)
                                 || (e.kind == Expectation::Help && r.kind == tk::DialogKind::Help);
            if (matches) {
                ans.cancelled = e.kind == Expectation::Cancel;
                ans.fileName = e.text;
                ans.filterIndex = e.filterIndex;
                ans.color = e.color;
                ans.orientation = e.orientation;
                // The entry is held by reference, so it may go only after its last field has been
                // read.
                g_expected.pop_front();
                return ans;
            }
        }
        ADD_FAILURE() << "Unexpected common dialog (kind " << int(r.kind) << ", title \""
                      << r.dialogTitle.toStdString() << "\")"
                      << (g_expected.empty() ? std::string()
                                             : ", expected " + describe(g_expected.front()).toStdString());
        // Reported as cancelled, so that the caller does not take the empty file name for a
        // choice.
        ans.cancelled = true;
        return ans;
    }

    bool modalForm(tk::Form &form) override
    {
        AskedDialog a;
        a.kind = AskedDialog::Modal;
        a.title = form.Caption();
        a.formClass = QString::fromLatin1(typeid(form).name());
        g_asked.push_back(a);
        // The exact class has to match, not a base of it. The type can be read without a check
        // because Modal entries are made only by expectModalOf, which sets it.
        if (!g_expected.empty() && g_expected.front().kind == Expectation::Modal
            && *g_expected.front().type == std::type_index(typeid(form))) {
            // Copied and removed before the script runs, because the script may open dialogs of
            // its own, and these have to find the next entry at the front.
            Expectation e = g_expected.front();
            g_expected.pop_front();
            if (e.script)
                e.script(form);
            // A script has to hide or unload its form, as a user would to end a modal dialog. The
            // form is hidden after the failure so that it does not stay up.
            if (!form.IsUnloaded() && form.Visible()) {
                ADD_FAILURE() << "Modal form " << e.typeName.toStdString() << " still shown after its script";
                form.Hide();
            }
            return true;
        }
        ADD_FAILURE() << "Unexpected modal form " << typeid(form).name() << " \"" << form.Caption().toStdString()
                      << "\""
                      << (g_expected.empty() ? std::string()
                                             : ", expected " + describe(g_expected.front()).toStdString());
        form.Hide();
        return true;
    }

    bool popupMenu(tk::Menu &menu) override
    {
        g_popups.push_back(&menu);
        // Click is raised first, so a handler that prepares the items has run before one is
        // chosen.
        tk::raise(menu.Click);
        if (!g_popupChoices.empty()) {
            tk::Menu *item = g_popupChoices.front();
            g_popupChoices.pop_front();
            // A null choice closes the menu without picking anything, and so does an empty queue.
            if (item)
                item->click();
        }
        return true;
    }
};

// Lives until the process ends, so the pointer given to the toolkit does not dangle.
ScriptedHook g_hook;

void push(Expectation e) { g_expected.push_back(std::move(e)); }

Expectation make(Expectation::Kind k, const QString &text = QString())
{
    Expectation e;
    e.kind = k;
    e.text = text;
    return e;
}

} // namespace

void expectMsgBox(const QString &prompt, int answer)
{
    Expectation e = make(Expectation::MsgBox, prompt);
    e.answer = answer;
    push(std::move(e));
}

void expectOpen(const QString &path, int filterIndex)
{
    Expectation e = make(Expectation::Open, path);
    e.filterIndex = filterIndex;
    push(std::move(e));
}

void expectSave(const QString &path, int filterIndex)
{
    Expectation e = make(Expectation::Save, path);
    e.filterIndex = filterIndex;
    push(std::move(e));
}

void expectColor(int32_t color)
{
    Expectation e = make(Expectation::Color);
    e.color = color;
    push(std::move(e));
}

void expectPrinter(int32_t orientation)
{
    Expectation e = make(Expectation::Printer);
    e.orientation = orientation;
    push(std::move(e));
}
void expectHelp() { push(make(Expectation::Help)); }
void expectCancel() { push(make(Expectation::Cancel)); }

// The name serves the failure messages only; matching goes by the type.
void expectModalOf(std::type_index type, const char *name, std::function<void(tk::Form &)> script)
{
    Expectation e = make(Expectation::Modal);
    e.type = type;
    e.typeName = QString::fromLatin1(name);
    e.script = std::move(script);
    push(std::move(e));
}

const std::vector<AskedDialog> &askedDialogs() { return g_asked; }
// Points into the vector, so it can dangle once another dialog is recorded or the record is
// cleared.
const AskedDialog *lastAsked() { return g_asked.empty() ? nullptr : &g_asked.back(); }

void choosePopupItem(tk::Menu *item) { g_popupChoices.push_back(item); }
const std::vector<tk::Menu *> &shownPopups() { return g_popups; }

void installDialogHook() { tk::setModalHook(&g_hook); }

// Clears both queues and both records but leaves the hook installed.
void resetDialogs()
{
    g_expected.clear();
    g_asked.clear();
    g_popupChoices.clear();
    g_popups.clear();
}

// Lists what is still waiting, in order, without removing it. An empty list means that each
// expected dialog came.
QStringList unmetExpectations()
{
    QStringList out;
    for (const Expectation &e : g_expected)
        out << describe(e);
    return out;
}

} // namespace zt
