#pragma once

// Small helpers that the step files of the guided data entry share; not part
// of the entry's interface.

#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/core/TestoTasso.h"
#include "common/core/Valori.h"

#include <QDate>
#include <QString>

namespace entry::comuni
{

inline const QString CR = QStringLiteral("\r");

// The points and the floor rate of a side as their step's box shows them:
// two decimals at least and every one the box took, up to four, so that the
// summary never rounds off what the computation applies. A report's heading
// prints them as it prints every rate (FormaTasso::Stampata).
inline QString tasso2(double v, FormaTasso forma)
{
    return forma == FormaTasso::Stampata ? TestoTassoStampato(v) : Format(v, QStringLiteral("##0.00##"));
}

// Steps of each side: kind, fixed/variable, family, sign, points, floor.
struct PassiLato {
    int tipo, vf, famiglia, segno, punti, minimo;
};
constexpr PassiLato PASSI_CRED{15, 16, 17, 19, 20, 21};
constexpr PassiLato PASSI_DEB{23, 24, 25, 26, 27, 28};
inline const PassiLato &passi(bool deb)
{
    return deb ? PASSI_DEB : PASSI_CRED;
}
inline int lato(bool deb)
{
    return deb ? 1 : 0;
}

// An error of the reference data as the program words every error.
inline QString testoErrore(int numero, const QString &descrizione)
{
    return QStringLiteral("Errore #%1 - %2").arg(numero).arg(descrizione);
}

// The prime-rate notice of steps 17 and 25.
inline QString testoTassoPrime()
{
    return QStringLiteral("Dalla data del 1° gennaio 2005 il tasso prime-rate") + CR +
           QStringLiteral("non è più rilevato dall'A.B.I. e non è più calcolabile.");
}

} // namespace entry::comuni
