// The save-changes prompt.
#include "tests/shell/FrmMainFixture.h"

namespace zt {
namespace {

// Drives PreguntaGuardar by setting the globals it looks at, then checks both its answer and what
// is left of the edits. True lets the caller go on and false stops it. The reply is queued with
// expectMsgBox before the call, because the message box opens inside it. Modificado tells the
// outcomes apart: No sets it to 0, while Cancel and a Yes whose save did not happen leave it as it
// was.
const int kPromptStyle = tk::vbYesNoCancel + tk::vbExclamation;

TEST_F(FrmMainTest, NoPromptWithoutEditsOrWithNothingLoaded)
{
    ModoArchivo = AbiertoArchivo;
    ArchivoActual = QStringLiteral("/fotos/a.jpg");
    EXPECT_TRUE(f->PreguntaGuardar());

    Modificado = 2;
    ModoArchivo = AbiertoNada;
    EXPECT_TRUE(f->PreguntaGuardar());

    openFolder(2, true);
    // With a folder open, an item index of 0 means that no picture is loaded, so there is nothing
    // to ask about.
    f->ItemCargado = 0;
    EXPECT_TRUE(f->PreguntaGuardar());
    EXPECT_TRUE(askedDialogs().empty());
}

TEST_F(FrmMainTest, NoGoesOnAndForgetsTheEdits)
{
    ModoArchivo = AbiertoArchivo;
    ArchivoActual = QStringLiteral("/fotos/PHOTO.JPG");
    Modificado = 1;
    // The question shows the recased display name, so PHOTO.JPG is asked about as Photo.jpg.
    expectMsgBox(QStringLiteral("'Photo.jpg' has changed. Do you want to save changes?"), tk::vbNo);
    EXPECT_TRUE(f->PreguntaGuardar());
    EXPECT_EQ(Modificado, 0);
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_EQ(lastAsked()->style, kPromptStyle);
    EXPECT_EQ(lastAsked()->title, QStringLiteral("Save Changes"));
}

TEST_F(FrmMainTest, CancelStopsAndChangesNothing)
{
    ModoArchivo = AbiertoArchivo;
    ArchivoActual = QStringLiteral("/fotos/a.jpg");
    Modificado = 2;
    expectMsgBox(QStringLiteral("'a.jpg' has changed. Do you want to save changes?"), tk::vbCancel);
    EXPECT_FALSE(f->PreguntaGuardar());
    EXPECT_EQ(Modificado, 2);
}

// A save that did not save (refused, failed or cancelled) must not let the caller throw
// the edits away.
TEST_F(FrmMainTest, YesWithASaveThatDidNotSaveStops)
{
    openFolder(3, true);
    f->lisLista.ListItems().Item(2)->setTag(QStringLiteral("IMG_2.jpg"));
    f->ItemCargado = 2;
    ModoVista = VistaThumbnails; // File > Save refuses here
    Modificado = 1;
    expectMsgBox(QStringLiteral("'IMG_2.jpg' has changed. Do you want to save changes?"), tk::vbYes);
    EXPECT_FALSE(f->PreguntaGuardar());
    EXPECT_EQ(Modificado, 1);
    // The stop is told by the return value alone, since a refused save does not raise Cancelado.
    EXPECT_FALSE(Cancelado);
}

} // namespace
} // namespace zt
