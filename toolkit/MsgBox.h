#pragma once
// Message boxes with the original's styles and return codes. The modal hook is asked
// first; without one a QMessageBox appears.
#include <QString>

class QFont;
class QMessageBox;

namespace tk {

// Buttons
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
// Icons
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
// Default button
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;

// Answers
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

// An empty title shows the application's name, as the original did.
int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = QString());

// The width a window needs for its title bar to show the title whole, in pixels.
int TitleBarWidth(const QString &title, const QFont &font);
// Widens a message box to TitleBarWidth of its title.
void KeepTitleWhole(QMessageBox &box);

} // namespace tk
