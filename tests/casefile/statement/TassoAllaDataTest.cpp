// The rate in force at the start date (reference tables) and at a movement
// date (rate rows of the statement).

#include "FixtureScalare.h"

#include "common/globals/Globals.h"
#include "platform/dao/Conteggi.h"

namespace {

class TassoIniziale : public ScalareTest {};
ISTANZIA_LOCALE_E_RETE(TassoIniziale);

TEST_P(TassoIniziale, RigaInVigoreAllaData)
{
    tasso(QStringLiteral("Tas_Uffi"), "01-01-2004", 2.0);
    tasso(QStringLiteral("Tas_Uffi"), "01-07-2004", 2.5);
    tasso(QStringLiteral("Tas_Uffi"), "01-01-2005", 0.0); // a rate of 0 is a rate
    ctx.creditore.bTas_Uffi = true;
    struct Caso {
        const char *data;
        double atteso;
    } casi[] = {
        {"01-07-2004", 2.5}, // on a row's date
        {"30-06-2004", 2.0}, // between two rows
        {"15-05-2001", 2.0}, // before the first: the first row
        {"15-05-2009", 0.0}, // after the last: the last row
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.data);
        const std::optional<double> t = TassoInVigore(ctx, false, g(c.data));
        ASSERT_TRUE(t.has_value());
        EXPECT_NEAR(*t, c.atteso, 1e-6);
    }
    ctx.dataInizio = g("02-07-2004");
    EXPECT_FLOAT_EQ(TassoAllaDataIniziale(ctx), 2.5f);
}

TEST_P(TassoIniziale, TabellaVuotaNessunTasso)
{
    ctx.creditore.bTas_Prim = true;
    EXPECT_FALSE(TassoInVigore(ctx, false).has_value());
    EXPECT_FLOAT_EQ(TassoAllaDataIniziale(ctx), 0.0f);
}

TEST_P(TassoIniziale, FlagDelTassoLegale)
{
    tasso(QStringLiteral("Tas_Lega"), "01-01-2004", 2.5);
    tasso(QStringLiteral("Tas_Prim"), "01-01-2004", 4.0);
    tasso(QStringLiteral("Tas_Mora"), "01-01-2004", 2.0);
    // No flag: the legal rate; the lookup leaves the flags as the answers set them.
    EXPECT_FLOAT_EQ(TassoAllaDataIniziale(ctx), 2.5f);
    EXPECT_FALSE(ctx.creditore.bInteresseLegale);
    // The legal flag: the legal rate, first in the order, and it stays set.
    ctx.creditore.bInteresseLegale = true;
    ctx.creditore.bTas_Mora = true;
    EXPECT_FLOAT_EQ(TassoAllaDataIniziale(ctx), 2.5f);
    EXPECT_TRUE(ctx.creditore.bInteresseLegale);
    EXPECT_FLOAT_EQ(TassoAllaDataIniziale(ctx), 2.5f);
    // Two family flags: the earlier in the order.
    ctx.creditore.bInteresseLegale = false;
    ctx.creditore.bTas_Prim = true;
    EXPECT_FLOAT_EQ(TassoAllaDataIniziale(ctx), 4.0f);
    EXPECT_FALSE(ctx.creditore.bInteresseLegale);
    // The debtor side reads its own flags only.
    EXPECT_FLOAT_EQ(TassoAllaDataInizialeDebitore(ctx), 2.5f);
    EXPECT_FALSE(ctx.debitore.bInteresseLegale);
    ctx.debitore.bTas_Mora = true;
    EXPECT_FLOAT_EQ(TassoAllaDataInizialeDebitore(ctx), 2.0f);
    EXPECT_FALSE(ctx.debitore.bInteresseLegale);
}

TEST_P(TassoIniziale, RendimentiBot)
{
    resa(QStringLiteral("Tassi_Originali_BOT"), "01-01-2005", 2.16, 1.89);
    resa(QStringLiteral("Rendimento_BOT"), "01-01-2005", 2.30, 2.0125);
    ctx.creditore.bTas_Rendimento_BOT = true;
    ctx.creditore.intTassoDaUtilizzare = RENDBOTLORDO;
    EXPECT_NEAR(TassoAllaDataIniziale(ctx), 2.16, 1e-5);
    ctx.creditore.intTassoDaUtilizzare = RENDBOTNETTO;
    EXPECT_NEAR(TassoAllaDataIniziale(ctx), 1.89, 1e-5);
    ctx.bMaggiorDanno = true;
    EXPECT_NEAR(TassoAllaDataIniziale(ctx), 2.0125, 1e-5);
}

TEST_P(TassoIniziale, Euribor)
{
    euribor("31-12-2004", 2.0);
    euribor("03-01-2005", 2.1);
    euribor("04-01-2005", 2.2);
    euribor("05-01-2005", 2.4);
    euribor("01-04-2005", 2.6);
    ctx.creditore.bTas_Euribor = true;
    ctx.creditore.OpzioniEuribor.Giorni = QString(); // empty: the 360-day table
    ctx.creditore.OpzioniEuribor.Frequenza = FREQ_MEDIA_MENSILE;
    EXPECT_NEAR(*TassoInVigore(ctx, false, g("20-01-2005")), 2.233, 1e-6);
    // Last day of the month: the fixing of the month before.
    ctx.creditore.OpzioniEuribor.Frequenza = FREQ_ULTIMO_GIORNO;
    EXPECT_NEAR(*TassoInVigore(ctx, false, g("20-01-2005")), 2.0, 1e-6);
    // Quarterly: the first day of the quarter.
    ctx.creditore.OpzioniEuribor.Frequenza = FREQ_TRIMESTRALE;
    EXPECT_NEAR(*TassoInVigore(ctx, false, g("15-05-2005")), 2.6, 1e-6);
    EXPECT_TRUE(ctx.avvisi.isEmpty());
    // First day of the month with no fixing on 01-02-2005: the nearest earlier one, with a warning.
    ctx.creditore.OpzioniEuribor.Frequenza = FREQ_PRIMO_GIORNO;
    EXPECT_NEAR(*TassoInVigore(ctx, false, g("15-02-2005")), 2.4, 1e-6);
    ASSERT_EQ(ctx.avvisi.size(), 1);
    EXPECT_TRUE(ctx.avvisi[0].contains(QLatin1String("febbraio 2005")));
}

TEST_P(TassoIniziale, RigaSenzaTassoSaltata)
{
    tasso(QStringLiteral("Tas_Uffi"), "01-01-2004", 2.0);
    tassoNullo(QStringLiteral("Tas_Uffi"), "01-07-2004");
    ctx.creditore.bTas_Uffi = true;
    EXPECT_NEAR(*TassoInVigore(ctx, false, g("01-08-2004")), 2.0, 1e-6);
}

// --- Rate offered to a movement.

class TassoMovimentoTest : public ScalareTest
{
protected:
    void rigaTasso(const char *data, double tasso, bool debitore = false)
    {
        // As the builders write them: the rate of the other side is Null.
        dbLavoro()->Execute(QStringLiteral("INSERT INTO Scal (%1, %2, Data, Causale, TassoAuto, TassoDebitore) "
                                           "VALUES (?, Null, ?, 'cambio', True, ?);")
                                .arg(debitore ? QStringLiteral("Tasso_Deb") : QStringLiteral("Tasso"),
                                     debitore ? QStringLiteral("Tasso") : QStringLiteral("Tasso_Deb")),
                            {dao::Variant::single(float(tasso)), dao::Variant(g(data)), dao::Variant(debitore)});
    }
};
ISTANZIA_LOCALE_E_RETE(TassoMovimentoTest);

// The case's rate at a movement date: the latest rate row the construction
// wrote on or before it, the row of the day itself included.
TEST_P(TassoMovimentoTest, TassoDelleRigheDelloScalare)
{
    rigaTasso("31-12-2004", 2.5);
    rigaTasso("30-06-2005", 3.0);
    rigaTasso("30-09-2005", 0.0); // a rate of 0 is a rate
    rigaAutomatica("31-10-2005", QStringLiteral("cambio tasso usura")); // no rate: not a rate row
    ctx.creditore.curTassoConvenzionale = 4.125;
    ctx.creditore.bInteresseLegale = true;
    ctx.dataFine = g("31-12-2009");
    struct Caso {
        const char *data;
        const char *testo;
    } casi[] = {
        {"31-12-2004", "2,500"}, {"30-12-2004", "4,125"}, {"29-06-2005", "2,500"},
        {"01-07-2005", "3,000"}, {"15-10-2005", "0,000"}, {"15-12-2009", "0,000"},
    };
    const statement::CalendarioTassi cal = statement::CalendarioTassiDellaPratica(ctx, false);
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(cal.alla(g(c.data)).testo, QString::fromLatin1(c.testo));
    }
}

TEST_P(TassoMovimentoTest, SenzaRigheDiTassoIlTassoConvenzionaleDellaPratica)
{
    movimento("01-04-2005"); // rate cells left empty: Null, as the grid writes them
    ctx.creditore.curTassoConvenzionale = 6.5;
    EXPECT_EQ(statement::CalendarioTassiDellaPratica(ctx, false).alla(g("01-05-2005")).testo,
              QStringLiteral("6,500"));
    ctx.creditore.curTassoConvenzionale = 0;
    EXPECT_EQ(statement::CalendarioTassiDellaPratica(ctx, false).alla(g("01-05-2005")).testo,
              QStringLiteral("0,000"));
}

// The rate in force after a movement as the computation applies it: a
// movement's own rate runs on from its date until a row of the case dated
// after it sets another: a row of the movement's own day comes before it in
// the computation's walk, and the movement's rate runs on after it. A typed 0 % is a rate; four decimals are
// kept.
TEST_P(TassoMovimentoTest, IlTassoDiUnMovimentoValeFinoAllaRigaDiTassoSuccessiva)
{
    rigaTasso("31-12-2004", 2.5);
    rigaTasso("30-06-2005", 3.0);
    rigaTasso("30-09-2005", 3.0); // a row that changes nothing still sets the rate it bears
    ctx.creditore.curTassoConvenzionale = 4.0;
    ctx.creditore.bInteresseLegale = true;
    ctx.dataFine = g("31-12-2005");
    const statement::CalendarioTassi cal = statement::CalendarioTassiDellaPratica(ctx, false);
    using statement::TassoProprio;
    struct Caso {
        const char *data;
        std::optional<TassoProprio> movimento;
        const char *testo;
    } casi[] = {
        {"15-03-2005", TassoProprio{g("01-03-2005"), 6.8358}, "6,8358"}, // runs on after its day
        {"01-03-2005", TassoProprio{g("01-03-2005"), 6.8358}, "6,8358"}, // from its own day
        {"29-06-2005", TassoProprio{g("01-03-2005"), 0.0}, "0,000"},     // a typed 0 is a rate
        {"30-06-2005", TassoProprio{g("01-03-2005"), 7.0}, "3,000"},     // the case's next row ends it
        {"30-06-2005", TassoProprio{g("30-06-2005"), 7.0}, "7,000"},     // not one of its own day
        {"15-07-2005", TassoProprio{g("30-06-2005"), 7.0}, "7,000"},     // which it runs past
        {"15-07-2005", TassoProprio{g("01-07-2005"), 7.0}, "7,000"},     // after the case's row
        {"15-10-2005", TassoProprio{g("01-07-2005"), 7.0}, "3,000"},     // until the next one
        {"15-01-2005", std::nullopt, "2,500"},                           // no movement: the case's
        {"15-01-2005", TassoProprio{g("01-02-2005"), 7.0}, "2,500"},     // a later movement runs no earlier
        {"31-12-2005", TassoProprio{g("31-12-2005"), 7.0}, "3,000"},     // the end date starts no period
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(cal.inVigore(g(c.data), c.movimento).testo, QString::fromLatin1(c.testo));
    }
}

TEST_P(TassoMovimentoTest, ScaglioniSempreZero)
{
    rigaTasso("31-12-2004", 2.5);
    ctx.creditore = LatoTasso();
    ctx.creditore.bytTassoFisso = 2;
    const statement::CalendarioTassi cal = statement::CalendarioTassiDellaPratica(ctx, false);
    EXPECT_EQ(cal.alla(g("01-01-2005")).testo, QStringLiteral("0,000"));
    EXPECT_EQ(cal.inVigore(g("01-03-2005"), statement::TassoProprio{g("01-02-2005"), 7.0}).testo,
              QStringLiteral("0,000"));
}

TEST_P(TassoMovimentoTest, LaRigaFinaleDiUnCalcoloNonEUnaRigaDiTasso)
{
    // A computation leaves its final row at the end date with rate 0; a
    // movement on that date takes the rate in force, 2,5 from 31-12-2004.
    rigaTasso("31-12-2004", 2.5);
    dbLavoro()->Execute(QStringLiteral("INSERT INTO Scal (Tasso, Tasso_Deb, Data, Causale, TassoAuto) "
                                       "VALUES (0, 0, ?, ?, True);"),
                        {dao::Variant(g("30-06-2005")), dao::Variant(statement::CAUSALE_FINALE)}, true);
    ctx.creditore.bInteresseLegale = true;
    EXPECT_EQ(statement::CalendarioTassiDellaPratica(ctx, false).alla(g("30-06-2005")).testo,
              QStringLiteral("2,500"));
}

// A rate change dated on the case's end date runs from the day after the
// case: a movement of the end date bears the rate of the case's last period.
TEST_P(TassoMovimentoTest, UnCambioDelGiornoFinaleNonELaTassoDellaPratica)
{
    rigaTasso("31-12-2021", 1.25);
    rigaTasso("31-12-2022", 5.0);
    ctx.creditore.bInteresseLegale = true;
    ctx.dataInizio = g("01-01-2022");
    ctx.dataFine = g("31-12-2022");
    const statement::CalendarioTassi cal = statement::CalendarioTassiDellaPratica(ctx, false);
    EXPECT_EQ(cal.alla(g("31-12-2022")).testo, QStringLiteral("1,250"));
    EXPECT_FALSE(cal.dalGiorno(g("31-12-2022")).has_value());
    ctx.dataFine = g("31-12-2023");
    const statement::CalendarioTassi lungo = statement::CalendarioTassiDellaPratica(ctx, false);
    EXPECT_EQ(lungo.alla(g("31-12-2022")).testo, QStringLiteral("5,000"));
    EXPECT_EQ(lungo.dalGiorno(g("31-12-2022")), g("01-01-2023"));
}

TEST_P(TassoMovimentoTest, LatoDebitore)
{
    rigaTasso("31-12-2004", 2.5, false);
    rigaTasso("31-01-2005", 6.25, true);
    ctx.creditore.bytTassoFisso = 2;     // tiered creditor rate
    ctx.debitore.curTassoConvenzionale = 8.0;
    auto cred = [&] { return statement::CalendarioTassiDellaPratica(ctx, false); };
    auto deb = [&] { return statement::CalendarioTassiDellaPratica(ctx, true); };
    EXPECT_EQ(deb().alla(g("15-02-2005")).testo, QStringLiteral("6,250"));
    EXPECT_EQ(deb().alla(g("15-01-2005")).testo, QStringLiteral("8,000"));
    EXPECT_EQ(cred().alla(g("15-02-2005")).testo, QStringLiteral("0,000"));
    ctx.creditore.bytTassoFisso = 0;
    ctx.debitore.bytTassoFisso = 2;
    EXPECT_EQ(deb().alla(g("15-02-2005")).testo, QStringLiteral("0,000"));
    EXPECT_EQ(cred().alla(g("15-02-2005")).testo, QStringLiteral("2,500"));
}

// The same rates whatever rows give them: a statement built again for a
// longer period or with rows that change nothing gives the same rates; a
// rate of another day or value does not.
TEST_P(TassoMovimentoTest, StessiTassiSeOgniGiornoDelPeriodoHaLoStessoTasso)
{
    using statement::CalendarioTassi;
    auto cal = [&](double prima, QList<std::pair<QDate, double>> cambi, const char *fine) {
        CalendarioTassi c;
        c.primaDiTutti = prima;
        c.cambi = std::move(cambi);
        c.inizio = g("01-01-2020");
        c.fine = g(fine);
        return c;
    };
    const CalendarioTassi base = cal(2.75, {{g("30-06-2003"), 2.75}}, "31-12-2020");
    // The rows before the start trimmed by a computation: the same rates.
    EXPECT_TRUE(base.stessiTassi(cal(2.75, {}, "31-12-2020")));
    // A usury row of each quarter bearing the same rate.
    EXPECT_TRUE(
        base.stessiTassi(cal(2.75, {{g("30-06-2003"), 2.75}, {g("31-03-2020"), 2.75}}, "31-12-2020")));
    // A longer period: the days both know have the same rate.
    EXPECT_TRUE(base.stessiTassi(cal(2.75, {{g("30-06-2003"), 2.75}, {g("31-12-2020"), 4.0}}, "31-12-2021")));
    // Another rate from a day of the period.
    EXPECT_FALSE(
        base.stessiTassi(cal(2.75, {{g("30-06-2003"), 2.75}, {g("30-06-2020"), 4.0}}, "31-12-2020")));
    // Another rate from the start.
    EXPECT_FALSE(base.stessiTassi(cal(4.0, {}, "31-12-2020")));
    CalendarioTassi bande;
    bande.scaglioni = true;
    EXPECT_FALSE(base.stessiTassi(bande));
    EXPECT_TRUE(bande.stessiTassi(bande));
}

// The rates the case gives its movements, read once for every row: the
// rate rows the construction wrote, the latest on or before each date, the
// rows of a date before its movements; a movement's own rate and the final
// row of a computation are no rate of the case, nor a capitalisation row
// without a rate (a plain carry walk leaves it so). One that bears the rate
// its family's walk gave it sets that rate, as in the computation.
TEST_P(TassoMovimentoTest, LeTassiDellaPraticaLettiUnaVoltaPerOgniData)
{
    rigaTasso("31-12-2004", 2.5);
    rigaTasso("30-06-2005", 3.0);
    rigaTasso("31-01-2005", 6.25, true);
    dbLavoro()->Execute(
        QStringLiteral("INSERT INTO Scal (Tasso, Data, Causale, TassoAuto) VALUES (Null, ?, ?, True);"),
        {dao::Variant(g("30-06-2005")), dao::Variant(QStringLiteral("capitalizzazione al 30-06-2005"))});
    dbLavoro()->Execute(
        QStringLiteral("INSERT INTO Scal (Tasso, Data, Causale, TassoAuto) VALUES (3, ?, ?, True);"),
        {dao::Variant(g("30-09-2005")), dao::Variant(QStringLiteral("capitalizzazione al 30-09-2005"))});
    movimento("01-08-2005", 7.0, 11.0);
    dbLavoro()->Execute(QStringLiteral("INSERT INTO Scal (Tasso, Tasso_Deb, Data, Causale, TassoAuto) "
                                       "VALUES (0, 0, ?, ?, True);"),
                        {dao::Variant(g("31-12-2005")), dao::Variant(statement::CAUSALE_FINALE)}, true);
    ctx.creditore.curTassoConvenzionale = 4.125;
    ctx.debitore.curTassoConvenzionale = 8.0;
    ctx.dataFine = g("31-12-2005");

    const statement::CalendarioTassi cred = statement::CalendarioTassiDellaPratica(ctx, false);
    const statement::CalendarioTassi deb = statement::CalendarioTassiDellaPratica(ctx, true);
    const dao::Conteggi prima = dao::conteggi();
    struct Caso {
        const char *data;
        const char *creditore;
        const char *debitore;
    } casi[] = {
        {"30-12-2004", "4,125", "8,000"}, // before every row: the case's own
        {"31-12-2004", "2,500", "8,000"}, // the row of the day itself
        {"15-01-2005", "2,500", "8,000"}, {"31-01-2005", "2,500", "6,250"}, {"29-06-2005", "2,500", "6,250"},
        {"30-06-2005", "3,000", "6,250"}, // the capitalisation row without a rate sets none
        {"30-09-2005", "3,000", "6,250"}, // the one with the walk's rate sets it
        {"15-08-2005", "3,000", "6,250"}, // not the movement's 7 and 11
        {"31-12-2005", "3,000", "6,250"}, // not the final row's 0
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(cred.alla(g(c.data)).testo, QString::fromLatin1(c.creditore));
        EXPECT_EQ(deb.alla(g(c.data)).testo, QString::fromLatin1(c.debitore));
    }
    // The movement's 7 runs on after it until the capitalisation row of
    // 30-09-2005, which sets the family's rate again in the computation.
    const statement::TassoProprio mov{g("01-08-2005"), 7.0};
    EXPECT_EQ(cred.inVigore(g("15-08-2005"), mov).testo, QStringLiteral("7,000"));
    EXPECT_EQ(cred.inVigore(g("29-09-2005"), mov).testo, QStringLiteral("7,000"));
    EXPECT_EQ(cred.inVigore(g("15-10-2005"), mov).testo, QStringLiteral("3,000"));
    // Read once: the dates asked cost no statement.
    EXPECT_EQ((dao::conteggi() - prima).istruzioni, 0u);
    for (const Caso &c : casi) {
        EXPECT_EQ(statement::TassoDellaPraticaAllaData(ctx, false, g(c.data)).testo, QString::fromLatin1(c.creditore));
        EXPECT_EQ(statement::TassoDellaPraticaAllaData(ctx, true, g(c.data)).testo, QString::fromLatin1(c.debitore));
    }
    ctx.creditore.bytTassoFisso = 2; // bands: 0, without reading the statement
    const dao::Conteggi banda = dao::conteggi();
    EXPECT_EQ(statement::CalendarioTassiDellaPratica(ctx, false).alla(g("15-08-2005")).testo, QStringLiteral("0,000"));
    EXPECT_EQ((dao::conteggi() - banda).istruzioni, 0u);
}

} // namespace
