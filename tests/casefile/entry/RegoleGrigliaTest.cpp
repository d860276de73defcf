// The movements grid rules without the widget.

#include "casefile/entry/RegoleGriglia.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace entry;

TEST(RegoleGriglia, MovementDateAgainstTheCasePeriod)
{
    const QString inizio = QStringLiteral("01-01-2010"), fine = QStringLiteral("31-12-2010");
    struct Caso {
        const char *data;
        EsitoDataMovimento esito;
    };
    const Caso casi[] = {{"31-02-2010", EsitoDataMovimento::Inesistente},
                         {"32-01-2010", EsitoDataMovimento::FormatoNonValido},
                         {"31-12-2009", EsitoDataMovimento::PrimaDellInizio},
                         {"01-01-2010", EsitoDataMovimento::Valida},
                         {"31-12-2010", EsitoDataMovimento::Valida},
                         {"01-01-2011", EsitoDataMovimento::DopoLaFine}};
    for (const Caso &c : casi)
        EXPECT_EQ(ControllaDataMovimento(QString::fromLatin1(c.data), inizio, fine), c.esito) << c.data;
    EXPECT_EQ(MessaggioDataAnteriore(inizio),
              QStringLiteral(
                  "La data è anteriore a quella di decorrenza\rdel calcolo degli interessi (01-01-2010)"));
    EXPECT_EQ(ValutaPerData(QDate(2001, 12, 31)), QStringLiteral("Lire"));
    EXPECT_EQ(ValutaPerData(QDate(2002, 1, 1)), QStringLiteral("Euro"));
}

TEST(RegoleGriglia, AmountTakesTheSignOfItsType)
{
    EXPECT_EQ(ImportoConSegno(QStringLiteral("Pagamento"), QStringLiteral("500"), true),
              QStringLiteral("-500,00"));
    EXPECT_EQ(ImportoConSegno(QStringLiteral("Nuovo capitale"), QStringLiteral("-500,00"), true),
              QStringLiteral("500,00"));
    EXPECT_EQ(ImportoConSegno(QStringLiteral("Pagamento"), QStringLiteral("-500,00"), true),
              QStringLiteral("-500,00"));
    EXPECT_EQ(ImportoConSegno(QStringLiteral("Accessorio"), QStringLiteral("1.000"), false),
              QStringLiteral("1.000"));
    EXPECT_EQ(ImportoConSegno(QStringLiteral("Pagamento"), QStringLiteral("abc"), true),
              QStringLiteral("abc"));
}

TEST(RegoleGriglia, PeriodicCopiesKeepMonthEnds)
{
    struct Caso {
        QDate da;
        int mesi;
        QList<QDate> attese;
    };
    const QList<Caso> casi{
        {QDate(2003, 1, 31),
         1,
         {QDate(2003, 2, 28), QDate(2003, 3, 31), QDate(2003, 4, 30), QDate(2003, 5, 31)}},
        {QDate(2003, 1, 30), 1, {QDate(2003, 2, 28), QDate(2003, 3, 31), QDate(2003, 4, 30)}},
        {QDate(2003, 1, 15), 1, {QDate(2003, 2, 15), QDate(2003, 3, 15)}},
        {QDate(2003, 2, 28), 12, {QDate(2004, 2, 29), QDate(2005, 2, 28)}},
        {QDate(2003, 8, 31), 6, {QDate(2004, 2, 29)}},
    };
    for (const Caso &c : casi) {
        QDate d = c.da;
        for (const QDate &attesa : c.attese) {
            d = DataPeriodica(d, c.mesi);
            EXPECT_EQ(d, attesa) << c.da.toString().toStdString();
        }
    }
    const RigaMovimento pagamento{QStringLiteral("15-01-2003"),
                                  QStringLiteral("Pagamento"),
                                  QStringLiteral("Euro"),
                                  QStringLiteral("-100,00"),
                                  QString(),
                                  QStringLiteral("1,000"),
                                  QString(),
                                  QStringLiteral("Rata")};
    const RigaMovimento copia = CopiaPeriodica(pagamento, QDate(2003, 2, 15));
    EXPECT_EQ(copia.data, QStringLiteral("15-02-2003"));
    EXPECT_EQ(copia.importo, QStringLiteral("-100,00"));
    EXPECT_EQ(copia.imputazione, QStringLiteral("ad Interessi"));
    EXPECT_TRUE(copia.tassoCred.isEmpty());
    RigaMovimento capitale = pagamento;
    capitale.tipo = QStringLiteral("Nuovo capitale");
    capitale.imputazione = QStringLiteral("al Capitale");
    EXPECT_TRUE(CopiaPeriodica(capitale, QDate(2003, 2, 15)).imputazione.isEmpty());
}

TEST(RegoleGriglia, MandatoryCellsCountsAndRateLocks)
{
    RigaMovimento r{QStringLiteral("15-01-2003"),
                    QStringLiteral("Pagamento"),
                    QStringLiteral("Euro"),
                    QString(),
                    QString(),
                    QStringLiteral("1,000"),
                    QString(),
                    QString()};
    EXPECT_TRUE(CelleObbligatorieVuote(r));
    r.importo = QStringLiteral("-1,00");
    EXPECT_FALSE(CelleObbligatorieVuote(r));

    QList<RigaMovimento> righe;
    for (const char *t :
         {"Pagamento", "Pagamento", "Pagamento", "Nuovo capitale", "Accessorio", "Accessorio", ""}) {
        RigaMovimento r;
        r.tipo = QString::fromLatin1(t);
        righe << r;
    }
    EXPECT_EQ(ContaPagamenti(righe), 3);
    EXPECT_EQ(ContaNuoviCapitali(righe), 3);
    EXPECT_EQ(ContaPagamenti({}), 0);
}

TEST(RegoleGriglia, OneRuleLocksTheRateCells)
{
    // Locked: a fixed rate, tiered bands (the bands give the rate), the legal
    // rate and the families whose rates come from a table; free: the free
    // conventional rate, the yields and the tax-office families.
    struct Caso {
        bool LatoRisposte::*famiglia;
        int tipo;
        bool bloccato;
    };
    const Caso casi[] = {
        {nullptr, 0, false},
        {nullptr, 1, true},
        {nullptr, 2, true},
        {&LatoRisposte::bTas_Libero, 2, true},
        {&LatoRisposte::bTas_Libero, 0, false},
        {&LatoRisposte::bTas_Rendimento_BOT, 0, false},
        {&LatoRisposte::bTas_Rendistato, 0, false},
        {&LatoRisposte::bTas_Rimborsi, 0, true}, // the half-year decides the rate, not the row
        {&LatoRisposte::bTas_Ritardo, 0, false},
        {&LatoRisposte::bTas_Dilazioni, 0, false},
        {&LatoRisposte::bTas_MoraPagamento, 0, false},
        {&LatoRisposte::bInteresseLegale, 0, true},
        {&LatoRisposte::bTas_Prim, 0, true},
        {&LatoRisposte::bTas_Uffi, 0, true},
        {&LatoRisposte::bTas_INPS, 0, true},
        {&LatoRisposte::bTas_OOPP, 0, true},
        {&LatoRisposte::bTas_Mora, 0, true},
        {&LatoRisposte::bTas_Euribor, 0, true},
        {&LatoRisposte::bTas_Fondiario, 0, true},
    };
    for (const Caso &c : casi) {
        LatoRisposte l;
        l.bInteresseLegale = false;
        if (c.famiglia)
            l.*c.famiglia = true;
        l.bytTassoFisso = c.tipo;
        EXPECT_EQ(TassoBloccato(l), c.bloccato) << c.tipo;
    }
}

TEST(RegoleGriglia, TypedRowsThatCannotBeComputedAreNamedWithTheirReason)
{
    const QString inizio = QStringLiteral("01-01-2010"), fine = QStringLiteral("31-12-2010");
    const RigaMovimento buona{"15-03-2010",   "Pagamento", "Euro",  "-100,00",
                              "ad Interessi", "1,000",     "0,000", ""};
    struct Caso {
        RigaMovimento riga;
        const char *motivo; // empty: the row can be computed, or holds nothing typed
    };
    auto con = [&](auto campo, const char *valore) {
        RigaMovimento r = buona;
        r.*campo = QString::fromUtf8(valore);
        return r;
    };
    const QList<Caso> casi{
        {buona, ""},
        {RigaMovimento{"", "", "", "", "ad Interessi", "", "", ""}, ""}, // nothing typed
        {RigaMovimento{"", "", "", "", "", "", "", "Nota"},
         "mancano le colonne \"Data\", \"Tipo movimento\", "
         "\"Valuta\", \"Importo\", \"Tasso cred.\""},
        {con(&RigaMovimento::imputazione, ""), "manca la colonna \"Imputazione\""},
        {con(&RigaMovimento::data, "31-02-2010"), "la data è inesistente"},
        {con(&RigaMovimento::data, "32-01-2010"), "la data non è valida"},
        {con(&RigaMovimento::data, "31-12-2009"),
         "la data è anteriore all'inizio del conteggio (01-01-2010)"},
        {con(&RigaMovimento::data, "01-01-2011"),
         "la data è posteriore alla data finale del conteggio (31-12-2010)"},
        {con(&RigaMovimento::importo, "cento"), "l'importo non è un numero"},
        {con(&RigaMovimento::tassoCred, "x"), "il tasso creditore non è un numero"},
        {con(&RigaMovimento::tassoDeb, "x"), "il tasso debitore non è un numero"},
        {con(&RigaMovimento::causale, std::string(256, 'a').c_str()), "la causale supera i 255 caratteri"},
        {con(&RigaMovimento::causale, std::string(255, 'a').c_str()), ""},
    };
    for (const Caso &c : casi) {
        const QList<MovimentoNonValido> m = MovimentiNonValidi({buona, c.riga}, inizio, fine);
        if (!*c.motivo) {
            EXPECT_TRUE(m.isEmpty()) << c.riga.data.toStdString();
            continue;
        }
        ASSERT_EQ(m.size(), 1) << c.motivo;
        EXPECT_EQ(m[0].riga, 3); // the grid row: the capital is row 1
        EXPECT_EQ(m[0].motivo, QString::fromUtf8(c.motivo));
    }
}

TEST(RegoleGriglia, EmploymentAndSocialSecurityWarnings)
{
    Membri m;
    m.bLavoro1 = true;
    auto a = AvvisiPerMovimento(QStringLiteral("Nuovo capitale"), QDate(1995, 1, 1), 2, m);
    EXPECT_TRUE(a.lavoro);
    EXPECT_FALSE(a.previdenziale);
    a = AvvisiPerMovimento(QStringLiteral("Pagamento"), QDate(1995, 1, 1), 2, m);
    EXPECT_FALSE(a.lavoro);
    m = Membri();
    m.bPrevid1 = true;
    a = AvvisiPerMovimento(QStringLiteral("Accessorio"), QDate(1991, 12, 31), 4, m);
    EXPECT_TRUE(a.previdenziale);
    a = AvvisiPerMovimento(QStringLiteral("Accessorio"), QDate(1991, 12, 30), 4, m);
    EXPECT_FALSE(a.previdenziale);
}

// A long case whose rows were rated another way (kept by an earlier release,
// or pasted) brings thousands of them at once: the message names the first
// ten and counts the others, so it fits the screen and the window's list of
// warnings; a list of ten or fewer is named whole.
TEST(RegoleGriglia, ARatingOfManyRowsNamesTheFirstTenAndCountsTheOthers)
{
    auto esito = [](int righe, bool cambiati) {
        EsitoTassi e;
        e.cambiati = cambiati;
        for (int i = 0; i < righe; ++i) {
            const TassoDiRiga r{i + 2, QStringLiteral("%1-01-2020").arg(i + 1, 2, 10, QLatin1Char('0')), false,
                                QStringLiteral("8,000"), QStringLiteral("6,000")};
            (cambiati ? e.tenuti : e.portati) << r;
        }
        return e;
    };
    struct Caso {
        int righe;
        bool cambiati;
        const char *coda; // what follows the named rows; empty: nothing
    } casi[] = {
        {1, false, ""},
        {10, false, ""},
        {11, false, "e un altro movimento"},
        {12, false, "e altri 2 movimenti"},
        {10000, false, "e altri 9990 movimenti"},
        {10, true, ""},
        {11, true, "e un altro movimento"},
        {10000, true, "e altri 9990 movimenti"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(testing::Message() << c.righe << (c.cambiati ? " tenuti" : " portati"));
        const QString m = MessaggioTassiDellaPratica(esito(c.righe, c.cambiati));
        const QStringList linee = m.split(QLatin1Char('\r'));
        // Rows 2 to 11 of the grid are named, row 12 on are not.
        const int nominate = std::min(c.righe, 10);
        EXPECT_EQ(linee.filter(QStringLiteral("riga ")).size(), nominate);
        EXPECT_TRUE(m.contains(QStringLiteral("riga %1 (").arg(nominate + 1)));
        EXPECT_FALSE(m.contains(QStringLiteral("riga %1 (").arg(nominate + 2)));
        const QString coda = QString::fromLatin1(c.coda);
        EXPECT_EQ(linee.contains(coda), !coda.isEmpty()) << m.toStdString();
        EXPECT_EQ(m.contains(QStringLiteral("altr")), !coda.isEmpty());
        // The message stays a screenful, whatever the rows.
        EXPECT_LE(linee.size(), 14);
    }
}
