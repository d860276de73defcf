// Rate-change rows of the creditor rate and the creditor rate walk.

#include "FixtureScalare.h"

#include "common/globals/Globals.h"

namespace {

// Each test fills a rate table, sets the creditor side in ctx, runs InserisciCambiTasso and reads
// the statement back with righe(). Rows are checked by position, so the tests also pin the order
// in which rate rows and movements come back.
class CambiTasso : public ScalareTest {};
// A TEST_P body runs only through an instantiation of its suite, so a new fixture class needs a
// line like this too.
ISTANZIA_LOCALE_E_RETE(CambiTasso);

// A rate valid from a given day is written on the day before, so that the period after that row
// already bears it: 01-01-2004 becomes a row of 31-12-2003. Movements have no say in their rate
// here; the walk overwrites their 7.0 with the rate in force.
TEST_P(CambiTasso, TassoLegaleRigheIlGiornoPrimaPuntiSenzaMinimo)
{
    tasso(QStringLiteral("Tas_Lega"), "01-01-2004", 2.5, QStringLiteral("D.M. 01/12/2003"));
    tasso(QStringLiteral("Tas_Lega"), "01-01-2008", 3.0, QStringLiteral("D.M. 12/12/2007"));
    movimento("10-01-2003", 7.0); // before every rate row: the conventional rate
    // Falls between the two rate rows, so it must carry the rate of the first: 2.5 - 3 = -0.5.
    movimento("15-06-2005", 7.0);
    ctx.creditore.bInteresseLegale = true;
    // Starting value of the walk. It holds until the first rate row, so the movement of 2003 gets
    // 4.25 as it is, without the -3 points.
    ctx.creditore.curTassoConvenzionale = 4.25;
    ctx.creditore.sngVariazioneTasso = -3.0f;
    ctx.creditore.sngTassoMinimo = 1.0f;         // not used by the legal walk
    ctx.DecorrenzaGiornoSuccessivoCambio = true; // not used by the legal rate
    InserisciCambiTasso(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0].data, g("10-01-2003"));
    EXPECT_DOUBLE_EQ(*r[0].tasso, 4.25);
    // 2.5 - 3 = -0.5: a legal rate has no floor.
    EXPECT_EQ(r[1].data, g("31-12-2003"));
    EXPECT_DOUBLE_EQ(*r[1].tasso, -0.5);
    // The description keeps the real effective date, while the row itself is dated one day
    // earlier.
    EXPECT_EQ(r[1].causale, QStringLiteral("D.M. 01/12/2003 dal 01-01-2004"));
    EXPECT_FALSE(r[1].minimo);
    EXPECT_TRUE(r[1].automatica);
    EXPECT_EQ(r[2].data, g("15-06-2005"));
    EXPECT_DOUBLE_EQ(*r[2].tasso, -0.5);
    EXPECT_EQ(r[3].data, g("31-12-2007"));
    EXPECT_DOUBLE_EQ(*r[3].tasso, 0.0); // 3 - 3
    EXPECT_EQ(r[3].causale, QStringLiteral("D.M. 12/12/2007 dal 01-01-2008"));
}

// The points are added to the published rate (2.5 + 2 = 4.5), but the description shows the
// published figure alone.
TEST_P(CambiTasso, TurPuntiEDecorrenzaDalGiornoStesso)
{
    tasso(QStringLiteral("Tas_Uffi"), "09-06-2004", 2.5);
    movimento("09-06-2004", 1.0); // same date as the rate change: takes the new rate
    ctx.creditore.bTas_Uffi = true;
    ctx.creditore.intTassoDaUtilizzare = UFFI;
    ctx.creditore.sngVariazioneTasso = 2.0f;
    // With the flag the row stands on the effective date itself. It then shares the day with the
    // movement and must come before it, although the movement was inserted first; otherwise the
    // movement would not pick up 4.5.
    ctx.DecorrenzaGiornoSuccessivoCambio = true;
    InserisciCambiTasso(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].data, g("09-06-2004"));
    EXPECT_TRUE(r[0].automatica);
    EXPECT_EQ(r[0].causale, QStringLiteral("decorre nuovo T.U.R.: 2,5000%"));
    EXPECT_DOUBLE_EQ(*r[0].tasso, 4.5);
    EXPECT_FALSE(r[1].automatica);
    EXPECT_DOUBLE_EQ(*r[1].tasso, 4.5);

    // Without the flag the row stands the day before.
    ctx.DecorrenzaGiornoSuccessivoCambio = false;
    // Empties the statement, movement included, because InserisciCambiTasso adds rows and the
    // first row read below must come from the second run.
    dbLavoro()->Execute(QStringLiteral("DELETE * FROM Scal;"));
    InserisciCambiTasso(ctx);
    EXPECT_EQ(righe().first().data, g("08-06-2004"));
}

// The sum of table rate and points is compared with the floor, and a sum equal to the floor
// already counts as a floor row. In the last case 2 - 0.75 = 1.25 stays above 1 and keeps the
// ordinary text. In the third, 1 - 1.5 = -0.5 is raised to 0 and the text speaks of a zero rate.
TEST_P(CambiTasso, TassoMinimo)
{
    struct Caso {
        double tabella;
        float punti;
        float minimo;
        double atteso;
        const char *causale;
        bool suMinimo;
    } casi[] = {
        {3.0, 0.0f, 3.0f, 3.0, "decorre tasso minimo (e non 3,0000%)", true},     // equal to the floor
        {3.25, 0.0f, 3.0f, 3.25, "decorre nuovo T.U.R.: 3,2500%", false},
        {1.0, -1.5f, 0.0f, 0.0, "decorre tasso zero (e non 1,0000% diminuito di 1,5000 punti)", true}, // no floor, sum below 0
        {2.0, -0.75f, 1.0f, 1.25, "decorre nuovo T.U.R.: 2,0000%", false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.causale);
        // The rates live in the archive database and the statement in the working one, so both are
        // emptied. A rate left from the previous case would stand on the same date as the new one.
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Tas_Uffi;"));
        dbLavoro()->Execute(QStringLiteral("DELETE * FROM Scal;"));
        tasso(QStringLiteral("Tas_Uffi"), "01-01-2005", c.tabella);
        ctx.creditore.bTas_Uffi = true;
        ctx.creditore.sngVariazioneTasso = c.punti;
        ctx.creditore.sngTassoMinimo = c.minimo;
        InserisciCambiTasso(ctx);
        const QList<RigaScal> r = righe();
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].causale, QString::fromUtf8(c.causale));
        EXPECT_NEAR(*r[0].tasso, c.atteso, 1e-6);
        // The floor mark is checked apart from the rate, since in the first case the rate is 3.0
        // with or without the floor and only the mark and the text tell the two apart.
        EXPECT_EQ(r[0].minimo, c.suMinimo);
    }
}

TEST_P(CambiTasso, UnTassoPubblicatoDiZeroEUnCambioDiTasso)
{
    // The ECB rate went from 0.05% to 0.00% on 16-03-2016: with 2 points the
    // rate becomes 2, not the 2.05 before it. Both modes alike.
    tasso(QStringLiteral("Tas_Uffi"), "10-09-2014", 0.05);
    // Zero is a published value and not a missing one. If it were taken as missing, the row would
    // carry 2.05 on instead of starting 0 + 2 = 2.
    tasso(QStringLiteral("Tas_Uffi"), "16-03-2016", 0.0);
    movimento("01-06-2016", 9.0);
    ctx.creditore.bTas_Uffi = true;
    ctx.creditore.sngVariazioneTasso = 2.0f;
    InserisciCambiTasso(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].causale, QStringLiteral("decorre nuovo T.U.R.: 0,0500%"));
    EXPECT_NEAR(*r[0].tasso, 2.05, 1e-6);
    EXPECT_EQ(r[1].data, g("15-03-2016"));
    EXPECT_EQ(r[1].causale, QStringLiteral("decorre nuovo T.U.R.: 0,0000%"));
    EXPECT_DOUBLE_EQ(*r[1].tasso, 2.0);
    // The movement comes after the zero rate and takes 2.0 in place of its own 9.0, which shows
    // that the zero change is carried on to later rows.
    EXPECT_DOUBLE_EQ(*r[2].tasso, 2.0);
}

// A table row with a null rate still gives a statement row, but the rate before it goes on. That
// rate is 2 + 1 = 3 and already holds the point, so adding it again on the carried row would
// wrongly give 4.
TEST_P(CambiTasso, UnaRigaSenzaTassoVieneTrasportataETieneLaSuaCausale)
{
    tasso(QStringLiteral("Tas_Uffi"), "01-01-2005", 2.0);
    tassoNullo(QStringLiteral("Tas_Uffi"), "01-04-2005");
    ctx.creditore.bTas_Uffi = true;
    ctx.creditore.sngVariazioneTasso = 1.0f;
    InserisciCambiTasso(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 2);
    EXPECT_DOUBLE_EQ(*r[1].tasso, 3.0);
    EXPECT_EQ(r[1].causale, QStringLiteral("vuoto dal 01-04-2005"));
}

TEST_P(CambiTasso, MoraPuntiFissiPerPosizione)
{
    tasso(QStringLiteral("Tas_Mora"), "01-01-2005", 2.5);
    struct Caso {
        int posizione;
        const char *causale;
        double atteso;
    } casi[] = {
        {MORA7, "decorre nuovo tasso mora (D.Lgs. 231/02) aumentato di 7 punti: 9,5000%", 9.5},
        {MORA9, "decorre nuovo tasso mora (D.Lgs. 231/02) aumentato di 9 punti: 11,5000%", 11.5},
        {MORA8, "decorre nuovo tasso mora (D.Lgs. 231/02) aumentato di 8 punti: 10,5000%", 10.5},
    };
    for (const Caso &c : casi) {
        dbLavoro()->Execute(QStringLiteral("DELETE * FROM Scal;"));
        ctx.creditore.bTas_Mora = true;
        ctx.creditore.intTassoDaUtilizzare = c.posizione;
        ctx.creditore.sngVariazioneTasso = 2.0f; // ignored
        // A floor of 20 lies above the three expected rates, so if it were applied it would show
        // at once in both the rate and the floor mark.
        ctx.creditore.sngTassoMinimo = 20.0f;    // ignored
        InserisciCambiTasso(ctx);
        const QList<RigaScal> r = righe();
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].data, g("31-12-2004"));
        EXPECT_EQ(r[0].causale, QString::fromUtf8(c.causale));
        EXPECT_DOUBLE_EQ(*r[0].tasso, c.atteso);
        EXPECT_FALSE(r[0].minimo);
    }
}

// The flag picks the table and the position picks the column, gross or net. Both tables are filled
// with four different figures, so reading the wrong table or column cannot give the expected rate.
TEST_P(CambiTasso, RendimentiLordoENetto)
{
    resa(QStringLiteral("Tassi_Originali_BOT"), "01-01-2005", 2.16, 1.89);
    resa(QStringLiteral("Rendistato"), "01-01-2005", 3.244, 2.8385);
    struct Caso {
        int posizione;
        bool bot;
        const char *causale;
        double atteso;
    } casi[] = {
        {RENDBOTLORDO, true, "decorre nuovo tasso RENDIMENTO BOT (al lordo): 2,1600%", 2.16},
        {RENDBOTNETTO, true, "decorre nuovo tasso RENDIMENTO BOT (al netto imposte): 1,8900%", 1.89},
        {RENDLORDO, false, "decorre nuovo tasso RENDISTATO (al lordo): 3,2440%", 3.244},
        {RENDNETTO, false, "decorre nuovo tasso RENDISTATO (al netto imposte): 2,8385%", 2.8385},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.causale);
        dbLavoro()->Execute(QStringLiteral("DELETE * FROM Scal;"));
        // Starts from a fresh side for each case, so that nothing set for the previous case, such
        // as its position, reaches this one.
        ctx.creditore = LatoTasso();
        ctx.creditore.bTas_Rendimento_BOT = c.bot;
        ctx.creditore.bTas_Rendistato = !c.bot;
        ctx.creditore.intTassoDaUtilizzare = c.posizione;
        InserisciCambiTasso(ctx);
        const QList<RigaScal> r = righe();
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].data, g("31-12-2004"));
        EXPECT_EQ(r[0].causale, QString::fromUtf8(c.causale));
        EXPECT_NEAR(*r[0].tasso, c.atteso, 1e-5);
    }
}

TEST_P(CambiTasso, UnRendimentoDiZeroEUnCambioDiTasso)
{
    // A yield of 0 with a floor of 0 and no points: the floor row (rate 0).
    resa(QStringLiteral("Tassi_Originali_BOT"), "01-01-2005", 0.0, 0.0);
    ctx.creditore.bTas_Rendimento_BOT = true;
    ctx.creditore.intTassoDaUtilizzare = RENDBOTLORDO;
    // The sum is 0 + 0.5 = 0.5, so the row bears the ordinary text with the published 0,0000% and
    // a rate of 0.5. A yield of 0 must therefore still count as a rate change.
    ctx.creditore.sngVariazioneTasso = 0.5f;
    InserisciCambiTasso(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].causale, QStringLiteral("decorre nuovo tasso RENDIMENTO BOT (al lordo): 0,0000%"));
    EXPECT_DOUBLE_EQ(*r[0].tasso, 0.5);
}

// The six families share one rule: the row is dated the day before, the text shows the table rate
// 4, and the rate is 4 + 1 = 5. What differs is the table, the flag and the wording.
TEST_P(CambiTasso, AltreFamiglieTestiPropri)
{
    struct Caso {
        const char *tabella;
        // A pointer to member lets a case name the flag it switches on, so a new family needs one
        // more line in the table and no new code.
        bool LatoTasso::*flag;
        int posizione;
        const char *testo;
    } casi[] = {
        {"Tas_Prim", &LatoTasso::bTas_Prim, PRIM, "decorre nuovo prime-rate: 4,0000%"},
        {"Tas_OOPP", &LatoTasso::bTas_OOPP, OOPP, "decorre nuovo tasso opere pubbliche: 4,0000%"},
        {"Tas_Fondiario", &LatoTasso::bTas_Fondiario, FONDIARIO, "decorre nuovo tasso Fondiario: 4,0000%"},
        {"Tas_Ritardo", &LatoTasso::bTas_Ritardo, RITARDO, "decorre nuovo tasso Ritardo a ruolo: 4,0000%"},
        {"Tas_Dilazioni", &LatoTasso::bTas_Dilazioni, DILAZIONI, "decorre nuovo tasso Dilazioni: 4,0000%"},
        {"Tas_MoraPagamento", &LatoTasso::bTas_MoraPagamento, MORAPAGAMENTO,
         "decorre nuovo tasso di mora nei pagamenti: 4,0000%"},
    };
    ctx.dataFine = g("31-12-2004"); // no prime-rate end row
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.tabella);
        dbLavoro()->Execute(QStringLiteral("DELETE * FROM Scal;"));
        // The rate tables are not emptied between cases. This works because each case writes to a
        // table of its own.
        tasso(QString::fromLatin1(c.tabella), "01-07-2004", 4.0);
        ctx.creditore = LatoTasso();
        ctx.creditore.*c.flag = true;
        ctx.creditore.intTassoDaUtilizzare = c.posizione;
        ctx.creditore.sngVariazioneTasso = 1.0f;
        InserisciCambiTasso(ctx);
        const QList<RigaScal> r = righe();
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].data, g("30-06-2004"));
        EXPECT_EQ(r[0].causale, QString::fromUtf8(c.testo));
        EXPECT_DOUBLE_EQ(*r[0].tasso, 5.0);
    }
}

// The social-security family: contributions due before 2001 bear the deferral
// rate of the table (the older rule); from 2001 the civil sanction of an
// omission, half a point below it (reference rate + 5,5), and that of an
// evasion, 30 % all through, with no change rows at all.
TEST_P(CambiTasso, PrevidenzialeSanzioniPerDataDiScadenza)
{
    struct Caso {
        const char *inizio;
        bool evasione;
        int righe;
        const char *testo;
        double tasso;
    } casi[] = {
        {"15-03-2000", false, 1, "decorre nuovo tasso di mora: 4,0000%", 5.0},
        {"15-03-2001", false, 1, "decorre nuova sanzione civile: tasso di riferimento + 5,5 punti = 3,5000%", 4.5},
        {"15-03-2001", true, 0, "", 0},
    };
    // One table row serves the three cases. What changes the result is the start date of the case
    // and the evasion flag, not the date of the rate.
    tasso(QStringLiteral("Tas_INPS"), "01-07-2004", 4.0);
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.inizio);
        dbLavoro()->Execute(QStringLiteral("DELETE * FROM Scal;"));
        ctx.dataInizio = g(c.inizio);
        ctx.dataFine = g("31-12-2004");
        ctx.creditore = LatoTasso();
        ctx.creditore.bTas_INPS = true;
        ctx.creditore.intTassoDaUtilizzare = INPS;
        ctx.creditore.bSanzioniEvasione = c.evasione;
        // The point is added after the rule has set the base. Before 2001 the base is the table
        // rate, 4 + 1 = 5; for an omission from 2001 it is 4 - 0.5 = 3.5, shown in the text, and
        // the rate becomes 4.5.
        ctx.creditore.sngVariazioneTasso = 1.0f;
        InserisciCambiTasso(ctx);
        const QList<RigaScal> r = righe();
        ASSERT_EQ(r.size(), c.righe);
        // The evasion case must leave the statement empty, so there is no first row to read below.
        if (c.righe == 0)
            continue;
        EXPECT_EQ(r[0].data, g("30-06-2004"));
        EXPECT_EQ(r[0].causale, QString::fromUtf8(c.testo));
        EXPECT_DOUBLE_EQ(*r[0].tasso, c.tasso);
    }
}

// The prime rate has a last day, 31-12-2004, after which the rate is 0. The closing row is written
// when the case ends later than that day: an end on 31-12-2004 gives none, an end on 01-01-2005
// gives one.
TEST_P(CambiTasso, RigaFinaleDelPrimeRate)
{
    tasso(QStringLiteral("Tas_Prim"), "01-07-2004", 4.0);
    ctx.creditore.bTas_Prim = true;
    ctx.dataFine = g("31-12-2004");
    InserisciCambiTasso(ctx);
    EXPECT_TRUE(righe(QStringLiteral("Ultimo giorno")).isEmpty());

    // Clears the row of the first run, since otherwise the change of 01-07-2004 would be there
    // twice and the count of 2 would not hold.
    dbLavoro()->Execute(QStringLiteral("DELETE * FROM Scal;"));
    ctx.dataFine = g("01-01-2005");
    InserisciCambiTasso(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1].data, g("31-12-2004"));
    EXPECT_EQ(r[1].causale, QStringLiteral("Ultimo giorno di rilevazione del tasso Prime-Rate"));
    EXPECT_DOUBLE_EQ(*r[1].tasso, 0.0);
    EXPECT_TRUE(r[1].automatica);
}

// Three creditor bands that start on the same day give a single row, because the row marks the
// date on which the bands begin and not a rate. It stands on the start date itself, unlike the
// table rates, which are written a day before.
TEST_P(CambiTasso, ScaglioniUnaRigaPerDataDiInizio)
{
    scaglione(1, "01-01-2005", 3.0, false);
    scaglione(2, "01-01-2005", 4.0, false);
    scaglione(3, "01-01-2005", 5.0, false);
    scaglione(4, "01-03-2005", 6.0, true); // a debtor band: no creditor row
    // In these tests 2 selects the bands and 1 the fixed conventional rate.
    ctx.creditore.bytTassoFisso = 2;
    ctx.creditore.curTassoConvenzionale = 3.5;
    InserisciCambiTasso(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].data, g("01-01-2005"));
    EXPECT_EQ(r[0].causale, QStringLiteral("Decorrenza tasso creditore a scaglioni"));
    EXPECT_TRUE(r[0].automatica);
    EXPECT_FALSE(r[0].debitore);
    // The band row has no rate of its own: it takes the one before it.
    EXPECT_DOUBLE_EQ(*r[0].tasso, 3.5);
    EXPECT_FALSE(r[0].tassoDeb.has_value());
}

// When several choices are on, one alone is followed: the legal rate comes before the official
// rate, and the official rate before the bands. The count of 1 shows that the others add no rows
// of their own.
TEST_P(CambiTasso, OrdineDeiFlag)
{
    tasso(QStringLiteral("Tas_Lega"), "01-01-2004", 2.5, QStringLiteral("legale"));
    tasso(QStringLiteral("Tas_Uffi"), "01-01-2004", 2.0, QStringLiteral("tur"));
    scaglione(1, "01-02-2005", 3.0, false);
    ctx.creditore.bInteresseLegale = true;
    ctx.creditore.bTas_Uffi = true;
    InserisciCambiTasso(ctx);
    ASSERT_EQ(contaRighe(), 1);
    EXPECT_EQ(righe().first().causale, QStringLiteral("legale dal 01-01-2004"));

    dbLavoro()->Execute(QStringLiteral("DELETE * FROM Scal;"));
    ctx.creditore.bInteresseLegale = false;
    ctx.creditore.bytTassoFisso = 2; // a family flag decides before the bands
    InserisciCambiTasso(ctx);
    ASSERT_EQ(contaRighe(), 1);
    EXPECT_EQ(righe().first().causale, QStringLiteral("decorre nuovo T.U.R.: 2,0000%"));
}

// With these two flags the call neither inserts rows nor carries a rate, so null rates stay null.
// The legal rate in the table must not be picked up either.
TEST_P(CambiTasso, RimborsiELiberoNonToccanoLoScalare)
{
    tasso(QStringLiteral("Tas_Lega"), "01-01-2004", 2.5);
    movimento("01-04-2005", std::nullopt);
    rigaAutomatica("31-12-2005", QStringLiteral("capitalizzazione al 31-12-2005"));
    // The statement is not refilled between the two flags, so the second pass also relies on the
    // first having left both rows as they were.
    for (bool LatoTasso::*flag : {&LatoTasso::bTas_Rimborsi, &LatoTasso::bTas_Libero}) {
        ctx.creditore = LatoTasso();
        ctx.creditore.*flag = true;
        InserisciCambiTasso(ctx);
        const QList<RigaScal> r = righe();
        ASSERT_EQ(r.size(), 2);
        EXPECT_FALSE(r[0].tasso.has_value());
        EXPECT_FALSE(r[1].tasso.has_value());
    }
}

TEST_P(CambiTasso, TrasportoSempliceCapitalizzazioneEEuribor)
{
    // Fixed rate: the Euribor-like rows (own rates, also negative or 0) and
    // the capitalisation rows keep theirs; a capitalisation row without a
    // rate does not turn the rate after it to 0.
    ctx.creditore.bytTassoFisso = 1;
    // The rate the walk starts from. It replaces the 1.0 of the movements until a row with a rate
    // of its own takes over: 5 up to 30-04, then -0.25, then 0 from 31-05.
    ctx.creditore.curTassoConvenzionale = 5.0;
    movimento("01-02-2005", 1.0);
    rigaAutomatica("31-03-2005", QStringLiteral("capitalizzazione al 31-03-2005"));
    movimento("01-04-2005", 1.0);
    dbLavoro()->Execute(QStringLiteral("INSERT INTO Scal (Tasso, Data, Causale, TassoAuto) VALUES (?, ?, 'euribor', True);"),
                        {dao::Variant::single(-0.25f), dao::Variant(g("30-04-2005"))});
    movimento("01-05-2005", 1.0);
    // A rate of 0 on such a row is a real rate. The movement of 01-06 must follow it with 0 and
    // not go back to -0.25.
    dbLavoro()->Execute(QStringLiteral("INSERT INTO Scal (Tasso, Data, Causale, TassoAuto) VALUES (0, ?, 'euribor zero', True);"),
                        {dao::Variant(g("31-05-2005"))});
    movimento("01-06-2005", 1.0);
    InserisciCambiTasso(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 7);
    EXPECT_DOUBLE_EQ(*r[0].tasso, 5.0);
    // The walk for a fixed rate leaves this row null and keeps 5.0 in hand for the movement of
    // 01-04.
    EXPECT_FALSE(r[1].tasso.has_value());
    EXPECT_DOUBLE_EQ(*r[2].tasso, 5.0);
    EXPECT_DOUBLE_EQ(*r[3].tasso, -0.25);
    EXPECT_DOUBLE_EQ(*r[4].tasso, -0.25);
    EXPECT_DOUBLE_EQ(*r[5].tasso, 0.0);
    EXPECT_DOUBLE_EQ(*r[6].tasso, 0.0);
}

TEST_P(CambiTasso, CausaliLungheOConVirgolette)
{
    // A description that fills the column keeps its " dal dd-mm-yyyy" end;
    // a double quote is plain text.
    const QString lunga = QString(250, QLatin1Char('x'));
    tasso(QStringLiteral("Tas_Lega"), "01-01-2004", 2.5, lunga);
    tasso(QStringLiteral("Tas_Lega"), "01-01-2008", 3.0, QStringLiteral("D.M. \"dicembre\" 2007"));
    ctx.creditore.bInteresseLegale = true;
    InserisciCambiTasso(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 2);
    // The column holds 255 characters and the date ending takes 15 of them, so the description is
    // cut to 240 of its 250 letters and the ending is added whole. Cutting after joining would
    // lose the date.
    EXPECT_EQ(r[0].causale.size(), 255);
    EXPECT_TRUE(r[0].causale.endsWith(QLatin1String("x dal 01-01-2004")));
    EXPECT_EQ(r[1].causale, QStringLiteral("D.M. \"dicembre\" 2007 dal 01-01-2008"));
}

// The table row says TassoAuto False, yet the statement row must be automatic. A rebuild replaces
// automatic rows and keeps the others, so a copied False would leave the old row in place and the
// second build would add another.
TEST_P(CambiTasso, RigheDellaTabellaSempreAutomatiche)
{
    dbArchivio->Execute(QStringLiteral("INSERT INTO Tas_Lega (Data, Tasso, Chiave, Causale, TassoAuto) "
                                       "VALUES (?, 2.5, 'UTENTE', 'utente', False);"),
                        {dao::Variant(g("01-01-2004"))});
    ctx.creditore.bInteresseLegale = true;
    ctx.creditore.sngVariazioneTasso = 1.0f;
    ctx.strStato = QStringLiteral("Modifica");
    ctx.creditore.bytTassoFisso = 0;
    CostruisciScalare(ctx);
    CostruisciScalare(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r[0].automatica);
    // 2.5 from the table plus 1 point. The value also shows that the second build starts from the
    // table again and does not add the point to the rate of the first.
    EXPECT_DOUBLE_EQ(*r[0].tasso, 3.5);
}

} // namespace
