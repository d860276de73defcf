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

TEST_P(TassoMovimentoTest, TassoDelleRigheDelloScalare)
{
    rigaTasso("31-12-2004", 2.5);
    rigaTasso("30-06-2005", 3.0);
    rigaTasso("30-09-2005", 0.0); // a rate of 0 is a rate
    rigaAutomatica("31-10-2005", QStringLiteral("cambio tasso usura")); // no rate: not a rate row
    ctx.creditore.curTassoConvenzionale = 4.125;
    ctx.creditore.bInteresseLegale = true;
    struct Caso {
        const char *data;
        const char *testo;
    } casi[] = {
        {"31-12-2004", "2,500"}, {"30-12-2004", "4,125"}, {"29-06-2005", "2,500"},
        {"01-07-2005", "3,000"}, {"15-10-2005", "0,000"}, {"15-12-2009", "0,000"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.data);
        const TassoMovimento t = statement::TassoAllaDataMovimento(ctx, g(c.data));
        EXPECT_EQ(t.testo, QString::fromLatin1(c.testo));
    }
}

TEST_P(TassoMovimentoTest, SenzaRigheDiTassoIlTassoConvenzionaleDellaPratica)
{
    movimento("01-04-2005"); // rate cells left empty: Null, as the grid writes them
    ctx.creditore.curTassoConvenzionale = 6.5;
    EXPECT_EQ(statement::TassoAllaDataMovimento(ctx, g("01-05-2005")).testo, QStringLiteral("6,500"));
    ctx.creditore.curTassoConvenzionale = 0;
    EXPECT_EQ(statement::TassoAllaDataMovimento(ctx, g("01-05-2005")).testo, QStringLiteral("0,000"));
}

TEST_P(TassoMovimentoTest, UnTassoZeroDigitatoEUnTassoEIlVuotoNo)
{
    // Movements as the grid writes them: a typed 0 % is a rate, an empty
    // debtor cell is none; four decimals are kept.
    ctx.creditore.curTassoConvenzionale = 4.0;
    ctx.debitore.curTassoConvenzionale = 9.0;
    movimento("01-03-2005", 6.8358, 12.0);
    movimento("01-04-2005", 0.0);
    EXPECT_EQ(statement::TassoAllaDataMovimento(ctx, g("15-03-2005")).testo, QStringLiteral("6,8358"));
    EXPECT_EQ(statement::TassoAllaDataMovimento(ctx, g("01-05-2005")).testo, QStringLiteral("0,000"));
    EXPECT_EQ(statement::TassoAllaDataMovimentoDebitore(ctx, g("01-05-2005")).testo, QStringLiteral("12,000"));
}

TEST_P(TassoMovimentoTest, ScaglioniSempreZero)
{
    rigaTasso("31-12-2004", 2.5);
    ctx.creditore = LatoTasso();
    ctx.creditore.bytTassoFisso = 2;
    EXPECT_EQ(statement::TassoAllaDataMovimento(ctx, g("01-01-2005")).testo, QStringLiteral("0,000"));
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
    EXPECT_EQ(statement::TassoAllaDataMovimento(ctx, g("30-06-2005")).testo, QStringLiteral("2,500"));
}

TEST_P(TassoMovimentoTest, LatoDebitore)
{
    rigaTasso("31-12-2004", 2.5, false);
    rigaTasso("31-01-2005", 6.25, true);
    ctx.creditore.bytTassoFisso = 2;     // tiered creditor rate
    ctx.debitore.curTassoConvenzionale = 8.0;
    EXPECT_EQ(statement::TassoAllaDataMovimentoDebitore(ctx, g("15-02-2005")).testo, QStringLiteral("6,250"));
    EXPECT_EQ(statement::TassoAllaDataMovimentoDebitore(ctx, g("15-01-2005")).testo, QStringLiteral("8,000"));
    EXPECT_EQ(statement::TassoAllaDataMovimento(ctx, g("15-02-2005")).testo, QStringLiteral("0,000"));
    ctx.creditore.bytTassoFisso = 0;
    ctx.debitore.bytTassoFisso = 2;
    EXPECT_EQ(statement::TassoAllaDataMovimentoDebitore(ctx, g("15-02-2005")).testo, QStringLiteral("0,000"));
    EXPECT_EQ(statement::TassoAllaDataMovimento(ctx, g("15-02-2005")).testo, QStringLiteral("2,500"));
}

// The rates the case gives its movements, read once for every row: the
// rate rows the construction wrote, the latest on or before each date, the
// rows of a date before its movements; a capitalisation row, a movement's
// own rate and the final row of a computation are no rate of the case.
TEST_P(TassoMovimentoTest, LeTassiDellaPraticaLettiUnaVoltaPerOgniData)
{
    rigaTasso("31-12-2004", 2.5);
    rigaTasso("30-06-2005", 3.0);
    rigaTasso("31-01-2005", 6.25, true);
    dbLavoro()->Execute(QStringLiteral("INSERT INTO Scal (Tasso, Data, Causale, TassoAuto) VALUES (9, ?, ?, True);"),
                        {dao::Variant(g("30-06-2005")), dao::Variant(QStringLiteral("capitalizzazione al 30-06-2005"))});
    movimento("01-08-2005", 7.0, 11.0);
    dbLavoro()->Execute(QStringLiteral("INSERT INTO Scal (Tasso, Tasso_Deb, Data, Causale, TassoAuto) "
                                       "VALUES (0, 0, ?, ?, True);"),
                        {dao::Variant(g("31-12-2005")), dao::Variant(statement::CAUSALE_FINALE)}, true);
    ctx.creditore.curTassoConvenzionale = 4.125;
    ctx.debitore.curTassoConvenzionale = 8.0;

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
        {"15-01-2005", "2,500", "8,000"},
        {"31-01-2005", "2,500", "6,250"},
        {"29-06-2005", "2,500", "6,250"},
        {"30-06-2005", "3,000", "6,250"}, // not the 9 of the capitalisation
        {"15-08-2005", "3,000", "6,250"}, // not the movement's 7 and 11
        {"31-12-2005", "3,000", "6,250"}, // not the final row's 0
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(cred.alla(g(c.data)).testo, QString::fromLatin1(c.creditore));
        EXPECT_EQ(deb.alla(g(c.data)).testo, QString::fromLatin1(c.debitore));
    }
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
