// The file list until its own work is in: one item per file of the folder, in name order,
// so that start-up can show a folder. Replace by the real scan.
#include "shell/Globals.h"
#include "shell/frmMain.h"

#include <QDir>

void FrmMain::LlenaLista()
{
    lisLista.ListItems().Clear();
    const QStringList names =
        QDir(CarpetaActual).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString &n : names)
        lisLista.ListItems().Add(-1, QString(), n);
}
