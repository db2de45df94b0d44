/*
 * Keeps the list of recent folders: one procedure reorders any list, one applies it to Recientes
 * if the feature is on, and one empties Recientes after a confirmation.
 */
#include "browse/modRecientes.h"

#include "shell/modMain.h"
#include "toolkit/MsgBox.h"
#include "toolkit/Runtime.h"

void PutRecentFirst(std::array<QString, kMaxRecientes> &lista, const QString &sCarpeta)
{
    const QString t = tk::Trim(sCarpeta);
    if (t.isEmpty())
        return;
    std::array<QString, kMaxRecientes> nueva;
    nueva[0] = t;
    size_t n = 1;
    bool encontrada = false;
    // Putting B into A, B, C gives B, A, C. Without a match in a full list, n reaches the size
    // before the last entry is copied, which drops it.
    for (size_t i = 0; i < lista.size() && n < nueva.size(); ++i) {
        if (!encontrada && lista[i] == t) {
            encontrada = true;
            continue;
        }
        nueva[n++] = lista[i];
    }
    lista = nueva;
}

void AnadeReciente(const QString &sCarpeta)
{
    if (!RecientesActivo)
        return;
    PutRecentFirst(Recientes, sCarpeta);
}

bool BorraRecientes(const QString &sTitulo)
{
    PunteroNormal();
    if (tk::MsgBox(QStringLiteral("Are you sure you want to clear the list of recent folders?"),
                   tk::vbYesNo + tk::vbExclamation, sTitulo) != tk::vbYes)
        return false;
    PunteroEspera();
    for (QString &r : Recientes)
        r.clear();
    PunteroNormal();
    return true;
}
