#pragma once
// Small computed cases for the report tests and the demo: a case database
// built with the program's own schema in a scratch folder, a working
// statement written as the grid writes it, and the real computation run on it.

#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/record/RecordPratica.h"
#include "casefile/results/prospetti/DatiProspetto.h"
#include "platform/dao/Database.h"

#include <QString>
#include <memory>

enum class Scenario {
    // 10,000 euro at 10% from 01-01-2021 to 31-12-2021; a payment of 2,000
    // on 01-07-2021 to interest first; a new sum of 1,936,270 lire (1,000
    // euro) on 01-10-2021.
    Base,
    // 10,000 euro at 10% with the usury check (warning only); thresholds 8%
    // to 30-06-2021 and 6.1875% after; a usury-period row on 30-06-2021.
    Usura,
    // The same with the threshold put in place of the contract rate: 394.52
    // and 311.92 of interest instead of 493.15 and 504.11.
    UsuraSostituita,
    // 10,000 euro at 5% from 01-01-2020, a payment of 100 euro on the first
    // of every month for two years, end 31-12-2021.
    Lungo,
    // A statement worked out by hand: 12,345.67 euro at 7.35% from
    // 15-03-2021; 1,000 paid on 30-06-2021 to interest first, 500 on
    // 30-09-2021 to capital, a new sum of 1,234.56 on 15-11-2021, end 31-12-2021.
    Legale,
    // A case entered in lire: 20,000,000 lire at 10% from 01-01-2000 to
    // 31-12-2002; 2,000,000 lire paid on 30-06-2000 to interest first, a new
    // sum of 3,500,000 lire on 01-10-2000, 1,000 euro paid to capital on
    // 31-03-2002.
    Lire,
    // A tax refund of 10,000 euro from 15-02-2005 to 31-12-2005: the
    // half-year row of 30-06-2005 at 1%, and 500 paid on that same day.
    Rimborsi,
};

class CasoEsempio
{
  public:
    // Builds the database in `cartella`, computes; `errore` gets the
    // computation's message when it fails.
    CasoEsempio(const QString &cartella, Scenario scenario);
    ~CasoEsempio();

    bool riuscito() const { return m_riuscito; }
    QString errore() const { return m_errore; }

    // The report data of the computed case, with a fixed heading, user and product line.
    prospetti::DatiProspetto dati() const;

    RecordPratica pratica;
    ContestoCalcolo ctx;
    QVector<RisultatoMovimento> movimenti{RisultatoMovimento{}};

  private:
    void movimento(const char *data, double importo, bool lire, const QString &causale, double tasso,
                   bool aCapitale = false);
    void automatica(const char *data, const QString &causale, double tasso);
    void finale(const char *data);

    dao::DatabasePtr m_db;
    bool m_riuscito = false;
    QString m_errore;
};
