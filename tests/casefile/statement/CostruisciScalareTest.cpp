// The construction as a whole (order, clearing, index switch, credit flags,
// rollback) and the date-only builders: step revaluation, capitalisation,
// usury periods, and the trim to the case period.

#include "FixtureScalare.h"

#include <functional>

#include "common/globals/Globals.h"
#include "platform/dao/DaoError.h"

namespace {

// Takes the dates in row order and keeps duplicates, so comparing the result with a list checks
// count, order and repeated days at once.
QList<QDate> date(const QList<RigaScal> &r)
{
    QList<QDate> out;
    for (const RigaScal &x : r)
        out << x.data;
    return out;
}

// These tests run CostruisciScalare as a whole, which clears, inserts the rows of the options
// switched on and then carries the rate. Several of them run it twice on the same statement, since
// a rebuild must not pile rows up.
class Costruzione : public ScalareTest {};
ISTANZIA_LOCALE_E_RETE(Costruzione);

// A fixed-rate case: only the plain carry walk runs.
void tassoFisso(ContestoScalare &c, double tasso)
{
    // The value 1 chooses the conventional rate, which needs no rate table. Rows found in the
    // statement then come from the option under test or from the test itself.
    c.creditore.bytTassoFisso = 1;
    c.creditore.curTassoConvenzionale = tasso;
}

TEST_P(Costruzione, NuovaPraticaMaiCostruitaSvuotaLoScalare)
{
    // Rows a quick calculator left behind, user rows included.
    movimento("01-04-2005", 3.0);
    rigaAutomatica("01-05-2005", QStringLiteral("riga di calcolatrice"));
    tassoFisso(ctx, 5);
    ctx.strStato = QStringLiteral("Nuovo");
    // This flag decides the fate of the movements: a new case not yet computed loses them, while
    // the next test sets it to true with the same state and keeps them.
    ctx.CalcoloEseguito = false;
    CostruisciScalare(ctx);
    EXPECT_EQ(contaRighe(), 0);
}

TEST_P(Costruzione, RicostruzioneTieneIMovimentiESostituisceLeRigheAutomatiche)
{
    for (const char *stato : {"Nuovo", "Modifica", "Duplica"}) {
        SCOPED_TRACE(stato);
        dbLavoro()->Execute(QStringLiteral("DELETE * FROM Scal;"));
        movimento("01-04-2005", 3.0);
        tassoFisso(ctx, 5);
        ctx.strStato = QString::fromLatin1(stato);
        ctx.CalcoloEseguito = true;
        ctx.bAnatocismo = true;
        ctx.intAnatocismo = 2; // half-yearly over 2005: 30-06 and 31-12
        CostruisciScalare(ctx);
        // The second build must first remove the two capitalisation rows of the first. Without
        // that the count would be 5 and not 3, that is one movement plus two capitalisations.
        CostruisciScalare(ctx);
        const QList<RigaScal> r = righe();
        ASSERT_EQ(r.size(), 3);
        EXPECT_EQ(r[0].data, g("01-04-2005"));
        EXPECT_FALSE(r[0].automatica);
        EXPECT_EQ(date(righe(QStringLiteral("capitalizzazione"))), (QList<QDate>{g("30-06-2005"), g("31-12-2005")}));
    }
}

// The row is dated 31-12-1997 whatever the case period is. Construction does not trim, so the row
// is still there afterwards and goes only with the separate call to EliminaRigheFuoriPeriodo.
TEST_P(Costruzione, CambioIndiceScalaMobileSempreIl31121997)
{
    tassoFisso(ctx, 5);
    ctx.IndiciDaUtilizzare = 1;
    CostruisciScalare(ctx);
    QList<RigaScal> r = righe(QStringLiteral("Indici:"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].data, g("31-12-1997"));
    EXPECT_EQ(r[0].causale, QStringLiteral("Indici: Scala mobile -> Costo vita (L. 449/97)"));
    EXPECT_TRUE(r[0].automatica);
    // Outside the case period: the trim removes it.
    EliminaRigheFuoriPeriodo(ctx);
    EXPECT_TRUE(righe(QStringLiteral("Indici:")).isEmpty());

    // With 0 no switch row is written.
    ctx.IndiciDaUtilizzare = 0;
    CostruisciScalare(ctx);
    EXPECT_TRUE(righe(QStringLiteral("Indici:")).isEmpty());
}

TEST_P(Costruzione, FamiglieDebitoriSenzaTassoDebitoreNonCostruisconoRighe)
{
    euribor("01-01-2005", 2.1);
    euribor("01-06-2005", 2.2);
    tasso(QStringLiteral("Tas_Rimborsi"), "01-07-2003", 2.75);
    tassoFisso(ctx, 5);
    // This switch rules over the debtor families: with it off, a debtor flag left on must not
    // bring in rows, even though both tables hold rates.
    ctx.bTassoDebitore = false;
    ctx.debitore.bTas_Euribor = true;
    CostruisciScalare(ctx);
    for (const RigaScal &r : righe())
        EXPECT_FALSE(r.causale.contains(QLatin1String("debitore"))) << r.causale.toStdString();
    ctx.debitore.bTas_Euribor = false;
    ctx.debitore.bTas_Rimborsi = true;
    CostruisciScalare(ctx);
    for (const RigaScal &r : righe())
        EXPECT_FALSE(r.causale.contains(QLatin1String("debitore"))) << r.causale.toStdString();
}

TEST_P(Costruzione, FlagDelTipoDiCredito)
{
    tassoFisso(ctx, 5);
    ctx.intTipoCredito = 2;
    CostruisciScalare(ctx);
    EXPECT_TRUE(ctx.flagCredito.bLavoro1);
    // Clears the flags, so that type 7 is seen to set bLavoro1 by itself and not to inherit it
    // from type 2.
    ctx.flagCredito = FlagTipoCredito();
    ctx.intTipoCredito = 7;
    CostruisciScalare(ctx);
    EXPECT_TRUE(ctx.flagCredito.bLavoro1);
    // Earlier flags stay; a type out of range sets none.
    ctx.intTipoCredito = 4;
    CostruisciScalare(ctx);
    EXPECT_TRUE(ctx.flagCredito.bPrevid1);
    EXPECT_TRUE(ctx.flagCredito.bLavoro1);
    ctx.intTipoCredito = 9;
    // A copy taken before the build, because the flags add up from one build to the next and the
    // check is that type 9 changes nothing.
    const FlagTipoCredito prima = ctx.flagCredito;
    CostruisciScalare(ctx);
    EXPECT_EQ(ctx.flagCredito.bCreditoDiValuta, prima.bCreditoDiValuta);
    EXPECT_FALSE(ctx.flagCredito.bSenzaVincoli);
    EXPECT_FALSE(ctx.flagCredito.bCreditoDiValore);
}

// The rate walk has to run last. The other builders insert rows without a rate, and if the walk
// came before them their rates would stay null.
TEST_P(Costruzione, IlCamminoDelTassoCreditoreVieneDopoLeAltreRighe)
{
    // Legal rate 2.5 from 01-01-2004, 3 from 01-01-2008; the capitalisation,
    // step-revaluation and usury rows inserted earlier take the carried rate.
    tasso(QStringLiteral("Tas_Lega"), "01-01-2004", 2.5);
    tasso(QStringLiteral("Tas_Lega"), "01-01-2008", 3.0);
    usura(1, "01-04-2005", "30-06-2005");
    ctx.creditore.bInteresseLegale = true;
    // Must not show up in the result: the legal rate row of 31-12-2003 comes first and replaces it
    // before another row is reached.
    ctx.creditore.curTassoConvenzionale = 9;
    ctx.bTassoUsura = true;
    ctx.bRivalutazioneViaVia = true;
    // Period 0 writes a row at the end of the year, which here falls on the same day as the yearly
    // capitalisation. Both rows are kept and both bear 2.5.
    ctx.intPeriodoRivalutazione = 0;
    ctx.bAnatocismo = true;
    ctx.intAnatocismo = 3;
    CostruisciScalare(ctx);
    const QList<RigaScal> r = righe();
    // 31-12-2003 legal, 31-03-2005 usury, 31-12-2005 capitalisation and
    // end of year, 31-12-2007 legal.
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r[0].data, g("31-12-2003"));
    EXPECT_DOUBLE_EQ(*r[0].tasso, 2.5);
    EXPECT_EQ(r[1].causale, QStringLiteral("cambio tasso usura"));
    EXPECT_DOUBLE_EQ(*r[1].tasso, 2.5);
    EXPECT_EQ(r[2].data, g("31-12-2005"));
    EXPECT_DOUBLE_EQ(*r[2].tasso, 2.5);
    EXPECT_DOUBLE_EQ(*r[3].tasso, 2.5);
    EXPECT_DOUBLE_EQ(*r[4].tasso, 3.0);
}

// A build that fails halfway must leave the statement as it was before the call, including the
// automatic rows that the clearing had already removed.
TEST_P(Costruzione, UnErroreLasciaLoScalareDellaCostruzionePrecedente)
{
    tassoFisso(ctx, 5);
    ctx.strStato = QStringLiteral("Modifica");
    ctx.bAnatocismo = true;
    ctx.intAnatocismo = 3;
    movimento("01-04-2005", 5.0);
    CostruisciScalare(ctx);
    // The movement and the yearly capitalisation of 31-12-2005: the state that must come back
    // after the failure.
    ASSERT_EQ(contaRighe(), 2);

    // A maturity that names no column makes the Euribor builder fail after
    // the clearing and the capitalisation rows.
    euribor("01-01-2005", 2.0);
    ctx.creditore.bTas_Euribor = true;
    ctx.creditore.OpzioniEuribor.Colonna = QStringLiteral("13 mesi");
    // Changes yearly to quarterly, so that rows of the failed build can be told from the old ones.
    // If they stayed, a row of 31-03-2005 would come before the movement and the count would be
    // higher.
    ctx.intAnatocismo = 1;
    try {
        CostruisciScalare(ctx);
        FAIL() << "attesa un'eccezione";
    } catch (const dao::DaoError &e) {
        // The number and the column name in the description show that the failure is the intended
        // one and not an earlier error that would never have reached the inserts.
        EXPECT_EQ(e.number(), dao::err::ItemNotFound);
        EXPECT_TRUE(e.description().contains(QLatin1String("13 mesi")));
    }
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1].causale, QStringLiteral("capitalizzazione al 31-12-2005"));
}

TEST_P(Costruzione, DateNonValideDannoUnErroreChiaro)
{
    // A default QDate is invalid. Both the construction and the trim must report it as a DaoError
    // and not work with a date that cannot be compared in a useful way.
    ctx.dataFine = QDate();
    ctx.bAnatocismo = true;
    ctx.intAnatocismo = 3;
    tassoFisso(ctx, 5);
    EXPECT_THROW(CostruisciScalare(ctx), dao::DaoError);
    EXPECT_THROW(EliminaRigheFuoriPeriodo(ctx), dao::DaoError);
}

// --- Capitalisation and step-revaluation rows.

class DateDiCalcolo : public ScalareTest {};
ISTANZIA_LOCALE_E_RETE(DateDiCalcolo);

// The builder works by whole calendar years: from 2005 to 2007 there are 3 x 4 = 12 quarter ends,
// up to 31-12-2007, although the case ends on 10-02-2007. Leaving out the rows beyond the period
// is the job of EliminaRigheFuoriPeriodo.
TEST_P(DateDiCalcolo, CapitalizzazioneTrimestraleSuTreAnni)
{
    ctx.dataInizio = g("15-03-2005");
    ctx.dataFine = g("10-02-2007");
    ctx.intAnatocismo = 1;
    InserisciCapitalizzazioni(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 12);
    EXPECT_EQ(r.first().data, g("31-03-2005"));
    EXPECT_EQ(r.first().causale, QStringLiteral("capitalizzazione al 31-03-2005"));
    EXPECT_EQ(r[1].data, g("30-06-2005"));
    EXPECT_EQ(r[2].data, g("30-09-2005"));
    EXPECT_EQ(r.last().data, g("31-12-2007"));
    for (const RigaScal &x : r) {
        EXPECT_TRUE(x.automatica);
        // The builder leaves both rates null, since they are the business of the walks that follow
        // it in the construction.
        EXPECT_FALSE(x.tasso.has_value());
        EXPECT_FALSE(x.tassoDeb.has_value());
    }
}

// The codes seen here are 2 for half-yearly, 3 for yearly and 0 for none; 1 is quarterly in the
// test above. The statement is emptied between runs because the builder only adds rows.
TEST_P(DateDiCalcolo, CapitalizzazioneSemestraleEAnnuale)
{
    ctx.dataInizio = g("01-01-2006");
    ctx.dataFine = g("31-12-2006");
    ctx.intAnatocismo = 2;
    InserisciCapitalizzazioni(ctx);
    EXPECT_EQ(date(righe()), (QList<QDate>{g("30-06-2006"), g("31-12-2006")}));
    dbLavoro()->Execute(QStringLiteral("DELETE * FROM Scal;"));
    ctx.intAnatocismo = 3;
    InserisciCapitalizzazioni(ctx);
    EXPECT_EQ(date(righe()), (QList<QDate>{g("31-12-2006")}));
    dbLavoro()->Execute(QStringLiteral("DELETE * FROM Scal;"));
    ctx.intAnatocismo = 0;
    InserisciCapitalizzazioni(ctx);
    EXPECT_EQ(contaRighe(), 0);
}

// Month ends must follow the calendar, leap years included. The twelve rows cover the whole year
// even though the case runs from 10 January to 10 November, so index 1 is February and index 11
// December.
TEST_P(DateDiCalcolo, RivalutazioneMensileFineFebbraio)
{
    struct Caso {
        int anno;
        const char *febbraio;
    } casi[] = {{2004, "29-02-2004"}, {2005, "28-02-2005"}};
    for (const Caso &c : casi) {
        dbLavoro()->Execute(QStringLiteral("DELETE * FROM Scal;"));
        ctx.dataInizio = QDate(c.anno, 1, 10);
        ctx.dataFine = QDate(c.anno, 11, 10);
        ctx.intPeriodoRivalutazione = 1;
        InserisciRicalcoliViaVia(ctx);
        const QList<RigaScal> r = righe();
        ASSERT_EQ(r.size(), 12);
        EXPECT_EQ(r[1].data, g(c.febbraio));
        EXPECT_EQ(r[0].data, QDate(c.anno, 1, 31));
        EXPECT_EQ(r[11].data, QDate(c.anno, 12, 31));
        EXPECT_EQ(r[1].causale, QStringLiteral("calcolo int. a fine mese (via via rivalut.)"));
    }
}

// The steps are calendar anniversaries and not blocks of 365 days: from 28-02-2007 to 29-02-2008
// there are 366. Each one is reckoned from the start date; reckoned from the row before, 2008
// would give 28-02 and not 29-02.
TEST_P(DateDiCalcolo, RivalutazioneDopo365Giorni)
{
    ctx.intPeriodoRivalutazione = 2;
    ctx.dataInizio = g("10-02-2005");
    ctx.dataFine = g("20-11-2005");
    InserisciRicalcoliViaVia(ctx);
    EXPECT_EQ(contaRighe(), 0); // start and end in one year

    ctx.dataInizio = g("29-02-2004");
    ctx.dataFine = g("15-06-2009");
    InserisciRicalcoliViaVia(ctx);
    const QList<RigaScal> r = righe();
    EXPECT_EQ(date(r), (QList<QDate>{g("28-02-2005"), g("28-02-2006"), g("28-02-2007"), g("29-02-2008"),
                                     g("28-02-2009")}));
    EXPECT_EQ(r[0].causale, QStringLiteral("calcolo int. dopo un anno (via via rivalut.)"));
}

// Both ends of the case period belong to it, so a row dated exactly on the end date survives the
// trim.
TEST_P(DateDiCalcolo, RivalutazioneAnnualeSullaDataFinaleResta)
{
    ctx.intPeriodoRivalutazione = 0;
    ctx.dataInizio = g("15-03-2004");
    ctx.dataFine = g("31-12-2005");
    InserisciRicalcoliViaVia(ctx);
    EliminaRigheFuoriPeriodo(ctx);
    const QList<RigaScal> r = righe();
    EXPECT_EQ(date(r), (QList<QDate>{g("31-12-2004"), g("31-12-2005")}));
    EXPECT_EQ(r[0].causale, QStringLiteral("calcolo int. a fine anno (via via rivalut.)"));
}

// --- Usury period rows.

class PeriodiUsura : public ScalareTest {};
ISTANZIA_LOCALE_E_RETE(PeriodiUsura);

// A period counts if it ends on or after the start of the case and begins on or before its end.
// Its row stands the day before it begins, so 20-06-2005 gives 19-06-2005. Rows are told apart by
// start and end together, which is why 31-03-2005 appears twice and the two categories of the
// first quarter once.
TEST_P(PeriodiUsura, UnaRigaPerPeriodoCheToccaLaPratica)
{
    ctx.dataInizio = g("15-03-2005");
    ctx.dataFine = g("20-06-2005");
    usura(1, "01-10-2004", "14-03-2005");    // ends the day before the start: out
    usura(2, "01-01-2005", "31-03-2005", 1); // two categories: one row
    usura(3, "01-01-2005", "31-03-2005", 2);
    usura(4, "01-04-2005", "30-06-2005");    // same start, other end: two rows
    usura(5, "01-04-2005", "31-05-2005");
    usura(6, "20-06-2005", "30-09-2005");    // begins on the end date
    usura(7, "21-06-2005", "30-09-2005");    // begins the day after: out
    InserisciPeriodiUsura(ctx);
    const QList<RigaScal> r = righe();
    EXPECT_EQ(date(r), (QList<QDate>{g("31-12-2004"), g("31-03-2005"), g("31-03-2005"), g("19-06-2005")}));
    for (const RigaScal &x : r) {
        EXPECT_EQ(x.causale, QStringLiteral("cambio tasso usura"));
        EXPECT_TRUE(x.automatica);
        EXPECT_FALSE(x.tasso.has_value());
    }
    // The row before the start goes with the trim.
    EliminaRigheFuoriPeriodo(ctx);
    EXPECT_EQ(date(righe()), (QList<QDate>{g("31-03-2005"), g("31-03-2005"), g("19-06-2005")}));
}

// Without a published period every quarter of the case after the first
// still starts a period (15-03-2005 .. 20-06-2005: the second quarter), which
// the computation marks "n.d." rather than running on an earlier threshold;
// the first quarter takes its threshold at the start date.
TEST_P(PeriodiUsura, OgniTrimestreDellaPraticaAncheSenzaSoglia)
{
    // Lies well outside the case, so it gives no row and cannot be the source of the one found
    // below.
    usura(1, "01-01-2007", "31-03-2007");
    movimento("01-04-2005", 1.0);
    InserisciPeriodiUsura(ctx);
    // The movement plus one generated row. The second quarter begins on 01-04-2005, hence the date
    // 31-03-2005.
    EXPECT_EQ(contaRighe(), 2);
    EXPECT_EQ(date(righe(QStringLiteral("cambio tasso usura"))), (QList<QDate>{g("31-03-2005")}));
}

// --- Trim of the statement to the case period.

class Taglio : public ScalareTest {};
ISTANZIA_LOCALE_E_RETE(Taglio);

// Rows dated on the first or last day stay; those a day outside go. Two more kinds are removed
// whatever the period: the final-date row of 01-05-2005, which lies inside it, and the row with no
// date at all.
TEST_P(Taglio, TogliLeRigheFuoriPeriodoELaRigaFinale)
{
    ctx.dataInizio = g("15-03-2005");
    ctx.dataFine = g("20-06-2005");
    movimento("15-03-2005", 1.0, std::nullopt, QStringLiteral("inizio"));
    movimento("20-06-2005", 1.0, std::nullopt, QStringLiteral("fine"));
    movimento("21-06-2005", 1.0, std::nullopt, QStringLiteral("dopo"));
    rigaAutomatica("14-03-2005", QStringLiteral("cambio tasso usura"));
    rigaAutomatica("01-05-2005", QStringLiteral("zdata finale del conteggio"));
    // Begins with the same word as the final row but goes on differently, so it must stay: the
    // match needs more than the first word.
    rigaAutomatica("02-05-2005", QStringLiteral("zdata di altro genere"));
    dbLavoro()->Execute(QStringLiteral("INSERT INTO Scal (Causale, TassoAuto) VALUES ('senza data', False);"));
    EliminaRigheFuoriPeriodo(ctx);
    QStringList rimaste;
    for (const RigaScal &r : righe())
        rimaste << r.causale;
    EXPECT_EQ(rimaste, (QStringList{QStringLiteral("inizio"), QStringLiteral("zdata di altro genere"),
                                    QStringLiteral("fine")}));
}

// With the end before the start no date can meet both limits. 01-04-2005 is before the start, and
// 20-06-2005 is on the start but after the end.
TEST_P(Taglio, FinePrimaDellInizioTogliOgniRigaDatata)
{
    ctx.dataInizio = g("20-06-2005");
    ctx.dataFine = g("15-03-2005");
    movimento("01-04-2005", 1.0);
    movimento("20-06-2005", 1.0);
    EliminaRigheFuoriPeriodo(ctx);
    EXPECT_EQ(contaRighe(), 0);
}

} // namespace

namespace {

TEST(ContestoScalareTest, DatiDellaPraticaEChiave)
{
    RecordPratica p;
    p.Numero = 12;
    p.Anno = 2005;
    p.ProgressivoPratica = 3;
    ContestoScalare c;
    c.copiaChiave(p);
    // The key joins fixed-width numbers padded with zeros: 12 on seven digits, the year on four
    // and 3 on four, that is 0000012, 2005 and 0003. The fixed widths keep keys of different cases
    // from running into each other.
    EXPECT_EQ(c.chiavePratica(), QStringLiteral("000001220050003"));
}

} // namespace

namespace {

class StessaData : public ScalareTest {};
ISTANZIA_LOCALE_E_RETE(StessaData);

} // namespace

// Every kind of automatic row, and a movement, on the day a rate changes: all
// the rows of that day bear the new rate, so the period after them bears the
// rate in force from the next day whichever of them the computation takes last.
TEST_P(StessaData, OgniRigaDelGiornoDelCambioPortaIlNuovoTasso)
{
    // A case names the day on which the rate changes and the rate expected on it, while prepara
    // fills the tables and the context. Preparation is a function because it has to run after the
    // fixture has been set up anew for that case.
    struct Caso {
        const char *nome;
        const char *giorno;
        double nuovo;
        std::function<void(ContestoScalare &)> prepara;
    };
    // Shared by the legal-rate cases. The three rates are far apart (10, 5, 2.5), so a row that
    // still bears the rate before the change is easy to see.
    auto legale = [this](ContestoScalare &c) {
        tasso(QStringLiteral("Tas_Lega"), "16-12-1990", 10);
        tasso(QStringLiteral("Tas_Lega"), "01-01-1997", 5);
        tasso(QStringLiteral("Tas_Lega"), "01-01-1999", 2.5);
        c.creditore.bInteresseLegale = true;
        c.dataInizio = g("15-03-1996");
        c.dataFine = g("31-12-1999");
    };
    auto tur = [this](ContestoScalare &c) {
        tasso(QStringLiteral("Tas_Uffi"), "01-01-1997", 6.25);
        tasso(QStringLiteral("Tas_Uffi"), "01-01-1998", 5.5);
        tasso(QStringLiteral("Tas_Uffi"), "01-01-2005", 2);
        c.creditore.bTas_Uffi = true;
        c.creditore.intTassoDaUtilizzare = UFFI;
        // The expected figures include this point: 5.5 + 1 = 6.5 at the change of 1998 and 2 + 1 =
        // 3 at that of 2005.
        c.creditore.sngVariazioneTasso = 1;
        c.dataInizio = g("15-03-1997");
        c.dataFine = g("30-06-2005");
    };
    const Caso casi[] = {
        {"year-end revaluation, legal 1997", "31-12-1996", 5,
         [&](ContestoScalare &c) {
             legale(c);
             c.bRivalutazioneViaVia = true;
         }},
        {"month-end revaluation, legal 1999", "31-12-1998", 2.5,
         [&](ContestoScalare &c) {
             legale(c);
             c.bRivalutazioneViaVia = true;
             c.intPeriodoRivalutazione = 1;
         }},
        {"usury period, legal 1999", "31-12-1998", 2.5,
         [&](ContestoScalare &c) {
             legale(c);
             usura(1, "01-01-1999", "31-03-1999");
             c.bTassoUsura = true;
         }},
        {"a movement, legal 1997", "31-12-1996", 5,
         [&](ContestoScalare &c) {
             legale(c);
             // Its own 10.0 equals the old legal rate. The expected 5 shows that a movement on the
             // day of the row also takes the new one.
             movimento("31-12-1996", 10.0);
             c.CalcoloEseguito = true; // the construction keeps the movements
         }},
        {"capitalisation, official rate 2005 plus 1", "31-12-2004", 3,
         [&](ContestoScalare &c) {
             tur(c);
             c.bAnatocismo = true;
             c.intAnatocismo = 3;
         }},
        {"index switch, official rate 1998 plus 1", "31-12-1997", 6.5,
         [&](ContestoScalare &c) {
             tur(c);
             c.IndiciDaUtilizzare = 1;
         }},
        {"year-end revaluation, Euribor of January 2005", "31-12-2004", 2.5,
         [this](ContestoScalare &c) {
             euribor("01-12-2004", 2.25);
             euribor("01-01-2005", 2.5);
             euribor("01-02-2005", 2.75);
             c.creditore.bTas_Euribor = true;
             c.creditore.intTassoDaUtilizzare = EURIBOR;
             // With the first-day frequency the rate of January 2005 is written on 31-12-2004, so
             // the year-end row of that day must bear 2.5 and not the 2.25 of December.
             c.creditore.OpzioniEuribor = {QStringLiteral("6 mesi"), FREQ_PRIMO_GIORNO, QStringLiteral("360")};
             c.creditore.curTassoConvenzionale = 2.25;
             c.dataInizio = g("15-12-2004");
             c.dataFine = g("31-01-2005");
             c.bRivalutazioneViaVia = true;
         }},
        {"year-end revaluation, end of the prime rate", "31-12-2004", 0,
         [this](ContestoScalare &c) {
             // The change here is the end of the prime rate, which writes a row with rate 0 on
             // 31-12-2004. The year-end row of the same day must bear 0 as well and not 4.75.
             tasso(QStringLiteral("Tas_Prim"), "01-01-2004", 4.75);
             c.creditore.bTas_Prim = true;
             c.creditore.intTassoDaUtilizzare = PRIM;
             c.dataInizio = g("15-03-2004");
             c.dataFine = g("30-06-2005");
             c.bRivalutazioneViaVia = true;
         }},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Tears down and sets up by hand between cases, so that rates and rows of one case do not
        // reach the next. The pair must stay in this order: the framework has already run SetUp
        // before the body and will run TearDown after it.
        TearDown();
        SetUp();
        caso.prepara(ctx);
        CostruisciScalare(ctx);
        int nelGiorno = 0;
        for (const RigaScal &r : righe()) {
            if (r.data != g(caso.giorno))
                continue;
            ++nelGiorno;
            // Stops here if the rate is missing, since the next line reads the optional's value.
            ASSERT_TRUE(r.tasso) << r.causale.toStdString();
            EXPECT_NEAR(*r.tasso, caso.nuovo, 1e-6) << r.causale.toStdString();
        }
        // At least the rate row and the row under test must fall on the day. With fewer, the loop
        // above would have compared nothing of interest and still passed.
        EXPECT_GE(nelGiorno, 2);
    }
}
