// The Help menu: the help contents, the home page and the About box.
#include "shell/Help.h"
#include "shell/frmAcercaDe.h"
#include "shell/frmMain.h"
#include "toolkit/DoEvents.h"

void FrmMain::mnuHelpHelpTopics_Click() { MuestraAyuda(QString()); }

void FrmMain::mnuHelpHomepage_Click() { OpenHomePage(); }

void FrmMain::mnuHelpAbout_Click()
{
    tk::DoEvents();
    frmAcercaDe->Show(tk::vbModal, this);
    imaImagen.Refresh();
    tk::DoEvents();
}
