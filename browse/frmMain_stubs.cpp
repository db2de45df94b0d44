// Browsing commands and procedures until their own work is in: each checks the command's
// preconditions and does nothing more. Replace a handler here by its real one.
#include "shell/Globals.h"
#include "shell/frmMain.h"

