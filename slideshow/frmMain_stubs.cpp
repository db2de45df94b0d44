// Tools > Slide Show and the player's pop-up items until the slide show work is in.
// Replace a handler here by its real one.
#include "shell/frmMain.h"

void FrmMain::mnuToolsSlideShow_Click()
{
    if (!PreguntaGuardar())
        return;
}

void FrmMain::mnuSlideShowManualPrevious_Click() {}
void FrmMain::mnuSlideShowManualNext_Click() {}
void FrmMain::mnuSlideShowManualExit_Click() {}
void FrmMain::mnuSlideShowAutoPause_Click() {}
void FrmMain::mnuSlideShowAutoExit_Click() {}
