/*
 * Builds the About box in two steps: the constructor creates the controls and connects their
 * events, and Form_Load fills in the font, texts and pictures. The labels size themselves to their
 * text, so they are stacked last, from their actual heights. The Close button and the dialog keys
 * share one closing path, cmdCerrar_Click.
 */
#include "shell/frmAcercaDe.h"

#include "shell/Artwork.h"
#include "shell/Help.h"
#include "shell/modDialogos.h"
#include "shell/modMain.h"
#include "toolkit/Designer.h"
#include "toolkit/Screen.h"

#include "Version.h"

#include <QLabel>

namespace {
// Space between two stacked labels, twips.
constexpr float kLabelSpacing = 60;
// Used for both the design and the centring, which must agree. The Close button ends at 3720 + 855
// = 4575, leaving 105 twips to the right edge.
constexpr float kClientWidth = 4680;
constexpr float kClientHeight = 3465;
} // namespace

FrmAcercaDe::FrmAcercaDe()
{
    InitializeComponent();
    Load = [this] { Form_Load(); };
    KeyDown = [this](int &KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    KeyPress = [this](int &KeyAscii) { Form_KeyPress(KeyAscii); };
    cmdCerrar.Click = [this] { cmdCerrar_Click(); };
    lblHomepage.Click = [this] { lblHomepage_Click(); };
}

void FrmAcercaDe::InitializeComponent()
{
    tk::DesignFixedDialog(*this, "frmAcercaDe", "About Zindora", kClientWidth, kClientHeight);

    tk::Design(picLogo, "picLogo", {120, 120, 4020, 915});
    picLogo.setBackColor(tk::vbWhite);
    picLogo.setBorderStyle(1);
    // Sits inside picLogo, so its position counts from that frame: left 810, top 157.5 - 15 =
    // 142.5 twips.
    picDentro.setName(QStringLiteral("picDentro"));
    picDentro.setBorderStyle(0);
    picDentro.setBackColor(tk::vbWhite);
    // The logo in the middle of its frame.
    picDentro.Move((4020 - 2400) / 2.0f, (915 - 600) / 2.0f - 15, 2400, 600);

    Picture1.setName(QStringLiteral("Picture1"));
    Picture1.setBorderStyle(0);
    Picture1.Move(120, 1320, 4095, 1455);

    lblAcercaDe[0].setName(QStringLiteral("lblAcercaDe"));
    // Elements 1 to 3 must be loaded before the loop below sets all four up.
    lblAcercaDe.Load(1);
    lblAcercaDe.Load(2);
    lblAcercaDe.Load(3);
    for (int i = 0; i <= 3; ++i) {
        lblAcercaDe[i].setAutoSize(true);
        lblAcercaDe[i].setBackStyle(tk::vbTransparent);
        lblAcercaDe[i].setVisible(true);
    }
    lblHomepage.setName(QStringLiteral("lblHomepage"));
    lblHomepage.setAutoSize(true);
    lblHomepage.setBackStyle(tk::vbTransparent);
    lblHomepage.setForeColor(tk::RGB(0, 0, 255));

    tk::Design(cmdCerrar, "cmdCerrar", "Close", {3720, 3000, 855, 375});
    cmdCerrar.setCancel(true);
}

// PonFuente comes before the captions and StackLabels after them, since the height of a label
// depends on its font and text.
void FrmAcercaDe::Form_Load()
{
    PonFuente(*this);
    CentreOverMainWindow(*this, kClientWidth, kClientHeight);
    picLogo.Cls();
    picDentro.setPicture(art::Logo());
    picDentro.Cls();

    lblAcercaDe[0].setCaption(QStringLiteral("Zindora ") + QString::fromLatin1(kVersion));
    lblAcercaDe[0].setFontBold(true);
    lblAcercaDe[1].setCaption(QStringLiteral("An image viewer with a light image editor."));
    lblAcercaDe[2].setCaption(QStringLiteral("Made by the Zindora developers."));
    lblAcercaDe[3].setCaption(QStringLiteral("Free to use, copy and give away."));

    lblHomepage.setCaption(QString::fromLatin1(kHomePage));
    // Starts from the label's current font so that only the underline differs.
    QFont f = lblHomepage.Font();
    f.setUnderline(true);
    lblHomepage.setFont(f);
    lblHomepage.setMouseIcon(art::HandCursor());
    lblHomepage.setMousePointer(tk::vbCustom);

    StackLabels();
}

// With labels 200 twips high the tops are 0, 260, 520 and 780. The link then goes to 1040 + 60 =
// 1100, twice the usual gap below the last label.
void FrmAcercaDe::StackLabels()
{
    float top = 0;
    for (int i = 0; i <= 3; ++i) {
        lblAcercaDe[i].Move(0, top);
        top = lblAcercaDe[i].Top() + lblAcercaDe[i].Height() + kLabelSpacing;
    }
    // The link sits apart from the notice.
    lblHomepage.Move(0, top + kLabelSpacing);
}

// Closing is handed over as a callback, so a key that closes the box does just what the button
// does.
void FrmAcercaDe::Form_KeyDown(int &KeyCode, int Shift)
{
    DialogKeysOf(KeyCode, Shift, QStringLiteral("About Zindora"), [this] { cmdCerrar_Click(); });
}

void FrmAcercaDe::Form_KeyPress(int &KeyAscii)
{
    SwallowEnterEscape(KeyAscii);
}

void FrmAcercaDe::cmdCerrar_Click() { CloseDialog(*this); }

void FrmAcercaDe::lblHomepage_Click() { OpenHomePage(); }
