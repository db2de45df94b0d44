// The undo stack's records, slots, Modificado and captions.
#include "tests/shell/FrmMainFixture.h"

#include "browse/CargaImagen.h"
#include "edit/modDeshacer.h"
#include "shell/ToolbarButtons.h"

#include <QImage>
#include <set>
#include <string>

namespace zt {
namespace {

// The text (tooltip) of the toolbar button with that number.
QString ToolbarButtonText(int32_t numero)
{
    const ToolbarModel &m = frmMain->tooMain.Estado();
    for (int32_t i = 1; i <= m.NumEntradas(); ++i)
        if (const TipoBoton *b = m.EntryAt(i); b && !ToolbarModel::IsSeparatorEntry(*b) && b->Numero == numero)
            return b->Texto;
    return QStringLiteral("<none>");
}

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
    EXPECT_EQ(UndoImageAt(PilaDeshacer[0].Ranura).Size(), QSize(8, 6));
    EXPECT_EQ(f->picUndo[PilaDeshacer[0].Ranura].Width(), 8 * 15);
    EXPECT_EQ(f->picUndo[PilaDeshacer[0].Ranura].Height(), 6 * 15);
    EXPECT_EQ(ToolbarButtonText(BotonDeshacer), QStringLiteral("Undo"));
    EXPECT_EQ(ToolbarButtonText(BotonRehacer), QStringLiteral("Redo"));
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
    for (int i = 0; i < kMaxUndoStates; ++i) {
        EXPECT_TRUE(f->picUndo[i].Picture().isNull());
        EXPECT_TRUE(UndoImageAt(i).IsEmpty());
    }
    EXPECT_EQ(Modificado, 1);
}

TEST_F(Deshacer, TheToolbarTooltipsFollowTheCaptions)
{
    AnadeDeshacer(f->imaImagen, QStringLiteral("Contrast"));
    AnadeDeshacer(f->imaImagen, QStringLiteral("Brightness"));
    EXPECT_EQ(ToolbarButtonText(BotonDeshacer), QStringLiteral("Undo Brightness"));
    EXPECT_EQ(ToolbarButtonText(BotonRehacer), QStringLiteral("Redo"));
    PosDeshacer = 1;
    ActualizaDeshacer();
    EXPECT_EQ(ToolbarButtonText(BotonDeshacer), QStringLiteral("Undo Contrast"));
    EXPECT_EQ(ToolbarButtonText(BotonRehacer), QStringLiteral("Redo Brightness"));
}

// The slot each new state takes: the first one no entry of the undo chain names, so a
// full stack reuses the slot of the state it drops.
TEST_F(Deshacer, SlotsAreTakenInOrderAndReusedWhenTheStackIsFull)
{
    const int32_t esperadas[] = {1, 2, 3, 4, 5, 6, 7, 0, 1, 2};
    int n = 1;
    for (int32_t ranura : esperadas) {
        AnadeDeshacer(f->imaImagen, QStringLiteral("Edit %1").arg(n));
        SCOPED_TRACE(n);
        EXPECT_EQ(PilaDeshacer[static_cast<size_t>(PosDeshacer)].Ranura, ranura);
        EXPECT_EQ(PosDeshacer, std::min(n, 7));
        ++n;
    }
    EXPECT_EQ(PilaDeshacer[0].Descripcion, QStringLiteral("Edit 3"));
}

TEST_F(Deshacer, AFullStackUndoneOnceGivesTheRedoSlotToTheNewEdit)
{
    for (int i = 1; i <= 8; ++i)
        AnadeDeshacer(f->imaImagen, QStringLiteral("Edit %1").arg(i));
    const int32_t ranuraRehacer = PilaDeshacer[7].Ranura;
    PosDeshacer = 6;
    AnadeDeshacer(f->imaImagen, QStringLiteral("Negative"));
    EXPECT_EQ(PosDeshacer, 7);
    EXPECT_EQ(CuentaDeshacer, 8);
    EXPECT_EQ(PilaDeshacer[7].Ranura, ranuraRehacer);
    EXPECT_EQ(PilaDeshacer[7].Descripcion, QStringLiteral("Negative"));
    EXPECT_EQ(PilaDeshacer[6].Descripcion, QStringLiteral("Edit 7"));
}

// An image that could not be kept is never restored as if it had been: Undo from it is
// fine, Redo back to it is not offered.
TEST_F(Deshacer, AStateThatCouldNotBeKeptIsNeverLandedOn)
{
    const QImage antes = f->imaImagen.Picture();
    f->imaImagen.setPicture(QImage());
    EXPECT_FALSE(AnadeDeshacer(f->imaImagen, QStringLiteral("Blur")));
    EXPECT_EQ(Modificado, 1);
    EXPECT_EQ(CuentaDeshacer, 2);
    EXPECT_TRUE(PuedeDeshacer());
    int bits = 0;
    bool alfa = true;
    EXPECT_EQ(RestoreUndoState(0, bits, alfa), antes);
    EXPECT_FALSE(alfa);
    PosDeshacer = 0;
    EXPECT_FALSE(PuedeRehacer());
    EXPECT_TRUE(RestoreUndoState(1, bits, alfa).isNull());
}

// The stack keeps its states exactly whatever form each has: the shown one shares the
// viewer's pixels, the others keep only their packed form (made in the background); a loaded
// picture is not packed at all until edited.
class UndoPhoto : public FrmMainTest {
protected:
    void SetUp() override
    {
        FrmMainTest::SetUp();
        QImage foto(300, 200, QImage::Format_ARGB32);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                foto.setPixel(x, y, qRgb((x * 7 + y) & 0xFF, (y * 5) & 0xFF, ((x ^ y) * 3) & 0xFF));
        f->imaImagen.setPicture(foto);
        f->imaImagen.setTag(TagTamano(300 * 15, 200 * 15));
        HayImagen = true;
        ModoVista = VistaImagen;
        VaciaDeshacer();
        AnadeDeshacer(f->imaImagen, QString());
        estados.push_back(f->imaImagen.Picture().copy());
    }
    // Every pixel moves, and one is marked with the edit's number, so no two states match.
    void edita(const QString &nombre)
    {
        f->imaImagen.Mirror();
        int32_t marca = int32_t(estados.size()) * 40;
        f->imaImagen.SetPixel(int16_t(estados.size()), 0, marca);
        f->imaImagen.CommitPixels();
        AnadeDeshacer(f->imaImagen, nombre);
        estados.push_back(f->imaImagen.Picture().copy());
    }
    const UndoImage &slot(int32_t entrada) const { return UndoImageAt(PilaDeshacer[size_t(entrada)].Ranura); }
    std::vector<QImage> estados;
};

TEST_F(UndoPhoto, ALoadedPictureIsNotPackedUntilAnEditLeavesIt)
{
    SettleUndoWork();
    EXPECT_FALSE(slot(0).IsPacked());
    EXPECT_EQ(slot(0).Picture().constBits(), f->imaImagen.Picture().constBits());
    edita(QStringLiteral("Negative"));
    SettleUndoWork();
    EXPECT_TRUE(slot(0).IsPacked());
    EXPECT_FALSE(slot(0).HasPicture());
    EXPECT_FALSE(slot(1).IsPacked());
}

TEST_F(UndoPhoto, OnlyTheShownStateStaysUnpackedAndEveryStateComesBackExactly)
{
    for (int i = 1; i <= 4; ++i)
        edita(QStringLiteral("Edit %1").arg(i));
    SettleUndoWork();
    for (int32_t e = 0; e <= 3; ++e) {
        SCOPED_TRACE(e);
        EXPECT_TRUE(slot(e).IsPacked());
        EXPECT_FALSE(slot(e).HasPicture());
    }
    // Down to the base state and up again, each state exactly as it was recorded.
    for (int32_t e = 3; e >= 0; --e) {
        f->mnuEditUndo_Click();
        ASSERT_EQ(PosDeshacer, e);
        EXPECT_EQ(f->imaImagen.Picture(), estados[size_t(e)]) << e;
        SettleUndoWork();
        for (int32_t o = 0; o < CuentaDeshacer; ++o) {
            if (o != e) {
                EXPECT_FALSE(slot(o).HasPicture()) << e << " " << o;
            }
        }
    }
    for (int32_t e = 1; e <= 4; ++e) {
        f->mnuEditRedo_Click();
        ASSERT_EQ(PosDeshacer, e);
        EXPECT_EQ(f->imaImagen.Picture(), estados[size_t(e)]) << e;
    }
    // Quick steps that find the background work still going give the same pictures.
    f->mnuEditUndo_Click();
    f->mnuEditUndo_Click();
    f->mnuEditRedo_Click();
    EXPECT_EQ(f->imaImagen.Picture(), estados[3]);
    VaciaDeshacer();
    SettleUndoWork();
    EXPECT_EQ(UndoMemoryBytes(f->imaImagen.Picture()), 0u);
}

// The display's level of the state an edit leaves goes with that state, and an Undo gives it
// back when the paint needs that very level: it is then the level the display would build
// from the restored pixels. At another zoom it is not used, and the stack lets it go.
TEST_F(UndoPhoto, TheLevelOfTheStateLeftComesBackWithItsUndo)
{
    struct Case {
        const char *edit;
        int32_t undoZoom;  // the zoom at the Undo; the edit is made at 25 %
        int depth;         // of the level drawn from at the Undo
        bool reused;
    };
    const Case cases[] = {
        {"Negative", 25, 2, true},
        {"Mirror", 25, 2, true},
        {"Negative", 10, 3, false},
        {"Mirror", 40, 1, false},
        {"Negative", 100, 0, false},
    };
    f->Show();
    f->imaImagen.setVisible(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + std::to_string(c.undoZoom));
        f->imaImagen.setPicture(estados[0], 24, false);
        VaciaDeshacer();
        AnadeDeshacer(f->imaImagen, QString());
        f->Zoom = 25;
        SizeImageToZoom(f->imaImagen, 25);
        (void)f->imaImagen.widget()->grab();
        const QImage shown = f->imaImagen.Levels().built(2);
        ASSERT_FALSE(shown.isNull());
        if (std::string(c.edit) == "Mirror")
            f->mnuImageMirror_Click();
        else
            f->mnuColorsNegative_Click();
        ASSERT_EQ(PosDeshacer, 1);
        SettleUndoWork();
        EXPECT_EQ(UndoImageAt(PilaDeshacer[0].Ranura).LevelBytes(), size_t(shown.sizeInBytes()));
        EXPECT_FALSE(UndoImageAt(PilaDeshacer[0].Ranura).HasPicture());
        // Counted as the stack's own: the packed base state and its level.
        EXPECT_EQ(UndoMemoryBytes(f->imaImagen.Picture()),
                  UndoImageAt(PilaDeshacer[0].Ranura).PackedBytes() + size_t(shown.sizeInBytes()));
        f->Zoom = c.undoZoom;
        SizeImageToZoom(f->imaImagen, c.undoZoom);
        (void)f->imaImagen.widget()->grab();
        f->mnuEditUndo_Click();
        ASSERT_EQ(PosDeshacer, 0);
        EXPECT_EQ(f->imaImagen.Picture(), estados[0]);
        (void)f->imaImagen.widget()->grab();
        const QImage level = f->imaImagen.Levels().built(c.depth);
        if (c.depth > 0) {
            ASSERT_FALSE(level.isNull());
            EXPECT_EQ(level, img::ReduceImage(estados[0], 1 << c.depth));
        }
        EXPECT_EQ(level.constBits() == shown.constBits(), c.reused);
        if (c.depth != 2) {
            EXPECT_TRUE(f->imaImagen.Levels().built(2).isNull());
        }
        for (int32_t r = 0; r < kMaxUndoStates; ++r) {
            EXPECT_EQ(UndoImageAt(r).LevelBytes(), 0u) << r;
        }
    }
}

// A level is kept beside a state only when it was made from that state's very pixels, and
// at most one state holds one: the one the next Undo returns to.
TEST_F(UndoPhoto, OnlyTheStateTheNextUndoReturnsToKeepsALevel)
{
    f->Show();
    f->imaImagen.setVisible(true);
    f->Zoom = 25;
    SizeImageToZoom(f->imaImagen, 25);
    for (int i = 1; i <= 3; ++i) {
        (void)f->imaImagen.widget()->grab();
        f->mnuColorsNegative_Click();
        SettleUndoWork();
        for (int32_t e = 0; e < CuentaDeshacer; ++e) {
            EXPECT_EQ(slot(e).LevelBytes() > 0, e == PosDeshacer - 1) << i << " " << e;
        }
    }
    // An edit at full size, where nothing is drawn reduced, leaves none.
    f->Zoom = 100;
    SizeImageToZoom(f->imaImagen, 100);
    (void)f->imaImagen.widget()->grab();
    f->mnuColorsNegative_Click();
    SettleUndoWork();
    for (int32_t e = 0; e < CuentaDeshacer; ++e) {
        EXPECT_EQ(slot(e).LevelBytes(), 0u) << e;
    }
    // A level not made from the kept picture is refused.
    UndoImage u;
    u.Keep(estados[0], 24);
    EXPECT_FALSE(u.KeepLevel({1, img::ReduceImage(estados[0], 2), estados[0].cacheKey() + 1}));
    EXPECT_EQ(u.LevelBytes(), 0u);
    EXPECT_TRUE(u.KeepLevel({1, img::ReduceImage(estados[0], 2), u.Picture().cacheKey()}));
    u.Release();
    EXPECT_GT(u.LevelBytes(), 0u);
    u.Clear();
    EXPECT_EQ(u.LevelBytes(), 0u);
}

} // namespace
} // namespace zt
