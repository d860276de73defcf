// The case window with the windows of the other subsystems that it opens:
// "Visualizza i dati della pratica" opens the case summary, the movement
// detail of a prime-rate case shows the note on the rate no longer published,
// and the Euribor options window sets the options of the case being entered.

#include "CasoGuidato.h"

#include "casefile/management/ui/Gestione.h"
#include "casefile/results/ui/RisultatiPratica.h"
#include "casefile/results/ui/SchedaDettaglio.h"
#include "common/ui/msgform.h"
#include "tables/ui/Tabelle.h"
#include "tables/ui/VisualizzazioneEuribor.h"

#include "common/globals/StatoProgramma.h"
#include <QAbstractItemView>
#include <QComboBox>

TEST_F(FinestraPratica, SummaryButtonAndPrimeRateNoteOfTheDetail)
{
    RegistraRisultatiPratica();
    // As the start-up wiring fills it.
    AgganciDatiPratica::riepilogoPratica = [](DatiPratica &f) {
        gestione::MostraRiepilogoDatiPratica(&f, VociRiepilogoPratica(f), bytArrotondamentoISTAT != 0);
    };
    // The prime rate of our own fixture: 5 % from 2003 (the supplied table is empty).
    db->Execute(QStringLiteral("INSERT INTO Tas_Prim (Data, Tasso, TassoAuto) VALUES (?, 5, True);"),
                {dao::Variant(QDate(2003, 1, 1))});
    QStringList finestre;
    QString riepilogo;
    dialoghi.altro = [&](QDialog &d) {
        finestre << d.objectName();
        if (auto *f = qobject_cast<msgform *>(&d)) // the prime-rate notice: "OK"
            f->pressed = 0;
        if (d.objectName() == QLatin1String("RiepilogoDatiPratica"))
            if (auto *grd = d.findChild<QAbstractItemView *>(QStringLiteral("grdDati")))
                for (int r = 0; r < grd->model()->rowCount(); ++r)
                    riepilogo += grd->model()->index(r, 1).data().toString() + QLatin1Char('|');
        return int(QDialog::Accepted);
    };

    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012004"), QStringLiteral("30062005"));
        u.altriTassi(0);
        u.avanti();
        ASSERT_EQ(u.passo(), 17);
        u.lista(false)->setCurrentRow(8); // prime rate
        u.finoA(35);
        ASSERT_EQ(u.passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_TRUE(finestre.contains(QStringLiteral("msgform")) ||
                    dialoghi.contiene(QStringLiteral("Dalla data")));

        w.cmdTab[1]->click();
        ASSERT_EQ(w.schedaCorrente(), 1);
        u.movimento(2, {QStringLiteral("01-03-2005"), QStringLiteral("Pagamento"), QStringLiteral("Euro"),
                        QStringLiteral("-1.000,00"), QStringLiteral("ad Interessi"), QStringLiteral("0,000"),
                        QStringLiteral("0,000"), QStringLiteral("Acconto")});
        w.cmdTab[2]->click();
        ASSERT_EQ(w.schedaCorrente(), 2) << dialoghi.testi.join(QStringLiteral("|")).toStdString();

        // The summary of the case's answers.
        auto *vedi = w.findChild<QPushButton *>(QStringLiteral("lblRiepilogoDati"));
        ASSERT_TRUE(vedi);
        vedi->click();
        EXPECT_TRUE(finestre.contains(QStringLiteral("RiepilogoDatiPratica")));
        EXPECT_TRUE(riepilogo.contains(QStringLiteral("Prime-rate"))) << riepilogo.toStdString();

        // The detail: the payment of 01-03-2005 carries the prime-rate note, the
        // last day of the prime rate (31-12-2004) does not.
        w.cmdTab[3]->click();
        ASSERT_EQ(w.schedaCorrente(), 3);
        SchedaDettaglio *dettaglio = SchedaDettaglioDi(w);
        ASSERT_TRUE(dettaglio);
        auto *nota = dettaglio->findChild<QLabel *>(QStringLiteral("Label4"));
        ASSERT_TRUE(nota);
        const QString testo =
            QStringLiteral("Dalla data del 1° gennaio 2005 il tasso prime-rate non è più rilevato");
        QCoreApplication::processEvents(); // the tab's widgets are shown by the event loop
        EXPECT_FALSE(nota->isVisibleTo(&w) && nota->text().startsWith(testo));
        w.cmdMenu_Nuovo[13]->click(); // next movement
        QCoreApplication::processEvents();
        EXPECT_TRUE(nota->isVisibleTo(&w));
        EXPECT_TRUE(nota->text().startsWith(testo)) << nota->text().toStdString();
    }));
}

// The Euribor options are the case's own: chosen in the options window for one
// case, they are saved with it and reopened with it, and a case entered after
// it computes on the options chosen for that case alone.
TEST_F(FinestraPratica, EachCaseComputesOnTheEuriborOptionsChosenForIt)
{
    db->BeginTrans(); // thousands of rows: one write to the disk
    CaricaDatiTabella(*db, QStringLiteral("Tas_Euribor360"));
    db->CommitTrans();
    CollegaOpzioniEuribor();
    QString scadenza;     // the maturity the user picks in the options window
    QStringList mostrate; // the maturity the window showed as it opened
    dialoghi.altro = [&](QDialog &d) {
        auto *o = qobject_cast<tabelle::OpzioniTassoEuribor *>(&d);
        if (!o)
            return int(QDialog::Rejected);
        o->show();
        mostrate << o->cboTipoTasso->currentText();
        o->cboTipoTasso->setCurrentIndex(o->cboTipoTasso->findText(scadenza));
        o->cmdMenu[0]->click(); // "Conferma"
        return int(QDialog::Accepted);
    };
    const auto calcola = [&](DatiPratica &w) {
        w.cmdTab[1]->click();
        EXPECT_EQ(w.schedaCorrente(), 1) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        w.cmdMenu_Nuovo[11]->click();
        EXPECT_TRUE(w.ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        return w.dblTotInt;
    };
    // A new case walked to its end with the maturity `s` chosen, then `poi`.
    const auto nuovaPratica = [&](const QString &s, const std::function<void(DatiPratica &)> &poi) {
        scadenza = s;
        EXPECT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
            u.importiEDate(QStringLiteral("10000"), QStringLiteral("01022023"), QStringLiteral("31032023"));
            u.altriTassi(0);
            u.avanti();
            EXPECT_EQ(u.passo(), 17);
            u.lista(false)->setCurrentRow(11); // Euribor
            u.avanti();                        // opens the options window
            u.finoA(35);
            EXPECT_EQ(u.passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            poi(w);
        }));
    };

    // Euribor 360, first day of each month, 10.000,00 from 01-02-2023 to
    // 31-03-2023, the first day productive; the fixings of 01-02-2023 and
    // 01-03-2023 (data/reference/Tas_Euribor360.csv):
    //   1 month: 2,190 and 2,487; 3 months: 2,483 and 2,783.
    // The March rate runs from its row of 28-02 ("dal 01-03-2023"): February
    // has 27 days and the first day (28), March 31; each period's interest
    // is rounded to the cent:
    //   1 month:  10.000 × 2,190 % × 28/365 = 16,8000 → 16,80
    //           + 10.000 × 2,487 % × 31/365 = 21,1225 → 21,12   = 37,92
    //   3 months: 10.000 × 2,483 % × 28/365 = 19,0477 → 19,05
    //           + 10.000 × 2,783 % × 31/365 = 23,6364 → 23,64   = 42,69
    const QString chiaveUno = PraticaCorrente.Chiave;
    nuovaPratica(QStringLiteral("1 mese"), [&](DatiPratica &w) {
        EXPECT_EQ(w.guida().m.cred.opzioniEuribor.Colonna, QStringLiteral("1 mese"));
        EXPECT_NEAR(calcola(w), 37.92, 1e-9);
        w.cmdMenu_Nuovo[7]->click(); // "Registra"
        EXPECT_EQ(campo(QStringLiteral("Euribor_Colonna")).toString(), QStringLiteral("1 mese"));
        w.cmdMenu_Nuovo[9]->click();
    });

    // A second case, 13/2009, entered after it: the options window opens on
    // the defaults, not on the first case's choice.
    nuovaTestata();
    PraticaCorrente.Numero = 13;
    PraticaCorrente.ProgressivoPratica = 1;
    PraticaCorrente.Chiave = ChiavePratica(13, 2009, 1);
    db->Execute(QStringLiteral(
                    "INSERT INTO Dati (Numero, Anno, ProgressivoPratica, Chiave) VALUES (13, 2009, 1, ?);"),
                {dao::Variant(PraticaCorrente.Chiave)});
    nuovaPratica(QStringLiteral("3 mesi"), [&](DatiPratica &w) {
        EXPECT_EQ(mostrate, (QStringList{QStringLiteral("6 mesi"), QStringLiteral("6 mesi")}));
        EXPECT_NEAR(calcola(w), 42.69, 1e-9);
        w.cmdMenu_Nuovo[7]->click();
        w.cmdMenu_Nuovo[9]->click();
    });

    // The first case reopened computes on its own options again.
    dallElenco();
    ASSERT_TRUE(apriPratica(modifica(chiaveUno), [&](DatiPratica &w) {
        EXPECT_EQ(w.guida().m.cred.opzioniEuribor.Colonna, QStringLiteral("1 mese"));
        EXPECT_NEAR(calcola(w), 37.92, 1e-9);
        EXPECT_EQ(mostrate.size(), 2); // the reopened case asked nothing
        AgganciDatiPratica::opzioniEuribor = {};
    }));
}
