// The undo stack's records, slots, Modificado and captions.
#include "tests/shell/FrmMainFixture.h"

#include "browse/CargaImagen.h"
#include "edit/modDeshacer.h"

#include <QImage>
#include <set>

namespace zt {
namespace {

class Deshacer : public FrmMainTest {
protected:
    void SetUp() override
    {
        FrmMainTest::SetUp();
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(Qt::red);
        f->imaImagen.setPicture(img);
        f->imaImagen.setTag(TagTamano(8 * 15, 6 * 15));
        VaciaDeshacer();
        AnadeDeshacer(f->imaImagen, QString());
    }
};

TEST_F(Deshacer, BaseStateAfterALoad)
{
    EXPECT_EQ(PosDeshacer, 0);
    EXPECT_EQ(CuentaDeshacer, 1);
    EXPECT_EQ(Modificado, 0);
    EXPECT_FALSE(PuedeDeshacer());
    EXPECT_FALSE(PuedeRehacer());
    EXPECT_EQ(f->mnuEditUndo.Caption(), QStringLiteral("&Undo"));
    EXPECT_EQ(f->mnuEditRedo.Caption(), QStringLiteral("&Redo"));
    EXPECT_EQ(f->picUndo[PilaDeshacer[0].Ranura].Picture().size(), QSize(8, 6));
}

TEST_F(Deshacer, EditsRaiseModificadoUpToTwoAndNameTheUndo)
{
    AnadeDeshacer(f->imaImagen, QStringLiteral("Brightness"));
    EXPECT_EQ(Modificado, 1);
    EXPECT_TRUE(PuedeDeshacer());
    EXPECT_EQ(f->mnuEditUndo.Caption(), QStringLiteral("&Undo Brightness"));
    EXPECT_EQ(f->mnuEditRedo.Caption(), QStringLiteral("&Redo"));
    AnadeDeshacer(f->imaImagen, QStringLiteral("Contrast"));
    AnadeDeshacer(f->imaImagen, QStringLiteral("Gamma"));
    EXPECT_EQ(Modificado, 2);
    EXPECT_EQ(CuentaDeshacer, 4);
}

TEST_F(Deshacer, EightEditsDropTheBaseStateAndUseEverySlotOnce)
{
    for (int i = 1; i <= 8; ++i)
        AnadeDeshacer(f->imaImagen, QStringLiteral("Edit %1").arg(i));
    EXPECT_EQ(PosDeshacer, 7);
    EXPECT_EQ(CuentaDeshacer, 8);
    EXPECT_EQ(PilaDeshacer[0].Descripcion, QStringLiteral("Edit 1"));
    std::set<int32_t> ranuras;
    for (const TipoEstadoDeshacer &e : PilaDeshacer)
        ranuras.insert(e.Ranura);
    EXPECT_EQ(ranuras.size(), 8u);
}

TEST_F(Deshacer, ANewEditDropsTheRedoableStates)
{
    AnadeDeshacer(f->imaImagen, QStringLiteral("Brightness"));
    AnadeDeshacer(f->imaImagen, QStringLiteral("Contrast"));
    PosDeshacer = 1; // one step undone
    ActualizaDeshacer();
    EXPECT_TRUE(PuedeRehacer());
    EXPECT_EQ(f->mnuEditRedo.Caption(), QStringLiteral("&Redo Contrast"));
    EXPECT_EQ(f->mnuEditUndo.Caption(), QStringLiteral("&Undo Brightness"));
    AnadeDeshacer(f->imaImagen, QStringLiteral("Negative"));
    EXPECT_FALSE(PuedeRehacer());
    EXPECT_EQ(CuentaDeshacer, 3);
    EXPECT_EQ(f->mnuEditRedo.Caption(), QStringLiteral("&Redo"));
}

TEST_F(Deshacer, EmptyingKeepsTheCaptionsAndReleasesTheImages)
{
    AnadeDeshacer(f->imaImagen, QStringLiteral("Brightness"));
    VaciaDeshacer();
    EXPECT_EQ(PosDeshacer, -1);
    EXPECT_EQ(CuentaDeshacer, 0);
    EXPECT_FALSE(PuedeDeshacer());
    EXPECT_EQ(f->mnuEditUndo.Caption(), QStringLiteral("&Undo Brightness"));
    for (int i = 0; i < kMaxDeshacer; ++i)
        EXPECT_TRUE(f->picUndo[i].Picture().isNull());
    EXPECT_EQ(Modificado, 1);
}

} // namespace
} // namespace zt
