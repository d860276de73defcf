// The guided data entry without a window: which steps a walk shows, what each
// step proposes, refuses and records, the history and the summary rows.

#include "FixtureInserimento.h"

#include "common/core/Date.h"
#include "common/core/TestoTasso.h"
#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"

using namespace entry;

namespace
{
QList<int> storia(const GuidaInserimento &g)
{
    QList<int> s;
    for (int v : g.g.arrPassiVisitati)
        if (v >= 0)
            s << v;
    return s;
}
} // namespace

TEST_F(GuidaNuova, DefaultWalkOfANewCaseShowsTheLegalRateSteps)
{
    primiPassi(10000, QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"));
    finoA(PASSO_FINALE);
    EXPECT_EQ(storia(guida), (QList<int>{0, 1, 2, 3, 4, 5, 6, 8, 15, 22, 29, 31, 35}));
    EXPECT_FALSE(guida.g.avantiAbilitato);
    EXPECT_TRUE(guida.g.fineAbilitato);
    EXPECT_TRUE(guida.m.bInteressi);
    EXPECT_TRUE(guida.m.cred.bInteresseLegale);
    EXPECT_EQ(guida.m.intGiorniInAnno, 365);
    EXPECT_EQ(guida.m.intAnatocismo, 0);
    EXPECT_EQ(guida.g.righe[0].valore, strSimboloEuro + QStringLiteral(". 10.000,00"));
    EXPECT_EQ(guida.g.righe[1].valore,
              strSimboloEuro + QStringLiteral(". 10.000,00")); // empty gross = capital
    EXPECT_EQ(guida.g.righe[15].valore, QStringLiteral("Legale"));
    EXPECT_EQ(guida.g.righe[22].valore, QStringLiteral("No"));
    EXPECT_EQ(guida.g.righe[31].valore, QStringLiteral("Nessuna"));
    EXPECT_FALSE(guida.g.righe[7].risposta); // skipped rows stay unanswered
    EXPECT_EQ(PraticaCorrente.CapitaleE, 10000);
    EXPECT_EQ(PraticaCorrente.DataInizio, QStringLiteral("01-01-2010"));
    EXPECT_DOUBLE_EQ(guida.m.cred.curTassoConvenzionale, 2.5); // the rate the lookup gave
}

TEST_F(GuidaNuova, FirstStepsRefuseWithTheirMessages)
{
    struct Caso {
        double capitale, precetto;
        const char *inizio, *fine;
        int fermoA;
        const char *messaggio; // nullptr: accepted
    };
    const Caso casi[] = {
        {0, 0, "01-01-2010", "31-12-2010", 0, "L'importo deve essere maggiore di 0"},
        {1000, 999, "01-01-2010", "31-12-2010", 1, "Il capitale puro non può essere superiore al precetto"},
        {1000, 0, "  -  -    ", "31-12-2010", 2, "La data iniziale non può essere vuota"},
        // A step that refuses a date says why.
        {1000, 0, "31-02-2010", "31-12-2010", 2, "La data 31-02-2010 è inesistente: febbraio 2010 ha 28 giorni"},
        {1000, 0, "01-01-2010", "  -  -    ", 3, "La data finale non può essere vuota"},
        {1000, 0, "01-01-2010", "31-12-2009", 3,
         "La data iniziale non può essere più recente di quella finale"},
        {1000, 1000, "01-01-2010", "01-01-2010", 4, nullptr}, // equal dates pass
    };
    for (const Caso &c : casi) {
        SetUp();
        servizi.attenzione.clear();
        guida.c.txtCapitale = c.capitale;
        guida.c.txtPrecetto = c.precetto;
        guida.Avanti();
        guida.Avanti();
        guida.c.txtDataInizio = QString::fromUtf8(c.inizio);
        guida.Avanti();
        // Step 3 proposes today while the box is empty; the case then empties it.
        guida.c.txtDataFine = QString::fromUtf8(c.fine);
        guida.Avanti();
        EXPECT_EQ(passo(), c.fermoA) << c.inizio << " " << c.fine;
        if (c.messaggio)
            EXPECT_EQ(servizi.attenzione.value(0), QString::fromUtf8(c.messaggio));
        else
            EXPECT_TRUE(servizi.attenzione.isEmpty())
                << servizi.attenzione.join(QStringLiteral("|")).toStdString();
    }
}

TEST_F(GuidaNuova, StepThreeProposesTodayAndLireCapitalIsConverted)
{
    guida.ClicValuta(0);
    guida.c.txtCapitale = 1936270;
    guida.Avanti();
    EXPECT_DOUBLE_EQ(PraticaCorrente.Capitale, 1936270);
    EXPECT_DOUBLE_EQ(PraticaCorrente.CapitaleE, 1000);
    EXPECT_FALSE(PraticaCorrente.Euro);
    EXPECT_EQ(guida.g.righe[0].valore, QStringLiteral("L. 1.936.270"));
    guida.Avanti();
    guida.c.txtDataInizio = QStringLiteral("01-01-2001");
    guida.c.txtDataFine = MascheraDataVuota;
    guida.Avanti();
    EXPECT_EQ(passo(), 3);
    EXPECT_EQ(guida.c.txtDataFine, QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
}

TEST_F(GuidaNuova, CreditTypesOfferedByStartDate)
{
    struct Caso {
        const char *inizio;
        bool due, tre, quattro, cinque;
    };
    const Caso casi[] = {{"31-12-1994", true, false, false, true},
                         {"01-01-1995", false, true, false, true},
                         {"30-12-1991", true, false, true, false},
                         {"31-12-1991", true, false, false, true}};
    for (const Caso &c : casi) {
        SetUp();
        primiPassi(1000, QString::fromUtf8(c.inizio), QStringLiteral("31-12-2010"));
        ASSERT_EQ(passo(), 4);
        const auto &a = guida.c.abilitata[4];
        EXPECT_EQ(a[2], c.due) << c.inizio;
        EXPECT_EQ(a[3], c.tre) << c.inizio;
        EXPECT_EQ(a[4], c.quattro) << c.inizio;
        EXPECT_EQ(a[5], c.cinque) << c.inizio;
        EXPECT_TRUE(a[0] && a[1] && a[6] && a[7]);
    }
}

TEST_F(GuidaNuova, CreditTypeSteersStepsSixToFourteen)
{
    struct Caso {
        int tipo;
        QList<int> passi; // steps shown from 4 up to 15
        int proposta7, proposta8;
    };
    const QList<Caso> casi{
        {0, {4, 5, 6, 8, 15}, -1, 1}, // currency credit: interest only skips the revaluation
        {1, {4, 5, 7, 8, 9, 10, 11, 12, 14, 15}, 0, 0}, // value credit: revaluation, via-via proposed
        {6, {4, 5, 6, 7, 8, 15}, 1, 1},                 // without constraints: both asked, "No" proposed
    };
    for (const Caso &c : casi) {
        SetUp();
        primiPassi(1000, QStringLiteral("01-01-2010"), QStringLiteral("31-12-2015"));
        guida.c.opzione[4] = c.tipo;
        QList<int> visti{4};
        int proposta7 = -1, proposta8 = -1;
        while (passo() < 15) {
            guida.Avanti();
            visti << passo();
            if (passo() == 7)
                proposta7 = guida.c.opzione[7];
            if (passo() == 8)
                proposta8 = guida.c.opzione[8];
        }
        EXPECT_EQ(visti, c.passi) << c.tipo;
        EXPECT_EQ(proposta7, c.proposta7) << c.tipo;
        EXPECT_EQ(proposta8, c.proposta8) << c.tipo;
    }
}

TEST_F(GuidaNuova, EmploymentCreditAfter1995WarnsAndForcesGreaterDamage)
{
    primiPassi(1000, QStringLiteral("01-01-1996"), QStringLiteral("31-12-2000"));
    guida.c.opzione[4] = 3;
    guida.Avanti();
    ASSERT_EQ(servizi.avvisi.size(), 1);
    EXPECT_TRUE(servizi.avvisi[0].startsWith(QStringLiteral("Per i crediti da lavoro subordinato")));
    EXPECT_EQ(guida.g.righe[4].tooltip,
              QStringLiteral("Credito di lavoro (rapporti pubblici) maturato dal 1-1-1995"));
    EXPECT_TRUE(guida.m.bMaggiorDanno);
    EXPECT_EQ(guida.m.intIndiciDaUtilizzare, 1);
    guida.Avanti(); // step 5
    ASSERT_EQ(passo(), 6);
    EXPECT_FALSE(guida.c.abilitata[6][0]); // "Solo interessi" not offered
    EXPECT_EQ(guida.c.opzione[6], 1);
    guida.Avanti(); // greater damage by ISTAT: revaluation on
    EXPECT_EQ(passo(), 8);
    guida.Avanti();
    ASSERT_EQ(passo(), 9);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(guida.c.abilitata[9][i], i == 1) << i;
    EXPECT_EQ(guida.c.opzione[9], 1);
    guida.Avanti();
    EXPECT_EQ(passo(), 15); // step 10 skipped under greater damage, and with it 11 to 14
    EXPECT_FALSE(guida.m.bRivalutazioneEInteressi);
    EXPECT_FALSE(guida.c.abilitata[15][1]); // only the legal rate under greater damage
    EXPECT_FALSE(guida.c.abilitata[15][2]);
}

TEST_F(GuidaNuova, IndexSeriesOfferedByCaseDates)
{
    struct Caso {
        const char *inizio, *fine;
        QList<int> offerti;
    };
    const QList<Caso> casi{{"31-12-1976", "31-12-2010", {0, 4, 5}},
                           {"01-01-1977", "31-12-2010", {0, 2, 4, 5}},
                           {"15-06-1999", "31-12-2010", {0, 2, 3, 4, 5, 6}},
                           {"02-01-2002", "31-12-2010", {0, 2, 3, 4, 5, 6, 7, 8}},
                           // The building cost on the 2015 base goes back to January 2010.
                           {"31-12-2009", "31-12-2010", {0, 2, 3, 4, 5, 6, 7, 8}},
                           {"01-01-2010", "31-12-2010", {0, 2, 3, 4, 5, 6, 7, 8, 9}}};
    for (const Caso &c : casi) {
        SetUp();
        primiPassi(1000, QString::fromUtf8(c.inizio), QString::fromUtf8(c.fine));
        guida.c.opzione[4] = 1;
        finoA(9);
        ASSERT_EQ(passo(), 9);
        QList<int> offerti;
        for (int i = 0; i < 10; ++i)
            if (guida.c.abilitata[9][i])
                offerti << i;
        EXPECT_EQ(offerti, c.offerti) << c.inizio;
    }
    // NIC before 1977 is refused at the check.
    SetUp();
    primiPassi(1000, QStringLiteral("31-12-1976"), QStringLiteral("31-12-2010"));
    guida.c.opzione[4] = 1;
    finoA(9);
    guida.c.opzione[9] = 2;
    guida.Avanti();
    EXPECT_EQ(passo(), 9);
    EXPECT_TRUE(
        servizi.attenzione.value(0).startsWith(QStringLiteral("L'indice scelto (Prezzi al consumo)")));
}

// A labour credit chooses the trade-union series ("Scala mobile"), which the
// computation follows only up to 31-12-1997 and then replaces with the cost
// of living (FOI): the summary line of step 10, which the reports print,
// names what the case's dates make it use.
TEST_F(GuidaNuova, TheIndexSeriesLineNamesTheIndicesTheCaseUses)
{
    struct Caso {
        const char *inizio, *fine, *atteso;
    };
    const Caso casi[] = {
        {"01-01-2022", "31-12-2023", "Costo della vita (FOI)"},
        {"01-01-1996", "31-12-2000", "Scala mobile fino al 31-12-1997, poi Costo della vita (FOI, L. 449/97)"},
        {"01-01-1996", "31-12-1997", "Scala mobile"},
        // A sum from the scala mobile's last day has no month left on it.
        {"30-12-1997", "31-12-1999", "Scala mobile fino al 31-12-1997, poi Costo della vita (FOI, L. 449/97)"},
        {"31-12-1997", "31-12-1999", "Costo della vita (FOI)"},
    };
    for (const Caso &c : casi) {
        SetUp();
        primiPassi(1000, QString::fromUtf8(c.inizio), QString::fromUtf8(c.fine));
        guida.c.opzione[4] = 3; // labour credit (public employment) from 1995
        finoA(9);
        ASSERT_EQ(passo(), 9) << c.inizio;
        EXPECT_EQ(guida.c.opzione[9], 1) << c.inizio;
        guida.Avanti();
        EXPECT_EQ(guida.g.righe[9].valore, QString::fromUtf8(c.atteso)) << c.inizio;
    }
}

TEST_F(GuidaNuova, GreaterDamageOptionsNeedMarch1988)
{
    for (const auto &[inizio, offerte] : {std::pair{"29-02-1988", false}, std::pair{"01-03-1988", true}}) {
        SetUp();
        primiPassi(1000, QString::fromUtf8(inizio), QStringLiteral("31-12-2010"));
        finoA(6);
        ASSERT_EQ(passo(), 6);
        EXPECT_EQ(guida.c.abilitata[6][2], offerte) << inizio;
        EXPECT_EQ(guida.c.abilitata[6][3], offerte) << inizio;
    }
}

// --- Creditor rate ----------------------------------------------------------------

class GuidaTasso : public GuidaNuova
{
  protected:
    // To step 17 with "Altri tassi" and variable rates.
    void finoAllaFamiglia(const QString &inizio, const QString &fine)
    {
        primiPassi(1000, inizio, fine);
        finoA(15);
        guida.c.opzione[15] = 1;
        guida.Avanti();
        ASSERT_EQ(passo(), 16);
        guida.ClicOpzione(16, 0);
        guida.Avanti();
        ASSERT_EQ(passo(), 17);
    }
};

TEST_F(GuidaTasso, FamilyItemsAvailableByStartDate)
{
    struct Caso {
        const char *inizio;
        int voce;
        bool attesa;
    };
    const Caso casi[] = {{"29-02-1988", 4, false},  {"01-03-1988", 4, true},   {"29-12-1998", 11, false},
                         {"30-12-1998", 11, true},  {"31-12-1973", 13, false}, {"01-01-1974", 15, true},
                         {"31-12-1990", 16, false}, {"01-01-1991", 16, true},  {"01-01-1991", 0, false}};
    for (const Caso &c : casi) {
        SetUp();
        finoAllaFamiglia(QString::fromUtf8(c.inizio), QStringLiteral("31-12-2004"));
        EXPECT_EQ(guida.c.statoVociTasso[0][size_t(c.voce)], c.attesa) << c.inizio << " " << c.voce;
        EXPECT_EQ(guida.c.lstTasso[0], 3); // the official reference rate is proposed
    }
}

TEST_F(GuidaTasso, FamilyChecks)
{
    struct Caso {
        const char *inizio;
        int voce;
        QList<int> risposte;
        bool accettato;
        int messaggi;
        const char *attenzione;
    };
    const QList<Caso> casi{
        {"30-04-1975", 8, {}, false, 0, "Il tasso scelto (Tasso prime-rate interbancario)"},
        {"01-05-1975", 8, {}, true, 0, nullptr},
        {"08-05-1979", 9, {}, false, 0, "Il tasso scelto (Tasso di differimento o mora previdenziale)"},
        {"31-08-1963", 10, {}, false, 0, "Il tasso scelto (Tasso di opere pubbliche (mora nei pagamenti))"},
        {"01-01-2000", 17, {}, false, 0, "Occorre inserire il tasso convenzionale libero"},
    };
    for (const Caso &c : casi) {
        SetUp();
        finoAllaFamiglia(QString::fromUtf8(c.inizio), QStringLiteral("31-12-2004"));
        guida.SelezioneListaTasso(false, c.voce);
        if (c.voce == 17) // the free rate box shows the rate so far; the user empties it
            guida.c.txtTassoConvenzionale[0] = 0;
        servizi.risposteMessaggio = c.risposte;
        guida.Avanti();
        EXPECT_EQ(passo() != 17, c.accettato) << c.inizio;
        EXPECT_EQ(servizi.messaggi.size(), c.messaggi);
        if (c.attenzione) {
            EXPECT_TRUE(servizi.attenzione.value(0).startsWith(QString::fromUtf8(c.attenzione)))
                << servizi.attenzione.value(0).toStdString();
        }
    }
}

TEST_F(GuidaTasso, LatePaymentFamiliesAskAboutTheLawByStartDate)
{
    // Late-payment rate at step 15: only items 0 to 2 are offered.
    struct Caso {
        const char *inizio;
        int voce;
        int risposta;
        bool domanda, accettato;
    };
    const Caso casi[] = {{"31-12-2012", 0, 0, false, true},
                         {"01-01-2013", 0, 1, true, false},
                         {"01-01-2013", 1, 0, true, true},
                         {"31-12-2012", 2, 1, true, false},
                         {"01-01-2013", 2, 0, false, true}};
    for (const Caso &c : casi) {
        SetUp();
        primiPassi(1000, QString::fromUtf8(c.inizio), QStringLiteral("31-12-2014"));
        finoA(15);
        guida.c.opzione[15] = 2;
        guida.Avanti();
        ASSERT_EQ(passo(), 17); // step 16 skipped
        EXPECT_TRUE(guida.c.statoVociTasso[0][2]);
        EXPECT_FALSE(guida.c.statoVociTasso[0][3]);
        // The family of the law of the start date is proposed: +8 from 2013.
        EXPECT_EQ(guida.c.lstTasso[0], QString::fromUtf8(c.inizio).endsWith(QLatin1String("2013")) ? 2 : 0);
        guida.SelezioneListaTasso(false, c.voce);
        servizi.risposteMessaggio = {c.risposta};
        guida.Avanti();
        EXPECT_EQ(!servizi.messaggi.isEmpty(), c.domanda) << c.inizio << " " << c.voce;
        EXPECT_EQ(passo() != 17, c.accettato) << c.inizio << " " << c.voce;
    }
}

TEST_F(GuidaTasso, DecreasedPointsAndFloor)
{
    finoAllaFamiglia(QStringLiteral("01-01-2000"), QStringLiteral("31-12-2004"));
    servizi.tassoFisso = 5;
    guida.SelezioneListaTasso(false, 8); // prime rate at 5%
    guida.Avanti();
    ASSERT_EQ(passo(), 18);
    guida.Avanti();
    ASSERT_EQ(passo(), 19);
    guida.c.opzione[19] = 2; // decreased
    guida.Avanti();
    ASSERT_EQ(passo(), 20);
    guida.c.txtPunti[0] = 0;
    guida.Avanti();
    EXPECT_EQ(passo(), 20);
    EXPECT_EQ(servizi.attenzione.value(0),
              QStringLiteral("E' necessario indicare una percentuale maggiore di 0"));
    guida.c.txtPunti[0] = 3;
    guida.Avanti();
    ASSERT_EQ(passo(), 21);
    EXPECT_FLOAT_EQ(guida.m.cred.sngVariazioneTasso, -3);
    EXPECT_DOUBLE_EQ(guida.m.cred.curTassoConvenzionale, 2);
    EXPECT_DOUBLE_EQ(PraticaCorrente.VariazioneTasso, -3);
    EXPECT_EQ(guida.g.righe[20].valore, QStringLiteral("-3,00"));
    // Back to 20 and recorded again: the new points only.
    guida.Indietro();
    ASSERT_EQ(passo(), 20);
    EXPECT_DOUBLE_EQ(guida.m.cred.curTassoConvenzionale, 5);
    guida.c.txtPunti[0] = 1.5;
    guida.Avanti();
    EXPECT_DOUBLE_EQ(guida.m.cred.curTassoConvenzionale, 3.5);
    // A floor above the rate raises it; one below leaves it.
    guida.c.txtTassoMin[0] = 4;
    guida.Avanti();
    EXPECT_DOUBLE_EQ(guida.m.cred.curTassoConvenzionale, 4);
    EXPECT_EQ(guida.g.righe[21].valore, QStringLiteral("4,00"));
}

// Points and a floor with the decimals their boxes take are summed up with
// them: 0,125 points on the prime rate of 5 % make 5,125 %, and neither they
// nor a floor of 5,0625 read "0,13" and "5,06" beside the steps.
TEST_F(GuidaTasso, PointsAndFloorAreSummedUpWithEveryDecimalTyped)
{
    finoAllaFamiglia(QStringLiteral("01-01-2000"), QStringLiteral("31-12-2004"));
    servizi.tassoFisso = 5;
    guida.SelezioneListaTasso(false, 8); // prime rate at 5%
    guida.Avanti();
    guida.Avanti();
    ASSERT_EQ(passo(), 19);
    guida.c.opzione[19] = 1; // increased
    guida.Avanti();
    ASSERT_EQ(passo(), 20);
    guida.c.txtPunti[0] = 0.125;
    guida.Avanti();
    ASSERT_EQ(passo(), 21);
    EXPECT_DOUBLE_EQ(guida.m.cred.curTassoConvenzionale, 5.125);
    EXPECT_EQ(guida.g.righe[20].valore, QStringLiteral("0,125"));
    guida.c.txtTassoMin[0] = 5.0625; // below the rate: it stays
    guida.Avanti();
    EXPECT_DOUBLE_EQ(guida.m.cred.curTassoConvenzionale, 5.125);
    EXPECT_EQ(guida.g.righe[21].valore, QStringLiteral("5,0625"));
}

// The prime rate at 5 %, decreased by 3 points, with a floor of 4: the case
// runs at 4 %. Going back and recording the family or the points again
// before step 21 is recorded again, the rate and item 18 of the summary stay
// at the floor the case holds, never at the 2 % below it.
TEST_F(GuidaTasso, TheRateStaysAtTheFloorWhereverItIsRecordedAgain)
{
    struct Strada {
        const char *nome;
        int indietro;  // steps back from step 22
        double punti;  // typed again at step 20 when it is reached
        int arrivo;    // the step reached after "Avanti"
        double tasso;  // then
    } strade[] = {
        {"points recorded again", 2, 3, 21, 4},
        {"other points recorded again", 2, 0.5, 21, 4.5},
        {"family recorded again", 5, 3, 18, 4},
    };
    for (const Strada &s : strade) {
        SCOPED_TRACE(s.nome);
        SetUp();
        finoAllaFamiglia(QStringLiteral("01-01-2000"), QStringLiteral("31-12-2004"));
        servizi.tassoFisso = 5;
        guida.SelezioneListaTasso(false, 8); // prime rate
        guida.Avanti();
        guida.Avanti();
        ASSERT_EQ(passo(), 19);
        guida.c.opzione[19] = 2; // decreased
        guida.Avanti();
        guida.c.txtPunti[0] = 3;
        guida.Avanti();
        ASSERT_EQ(passo(), 21);
        guida.c.txtTassoMin[0] = 4;
        guida.Avanti();
        ASSERT_EQ(passo(), 22);
        ASSERT_DOUBLE_EQ(guida.m.cred.curTassoConvenzionale, 4);
        ASSERT_TRUE(guida.g.righe[17].valore.endsWith(QStringLiteral("(4,000)"))) << guida.g.righe[17].valore.toStdString();

        for (int i = 0; i < s.indietro; ++i)
            guida.Indietro();
        guida.c.txtPunti[0] = s.punti;
        guida.Avanti();
        ASSERT_EQ(passo(), s.arrivo);
        EXPECT_DOUBLE_EQ(guida.m.cred.curTassoConvenzionale, s.tasso);
        EXPECT_TRUE(guida.g.righe[17].valore.endsWith(QStringLiteral("(") + TestoTassoPratica(s.tasso) +
                                                      QStringLiteral(")")))
            << guida.g.righe[17].valore.toStdString();
        EXPECT_FLOAT_EQ(guida.m.cred.sngTassoMinimo, 4); // the floor answered, recorded again at step 21
    }
}

TEST_F(GuidaTasso, FixedRateNeedsARateAndBandsNeedABand)
{
    primiPassi(1000, QStringLiteral("01-01-2010"), QStringLiteral("31-12-2014"));
    finoA(15);
    guida.c.opzione[15] = 1;
    guida.Avanti();
    ASSERT_EQ(passo(), 16);
    guida.ClicOpzione(16, 1);
    EXPECT_TRUE(guida.c.txtTasso1Visibile[0]);
    EXPECT_EQ(guida.c.lblTasso1[0], QStringLiteral("Tasso annuale di interesse dal 01-01-2010"));
    guida.c.txtTasso1[0] = 0;
    guida.Avanti();
    EXPECT_EQ(passo(), 16);
    guida.c.txtTasso1[0] = 7.25;
    guida.Avanti();
    EXPECT_EQ(passo(), 22); // fixed: steps 17 to 21 skipped
    EXPECT_DOUBLE_EQ(guida.m.cred.curTassoConvenzionale, 7.25);
    EXPECT_EQ(guida.g.righe[16].valore, QStringLiteral("Fisso (7,250)"));

    // Tiered bands without a band: recorded, still on step 16.
    guida.Salta(16);
    ASSERT_EQ(passo(), 16);
    guida.ClicOpzione(16, 2);
    servizi.scaglioni = 0;
    guida.Avanti();
    EXPECT_EQ(servizi.scaglioniAperti, 1);
    EXPECT_EQ(passo(), 16);
    EXPECT_EQ(guida.g.righe[16].valore, QStringLiteral("Variabile a scaglioni"));
    servizi.scaglioni = 2;
    guida.Avanti();
    EXPECT_EQ(passo(), 22);
}

TEST_F(GuidaTasso, PrimeRateNoticeAfter2004AndEuriborCancelled)
{
    finoAllaFamiglia(QStringLiteral("01-01-2000"), QStringLiteral("01-01-2005"));
    guida.SelezioneListaTasso(false, 8);
    servizi.risposteMessaggio = {1, 1, 0};
    guida.Avanti();
    EXPECT_EQ(servizi.messaggi.size(), 3);
    EXPECT_EQ(servizi.guide, 2);
    EXPECT_EQ(passo(), 18);

    SetUp();
    finoAllaFamiglia(QStringLiteral("01-01-2000"), QStringLiteral("31-12-2004"));
    guida.SelezioneListaTasso(false, 8);
    guida.Avanti();
    EXPECT_TRUE(servizi.messaggi.isEmpty());

    SetUp();
    finoAllaFamiglia(QStringLiteral("01-01-2000"), QStringLiteral("31-12-2004"));
    guida.SelezioneListaTasso(false, 11);
    servizi.sceltaEuribor = false;
    guida.Avanti();
    EXPECT_EQ(servizi.euriborAperti, 1);
    EXPECT_EQ(passo(), 17);
}

// --- Day count, usury, history ----------------------------------------------------

TEST_F(GuidaTasso, DayCountUsuryAndCategory)
{
    finoAllaFamiglia(QStringLiteral("01-01-2010"), QStringLiteral("31-12-2014"));
    guida.SelezioneListaTasso(false, 17);
    guida.c.txtTassoConvenzionale[0] = 9;
    finoA(29);
    ASSERT_EQ(passo(), 29);
    guida.c.opzione[29] = 1; // 360
    guida.Avanti();
    ASSERT_EQ(passo(), 30);
    EXPECT_EQ(guida.c.opzione[30], 1); // real month lengths proposed
    guida.Avanti();
    ASSERT_EQ(passo(), 31);
    guida.c.opzione[31] = 1;
    guida.Avanti();
    ASSERT_EQ(passo(), 32);
    EXPECT_EQ(guida.c.opzione[32], 1);
    guida.c.opzione[32] = 0;
    guida.Avanti();
    ASSERT_EQ(passo(), 33);
    guida.Avanti();
    ASSERT_EQ(passo(), 34);
    guida.c.categoriaCorrente = -1;
    guida.Avanti();
    EXPECT_EQ(servizi.attenzione.value(0), QStringLiteral("E' necessario selezionare una categoria"));
    guida.c.categoriaCorrente = 0;
    servizi.rispostaCategoria = 1; // choose another
    guida.Avanti();
    EXPECT_EQ(passo(), 34);
    servizi.rispostaCategoria = 0;
    guida.Avanti();
    EXPECT_EQ(passo(), PASSO_FINALE);
    EXPECT_EQ(PraticaCorrente.IDCategoriaOperazione, 1);
    EXPECT_TRUE(PraticaCorrente.VerificaUsura);
    EXPECT_EQ(guida.m.intGiorniInAnno, 360);
    EXPECT_TRUE(guida.m.bCapitalizzazione);
    EXPECT_EQ(guida.g.righe[31].valore, QStringLiteral("Trim. (31.3/30.6/30.9/31.12)"));

    // A jump to 31 keeps the usury answer; back to 30 or earlier clears it.
    guida.Salta(31);
    EXPECT_TRUE(guida.m.bTassoUsura);
    guida.Salta(30);
    EXPECT_FALSE(guida.m.bTassoUsura);
    EXPECT_FALSE(PraticaCorrente.VerificaUsura);
    EXPECT_FALSE(guida.g.fineAbilitato);
    EXPECT_FALSE(guida.g.righe[31].risposta);
}

TEST_F(GuidaNuova, BackWalksTheHistoryToStepZero)
{
    primiPassi(1000, QStringLiteral("01-01-2010"), QStringLiteral("31-12-2014"));
    finoA(PASSO_FINALE);
    const QList<int> avanti = storia(guida);
    QList<int> indietro;
    while (passo() > 0) {
        guida.Indietro();
        indietro << passo();
    }
    QList<int> attesi;
    for (int i = int(avanti.size()) - 2; i >= 0; --i)
        attesi << avanti[i];
    EXPECT_EQ(indietro, attesi);
    EXPECT_FALSE(guida.g.indietroAbilitato);
    EXPECT_EQ(storia(guida), QList<int>{0});
    for (int k = 1; k < NUMERO_RIGHE; ++k)
        EXPECT_FALSE(guida.g.righe[size_t(k)].risposta) << k;
}

TEST_F(GuidaNuova, JumpOnlyToAnsweredRows)
{
    primiPassi(1000, QStringLiteral("01-01-2010"), QStringLiteral("31-12-2014"));
    finoA(8);
    guida.Salta(20); // unanswered: nothing
    EXPECT_EQ(passo(), 8);
    guida.Salta(2);
    EXPECT_EQ(passo(), 2);
    EXPECT_EQ(storia(guida), (QList<int>{0, 1, 2}));
    EXPECT_FALSE(guida.g.righe[3].risposta);
    EXPECT_TRUE(guida.g.righe[2].risposta);
    EXPECT_TRUE(guida.g.avantiAbilitato);
    EXPECT_FALSE(guida.g.fineAbilitato);
    // The answers of later steps stay and are proposed again.
    EXPECT_EQ(guida.g.RispostePratica[5].toInt(), 0);
}

TEST_F(GuidaNuova, DebtorSideNoSkipsItsSteps)
{
    primiPassi(1000, QStringLiteral("01-01-2010"), QStringLiteral("31-12-2014"));
    finoA(22);
    guida.c.opzione[22] = 0;
    guida.Avanti();
    ASSERT_EQ(passo(), 23);
    EXPECT_EQ(guida.c.opzione[23], 0);
    EXPECT_EQ(guida.c.lblTassoAnnuale[1],
              QStringLiteral("Tasso annuale di interesse debitore al 01-01-2010: 2,500"));
    guida.Indietro();
    ASSERT_EQ(passo(), 22);
    guida.c.opzione[22] = 1;
    guida.Avanti();
    EXPECT_EQ(passo(), 29);
}

TEST_F(GuidaNuova, DebtorFamilyListAndItsQuestionsWithoutTheRule)
{
    primiPassi(1000, QStringLiteral("01-01-1980"), QStringLiteral("31-12-2014"));
    finoA(22);
    guida.c.opzione[22] = 0;
    guida.Avanti();
    ASSERT_EQ(passo(), 23);
    guida.c.opzione[23] = 1;
    guida.Avanti();
    ASSERT_EQ(passo(), 24);
    guida.ClicOpzione(24, 0);
    guida.Avanti();
    ASSERT_EQ(passo(), 25);
    const auto &stato = guida.c.statoVociTasso[1];
    for (int v : {4, 5, 6, 7, 3, 10, 12, 17})
        EXPECT_TRUE(stato[size_t(v)]) << v; // the yields too, unlike the creditor list
    EXPECT_FALSE(stato[11]);
    EXPECT_FALSE(stato[16]);
    EXPECT_FALSE(stato[0]);

    SetUp();
    primiPassi(1000, QStringLiteral("01-01-2013"), QStringLiteral("31-12-2014"));
    finoA(22);
    guida.c.opzione[22] = 0;
    guida.Avanti();
    guida.c.opzione[23] = 2; // late-payment rate: items 0 to 2 only
    guida.Avanti();
    ASSERT_EQ(passo(), 25);
    guida.SelezioneListaTasso(true, 0);
    servizi.risposteMessaggio = {0};
    guida.Avanti();
    ASSERT_EQ(servizi.messaggi.size(), 1);
    EXPECT_TRUE(servizi.messaggi[0].endsWith(
        QStringLiteral("Controllare la correttezza giuridica della scelta compiuta")));
    EXPECT_TRUE(guida.m.deb.bTas_Mora);
    EXPECT_EQ(PraticaCorrente.TassoDaUtilizzare_Deb, 0);
}

TEST_F(GuidaNuova, CategoryNoticeAndCategoryClick)
{
    primiPassi(1000, QStringLiteral("01-01-2010"), QStringLiteral("31-12-2014"));
    guida.c.categorie = {
        {7, QStringLiteral("Mutui"), QStringLiteral("01-01-2005"), QStringLiteral("IN VIGORE")},
        {8, QStringLiteral("Altri finanziamenti"), QStringLiteral("01-07-2012"),
         QStringLiteral("30-06-2013")}};
    guida.c.categoriaCorrente = 0;
    const QString vigore = guida.TestoCategoria();
    EXPECT_TRUE(
        vigore.startsWith(QStringLiteral("La categoria \"Mutui\" è stata introdotta (Ministero Economia) dal "
                                         "01-01-2005 ed è tutt'oggi in vigore.")));
    EXPECT_TRUE(vigore.contains(QStringLiteral("successiva alla data di entrata in vigore della categoria")));
    guida.c.categoriaCorrente = 1;
    const QString finita = guida.TestoCategoria();
    EXPECT_TRUE(finita.contains(QStringLiteral("fino alla data del 01-07-2012 i conteggi non possono")));
    EXPECT_TRUE(finita.contains(QStringLiteral("con decorrenza dal 01-07-2013, un altro conteggio")));

    // A click in the grid takes the entry back to step 34.
    finoA(PASSO_FINALE);
    guida.ClicCategoria(1);
    EXPECT_EQ(passo(), 34);
    EXPECT_TRUE(guida.g.avantiAbilitato);
    EXPECT_FALSE(guida.g.fineAbilitato);
    EXPECT_FALSE(guida.g.righe[34].risposta);
}

// Step 8 tells up to which day the archive holds cost-of-living figures and
// the menu item that takes the later ones; the date follows the archive.
TEST_F(ArchivioInserimento, StepEightNamesTheDataDateAndTheRealMenuItem)
{
    const auto istruzioni = [&] {
        GuidaNuova::SetUp(); // a new case on the same archive
        dbArchivio = db;
        primiPassi(1000, QStringLiteral("01-01-2010"), QStringLiteral("31-12-2015"));
        guida.c.opzione[4] = 1; // value credit: step 7 asked
        finoA(7);
        EXPECT_EQ(passo(), 7);
        return guida.c.istruzioni;
    };
    const QString dove = QStringLiteral("si inseriscono dal menu \"Aggiornamento Indici e Tassi\", voce "
                                        "\"Aggiornamento manuale indici ISTAT\".");
    EXPECT_EQ(istruzioni(), QStringLiteral("Rispondere \"Si\" per far calcolare all'elaboratore la rivalutazione "
                                           "monetaria.\rNell'archivio non ci sono indici ISTAT del c.d. \"costo "
                                           "della vita\": ") +
                                dove);
    db->Execute(QStringLiteral("INSERT INTO IndiciCostoVita (Anno, GEN, FEB, MAR, APR, MAG, GIU, LUG, AGO, SET, OTT, "
                               "NOV, DIC) VALUES (2009, 149, 149, 149, 149, 149, 149, 149, 149, 149, 149, 149, 149);"));
    db->Execute(QStringLiteral("INSERT INTO IndiciCostoVita (Anno, GEN, FEB, MAR, APR, MAG, GIU, LUG, AGO, SET, OTT, "
                               "NOV, DIC) VALUES (2010, 150, 150.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);"));
    // A figure registered for a month that has not ended is a slip: it does
    // not date the archive's figures.
    db->Execute(QStringLiteral("INSERT INTO IndiciCostoVita (Anno, GEN) VALUES (?, 151);"),
                {dao::Variant::integer(QDate::currentDate().year() + 1)});
    const QString testo = istruzioni();
    // February 2010 is the last month with a figure (March's 0 is no figure).
    EXPECT_TRUE(testo.endsWith(QStringLiteral("Gli indici ISTAT del c.d. \"costo della vita\" in archivio arrivano "
                                              "al 28-02-2010; i mesi successivi, e gli indici della c.d. \"scala "
                                              "mobile\", ") +
                               dove))
        << testo.toStdString();
    EXPECT_FALSE(testo.contains(QStringLiteral("Utilità")));
}

// The family's summary row, which the reports' heading prints, gives the rate
// the case applies: the table's rate with the points and the floor recorded
// after it (prime rate 5 % + 1,5 points = 6,5 %; a floor of 7 % = 7 %).
TEST_F(GuidaTasso, TheFamilyRowGivesTheRateApplied)
{
    finoAllaFamiglia(QStringLiteral("01-01-2000"), QStringLiteral("31-12-2004"));
    servizi.tassoFisso = 5;
    guida.SelezioneListaTasso(false, 8);
    guida.Avanti();
    EXPECT_TRUE(guida.g.righe[17].valore.endsWith(QStringLiteral(" (5,000)")))
        << guida.g.righe[17].valore.toStdString();
    guida.Avanti();
    ASSERT_EQ(passo(), 19);
    guida.c.opzione[19] = 1; // increased
    guida.Avanti();
    ASSERT_EQ(passo(), 20);
    guida.c.txtPunti[0] = 1.5;
    guida.Avanti();
    EXPECT_TRUE(guida.g.righe[17].valore.endsWith(QStringLiteral(" (6,500)")))
        << guida.g.righe[17].valore.toStdString();
    guida.c.txtTassoMin[0] = 7;
    guida.Avanti();
    EXPECT_TRUE(guida.g.righe[17].valore.endsWith(QStringLiteral(" (7,000)")))
        << guida.g.righe[17].valore.toStdString();
}

// A stored case's rate goes into the fixed-rate box only when the user typed
// it as fixed: a variable case (its table rate stored at the start) leaves the
// box empty when it is turned to a fixed rate.
TEST_F(GuidaNuova, OnlyAFixedRateIsProposedAsTheFixedRate)
{
    for (const int vf : {0, 1}) {
        RisposteInserimento r;
        CaricaPratica(QStringLiteral("Nuovo"), QString(), r);
        r.optTassoVF = vf;
        r.curTassoConvenzionale = 4.797;
        guida.Carica(QStringLiteral("Modifica"), r);
        EXPECT_DOUBLE_EQ(guida.c.txtTasso1[0], vf == 1 ? 4.797 : 0.0) << vf;
    }
}
