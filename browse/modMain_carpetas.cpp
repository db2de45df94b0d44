/*
 * Shortens and names folder paths by working back from their end, returning new strings and
 * leaving the argument unchanged.
 */
#include "browse/modMain_carpetas.h"

#include "shell/modMain_paths.h"

QString QuitaBarraFinal(const QString &sRuta)
{
    qsizetype n = sRuta.size();
    while (n > 1 && sRuta[n - 1] == u'/')
        --n;
    return sRuta.left(n);
}

QString SacaNombreCarpeta(const QString &sRuta)
{
    // Starting at size - 2 skips a final "/"; for shorter texts that would be negative, which Qt
    // counts from the end.
    const qsizetype p = sRuta.size() >= 2 ? sRuta.lastIndexOf(u'/', sRuta.size() - 2) : -1;
    const QString nombre = p < 0 ? sRuta : sRuta.mid(p + 1);
    return FoldAllCapitals(nombre);
}
