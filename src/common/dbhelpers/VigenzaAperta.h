#pragma once

// A usury category still in force ends, in the archive, on 31-12-2050 until a
// later decree closes it: the lists, the case summary and the reports show
// "IN VIGORE" for it.

#include <QDate>

inline const QDate FineVigenzaAperta(2050, 12, 31);

inline bool VigenzaAperta(const QDate &al)
{
    return al.isValid() && al >= FineVigenzaAperta;
}
