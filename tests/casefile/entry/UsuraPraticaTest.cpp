// Bank cases through the case window as a consumer's lawyer enters them: the
// usury check said in the computation's warnings and printed at the end of
// every report on both routes, the agreed rate judged at the agreement, and
// capitalisation that stops on the day the case gives.

#include "FinestraPratica.h"

#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/results/prospetti/ProspettoAnalitico.h"
#include "casefile/results/prospetti/ProspettoRiepilogo.h"
#include "casefile/results/prospetti/ProspettoSintetico.h"
#include "casefile/results/ui/RisultatiPratica.h"
#include "casefile/results/word/ReportWord.h"
#include "casefile/results/word/SessioneWord.h"
#include "common/ui/Tasti.h"
#include "common/ui/msgform.h"
#include "platform/print/Document.h"

#include <QTableWidget>
#include <QTimer>

namespace
{

const QString CategoriaFisso = QStringLiteral("Mutuo con garanzia reale a tasso fisso (dal 01-07-2004)");

class UsuraPratica : public FinestraPratica
{
  protected:
    void SetUp() override
    {
        FinestraPratica::SetUp();
        db->BeginTrans(); // some thousand rows: one write to the disk
        CaricaDatiTabella(*db, QStringLiteral("CategorieOperazioni"));
        CaricaDatiTabella(*db, QStringLiteral("Tas_Usura"));
        db->CommitTrans();
        AgganciDatiPratica::messaggioCategorie = [](QWidget *, const QString &) { return 0; };
    }
    void TearDown() override
    {
        AgganciDatiPratica::messaggioCategorie = {};
        FinestraPratica::TearDown();
    }
    // Steps 32 to 34: the usury check, its action on a breach (0 warning,
    // 1 substitution) and the category named.
    static void controlloUsura(Utente &u, int azione, const QString &categoria)
    {
        u.finoA(32);
        ASSERT_EQ(u.passo(), 32);
        u.clic(32, 0);
        u.avanti();
        ASSERT_EQ(u.passo(), 33);
        u.clic(33, azione);
        u.avanti();
        ASSERT_EQ(u.passo(), 34);
        u.categoria(categoria);
        u.avanti();
        ASSERT_EQ(u.passo(), 35);
    }
    // Steps 0 to 16 of a case at a fixed rate, typed.
    static void tassoFisso(Utente &u, const QString &capitale, const QString &inizio, const QString &fine,
                           const QString &tasso)
    {
        u.importiEDate(capitale, inizio, fine);
        u.tassoFisso(tasso);
    }
    // The overdraft of the capitalisation tests: 10.000,00 at a fixed 10 %
    // from 01-01-2013 to 31-12-2014, on step 31 with the quarterly
    // capitalisation chosen.
    static void scopertoTrimestrale(Utente &u)
    {
        tassoFisso(u, QStringLiteral("10000"), QStringLiteral("01012013"), QStringLiteral("31122014"),
                   QStringLiteral("10"));
        u.finoA(31);
        ASSERT_EQ(u.passo(), 31);
        u.clic(31, 1);
    }

    // A fixed-rate case typed from step 0, then steps 32 to 34, computed.
    void mutuoFisso(DatiPratica &w, Utente &u, const QString &capitale, const QString &inizio,
                    const QString &fine, const QString &tasso, int azione)
    {
        tassoFisso(u, capitale, inizio, fine, tasso);
        controlloUsura(u, azione, CategoriaFisso);
        w.cmdTab[1]->click();
        ASSERT_EQ(w.schedaCorrente(), 1) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        dialoghi.testi.clear();
        w.cmdMenu_Nuovo[11]->click();
        ASSERT_TRUE(w.ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
    }
    // The three reports of the window's computation, through the preview and
    // through the word processor: each text with its name.
    QList<std::pair<QString, QString>> prospetti(DatiPratica &w)
    {
        const prospetti::DatiProspetto d = DatiProspettoPratica(w);
        QList<std::pair<QString, QString>> testi;
        const struct {
            const char *nome;
            void (*layout)(print::Document &, const prospetti::DatiProspetto &);
        } anteprime[] = {{"riepilogo", prospetti::PreparaRiepilogo},
                         {"sintetico", prospetti::PreparaSinteticaConUsura},
                         {"analitico", prospetti::PreparaAnalitica}};
        for (const auto &a : anteprime) {
            print::Document doc;
            a.layout(doc, d);
            testi.append({QStringLiteral("anteprima ") + QString::fromLatin1(a.nome), doc.text()});
        }
        reportword::DatiReportWord dw;
        dw.prospetto = d;
        {
            SessioneWord s;
            reportword::StampaRiepilogoWord(dw, s.ambiente);
            testi.append({QStringLiteral("word riepilogo"), s.testo()});
        }
        {
            SessioneWord s;
            reportword::StampaSinteticoWord(dw, false, true, s.ambiente);
            testi.append({QStringLiteral("word sintetico"), s.testo()});
        }
        {
            SessioneWord s;
            reportword::StampaAnaliticoWord(dw, s.ambiente);
            testi.append({QStringLiteral("word analitico"), s.testo()});
        }
        return testi;
    }
    // Every report ends with the warnings' block holding each warning.
    void avvertenzeStampate(DatiPratica &w, const QStringList &avvisi)
    {
        for (const auto &[nome, testo] : prospetti(w)) {
            const qsizetype blocco = testo.lastIndexOf(QStringLiteral("Avvertenze del calcolo:"));
            ASSERT_GE(blocco, 0) << nome.toStdString() << ":\n" << testo.right(2000).toStdString();
            const QString coda = testo.mid(blocco);
            for (const QString &a : avvisi)
                EXPECT_TRUE(QString(coda).simplified().contains(a.simplified()))
                    << nome.toStdString() << " lacks: " << a.toStdString() << "\n" << coda.toStdString();
        }
    }
};

} // namespace

// 100.000,00 at a fixed 6,5 % from 15-04-2008 to 30-06-2022, checked against
// the thresholds of fixed-rate mortgages with a warning only. Every threshold
// period starts a period of the computation: movement 1 is 15-04..30-06-2008,
// then one a quarter, but for the second quarter of 2011, which the decree
// split on 14-05-2011 (movements 13 and 14): 58 movements. Thresholds of the
// category below 6,5 % (decree tables, Banca d'Italia series): 1° trim. 2011
// 6,2850 (movement 12); 2° and 3° trim. 2020 6,4625 and 6,4750 (50, 51);
// 1° trim. 2021 to 2° trim. 2022 6,2625 6,2500 6,3250 6,4250 6,4500 6,4875
// (53-58). Every other
// quarter is above 6,5 % (4° trim. 2020: 6,5375); the threshold on the day
// of the agreement (2° trim. 2008) is 9,0600.
TEST_F(UsuraPratica, AFixedMortgageOf2008SaysItsBreachesOnScreenAndInEveryReport)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        mutuoFisso(w, u, QStringLiteral("100000"), QStringLiteral("15042008"), QStringLiteral("30062022"),
                   QStringLiteral("6,5"), 0);

        const QList<int> superati{12, 50, 51, 53, 54, 55, 56, 57, 58};
        const QVector<RisultatoMovimento> &m = *w.contestoCalcolo().movimenti;
        ASSERT_EQ(LimiteSuperiore(m), 58);
        for (int i = 0; i < LimiteSuperiore(m); ++i)
            EXPECT_EQ(m[i].SogliaSuperata, superati.contains(i + 1)) << "movement " << i + 1;

        const QStringList attesi{
            QStringLiteral("Tasso alla stipula (15-04-2008) 6,5000% — soglia 9,0600%: nessuna usura originaria."),
            QStringLiteral("Usura sopravvenuta: il tasso applicato supera il tasso-soglia nel 1° trimestre 2011 "
                           "(movimento 12), dal 2° trimestre 2020 al 3° trimestre 2020 (movimenti 50-51) e dal "
                           "1° trimestre 2021 al 2° trimestre 2022 (movimenti 53-58). L'usura sopravvenuta non "
                           "rende nulla la pattuizione degli interessi (Cass. SU 24675/2017): restano dovuti gli "
                           "interessi convenzionali.")};
        EXPECT_EQ(w.contestoCalcolo().avvisi, attesi);
        // Said after the computation and kept on the results tab.
        ASSERT_EQ(dialoghi.testi.size(), 1) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        for (const QString &a : attesi) {
            EXPECT_TRUE(dialoghi.testi[0].contains(a)) << dialoghi.testi[0].toStdString();
            EXPECT_TRUE(w.lblAvvisiCalcolo->text().contains(a.toHtmlEscaped())) << a.toStdString();
        }
        avvertenzeStampate(w, attesi);
    }));
}

// The same mortgage with the threshold put in place of the rate: what the
// substitution takes off is the difference, quarter by quarter, between the
// agreed interest and the interest at the threshold. 1° trim. 2011, 90 days
// (31-12-2010..31-03-2011) on 100.000,00 at 365 days:
//   6,5 % 1.602,74 - 6,2850 % 1.549,73 = 53,01
// and the quarters of 2020-2022 in the same way, each figure to the cent:
//   2° trim. 2020  91 d  1.620,55 - 6,4625 % 1.611,20 =  9,35
//   3° trim. 2020  92 d  1.638,36 - 6,4750 % 1.632,05 =  6,31
//   1° trim. 2021  90 d  1.602,74 - 6,2625 % 1.544,18 = 58,56
//   2° trim. 2021  91 d  1.620,55 - 6,2500 % 1.558,22 = 62,33
//   3° trim. 2021  92 d  1.638,36 - 6,3250 % 1.594,25 = 44,11
//   4° trim. 2021  92 d  1.638,36 - 6,4250 % 1.619,45 = 18,91
//   1° trim. 2022  90 d  1.602,74 - 6,4500 % 1.590,41 = 12,33
//   2° trim. 2022  91 d  1.620,55 - 6,4875 % 1.617,43 =  3,12
// Total 268,03.
TEST_F(UsuraPratica, TheSubstitutionSaysHowMuchInterestItTookOff)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        mutuoFisso(w, u, QStringLiteral("100000"), QStringLiteral("15042008"), QStringLiteral("30062022"),
                   QStringLiteral("6,5"), 1);
        const QStringList &avvisi = w.contestoCalcolo().avvisi;
        // One warning, saying what the substitution did and nothing of the
        // agreed interest staying due.
        ASSERT_EQ(avvisi.size(), 2) << avvisi.join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(avvisi[1],
                  QStringLiteral("Usura sopravvenuta: il tasso applicato supera il tasso-soglia nel 1° trimestre 2011 "
                                 "(movimento 12), dal 2° trimestre 2020 al 3° trimestre 2020 (movimenti 50-51) e dal "
                                 "1° trimestre 2021 al 2° trimestre 2022 (movimenti 53-58). Il tasso convenzionale è "
                                 "stato sostituito con il tasso-soglia: gli interessi sono ridotti di € 268,03."));
    }));
}

// 10.000,00 at a fixed 9,5 % from 15-04-2008 to 31-05-2008, above the 9,06 %
// of the quarter of the agreement. One period of 47 days (the first counted):
// 10.000 x 9,5 % x 47 / 365 = 122,33. Without interest what is due is the
// capital.
TEST_F(UsuraPratica, ARateAboveTheThresholdAtTheAgreementVoidsTheInterest)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        mutuoFisso(w, u, QStringLiteral("10000"), QStringLiteral("15042008"), QStringLiteral("31052008"),
                   QStringLiteral("9,5"), 0);
        EXPECT_NEAR(w.dblTotInt, 122.33, 1e-9);
        const QStringList attesi{
            QStringLiteral("Tasso alla stipula (15-04-2008) 9,5000% — soglia 9,0600%: usura originaria: art. 1815 "
                           "c. 2 c.c., non sono dovuti interessi. Senza gli interessi calcolati (€ 122,33) il "
                           "dovuto alla data finale è € 10.000,00."),
            QStringLiteral("Il tasso applicato supera il tasso-soglia anche nel 2° trimestre 2008 (movimento 1).")};
        EXPECT_EQ(w.contestoCalcolo().avvisi, attesi);
    }));
}

// The agreed rate and the threshold are said to the four decimals they are
// compared with, on the screen and at the end of every report on both
// routes, so that figures deciding opposite findings never read alike.
// 10.000,00 at a fixed rate for 47 days (15-04..31-05, the first counted),
// a 365-day year:
//   999,9999 % against the 9,0600 % of the 2° trim. 2008: usury;
//     10.000 x 999,9999 % x 47 / 365 = 12.876,71;
//   6,463 % against the 6,4625 % of the 2° trim. 2020, half a thousandth
//     above it: usury; 10.000 x 6,463 % x 47 / 365 = 83,22;
//   6,4625 %, the threshold itself: no usury.
// Before, three decimals of their own: "1000,000%", and "6,463% — soglia
// 6,463%" beside both findings.
TEST_F(UsuraPratica, TheAgreedRateAndTheThresholdAreSaidToTheirFourDecimals)
{
    const QString nessunSuperamento = QStringLiteral("Nessun superamento del tasso-soglia nei periodi controllati.");
    const struct {
        const char *inizio, *tasso;
        QStringList attesi;
    } casi[] = {
        {"15042008",
         "999,9999",
         {QStringLiteral("Tasso alla stipula (15-04-2008) 999,9999% — soglia 9,0600%: usura originaria: art. 1815 "
                         "c. 2 c.c., non sono dovuti interessi. Senza gli interessi calcolati (€ 12.876,71) il "
                         "dovuto alla data finale è € 10.000,00."),
          QStringLiteral("Il tasso applicato supera il tasso-soglia anche nel 2° trimestre 2008 (movimento 1).")}},
        {"15042020",
         "6,463",
         {QStringLiteral("Tasso alla stipula (15-04-2020) 6,4630% — soglia 6,4625%: usura originaria: art. 1815 "
                         "c. 2 c.c., non sono dovuti interessi. Senza gli interessi calcolati (€ 83,22) il "
                         "dovuto alla data finale è € 10.000,00."),
          QStringLiteral("Il tasso applicato supera il tasso-soglia anche nel 2° trimestre 2020 (movimento 1).")}},
        {"15042020",
         "6,4625",
         {QStringLiteral("Tasso alla stipula (15-04-2020) 6,4625% — soglia 6,4625%: nessuna usura originaria."),
          nessunSuperamento}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.tasso);
        ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
            const QString inizio = QString::fromLatin1(c.inizio);
            const QString fine = QStringLiteral("3105") + inizio.right(4);
            mutuoFisso(w, u, QStringLiteral("10000"), inizio, fine, QString::fromLatin1(c.tasso), 0);
            EXPECT_EQ(w.contestoCalcolo().avvisi, c.attesi);
            ASSERT_EQ(dialoghi.testi.size(), 1) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            for (const QString &a : c.attesi) {
                EXPECT_TRUE(dialoghi.testi[0].contains(a)) << dialoghi.testi[0].toStdString();
                EXPECT_TRUE(w.lblAvvisiCalcolo->text().contains(a.toHtmlEscaped())) << a.toStdString();
            }
            avvertenzeStampate(w, c.attesi);
        }));
    }
}

// An overdraft of 10.000,00 at a fixed 10 % from 01-01-2013 to 31-12-2014,
// interest capitalised every quarter up to 31-12-2013 (art. 120 c. 2 T.U.B.
// stops it in 2014), simple after. 365-day year, the first day counted, each
// period's interest to the cent:
//   01-01..31-03-2013  90 d  10.000,00 x 10 %    246,58  capital 10.246,58
//   31-03..30-06-2013  91 d  10.246,58           255,46  capital 10.502,04
//   30-06..30-09-2013  92 d  10.502,04           264,71  capital 10.766,75
//   30-09..31-12-2013  92 d  10.766,75           271,38  capital 11.038,13
//   31-12-2013..31-12-2014 365 d 11.038,13     1.103,81  not capitalised
// Interest 2.141,94, balance 12.141,94, of which 1.038,13 of the capital is
// capitalised interest. (Capitalised to the end it would be 12.184,02.)
TEST_F(UsuraPratica, QuarterlyCapitalisationStopsOnTheDayTheCaseGives)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        ASSERT_NO_FATAL_FAILURE(scopertoTrimestrale(u));
        // No usury category yet: nothing proposed.
        EXPECT_EQ(TestoCampoData(w.txtFineCapitalizzazione), MascheraDataVuota);
        u.scrivi(w.txtFineCapitalizzazione, QStringLiteral("31122013"));
        u.avanti();
        EXPECT_EQ(w.guida().g.righe[31].valore, QStringLiteral("Trim. (31.3/30.6/30.9/31.12) fino al 31-12-2013"));
        EXPECT_EQ(PraticaCorrente.FineCapitalizzazione, QDate(2013, 12, 31));
        u.finoA(35);
        w.cmdTab[1]->click();
        ASSERT_EQ(w.schedaCorrente(), 1);
        w.cmdMenu_Nuovo[11]->click();
        ASSERT_TRUE(w.ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_NEAR(w.dblTotInt, 2141.94, 1e-9);
        const QVector<RisultatoMovimento> &m = *w.contestoCalcolo().movimenti;
        EXPECT_NEAR(m[LimiteSuperiore(m) - 1].ResiduoComplessivo, 12141.94, 1e-9);
        const prospetti::DatiProspetto d = DatiProspettoPratica(w);
        EXPECT_TRUE(d.situazione.lblDiCui.startsWith(
            QStringLiteral("Capitale = 11.038,13 (di cui interessi capitalizzati 1.038,13) -- ")))
            << d.situazione.lblDiCui.toStdString();
        // Without a bank category nothing is said of the law.
        EXPECT_TRUE(w.contestoCalcolo().avvisi.isEmpty());

        // A date outside the case is refused on Avanti.
        u.riga(31);
        ASSERT_EQ(u.passo(), 31);
        dialoghi.testi.clear();
        u.scrivi(w.txtFineCapitalizzazione, QStringLiteral("31122015"));
        u.avanti();
        EXPECT_EQ(u.passo(), 31);
        EXPECT_EQ(dialoghi.testi, QStringList{QStringLiteral("La capitalizzazione può terminare solo tra la "
                                                             "data iniziale e la data finale del calcolo")});
    }));
}

// The same overdraft checked against the thresholds of current accounts (a
// bank category), capitalised every quarter with no last day: once the
// category is chosen both answers the law looks at are known, and the user is
// asked whether capitalisation stops at 31-12-2013. Sì puts the day into
// step 31 (interest 2.141,94 as above); No, and Enter or Esc on the question
// itself, keep it to the end, 2014 capitalised too:
//   31-12-2013..31-03-2014  90 d  11.038,13   272,17  capital 11.310,30
//   ..30-06-2014            91 d  11.310,30   281,98  capital 11.592,28
//   ..30-09-2014            92 d  11.592,28   292,19  capital 11.884,47
//   ..31-12-2014            92 d  11.884,47   299,55  capital 12.184,02
// and the computation says that the law stops it. Back on step 31 the box
// holds what the user chose, nothing put in for them.
TEST_F(UsuraPratica, ABankCategoryAsksWhetherCapitalisationStopsAtTheLawsDay)
{
    const QString domanda = QStringLiteral(
        "Gli interessi sono capitalizzati fino al 31-12-2014: dal 01-01-2014 l'art. 120 c. 2 T.U.B. (come "
        "modificato dalla L. 147/2013) esclude la capitalizzazione periodica nei rapporti bancari (dal 2016 "
        "solo "
        "annuale, su autorizzazione del cliente).\nSi vuole fermare la capitalizzazione al 31-12-2013?");
    const QString avviso = QStringLiteral(
        "Gli interessi sono capitalizzati fino al 31-12-2014: dal 01-01-2014 l'art. 120 c. 2 T.U.B. (come "
        "modificato dalla L. 147/2013) esclude la capitalizzazione periodica nei rapporti bancari (dal 2016 "
        "solo "
        "annuale, su autorizzazione del cliente). Per fermarla al 31-12-2013 indicare la data al passo 32 "
        "(capitalizzazione).");
    struct Caso {
        const char *nome;
        std::function<int(QMessageBox &)> risposta; // what the user does with the question
        QString fine;                               // step 31's box afterwards
        double dovuto;
    };
    // The question run for real, answered with a key on the button that has the focus.
    auto tasto = [](Qt::Key k) {
        return [k](QMessageBox &box) {
            QTimer::singleShot(0, &box, [&box, k] {
                QWidget *fuoco = box.focusWidget();
                QTest::keyClick(fuoco ? fuoco : static_cast<QWidget *>(&box), k);
            });
            return box.exec();
        };
    };
    const Caso casi[] = {
        {"Sì", [](QMessageBox &) { return int(QMessageBox::Yes); }, QStringLiteral("31-12-2013"), 12141.94},
        {"No", [](QMessageBox &) { return int(QMessageBox::No); }, MascheraDataVuota, 12184.02},
        {"Enter", tasto(Qt::Key_Return), MascheraDataVuota, 12184.02},
        {"Esc", tasto(Qt::Key_Escape), MascheraDataVuota, 12184.02},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        QStringList domande;
        usaEsecutore([&](QDialog &d) {
            auto *box = qobject_cast<QMessageBox *>(&d);
            if (box && box->text().startsWith(QStringLiteral("Gli interessi sono capitalizzati"))) {
                domande << box->text();
                return c.risposta(*box);
            }
            return dialoghi.esegui(d);
        });
        nuovaTestata();
        ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
            ASSERT_NO_FATAL_FAILURE(scopertoTrimestrale(u));
            controlloUsura(u, 0, QStringLiteral("Conti correnti garantiti e non garantiti"));
            EXPECT_EQ(domande, QStringList{domanda});
            EXPECT_EQ(TestoCampoData(w.txtFineCapitalizzazione), c.fine);
            w.cmdTab[1]->click();
            ASSERT_EQ(w.schedaCorrente(), 1);
            w.cmdMenu_Nuovo[11]->click();
            ASSERT_TRUE(w.ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            const QVector<RisultatoMovimento> &m = *w.contestoCalcolo().movimenti;
            EXPECT_NEAR(m[LimiteSuperiore(m) - 1].ResiduoComplessivo, c.dovuto, 1e-9);
            EXPECT_EQ(w.contestoCalcolo().avvisi.contains(avviso), c.fine == MascheraDataVuota)
                << w.contestoCalcolo().avvisi.join(QStringLiteral("\n")).toStdString();

            w.cmdTab[0]->click();
            u.riga(31);
            ASSERT_EQ(u.passo(), 31);
            EXPECT_EQ(TestoCampoData(w.txtFineCapitalizzazione), c.fine);
            usaEsecutore([this](QDialog &d) { return dialoghi.esegui(d); });
        }));
    }
}

// A fixed rate checked against the variable-rate mortgages: asked before
// going on, with the fixed-rate category offered in its place. "Riproponi la
// selezione" stays on the step; the offer takes the twin; "Conferma e
// Prosegui" keeps the user's choice.
TEST_F(UsuraPratica, ACategoryOfTheOtherRateTypeIsAskedAbout)
{
    const QString variabile = QStringLiteral("Mutuo con garanzia reale a tasso variabile (dal 01-07-2004)");
    const struct {
        int scelta;
        int passo;
        QString categoria; // registered; empty when still on the step
    } casi[] = {{2, 34, QString()}, {1, 35, CategoriaFisso}, {0, 35, variabile}};
    for (const auto &caso : casi) {
        QStringList domande;
        dialoghi.altro = [&](QDialog &d) {
            if (auto *f = qobject_cast<msgform *>(&d)) {
                domande << f->strMessaggio;
                EXPECT_EQ(f->arrPulsanti,
                          (QStringList{QStringLiteral("Conferma e Prosegui"),
                                       QStringLiteral("Usa la categoria a tasso fisso"),
                                       QStringLiteral("Riproponi la selezione")}));
                f->pressed = caso.scelta;
            }
            return int(QDialog::Accepted);
        };
        nuovaTestata();
        ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
            u.importiEDate(QStringLiteral("100000"), QStringLiteral("15042008"), QStringLiteral("30062022"));
            u.tassoFisso(QStringLiteral("6,5"));
            ASSERT_NO_FATAL_FAILURE(u.controlloUsura());
            u.categoria(variabile);
            u.avanti();
            ASSERT_EQ(domande.size(), 1) << caso.scelta;
            EXPECT_TRUE(domande[0].startsWith(QStringLiteral("La categoria \"") + variabile +
                                              QStringLiteral("\" riguarda i tassi variabili, ma il tasso della "
                                                             "pratica è fisso.")))
                << domande[0].toStdString();
            EXPECT_EQ(u.passo(), caso.passo) << caso.scelta;
            if (!caso.categoria.isEmpty()) {
                EXPECT_EQ(w.guida().g.RispostePratica[34].toString(), caso.categoria) << caso.scelta;
            }
        })) << caso.scelta;
    }
}
