#pragma once
// The main window loaded fresh for each test, with the shared state in a known start and
// the harness answering the dialogs a test expects.
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "tests/support/Dialogs.h"
#include "toolkit/Menu.h"
#include "toolkit/MsgBox.h"

#include <gtest/gtest.h>

namespace zt {

class FrmMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every global is at its start value already (GlobalsReset.cpp); these cases start
        // from the image view without Always Fit to Window.
        ModoVista = VistaImagen;
        AjustarSiempre = false;
        f = frmMain.get();
        f->Move(0, 0, 9600, 7200);
    }
    void TearDown() override
    {
        tk::Form::DestroyAll();
    }

    // A folder of n files in the list, the first one selected when select is true.
    void openFolder(int n, bool select)
    {
        ModoArchivo = AbiertoCarpeta;
        CarpetaActual = QStringLiteral("/fotos");
        for (int i = 1; i <= n; ++i)
            f->lisLista.ListItems().Add(-1, QString(), QStringLiteral("Foto%1.jpg").arg(i));
        if (select && n > 0)
            f->lisLista.setSelectedItem(f->lisLista.ListItems().Item(1));
    }

    FrmMain *f = nullptr;
};

} // namespace zt
