#include "toolkit/MsgBox.h"

#include "toolkit/App.h"
#include "toolkit/Events.h"
#include "toolkit/ModalHook.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace tk {

namespace {
ModalHook *g_hook = nullptr;
}

ModalHook *modalHook() { return g_hook; }

int TitleBarWidth(const QString &title, const QFont &font)
{
    // Window managers draw titles in a bold face of about the program's size, beside the
    // window's icon and its buttons (close, maximise, minimise and a menu).
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics fm(bold);
    return fm.horizontalAdvance(title) + 8 * fm.height();
}

void KeepTitleWhole(QMessageBox &box)
{
    // A message box fits its text and buttons only; a wider row under them keeps its title
    // from being cut by the window manager.
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const int wanted = TitleBarWidth(box.windowTitle(), box.font());
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}
void setModalHook(ModalHook *hook) { g_hook = hook; }

int MsgBox(const QString &prompt, int style, const QString &title)
{
    if (g_hook)
        if (std::optional<int> a = g_hook->msgBox(MsgBoxRequest{prompt, style, title}))
            return *a;
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? App::Title() : title);
    box.setText(prompt);
    switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    // All buttons in one role, so they stand in the order listed here whatever order the
    // desktop's button layout gives Yes, No and Cancel; Enter and Escape are set below, not
    // left to the roles.
    struct B {
        const char *text;
        int answer;
    };
    std::vector<B> buttons;
    int escape = -1;
    switch (style & 0x7) {
    case vbOKCancel: buttons = {{"OK", vbOK}, {"Cancel", vbCancel}}; escape = 1; break;
    case vbAbortRetryIgnore: buttons = {{"&Abort", vbAbort}, {"&Retry", vbRetry}, {"&Ignore", vbIgnore}}; break;
    case vbYesNoCancel: buttons = {{"&Yes", vbYes}, {"&No", vbNo}, {"Cancel", vbCancel}}; escape = 2; break;
    case vbYesNo: buttons = {{"&Yes", vbYes}, {"&No", vbNo}}; escape = 1; break;
    case vbRetryCancel: buttons = {{"&Retry", vbRetry}, {"Cancel", vbCancel}}; escape = 1; break;
    default: buttons = {{"OK", vbOK}}; escape = 0; break;
    }
    std::vector<QPushButton *> made;
    for (const B &b : buttons)
        made.push_back(box.addButton(QString::fromLatin1(b.text), QMessageBox::ActionRole));
    const int def = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    box.setDefaultButton(made[size_t(std::min<int>(def, int(made.size()) - 1))]);
    if (escape >= 0)
        box.setEscapeButton(made[size_t(escape)]);
    KeepTitleWhole(box);
    detail::HandlerScope scope;
    box.exec();
    for (size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i])
            return buttons[i].answer;
    return escape >= 0 ? buttons[size_t(escape)].answer : buttons.back().answer;
}

} // namespace tk
