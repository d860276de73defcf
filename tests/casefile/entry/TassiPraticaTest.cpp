// The rates of the case window as a user enters them: a fixed rate typed
// again after going back is the one computed, saved and reopened; points and
// floors give the same rate however often their steps are recorded; the
// options of steps 15 and 23 keep their label and rate in step; the Euribor
// label of the quarterly rule; Euribor data that cannot be read stop the step
// with the error instead of a wrong rate; the fixed rate the step shows is
// the one recorded, summarised, saved and computed, and computing changes no
// answer.

#include "FinestraPratica.h"

namespace
{

QString etichetta(DatiPratica &w, const QString &inizio)
{
    for (QLabel *l : w.findChildren<QLabel *>())
        if (l->isVisibleTo(&w) && l->text().startsWith(inizio))
            return l->text();
    return QString();
}

} // namespace

TEST_F(FinestraPratica, AFixedRateTypedAgainAfterGoingBackIsComputedSavedAndReopened)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012021"), QStringLiteral("31122021"));
        u.finoA(15);
        u.clic(15, 1); // other rates
        u.avanti();
        ASSERT_EQ(u.passo(), 16);
        u.clic(16, 1); // fixed
        u.scrivi(u.casella(QStringLiteral("txtTasso1_0")), QStringLiteral("10"));
        u.finoA(22);
        u.clic(22, 0); // a debtor rate
        u.avanti();
        u.clic(23, 1);
        u.avanti();
        ASSERT_EQ(u.passo(), 24);
        u.clic(24, 1);
        u.scrivi(u.casella(QStringLiteral("txtTasso1_1")), QStringLiteral("10"));
        u.finoA(35);
        ASSERT_EQ(u.passo(), 35);
        EXPECT_EQ(w.guida().g.righe[16].valore, QStringLiteral("Fisso (10,000)"));

        // Back to both rates; each typed again and left with Tab.
        u.riga(16);
        ASSERT_EQ(u.passo(), 16);
        u.scrivi(u.casella(QStringLiteral("txtTasso1_0")), QStringLiteral("12"));
        u.finoA(24);
        ASSERT_EQ(u.passo(), 24);
        u.scrivi(u.casella(QStringLiteral("txtTasso1_1")), QStringLiteral("12"));
        w.cmdTab[2]->click(); // end of the entry and compute on the way
        ASSERT_EQ(w.schedaCorrente(), 2) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        // 10,000 x 12% for the 365 days of 2021, the first day counted = 1,200.00.
        EXPECT_NEAR(w.dblTotInt, 1200.0, 1e-6);
        EXPECT_EQ(w.guida().g.righe[16].valore, QStringLiteral("Fisso (12,000)"));
        EXPECT_EQ(w.guida().g.righe[24].valore, QStringLiteral("Fisso (12,000)"));
        w.cmdMenu_Nuovo[7]->click();
        EXPECT_DOUBLE_EQ(campo(QStringLiteral("TassoConvenzionale")).toDouble(), 12.0);
        EXPECT_DOUBLE_EQ(campo(QStringLiteral("TassoConvenzionale_Deb")).toDouble(), 12.0);
        w.cmdMenu_Nuovo[9]->click();
    }));
    dallElenco();
    ASSERT_TRUE(apriPratica(modifica(), [&](DatiPratica &w) {
        EXPECT_EQ(Utente(w).casella(QStringLiteral("txtTasso1_0"))->text(), QStringLiteral("12,000"));
        w.cmdTab[2]->click();
        ASSERT_EQ(w.schedaCorrente(), 2);
        EXPECT_NEAR(w.dblTotInt, 1200.0, 1e-6);
        EXPECT_EQ(w.guida().g.righe[16].valore, QStringLiteral("Fisso (12,000)"));
    }));
}

TEST_F(FinestraPratica, TheFixedRateTheStepShowsIsTheOneSummarisedSavedAndComputed)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012021"), QStringLiteral("31122021"));
        u.altriTassi(1);
        QLineEdit *fisso = u.casella(QStringLiteral("txtTasso1_0"));
        u.scrivi(fisso, QStringLiteral("10"));
        u.finoA(35);
        ASSERT_EQ(u.passo(), 35);

        // Back to step 15: the legal rate, then the other rates again. Step 16
        // proposes the rate so far, the legal one of 2021 (0,01%), and the user
        // goes on with it.
        u.riga(15);
        ASSERT_EQ(u.passo(), 15);
        u.clic(15, 0);
        u.clic(15, 1);
        u.avanti();
        ASSERT_EQ(u.passo(), 16);
        const QString mostrato = fisso->text();
        EXPECT_EQ(mostrato, QStringLiteral("0,010"));
        u.finoA(35);
        ASSERT_EQ(u.passo(), 35);
        w.cmdTab[2]->click();
        ASSERT_EQ(w.schedaCorrente(), 2) << dialoghi.testi.join(QStringLiteral("|")).toStdString();

        // The summary, the saved case and the computation all take the rate the
        // step showed: 10,000 x 0,01% x 365 / 365 = 1,00.
        EXPECT_EQ(w.guida().g.righe[16].valore, QStringLiteral("Fisso (") + mostrato + QStringLiteral(")"));
        EXPECT_NEAR(w.dblTotInt, 1.0, 1e-6);
        w.cmdMenu_Nuovo[7]->click();
        EXPECT_DOUBLE_EQ(campo(QStringLiteral("TassoConvenzionale")).toDouble(), 0.01);

        // Computing again, and ending the entry again, move nothing.
        const double tasso = w.guida().m.cred.curTassoConvenzionale;
        w.cmdTab[0]->click();
        w.cmdTab[2]->click();
        ASSERT_EQ(w.schedaCorrente(), 2) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_DOUBLE_EQ(w.guida().m.cred.curTassoConvenzionale, tasso);
        EXPECT_EQ(w.guida().g.righe[16].valore, QStringLiteral("Fisso (") + mostrato + QStringLiteral(")"));
        EXPECT_NEAR(w.dblTotInt, 1.0, 1e-6);
    }));
}

TEST_F(FinestraPratica, AStoredImpliedUsuryRateIsTheFixedRateShownSummarisedComputedAndSaved)
{
    // A case saved with a fixed 10%, whose row the earlier program completed
    // with an implied usury rate of 12%: reopened, 12% is the case's rate.
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012021"), QStringLiteral("31122021"));
        u.tassoFisso(QStringLiteral("10"));
        u.finoA(35);
        w.cmdMenu_Nuovo[7]->click();
        ASSERT_DOUBLE_EQ(campo(QStringLiteral("TassoConvenzionale")).toDouble(), 10.0);
        w.cmdMenu_Nuovo[9]->click();
    }));
    db->Execute(QStringLiteral("UPDATE Dati SET TassoUsura = 12;"));
    dallElenco();
    ASSERT_TRUE(apriPratica(modifica(), [&](DatiPratica &w) {
        const QString mostrato = Utente(w).casella(QStringLiteral("txtTasso1_0"))->text();
        EXPECT_TRUE(mostrato.startsWith(QStringLiteral("12,0"))) << mostrato.toStdString();
        w.cmdTab[2]->click();
        ASSERT_EQ(w.schedaCorrente(), 2) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        // 10,000 x 12% over the 365 days of 2021 = 1,200.00, and the summary
        // and the saved case say 12% too.
        EXPECT_NEAR(w.dblTotInt, 1200.0, 1e-6);
        EXPECT_EQ(w.guida().g.righe[16].valore, QStringLiteral("Fisso (") + mostrato + QStringLiteral(")"));
        w.cmdMenu_Nuovo[7]->click();
        EXPECT_DOUBLE_EQ(campo(QStringLiteral("TassoConvenzionale")).toDouble(), 12.0);
    }));
}

TEST_F(FinestraPratica, PointsAndFloorsGiveTheSameRateWhenTheCaseIsReopened)
{
    CaricaDatiTabella(*db, QStringLiteral("Tas_Uffi"));
    // The official reference rate is 2,00 % from 06-06-2003 to 05-12-2005.
    struct Caso {
        const char *nome;
        const char *puntiCred, *minimoCred, *puntiDeb, *minimoDeb;
        double tassoCred, tassoDeb;
        double interessi;
    };
    const Caso casi[] = {
        // 2 + 2 = 4 over a floor of 0; 2 - 1 = 1 over a floor of 0,5.
        // 10,000 x 4% x 334 days (01-01 to 30-11-2005, first day counted) / 365
        // = 366.0274, kept to the cent: 366.03.
        {"points above the floors", "2", "0", "1", "0,5", 4.0, 1.0, 366.03},
        // 2 + 2 = 4 raised to the floor of 5; 2 - 1,5 = 0,5 raised to 0,75.
        // 10,000 x 5% x 334 / 365 = 457.5342, to the cent 457.53.
        {"floors above the points", "2", "5", "1,5", "0,75", 5.0, 0.75, 457.53},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        nuovaTestata();
        double interessiNuova = 0;
        ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
            u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012005"), QStringLiteral("30112005"));
            u.altriTassi(0); // variable
            u.avanti();
            ASSERT_EQ(u.passo(), 17);
            u.lista(false)->setCurrentRow(3); // official reference rate
            u.finoA(19);
            ASSERT_EQ(u.passo(), 19);
            u.clic(19, 1); // increased
            u.avanti();
            u.scrivi(u.casella(QStringLiteral("txtPunti0")), QString::fromUtf8(c.puntiCred));
            u.avanti();
            ASSERT_EQ(u.passo(), 21);
            u.scrivi(u.casella(QStringLiteral("txtTassoMin0")), QString::fromUtf8(c.minimoCred));
            u.avanti();
            u.clic(22, 0);
            u.avanti();
            u.clic(23, 1);
            u.avanti();
            u.clic(24, 0);
            u.avanti();
            ASSERT_EQ(u.passo(), 25);
            u.lista(true)->setCurrentRow(3);
            u.avanti();
            ASSERT_EQ(u.passo(), 26);
            u.clic(26, 2); // decreased
            u.avanti();
            u.scrivi(u.casella(QStringLiteral("txtPunti1")), QString::fromUtf8(c.puntiDeb));
            u.avanti();
            ASSERT_EQ(u.passo(), 28);
            u.scrivi(u.casella(QStringLiteral("txtTassoMin1")), QString::fromUtf8(c.minimoDeb));
            u.finoA(35);
            ASSERT_EQ(u.passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            EXPECT_DOUBLE_EQ(w.guida().m.cred.curTassoConvenzionale, c.tassoCred);
            EXPECT_DOUBLE_EQ(w.guida().m.deb.curTassoConvenzionale, c.tassoDeb);
            w.cmdTab[2]->click();
            ASSERT_EQ(w.schedaCorrente(), 2);
            interessiNuova = w.dblTotInt;
            EXPECT_NEAR(w.dblTotInt, c.interessi, 1e-9);
            w.cmdMenu_Nuovo[7]->click();
            w.cmdMenu_Nuovo[9]->click();
        }));
        // "Modifica": every step shown records its answer at once and "Avanti"
        // records it again; the points still count once.
        dallElenco();
        ASSERT_TRUE(apriPratica(modifica(), [&](DatiPratica &w, Utente &u) {
            u.finoA(35);
            ASSERT_EQ(u.passo(), 35);
            EXPECT_DOUBLE_EQ(w.guida().m.cred.curTassoConvenzionale, c.tassoCred);
            EXPECT_DOUBLE_EQ(w.guida().m.deb.curTassoConvenzionale, c.tassoDeb);
            // Back to the points and forward again, twice over.
            for (int volta = 0; volta < 2; ++volta) {
                u.riga(20);
                u.finoA(35);
            }
            EXPECT_DOUBLE_EQ(w.guida().m.cred.curTassoConvenzionale, c.tassoCred);
            w.cmdTab[2]->click();
            ASSERT_EQ(w.schedaCorrente(), 2);
            EXPECT_NEAR(w.dblTotInt, interessiNuova, 1e-9);
            w.cmdMenu_Nuovo[9]->click();
        }));
    }
}

TEST_F(FinestraPratica, TheRateKindOptionsKeepTheirLabelAndRateInStep)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012021"), QStringLiteral("31122021"));
        u.finoA(15);
        ASSERT_EQ(u.passo(), 15);
        const QString cred = QStringLiteral("Tasso annuale di interesse al 01-01-2021: ");
        EXPECT_EQ(etichetta(w, cred), cred + QStringLiteral("0,010")); // legal rate of 2021
        u.clic(15, 1);
        EXPECT_EQ(etichetta(w, cred), cred + QStringLiteral("--"));
        u.clic(15, 0);
        EXPECT_EQ(etichetta(w, cred), cred + QStringLiteral("0,010"));
        EXPECT_DOUBLE_EQ(w.guida().m.cred.curTassoConvenzionale, 0.01);

        u.clic(15, 1);
        u.avanti();
        u.clic(16, 1);
        u.scrivi(u.casella(QStringLiteral("txtTasso1_0")), QStringLiteral("7"));
        u.finoA(22);
        u.clic(22, 0);
        u.avanti();
        ASSERT_EQ(u.passo(), 23);
        const QString deb = QStringLiteral("Tasso annuale di interesse debitore al 01-01-2021: ");
        u.clic(23, 0);
        EXPECT_EQ(etichetta(w, deb), deb + QStringLiteral("0,010"));
        EXPECT_DOUBLE_EQ(w.guida().m.deb.curTassoConvenzionale, 0.01);
        // "Altri tassi" on the debtor side resets the debtor rate; the creditor's stays.
        u.clic(23, 1);
        EXPECT_EQ(etichetta(w, deb), deb + QStringLiteral("--"));
        EXPECT_DOUBLE_EQ(w.guida().m.deb.curTassoConvenzionale, 0.0);
        EXPECT_DOUBLE_EQ(w.guida().m.cred.curTassoConvenzionale, 7.0);
    }));
}

TEST_F(FinestraPratica, EuriborLabelAndMissingEuriborDataStopTheStep)
{
    db->BeginTrans(); // thousands of rows: one commit
    CaricaDatiTabella(*db, QStringLiteral("Tas_Euribor360"));
    db->CommitTrans();
    int opzioniAperte = 0;
    AgganciDatiPratica::opzioniEuribor = [&](QWidget *, bool, const QDate &, RecordOpzioniEuribor &) {
        ++opzioniAperte;
        return true; // confirmed as they stand
    };
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        u.importiEDate(QStringLiteral("10000"), QStringLiteral("15022019"), QStringLiteral("31122019"));
        u.altriTassi(0);
        u.avanti();
        ASSERT_EQ(u.passo(), 17);
        RecordOpzioniEuribor &opzioni = w.guida().m.cred.opzioniEuribor; // as the options window leaves them

        // The label by the sampling rule of the options.
        const struct {
            const char *frequenza;
            const char *etichetta;
        } regole[] = {
            {"1° giorno di ogni mese", "Tasso Euribor al 01-02-2019: "},
            {"Trim. 1° gen/1° apr/1° lug/1° ott", ""},
            {"Media mensile mese per mese", "Media FEBBRAIO 2019 Tasso Euribor: "},
        };
        for (const auto &r : regole) {
            SCOPED_TRACE(r.frequenza);
            opzioni.Frequenza = QString::fromUtf8(r.frequenza);
            u.lista(false)->setCurrentRow(0);
            u.lista(false)->setCurrentRow(11);
            const QString atteso = QString::fromUtf8(r.etichetta);
            if (atteso.isEmpty()) // the quarterly rule shows no rate label
                EXPECT_TRUE(etichetta(w, QStringLiteral("Tasso Euribor")).isEmpty() &&
                            etichetta(w, QStringLiteral("Media")).isEmpty());
            else
                EXPECT_FALSE(etichetta(w, atteso).isEmpty()) << atteso.toStdString();
        }

        // A day basis the tables do not have: the label says why, "Avanti" stops
        // with the error and nothing is recorded.
        opzioni.Frequenza = QStringLiteral("1° giorno di ogni mese");
        opzioni.Giorni = QStringLiteral("361");
        u.lista(false)->setCurrentRow(3);
        u.lista(false)->setCurrentRow(11);
        const QString errore = QStringLiteral("Errore #3265 - La base di calcolo Euribor \"361\"");
        EXPECT_FALSE(etichetta(w, errore).isEmpty());
        dialoghi.testi.clear();
        u.avanti();
        EXPECT_EQ(opzioniAperte, 1);
        EXPECT_EQ(u.passo(), 17);
        EXPECT_TRUE(dialoghi.contiene(errore)) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_FALSE(w.guida().g.righe[17].risposta &&
                     w.guida().g.righe[17].valore.contains(QStringLiteral("(")));

        // Mended in the options window, the step goes on.
        AgganciDatiPratica::opzioniEuribor = [&](QWidget *, bool, const QDate &, RecordOpzioniEuribor &o) {
            o.Giorni = QStringLiteral("360");
            return true;
        };
        u.avanti();
        EXPECT_GT(u.passo(), 17);
        u.finoA(35);
        ASSERT_EQ(u.passo(), 35);

        // Broken again before the end of the entry: the replay stops on step 17.
        opzioni.Giorni = QStringLiteral("361");
        dialoghi.testi.clear();
        w.cmdTab[1]->click();
        EXPECT_EQ(w.schedaCorrente(), 0);
        EXPECT_EQ(u.passo(), 17);
        EXPECT_TRUE(dialoghi.contiene(errore));
        EXPECT_FALSE(PraticaCorrente.DatiCompleti);
        AgganciDatiPratica::opzioniEuribor = {};
    }));
}
