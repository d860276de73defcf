/*
 * Works out what each period of a tax refund earns. Periodo looks only at the half-year of the
 * period's end date: it picks the note, takes the payments that do not earn yet out of the base
 * and keeps the smallest result in baseMinima_, which is paid out and cleared on the day that
 * closes the half-year. Periods are therefore to be given in date order, with a row on each
 * closing day, or the minimum runs on into the next half-year.
 */
#include "casefile/computation/SemestriRimborsi.h"

#include "casefile/computation/Numeri.h"
#include "casefile/computation/Periodo.h"
#include "tables/logica/TassoRimborsi.h"

#include <QStringList>

#include <algorithm>

namespace rimborsi
{

QDate InizioSemestre(const QDate &d)
{
    return QDate(d.year(), d.month() <= 6 ? 1 : 7, 1);
}

QDate FineSemestre(const QDate &inizio)
{
    return inizio.addMonths(6).addDays(-1);
}

bool ChiudeSemestre(const QDate &d)
{
    return d.isValid() && ((d.month() == 6 && d.day() == 30) || (d.month() == 12 && d.day() == 31));
}

QDate PrimoSemestreIntero(const QDate &versamento)
{
    // A payment on 1 January counts that half-year as whole; one on 2 January has to wait for 1
    // July.
    const QDate inizio = InizioSemestre(versamento);
    return inizio == versamento ? inizio : inizio.addMonths(6);
}

bool SemestreFruttifero(const QDate &semestre, const QDate &versamento, const QDate &rimborso)
{
    // For a payment on 10 March 2020 the first whole half-year begins on 1 July 2020, so 1 January
    // 2021 is the first that earns, provided the refund is on 30 June 2021 or later.
    return semestre > PrimoSemestreIntero(versamento) && FineSemestre(semestre) <= rimborso;
}

bool NelSemestreEscluso(const QDate &precedente, const QDate &data, const QDate &versamento,
                        const QDate &rimborso)
{
    const QDate escluso = PrimoSemestreIntero(versamento);
    return data > precedente && InizioSemestre(data) == escluso && FineSemestre(escluso) <= rimborso;
}

SemestriVersamenti::SemestriVersamenti(const QDate &versamento, const QDate &rimborso,
                                       const QString &simboloEuro)
    : versamento_(versamento), rimborso_(rimborso), simboloEuro_(simboloEuro)
{
}

void SemestriVersamenti::NuovoVersamento(int riga, const QDate &data, double importo)
{
    successivi_.insert(riga, Versamento{data, importo});
}

double SemestriVersamenti::nonFruttiferi(const QDate &semestre) const
{
    double somma = 0;
    // With >= a payment of 10 March stays out both in its own half-year (1 July is after 1
    // January) and in the one from 1 July, where the two dates are equal.
    for (const Versamento &v : successivi_)
        if (PrimoSemestreIntero(v.data) >= semestre)
            somma += v.importo;
    return somma;
}

MaturazionePeriodo SemestriVersamenti::Periodo(const QDate &precedente, const QDate &data, double base,
                                               double tasso)
{
    MaturazionePeriodo m;
    if (!(data > precedente))
        return m;
    const QDate semestre = InizioSemestre(data);

    // The notes: the first payment's half-year left out, or else the later
    // payments whose own first whole half-year this is.
    if (NelSemestreEscluso(precedente, data, versamento_, rimborso_)) {
        m.nota = tabelle::NotaSemestreEscluso();
    } else if (SemestreFruttifero(semestre, versamento_, rimborso_)) {
        QStringList note;
        for (const Versamento &v : std::as_const(successivi_))
            if (PrimoSemestreIntero(v.data) == semestre)
                note << tabelle::NotaVersamentoSemestreEscluso(simboloEuro_ + QStringLiteral(". ") +
                                                                   calcolo::FormattaImporto(v.importo),
                                                               calcolo::TestoData(v.data));
        m.nota = note.join(QStringLiteral("; "));
    }

    // What earns in this period: a debt of the office (a negative balance)
    // as it stands, else what is due less the payments that do not earn yet.
    const double fruttifera = base > 0 ? std::max(0.0, base - nonFruttiferi(semestre)) : base;
    // A base of 1000 that falls to 600 and rises again to 900 within the half-year earns on 600.
    baseMinima_ = baseMinima_ ? std::min(*baseMinima_, fruttifera) : fruttifera;
    if (!ChiudeSemestre(data))
        return m;
    const double matura = *baseMinima_;
    // Without the reset a low base of this half-year would also cap the next one.
    baseMinima_.reset();
    // The half-yearly rate applies whole, whatever the days.
    m.interessi = calcolo::FattoreInteresse(tasso, 0, 365, true) * matura;
    return m;
}

} // namespace rimborsi
