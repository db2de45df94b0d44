// Until the recent-folders work is in: the move to the front that start-up needs.
#include "browse/modRecientes.h"

#include "shell/Globals.h"
#include "toolkit/Runtime.h"

#include <algorithm>

void AnadeReciente(const QString &sCarpeta)
{
    if (!RecientesActivo)
        return;
    const QString t = tk::Trim(sCarpeta);
    if (t.isEmpty())
        return;
    auto found = std::find(Recientes.begin(), Recientes.end(), t);
    if (found == Recientes.end())
        found = Recientes.end() - 1;
    std::move_backward(Recientes.begin(), found, found + 1);
    Recientes[0] = t;
}
