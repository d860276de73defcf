#pragma once
// What the case reports read: the case record, the movement results and the
// totals of the last computation, the texts of the results tab, the case
// heading, and the names printed in the page frame. The reports compute
// nothing; they format what the last computation left.

#include "casefile/computation/RisultatoMovimento.h"
#include "casefile/record/RecordPratica.h"
#include "casefile/results/riepilogo/Cifre.h"
#include "casefile/results/riepilogo/SituazioneContabile.h"
#include "casefile/results/testi/TestiReport.h"

#include <QString>
#include <QStringList>
#include <QVector>

struct ContestoCalcolo;

namespace prospetti
{

struct DatiProspetto {
    RecordPratica pratica; // PraticaCorrente as the last computation left it
    const QVector<RisultatoMovimento> *movimenti = &MovimentiCalcolati;
    // The figures the reports print come from risultati::CifreDelCaso: the
    // movements and what the user typed for the case.
    risultati::ImportiIniziali iniziali;
    bool capitaleInLire = false;               // optValuta(0)
    bool usaTassoPrime = false;                // the creditor rate is of the prime-rate family
    bool bTas_Rimborsi = false;                // the creditor rate is of the tax-refund family
    bool bSanzioniCivili = false;              // contributions due from 2001: risultati::NomeInteressi
    risultati::SituazioneContabile situazione; // the results tab as shown
    QString intestazione;                      // DescrizionePratica with the category validity
    QString simboloEuro = QStringLiteral("€");
    UtenteProgramma utente;
    QString rigaProdotto; // product name and version
    // The computation's warnings, as the results tab lists them, each rate
    // said as the rate column says it; every report ends with them.
    QStringList avvisi;

    // Number of computed movements that the reports print.
    int numeroMovimenti() const;
    const RisultatoMovimento &movimento(int k) const { return movimenti->at(k); }
    // Every printed figure of the case, built from the movements as they stand.
    risultati::CifreCaso cifre() const;
};

// The report data of a computed case: the case record with the choices the
// computation ran with (risultati::OpzioniDaContesto, the screen's too), the
// results tab's texts (computed again from the same data) and the given
// heading; the euro symbol, user and product line of the program.
DatiProspetto DatiDaContesto(const ContestoCalcolo &ctx, const RecordPratica &pratica,
                             const QString &intestazione);

// The case computes revaluation or greater damage: the statements have their
// column and the summary its lines.
bool ConRivalutazione(const RecordPratica &pratica);

// A text typed by the user, as a table cell: "|" separates the cells of a
// row, so a description holding one would push the amounts into the wrong
// columns; it is printed as the broken bar instead.
QString TestoCella(const QString &testo);

// Amount pair of the reports: "€. 1.234,56" CR LF "L. 2.390.399".
QString Coppia(const DatiProspetto &d, const risultati::Cifra &cifra);

} // namespace prospetti
