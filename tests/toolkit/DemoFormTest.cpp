// A small form built from the controls, shown offscreen and grabbed: the picture is
// there to be looked at (/tmp/tk-demo.png) and checked for a few things drawn.
#include "tests/support/Grab.h"
#include "toolkit/CheckBox.h"
#include "toolkit/ComboBox.h"
#include "toolkit/CommandButton.h"
#include "toolkit/Form.h"
#include "toolkit/ImageList.h"
#include "toolkit/Label.h"
#include "toolkit/Line.h"
#include "toolkit/ListView.h"
#include "toolkit/Menu.h"
#include "toolkit/OptionButton.h"
#include "toolkit/PictureBox.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/Shape.h"
#include "toolkit/Slider.h"
#include "toolkit/TabStrip.h"
#include "toolkit/TextBox.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds a form holding menus, input controls, a drawn-on picture box, a tab strip and a filled
// list, then tests it as one window. The constructor sets captions, positions and values in twips,
// fifteen to a pixel, and reuses earlier results on the way: the slider is placed from the tab
// strip's client area, and one generated icon goes both into the picture box and into the list
// rows. The tests show the form first, then either grab the window and read single pixels or move
// the focus through a label's access key.
class FrmDemo : public tk::Form {
public:
    tk::Menu mnuFile{this, "&File"};
    // Members are constructed in declaration order, so a menu has to stand above the items that
    // name it as their parent. The same goes for picVista and the shape inside it.
    tk::Menu mnuFileOpen{&mnuFile, "&Open File..."};
    tk::Menu mnuFileSep{&mnuFile, "-"};
    tk::Menu mnuFileExit{&mnuFile, "E&xit"};
    tk::Menu mnuView{this, "&View"};
    tk::Menu mnuViewFit{&mnuView, "&Always Fit"};
    tk::Label lblNombre{this};
    tk::TextBox txtNombre{this};
    tk::CheckBox chkCentrar{this};
    tk::OptionButton optA{this};
    tk::OptionButton optB{this};
    tk::ComboBox cboZoom{this};
    tk::PictureBox picVista{this};
    tk::Shape shaSel{&picVista};
    tk::Line linSepa{this};
    tk::ListView lisLista{this};
    tk::HScrollBar hscImagen{this};
    tk::Slider sliBrillo{this};
    tk::TabStrip tabPaginas{this};
    tk::CommandButton cmdAceptar{this};
    tk::CommandButton cmdCancelar{this};
    tk::ImageList imaIconos;

    FrmDemo()
    {
        setCaption("Toolkit demo");
        setBorderStyle(tk::vbFixedDialog);
        Move(0, 0, 9000, 6600);
        mnuFileOpen.setShortcut(QKeySequence("Ctrl+O"));
        mnuViewFit.setChecked(true);
        lblNombre.setCaption("&Name:");
        lblNombre.setAutoSize(true);
        lblNombre.Move(120, 180);
        txtNombre.Move(900, 120, 2400, 315);
        txtNombre.setText("Sunset.jpg");
        chkCentrar.setCaption("Centre on page");
        chkCentrar.Move(120, 600, 2400, 300);
        chkCentrar.setValue(tk::vbChecked);
        optA.setCaption("Inches");
        optA.Move(120, 960, 1200, 300);
        optB.setCaption("Centimetres");
        optB.Move(1400, 960, 1800, 300);
        optB.setValue(true);
        cboZoom.Move(120, 1380, 1500, 330);
        for (const char *z : {"25", "50", "100", "200"})
            cboZoom.AddItem(z);
        cboZoom.setText("100");
        tabPaginas.Move(120, 1860, 3300, 1500);
        tabPaginas.Add(-1, "g", "General");
        tabPaginas.Add(-1, "a", "Advanced");
        sliBrillo.Move(tabPaginas.ClientLeft() + 60, tabPaginas.ClientTop() + 120, 3000, 450);
        sliBrillo.setMin(-100);
        sliBrillo.setMax(100);
        sliBrillo.setTickFrequency(20);
        sliBrillo.setValue(30);
        // tabPaginas is declared after sliBrillo, so it is created later and would lie over the
        // slider placed in its client area; ZOrder brings the slider to the front.
        sliBrillo.ZOrder();
        picVista.Move(3600, 120, 2700, 2100);
        picVista.setBackColor(tk::RGB(40, 60, 90));
        picVista.Cls();
        // The filled box spans y 1200 to 2100, pixels 80 to 140, and the grab test samples it at
        // pixel (10, 130). The diagonal drawn next passes x = 150 twips near y = 116, well clear
        // of that sample.
        picVista.Line(0, 1200, 2700, 2100, tk::RGB(230, 160, 40), tk::PictureBox::BoxFilled);
        picVista.Line(0, 0, 2625, 2025, tk::vbWhite);
        picVista.setForeColor(tk::vbWhite);
        picVista.setCurrentX(150);
        picVista.setCurrentY(150);
        picVista.Print("PictureBox");
        shaSel.setBorderStyle(tk::vbBSDash);
        shaSel.setBorderColor(tk::vbYellow);
        shaSel.Move(600, 450, 1200, 900);
        QImage icon(16, 16, QImage::Format_RGB32);
        icon.fill(QColor(255, 0, 255));
        // Leaves a green disc on magenta. At i = 2, j = 8 the sum is 36 and the pixel stays
        // magenta; at i = 3, j = 8 it is 25 and turns green. Pixel (0, 0) keeps the background,
        // which the corner check in the grab test relies on.
        for (int i = 2; i < 14; ++i)
            for (int j = 2; j < 14; ++j)
                if ((i - 8) * (i - 8) + (j - 8) * (j - 8) < 30)
                    icon.setPixelColor(i, j, QColor(30, 140, 60));
        imaIconos.Add(icon, "img");
        imaIconos.Draw(1, picVista, 2300, 150);
        hscImagen.Move(3600, 2220, 2700, 255);
        hscImagen.setMax(100);
        hscImagen.setValue(40);
        linSepa.setBorderColor(tk::RGB(128, 128, 128));
        linSepa.setPoints(120, 3500, 8700, 3500);
        lisLista.Move(120, 3600, 6180, 1800);
        lisLista.setView(tk::lvwReport);
        lisLista.setSmallIcons(&imaIconos);
        lisLista.setFullRowSelect(true);
        lisLista.setCheckboxes(true);
        lisLista.ColumnHeaders().Add(-1, "", "Name", 2600);
        lisLista.ColumnHeaders().Add(-1, "", "Size", 1200, tk::lvwColumnRight);
        lisLista.ColumnHeaders().Add(-1, "", "Type", 2000);
        const char *rows[][3] = {{"Sunset.jpg", "412 KB", "Jpeg image"}, {"Harbour.png", "1,204 KB", "Png image"},
                                 {"Logo.gif", "9 KB", "Gif image"}, {"Scan.tif", "3,870 KB", "Tiff image"}};
        for (auto &r : rows) {
            // The last argument picks the image by number, and 1 is the single icon added above.
            // The name is the item's own text, so the sub-items start at 1 with the Size column.
            tk::ListItem &it = lisLista.ListItems().Add(-1, "", r[0], 1);
            it.setSubItems(1, r[1]);
            it.setSubItems(2, r[2]);
        }
        lisLista.ListItems()(2).setSelected(true);
        lisLista.ListItems()(3).setChecked(true);
        cmdAceptar.setCaption("OK");
        cmdAceptar.setDefault(true);
        cmdAceptar.Move(6600, 3600, 1800, 420);
        cmdCancelar.setCaption("Cancel");
        cmdCancelar.setCancel(true);
        cmdCancelar.Move(6600, 4140, 1800, 420);
    }
};

TEST(DemoForm, GrabShowsTheControls)
{
    FrmDemo f;
    f.Show();
    ASSERT_TRUE(zt::grabToPng(f, "/tmp/tk-demo.png"));
    const QImage img = zt::grabWidget(f.window());
    // Stops here when there is no picture, so the colour checks below do not read from a null
    // image.
    ASSERT_FALSE(img.isNull());
    // The picture box's drawing is in the window's picture at its twips position.
    const QPoint pic = f.picVista.clientWidget()->mapTo(f.window(), QPoint(10, 130));
    EXPECT_EQ(img.pixelColor(pic), QColor(230, 160, 40));
    // The image list drew its picture with the mask colour left out.
    const QPoint corner = f.picVista.clientWidget()->mapTo(f.window(), QPoint(2300 / 15, 150 / 15));
    // In whole pixels 2300 / 15 is 153 and 150 / 15 is 10, which is where the icon's top left
    // pixel lands; that pixel is magenta in the source image.
    EXPECT_NE(img.pixelColor(corner), QColor(255, 0, 255));
    EXPECT_FLOAT_EQ(f.ScaleWidth(), 9000);
    f.Hide();
}

// A label does not keep the focus itself, so its access key hands it to the control next in tab
// order. The indexes put txtNombre right after the label.
TEST(DemoForm, LabelAccessKeyMovesFocusToTheNextControl)
{
    FrmDemo f;
    f.lblNombre.setTabIndex(0);
    f.txtNombre.setTabIndex(1);
    f.chkCentrar.setTabIndex(2);
    f.Show();
    // The check box takes the focus first; otherwise the text box might hold it already and the
    // final check would prove nothing.
    f.chkCentrar.SetFocus();
    f.lblNombre.activateAccessKey();
    EXPECT_TRUE(f.txtNombre.HasFocus());
    f.Hide();
}

} // namespace
