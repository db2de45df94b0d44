// The Help menu: the help contents, the home page and the About box.
#include "shell/Help.h"
#include "shell/frmAcercaDe.h"
#include "shell/frmMain.h"

#include <QCoreApplication>

void FrmMain::mnuHelpHelpTopics_Click() { MuestraAyuda(QString()); }

void FrmMain::mnuHelpHomepage_Click() { AbrePaginaInicio(); }

void FrmMain::mnuHelpAbout_Click()
{
    QCoreApplication::processEvents();
    frmAcercaDe->Show(tk::vbModal, this);
    imaImagen.Refresh();
    QCoreApplication::processEvents();
}
