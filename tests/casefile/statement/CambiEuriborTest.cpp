// Euribor rows by maturity, basis and sampling frequency, with the missing
// fixings.

#include "FixtureScalare.h"

#include "common/globals/Globals.h"

namespace {

class CambiEuribor : public ScalareTest
{
protected:
    void opzioni(const QString &frequenza, const QString &colonna = QStringLiteral("6 mesi"),
                 const QString &giorni = QStringLiteral("360"))
    {
        ctx.creditore.bTas_Euribor = true;
        ctx.creditore.OpzioniEuribor.Frequenza = frequenza;
        ctx.creditore.OpzioniEuribor.Colonna = colonna;
        ctx.creditore.OpzioniEuribor.Giorni = giorni;
    }
    // A fixing on the first day of every month of a year, value base + month/100.
    void primiDelMese(int anno, double base)
    {
        for (int m = 1; m <= 12; ++m) {
            const QByteArray d = QDate(anno, m, 1).toString(QStringLiteral("dd-MM-yyyy")).toLatin1();
            euribor(d.constData(), base + m / 100.0);
        }
    }
};
ISTANZIA_LOCALE_E_RETE(CambiEuribor);

TEST_P(CambiEuribor, PrimoGiornoDelMeseUnaRigaPerMese)
{
    primiDelMese(2005, 2.0);
    euribor("30-12-2005", 2.5); // tables quoted beyond 2005
    opzioni(FREQ_PRIMO_GIORNO);
    ctx.dataInizio = g("15-03-2005");
    ctx.dataFine = g("20-06-2005");
    InserisciCambiEuribor(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 12);
    EXPECT_EQ(r[0].data, g("31-12-2004"));
    EXPECT_EQ(r[0].causale, QStringLiteral("Decorre tasso Euribor a 6 mesi dal 01-01-2005"));
    EXPECT_NEAR(*r[0].tasso, 2.01, 1e-5);
    EXPECT_TRUE(r[0].automatica);
    EXPECT_FALSE(r[0].debitore);
    EXPECT_EQ(r[11].data, g("30-11-2005"));
    EXPECT_NEAR(*r[11].tasso, 2.12, 1e-5);
    EXPECT_TRUE(ctx.avvisi.isEmpty());
}

TEST_P(CambiEuribor, NientePrimaDel30121998)
{
    euribor("01-01-1999", 3.2);
    euribor("01-02-1999", 3.1);
    opzioni(FREQ_PRIMO_GIORNO);
    ctx.dataInizio = g("01-06-1998");
    ctx.dataFine = g("31-03-1999");
    InserisciCambiEuribor(ctx);
    const QList<RigaScal> r = righe();
    // 1998 builds nothing; 1999 up to the latest quoted date (01-02-1999).
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].data, g("31-12-1998"));
    EXPECT_EQ(r[1].data, g("31-01-1999"));
}

TEST_P(CambiEuribor, UltimoGiornoEUltimaDataAMetaMese)
{
    euribor("28-01-2005", 2.10);
    euribor("31-01-2005", 2.15);
    euribor("25-02-2005", 2.20); // February ends on a weekend: the last quoted day
    euribor("15-03-2005", 2.30); // latest date: March still built
    opzioni(FREQ_ULTIMO_GIORNO);
    InserisciCambiEuribor(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].data, g("31-01-2005"));
    EXPECT_EQ(r[0].causale, QStringLiteral("Decorre tasso Euribor a 6 mesi dal 31-01-2005"));
    EXPECT_NEAR(*r[0].tasso, 2.15, 1e-5);
    EXPECT_EQ(r[1].data, g("25-02-2005"));
    EXPECT_EQ(r[2].data, g("15-03-2005"));
    EXPECT_NEAR(*r[2].tasso, 2.30, 1e-5);
    // April to June of the case come after the latest fixing: they take
    // March's, and the user is told so.
    ASSERT_EQ(ctx.avvisi.size(), 1);
    EXPECT_TRUE(ctx.avvisi[0].contains(QStringLiteral("per aprile-giugno 2005 è applicata la quotazione di marzo")))
        << ctx.avvisi[0].toStdString();
}

TEST_P(CambiEuribor, PuntiNegativi)
{
    euribor("01-01-2005", 2.125);
    opzioni(FREQ_PRIMO_GIORNO);
    ctx.creditore.sngVariazioneTasso = -0.5f;
    InserisciCambiEuribor(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 1);
    EXPECT_NEAR(*r[0].tasso, 1.625, 1e-6);
}

TEST_P(CambiEuribor, TrimestraleSuDueAnni)
{
    primiDelMese(2005, 2.0);
    primiDelMese(2006, 3.0);
    opzioni(FREQ_TRIMESTRALE);
    ctx.dataInizio = g("10-02-2005");
    ctx.dataFine = g("10-10-2006");
    InserisciCambiEuribor(ctx);
    QList<QDate> date;
    for (const RigaScal &x : righe())
        date << x.data;
    // The table ends on 01-12-2006: the four quarters of each year.
    EXPECT_EQ(date, (QList<QDate>{g("31-12-2004"), g("31-03-2005"), g("30-06-2005"), g("30-09-2005"),
                                  g("31-12-2005"), g("31-03-2006"), g("30-06-2006"), g("30-09-2006")}));
    EXPECT_NEAR(*righe()[1].tasso, 2.04, 1e-5);
}

TEST_P(CambiEuribor, FrequenzaSconosciutaNessunaRiga)
{
    primiDelMese(2005, 2.0);
    opzioni(QStringLiteral("Ogni tanto"));
    InserisciCambiEuribor(ctx);
    EXPECT_EQ(contaRighe(), 0);
}

TEST_P(CambiEuribor, MediaMensile)
{
    // January: 2.1, 2.2, 2.4 quoted and a derived 9.9 left out: 6.7 / 3 = 2.233.
    euribor("03-01-2005", 2.1);
    euribor("04-01-2005", 2.2);
    euribor("05-01-2005", 2.4);
    euribor("06-01-2005", 9.9, QStringLiteral("6mesi"), true);
    euribor("01-02-2005", 2.0);
    opzioni(FREQ_MEDIA_MENSILE);
    ctx.creditore.sngVariazioneTasso = 1.0f;
    InserisciCambiEuribor(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].data, g("31-12-2004"));
    EXPECT_EQ(r[0].causale,
              QStringLiteral("Decorre Media mensile mese per mese GENNAIO 2005 Tasso Euribor a 6 mesi dal 01-01-2005"));
    EXPECT_NEAR(*r[0].tasso, 3.233, 1e-5);
    EXPECT_EQ(r[1].causale,
              QStringLiteral("Decorre Media mensile mese per mese FEBBRAIO 2005 Tasso Euribor a 6 mesi dal 01-02-2005"));
}

TEST_P(CambiEuribor, DebitoreBase365)
{
    euribor("01-01-2005", 2.0);                                      // 360: gives the latest date
    euribor("01-01-2005", 2.5, QStringLiteral("3mesi"), false, QStringLiteral("365"));
    ctx.bTassoDebitore = true;
    ctx.debitore.bTas_Euribor = true;
    ctx.debitore.OpzioniEuribor.Colonna = QStringLiteral("3 mesi");
    ctx.debitore.OpzioniEuribor.Giorni = QStringLiteral("365");
    ctx.debitore.OpzioniEuribor.Frequenza = FREQ_PRIMO_GIORNO;
    ctx.debitore.sngVariazioneTasso = 2.0f;
    InserisciCambiEuriborDebitore(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].causale, QStringLiteral("Decorre tasso Euribor debitore a 3 mesi dal 01-01-2005"));
    EXPECT_NEAR(*r[0].tassoDeb, 4.5, 1e-6);
    EXPECT_FALSE(r[0].tasso.has_value());
    EXPECT_TRUE(r[0].debitore);
}

TEST_P(CambiEuribor, QuotazioniMancantiUsanoLaPrecedenteEAvvisanoUnaVolta)
{
    euribor("01-01-2005", 2.0);
    euribor("31-01-2005", 2.3);
    // February: no row on the 1st. March: a row whose 6-month cell is empty.
    euribor("01-03-2005", std::nullopt);
    euribor("01-04-2005", 2.6);
    opzioni(FREQ_PRIMO_GIORNO);
    ctx.dataInizio = g("15-01-2005");
    ctx.dataFine = g("20-04-2005");
    InserisciCambiEuribor(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[1].causale, QStringLiteral("Decorre tasso Euribor a 6 mesi dal 01-02-2005"));
    EXPECT_NEAR(*r[1].tasso, 2.3, 1e-5);
    EXPECT_NEAR(*r[2].tasso, 2.3, 1e-5);
    EXPECT_NEAR(*r[3].tasso, 2.6, 1e-5);
    ASSERT_EQ(ctx.avvisi.size(), 1);
    // April has its fixing: February and March only lacked theirs, and the
    // warning names the day of the fixing they took.
    EXPECT_EQ(ctx.avvisi[0], QStringLiteral("Tasso Euribor a 6 mesi (360 giorni) non quotato nel giorno di "
                                            "rilevazione: per febbraio-marzo 2005 è applicata la quotazione del "
                                            "31-01-2005."));
}

TEST_P(CambiEuribor, MeseSenzaRigheConUltimoGiornoEMedia)
{
    euribor("28-01-2005", 2.1);
    euribor("01-03-2005", 2.4);
    opzioni(FREQ_ULTIMO_GIORNO);
    ctx.dataInizio = g("15-01-2005");
    ctx.dataFine = g("20-02-2005");
    InserisciCambiEuribor(ctx);
    QList<RigaScal> r = righe();
    // February has no row: its row stands on the last day with January's fixing.
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[1].data, g("28-02-2005"));
    EXPECT_NEAR(*r[1].tasso, 2.1, 1e-5);
    ASSERT_EQ(ctx.avvisi.size(), 1);
    EXPECT_TRUE(ctx.avvisi[0].contains(QLatin1String("febbraio 2005")));

    dbLavoro()->Execute(QStringLiteral("DELETE * FROM Scal;"));
    ctx.avvisi.clear();
    opzioni(FREQ_MEDIA_MENSILE);
    InserisciCambiEuribor(ctx);
    r = righe();
    ASSERT_EQ(r.size(), 3);
    EXPECT_NEAR(*r[1].tasso, 2.1, 1e-5);
    ASSERT_EQ(ctx.avvisi.size(), 1);
}

TEST_P(CambiEuribor, NessunaQuotazionePrecedenteOTabellaVuota)
{
    opzioni(FREQ_PRIMO_GIORNO);
    ctx.dataInizio = g("01-01-2005");
    ctx.dataFine = g("31-03-2005");
    InserisciCambiEuribor(ctx);
    EXPECT_EQ(contaRighe(), 0);
    ASSERT_EQ(ctx.avvisi.size(), 1);

    ctx.avvisi.clear();
    euribor("15-03-2005", 2.0);
    InserisciCambiEuribor(ctx);
    // January to March 2005 have no fixing on or before their first day.
    EXPECT_EQ(contaRighe(), 0);
    ASSERT_EQ(ctx.avvisi.size(), 1);
    EXPECT_TRUE(ctx.avvisi[0].contains(QLatin1String("gennaio 2005, febbraio 2005, marzo 2005")));
}

TEST_P(CambiEuribor, AvvisiSoloPerIMesiDellaPratica)
{
    // 2005 has no fixing on 1 February (the rows are built for the whole
    // year), but a case from May to June uses neither February's rate nor
    // any month without its fixing: no warning.
    euribor("31-01-2005", 2.3);
    euribor("01-03-2005", 2.4);
    euribor("01-05-2005", 2.5);
    euribor("01-06-2005", 2.6);
    euribor("01-07-2005", 2.7);
    opzioni(FREQ_PRIMO_GIORNO);
    ctx.dataInizio = g("10-05-2005");
    ctx.dataFine = g("20-06-2005");
    InserisciCambiEuribor(ctx);
    EXPECT_TRUE(ctx.avvisi.isEmpty()) << ctx.avvisi.join(QLatin1Char('|')).toStdString();
}

// One warning names the months of the case that ran at the floor, 0 without
// one: first those whose quotation was below zero, then those whose
// quotation, not below zero, the points pulled down to the floor or the
// floor stood above. A row rules from the day after its date to the date of
// the next. The first-day fixings of 2016 read -0,10 in
// January, 0,20 in February, -0,30 in March, -0,20 in April; the last quoted
// days of January, February and March -0,12 (29-01), 0,25 (29-02) and -0,32
// (31-03), ruling February, March and April.
TEST_P(CambiEuribor, AvvisoDelleQuotazioniSottoZero)
{
    euribor("01-01-2016", -0.10);
    euribor("29-01-2016", -0.12);
    euribor("01-02-2016", 0.20);
    euribor("29-02-2016", 0.25);
    euribor("01-03-2016", -0.30);
    euribor("31-03-2016", -0.32);
    euribor("01-04-2016", -0.20);
    const QString serie = QStringLiteral("Tasso Euribor a 6 mesi (360 giorni) inferiore a zero per ");
    const QString zero = QStringLiteral(": in quei mesi si applica il tasso zero (0,000%) in luogo della quotazione.");
    const struct Caso {
        const char *nome;
        QString frequenza;
        const char *inizio, *fine;
        float punti, minimo;
        QString avviso; // empty: none
    } casi[] = {
        {"each month below zero, none above", FREQ_PRIMO_GIORNO, "15-01-2016", "20-03-2016", 0, 0,
         serie + QStringLiteral("gennaio 2016, marzo 2016") + zero},
        {"a floor: February's 0,20 runs at it too, named apart, not below zero", FREQ_PRIMO_GIORNO,
         "15-01-2016", "20-03-2016", 0, 0.5f,
         serie + QStringLiteral("gennaio 2016, marzo 2016: in quei mesi si applica il tasso minimo (0,500%) in "
                                "luogo della quotazione. Tasso Euribor a 6 mesi (360 giorni) inferiore al tasso "
                                "minimo per febbraio 2016: in quei mesi si applica il tasso minimo (0,500%).")},
        {"points pull February's 0,20 below zero", FREQ_PRIMO_GIORNO, "15-01-2016", "20-03-2016", -0.25f, 0,
         serie + QStringLiteral("gennaio 2016, marzo 2016") + zero +
             QStringLiteral(" Tasso Euribor a 6 mesi (360 giorni) diminuito di 0,25 punti inferiore a zero per "
                            "febbraio 2016: in quei mesi si applica il tasso zero (0,000%).")},
        {"points lift January above zero", FREQ_PRIMO_GIORNO, "15-01-2016", "20-03-2016", 0.15f, 0,
         serie + QStringLiteral("marzo 2016") + zero},
        {"the row of the case's last day rules nothing in it", FREQ_PRIMO_GIORNO, "01-02-2016", "29-02-2016", 0, 0,
         QString()},
        {"the row of the case's first day rules from the day after", FREQ_PRIMO_GIORNO, "31-03-2016", "30-04-2016",
         0, 0, serie + QStringLiteral("marzo-aprile 2016") + zero},
        {"the last day of a month rules the next", FREQ_ULTIMO_GIORNO, "01-02-2016", "31-03-2016", 0, 0,
         serie + QStringLiteral("febbraio 2016") + zero},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        dbLavoro()->Execute(QStringLiteral("DELETE * FROM Scal;"));
        ctx.avvisi.clear();
        opzioni(c.frequenza);
        ctx.dataInizio = g(c.inizio);
        ctx.dataFine = g(c.fine);
        ctx.creditore.sngVariazioneTasso = c.punti;
        ctx.creditore.sngTassoMinimo = c.minimo;
        InserisciCambiEuribor(ctx);
        EXPECT_EQ(ctx.avvisi.join(QLatin1Char('|')).toStdString(), c.avviso.toStdString());
    }

    // The debtor side says so of its own rate.
    dbLavoro()->Execute(QStringLiteral("DELETE * FROM Scal;"));
    ctx.avvisi.clear();
    ctx.creditore.bTas_Euribor = false;
    ctx.bTassoDebitore = true;
    ctx.debitore.bTas_Euribor = true;
    ctx.debitore.OpzioniEuribor = ctx.creditore.OpzioniEuribor;
    ctx.debitore.OpzioniEuribor.Frequenza = FREQ_PRIMO_GIORNO;
    ctx.dataInizio = g("01-04-2016");
    ctx.dataFine = g("30-04-2016");
    InserisciCambiEuriborDebitore(ctx);
    EXPECT_EQ(ctx.avvisi.join(QLatin1Char('|')).toStdString(),
              (QStringLiteral("Tasso Euribor debitore a 6 mesi (360 giorni) inferiore a zero per aprile 2016") + zero)
                  .toStdString());
}

// With 0,10 points: -0,04 + 0,10 = 0,06 and 0 + 0,10 = 0,10 run as they
// are; -0,13 + 0,10 = -0,03 falls below zero and runs at 0, the case having
// no floor, marked as the floor. A rate of 0 is a rate: the movement after it
// carries 0, not the 0,10 before.
TEST_P(CambiEuribor, TassiSottoZeroVannoAZeroNelCammino)
{
    euribor("01-01-2016", -0.04);
    euribor("01-02-2016", 0.0);
    euribor("01-03-2016", -0.13);
    opzioni(FREQ_PRIMO_GIORNO);
    ctx.creditore.sngVariazioneTasso = 0.10f;
    ctx.dataInizio = g("10-01-2016");
    ctx.dataFine = g("20-03-2016");
    movimento("10-02-2016", 9.0);
    movimento("10-03-2016", 9.0);
    ctx.strStato = QStringLiteral("Modifica");
    CostruisciScalare(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 5);
    EXPECT_NEAR(*r[0].tasso, 0.06, 1e-6);
    EXPECT_NEAR(*r[1].tasso, 0.10, 1e-6); // 31-01-2016
    EXPECT_NEAR(*r[2].tasso, 0.10, 1e-6); // the movement carries it
    EXPECT_NEAR(*r[3].tasso, 0.0, 1e-6);  // 29-02-2016, at the floor
    EXPECT_EQ(r[3].causale, QStringLiteral("decorre tasso zero (e non -0,1300% aumentato di 0,1000 punti)"));
    EXPECT_TRUE(r[3].minimo);
    EXPECT_NEAR(*r[4].tasso, 0.0, 1e-6);  // the movement carries 0
}

} // namespace
