// The case window offscreen: a new case entered through its steps, ended,
// computed, and the close questions; the end-date correction dialog.

#include "FinestraPratica.h"
#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/computation/RisultatoMovimento.h"
#include "casefile/entry/ui/CorrezioneDataFinale.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

TEST_F(FinestraPratica, NewCaseEnteredStepByStepAndComputed)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w) {
        EXPECT_EQ(w.windowTitle(),
                  QStringLiteral("Calcolo completo - Inserimento dei dati della pratica n. 12/2009-2"));
        EXPECT_FALSE(w.cmdMenu_Nuovo[2]->isEnabled()); // no capital, no start date
        EXPECT_FALSE(w.cmdMenu_Nuovo[0]->isEnabled());

        w.txtCapitale->setText(QStringLiteral("10.000,00"));
        w.Premi(1);
        ASSERT_EQ(w.guida().g.intPassoCorrente, 1);
        w.Premi(1);
        w.txtDataInizio->setText(QStringLiteral("01-01-2010"));
        w.Premi(1);
        w.txtDataFine->setText(QStringLiteral("31-12-2020"));
        w.Premi(1);
        ASSERT_EQ(w.guida().g.intPassoCorrente, 4);
        ASSERT_TRUE(w.opzioni[4][0]->isChecked()); // currency credit
        w.Premi(1);                                // credit type
        w.Premi(1);                                // first day productive
        w.Premi(1);                                // interest only
        w.Premi(1);                                // step 8
        ASSERT_EQ(w.guida().g.intPassoCorrente, 15);
        EXPECT_TRUE(w.opzioni[15][0]->isChecked()); // legal rate
        for (int i = 0; i < 10 && w.guida().g.intPassoCorrente < 35; ++i)
            w.Premi(1);
        ASSERT_EQ(w.guida().g.intPassoCorrente, 35);
        EXPECT_FALSE(w.cmdMenu_Nuovo[1]->isEnabled());
        EXPECT_TRUE(w.cmdMenu_Nuovo[2]->isEnabled());

        w.Premi(2); // end of the data entry: the movements tab
        EXPECT_EQ(w.schedaCorrente(), 1);
        EXPECT_TRUE(PraticaCorrente.DatiCompleti);
        EXPECT_EQ(w.griglia()->text(1, 1), QStringLiteral("01-01-2010"));
        // The movements page opens ready for typing the first movement.
        QWidget *fuoco = w.focusWidget();
        EXPECT_TRUE(fuoco && (fuoco == w.griglia() || w.griglia()->isAncestorOf(fuoco)))
            << (fuoco ? fuoco->objectName().toStdString() : std::string("nessuno"));

        w.Premi(11); // compute: the summary tab
        ASSERT_TRUE(w.ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_EQ(w.schedaCorrente(), 2);
        // Hand computation in FineInserimentoTest.cpp: 1,045.74 with the first
        // day productive, each period's interest kept to the cent.
        EXPECT_NEAR(w.dblTotInt, 1045.74, 1e-9);
        EXPECT_TRUE(w.lblRiepilogoRisultati->text().contains(QStringLiteral("1.045,74")))
            << w.lblRiepilogoRisultati->text().toStdString();
        EXPECT_TRUE(w.lblRiepilogoRisultati->text().contains(QStringLiteral("11.045,74")));

        // Saved, the case closes without a question.
        w.Premi(7);
        EXPECT_TRUE(PraticaCorrente.PraticaSalvata);
        dialoghi.testi.clear();
        w.Premi(9);
        EXPECT_TRUE(dialoghi.testi.isEmpty());
        EXPECT_EQ(conta(QStringLiteral("Dati")), 1);
    }));
}

// The summary of the answers follows the step: on a window of the size a
// laptop gives, the row of each step the user reaches with "Avanti" is in
// view (at step 30 it was below the visible part), and so is step 1's
// again when the user clicks back to it.
TEST_F(FinestraPratica, StepsSummaryScrollsToTheCurrentStep)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w) {
        w.resize(1000, 620);
        QScrollArea *riepilogo = nullptr;
        for (QScrollArea *a : w.findChildren<QScrollArea *>())
            if (auto *g = qobject_cast<QGroupBox *>(a->widget());
                g && g->title().contains("Riepilogo dei dati"))
                riepilogo = a;
        ASSERT_TRUE(riepilogo);
        // The caption of the current step is the one framed in red.
        const auto inVista = [&]() -> std::string {
            for (QLabel *l : riepilogo->widget()->findChildren<QLabel *>())
                if (l->styleSheet().contains(QStringLiteral("border"))) {
                    const QRect r(l->mapTo(riepilogo->viewport(), QPoint(0, 0)), l->size());
                    return riepilogo->viewport()->rect().contains(r)
                               ? std::string()
                               : l->text().toStdString() + " out of view";
                }
            return "no current step";
        };
        ASSERT_GT(riepilogo->verticalScrollBar()->maximum(), 0) << "the summary fits: the test shows nothing";
        Utente u(w);
        u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012010"), QStringLiteral("31122020"));
        int visti = 0;
        for (int i = 0; i < 40 && u.passo() < 35; ++i) {
            EXPECT_EQ(inVista(), std::string()) << "step " << u.passo();
            const int prima = u.passo();
            u.avanti();
            if (u.passo() == prima)
                break;
            ++visti;
        }
        EXPECT_GE(u.passo(), 30);
        EXPECT_GT(riepilogo->verticalScrollBar()->value(), 0);
        u.riga(0);
        EXPECT_EQ(u.passo(), 0);
        EXPECT_EQ(inVista(), std::string());
        EXPECT_GE(visti, 5);
    }));
}

TEST_F(FinestraPratica, SavedCaseReopensWithItsAnswersAndMovements)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w) {
        PrimiPassi(w, QStringLiteral("10.000,00"), QStringLiteral("01-01-2021"),
                   QStringLiteral("31-12-2021"));
        for (int i = 0; i < 5; ++i)
            w.Premi(1);
        ASSERT_EQ(w.guida().g.intPassoCorrente, 15);
        w.opzioni[15][1]->click(); // other rates
        w.Premi(1);
        ASSERT_EQ(w.guida().g.intPassoCorrente, 16);
        w.opzioni[16][1]->click(); // fixed
        auto *tasso = w.findChild<QLineEdit *>(QStringLiteral("txtTasso1_0"));
        ASSERT_TRUE(tasso && tasso->isVisibleTo(&w));
        tasso->setText(QStringLiteral("10"));
        w.Premi(1);
        for (int i = 0; i < 10 && w.guida().g.intPassoCorrente < 35; ++i)
            w.Premi(1);
        ASSERT_EQ(w.guida().g.intPassoCorrente, 35);
        w.Premi(2);
        SpreadGrid &g = *w.griglia();
        ASSERT_GE(g.maxRows(), 2);
        const QStringList r2{QStringLiteral("02-07-2021"),
                             QStringLiteral("Nuovo capitale"),
                             QStringLiteral("Euro"),
                             QStringLiteral("1.000,00"),
                             QString(),
                             QStringLiteral("10,000"),
                             QStringLiteral("0,000"),
                             QStringLiteral("Fattura")};
        for (int c = 0; c < 8; ++c)
            g.setText(2, c + 1, r2[c]);
        w.Premi(11);
        ASSERT_TRUE(w.ultimoCalcoloRiuscito());
        // With the first day productive every sum earns on its due date:
        // 10,000 x 10% from 01-01 to 02-07, 183 days = 501.37; then 11,000 x
        // 10% for the 182 days after 02-07 = 548.493151 and the new sum's own
        // first day, 1,000 x 10% / 365 = 0.273973: 548.767123 -> 548.77.
        EXPECT_NEAR(w.dblTotInt, 1050.14, 1e-9);
        w.Premi(7);
        ASSERT_TRUE(PraticaCorrente.PraticaSalvata);
        w.Premi(9);
    }));
    // Opened again from the case list: the answers are recorded as each step
    // shows, the grid holds the stored movement, the computation agrees.
    PraticaCorrente.DatiCompleti = true;
    PraticaCorrente.PraticaSalvata = true;
    ASSERT_TRUE(apriPratica(modifica(), [&](DatiPratica &w) {
        EXPECT_EQ(w.guida().g.righe[0].valore, QStringLiteral("€. 10.000,00"));
        EXPECT_EQ(w.griglia()->text(2, 8), QStringLiteral("Fattura"));
        for (int i = 0; i < 40 && w.guida().g.intPassoCorrente < 35; ++i)
            w.Premi(1);
        ASSERT_EQ(w.guida().g.intPassoCorrente, 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_EQ(w.guida().g.righe[16].valore, QStringLiteral("Fisso (10,000)"));
        w.CambiaScheda(2); // end of entry and compute on the way
        EXPECT_EQ(w.schedaCorrente(), 2);
        EXPECT_NEAR(w.dblTotInt, 1050.14, 1e-9);
        w.Premi(9);
    }));

    // Opened from the case list to print at once: computed, on the print tab.
    ASSERT_TRUE(apriPratica({.stato = QStringLiteral("Modifica"), .stampaDirettamente = true},
                            [&](DatiPratica &stampa) {
                                QCoreApplication::processEvents();
                                QCoreApplication::processEvents();
                                EXPECT_EQ(stampa.schedaCorrente(), 4);
                                EXPECT_NEAR(stampa.dblTotInt, 1050.14, 1e-9);
                            }));
}

TEST_F(FinestraPratica, CloseQuestionDefaultsToNoAndYesDeletesANewCase)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w) {
        dialoghi.risposta = QMessageBox::No;
        w.Premi(9);
        ASSERT_EQ(dialoghi.testi.size(), 1);
        EXPECT_TRUE(
            dialoghi.testi[0].startsWith(QStringLiteral("L'inserimento dei dati giuridici non è completo.")));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(conta(QStringLiteral("Dati")), 1);
        dialoghi.risposta = QMessageBox::Yes;
        w.Premi(9);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(conta(QStringLiteral("Dati")), 0);
    }));
}

TEST_F(FinestraPratica, LeavingTheFirstTabNeedsCapitalAndStartDate)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w) {
        w.CambiaScheda(2);
        EXPECT_EQ(w.schedaCorrente(), 0);
        ASSERT_FALSE(dialoghi.testi.isEmpty());
        EXPECT_TRUE(dialoghi.testi.last().startsWith(
            QStringLiteral("Il capitale puro originario e la data dalla quale")));
    }));
}

TEST_F(FinestraPratica, MovementsGridRules)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w) {
        PrimiPassi(w, QStringLiteral("10.000,00"), QStringLiteral("01-01-2010"),
                   QStringLiteral("31-12-2020"));
        for (int i = 0; i < 20 && w.guida().g.intPassoCorrente < 35; ++i)
            w.Premi(1);
        w.Premi(2);
        ASSERT_EQ(w.schedaCorrente(), 1);
        SpreadGrid &g = *w.griglia();
        ASSERT_EQ(g.maxRows(), 2); // free entry added a blank row after the capital

        // A date before the start is refused and emptied.
        dialoghi.testi.clear();
        g.setText(2, 1, QStringLiteral("31-12-2009"));
        emit g.editEnded(2, 1, true);
        EXPECT_TRUE(
            dialoghi.testi.value(0).startsWith(QStringLiteral("La data è anteriore a quella di decorrenza")));
        EXPECT_TRUE(g.text(2, 1).isEmpty());
        // After the end: No empties it, Yes opens the correction and keeps it.
        dialoghi.risposta = QMessageBox::No;
        g.setText(2, 1, QStringLiteral("01-01-2021"));
        emit g.editEnded(2, 1, true);
        EXPECT_TRUE(g.text(2, 1).isEmpty());
        dialoghi.risposta = QMessageBox::Yes;
        dialoghi.testi.clear();
        g.setText(2, 1, QStringLiteral("01-01-2021"));
        emit g.editEnded(2, 1, true);
        EXPECT_EQ(g.text(2, 1), QStringLiteral("01-01-2021"));
        EXPECT_EQ(dialoghi.testi.value(1), QStringLiteral("Correzione della data finale del conteggio"));
        EXPECT_EQ(g.text(2, 3), QStringLiteral("Euro"));

        // The type cell of a dated row starts as a payment; the amount takes its sign.
        g.setText(2, 1, QStringLiteral("15-01-2015"));
        emit g.activeCellChanged(2, 1, 2, 2);
        EXPECT_EQ(g.text(2, 2), QStringLiteral("Pagamento"));
        emit g.activeCellChanged(2, 2, 2, 4);
        EXPECT_EQ(g.text(2, 5), QStringLiteral("ad Interessi"));
        EXPECT_EQ(g.text(2, 4), QStringLiteral("0"));
        g.setText(2, 4, QStringLiteral("500"));
        emit g.editEnded(2, 4, true);
        EXPECT_EQ(g.text(2, 4), QStringLiteral("-500,00"));
        g.setText(2, 2, QStringLiteral("Nuovo capitale"));
        emit g.comboSelectionChanged(2, 2);
        EXPECT_EQ(g.text(2, 4), QStringLiteral("500,00"));
        emit g.activeCellChanged(2, 4, 2, 6);
        EXPECT_EQ(g.text(2, 6), QStringLiteral("0,500")); // the legal rate of 2015, locked
        EXPECT_TRUE(g.isCellLocked(2, 6));

        // Facilitated entry: a copy one month later.
        w.findChild<QRadioButton *>(QStringLiteral("optTipoInserimento1"))->setChecked(true);
        g.setActiveCell(2, 8);
        emit g.leaveGridForward();
        ASSERT_EQ(g.maxRows(), 3);
        EXPECT_EQ(g.text(3, 1), QStringLiteral("15-02-2015"));
        EXPECT_EQ(g.text(3, 4), QStringLiteral("500,00"));
        EXPECT_TRUE(g.text(3, 5).isEmpty());

        // The delete button of a row, confirmed.
        dialoghi.risposta = QMessageBox::Yes;
        emit g.buttonClicked(2, 9);
        ASSERT_EQ(g.maxRows(), 2);
        EXPECT_EQ(g.text(2, 1), QStringLiteral("15-02-2015"));
    }));
}

TEST(CorrezioneDataFinaleTest, ConfirmWritesTheDateAndAnEmptyDateIsRefused)
{
    Dialoghi dialoghi;
    // The case this dialog corrects, whatever a test before left open.
    AzzeraDatiPratica(false);
    PraticaCorrente.DataInizio = QStringLiteral("01-01-2009");
    PraticaCorrente.DataFine = QStringLiteral("31-12-2009");
    QString scritta;
    CorrezioneDataFinale dlg;
    dlg.strNuovaData = QStringLiteral("15-03-2010");
    dlg.conferma = [&](const QString &d) { scritta = d; };
    dlg.Carica();
    EXPECT_TRUE(
        dlg.lblMessaggio->text().endsWith(QStringLiteral("spostandola almeno alla data del 15-03-2010")));
    dlg.txtDataFinale->setText(QString());
    EXPECT_FALSE(dlg.Conferma());
    EXPECT_EQ(dialoghi.testi.value(0), QStringLiteral("La data non può essere vuota"));
    EXPECT_EQ(PraticaCorrente.DataFine, QStringLiteral("31-12-2009"));
    dlg.txtDataFinale->setText(QStringLiteral("01-02-2010")); // earlier than proposed: stored as typed
    EXPECT_TRUE(dlg.Conferma());
    EXPECT_EQ(scritta, QStringLiteral("01-02-2010"));
    EXPECT_EQ(PraticaCorrente.DataFine, QStringLiteral("01-02-2010"));
}

// --- Euribor cases through the window: never an end of the program ---------------

namespace
{

// Walks a new case up to the rate family list with a variable rate.
void finoAllaFamiglia(DatiPratica &w, const QString &inizio, const QString &fine)
{
    PrimiPassi(w, QStringLiteral("10.000,00"), inizio, fine);
    for (int i = 0; i < 5; ++i)
        w.Premi(1);
    ASSERT_EQ(w.guida().g.intPassoCorrente, 15);
    w.opzioni[15][1]->click(); // other rates
    w.Premi(1);
    w.opzioni[16][0]->click(); // variable: a family of rates
    w.Premi(1);
    ASSERT_EQ(w.guida().g.intPassoCorrente, 17);
}

class FinestraEuribor : public FinestraPratica
{
  protected:
    void SetUp() override
    {
        FinestraPratica::SetUp();
        db->BeginTrans(); // seven thousand rows: one write to the disk
        CaricaDatiTabella(*db, QStringLiteral("Tas_Euribor360"));
        db->CommitTrans();
        // What the options window writes when the user confirms it.
        AgganciDatiPratica::opzioniEuribor = [this](QWidget *, bool, const QDate &, RecordOpzioniEuribor &o) {
            o = scelta;
            return true;
        };
    }
    void TearDown() override
    {
        AgganciDatiPratica::opzioniEuribor = {};
        FinestraPratica::TearDown();
    }
    RecordOpzioniEuribor scelta{QStringLiteral("1 mese"), QStringLiteral("1° giorno di ogni mese"),
                                QStringLiteral("360")};
};

} // namespace

TEST_F(FinestraEuribor, CaseStartingAfterTheLatestFixingComputesOnThatFixing)
{
    // The supplied fixings end on 04-05-2026 (1 month: 1.939%). A case from
    // June 2026 takes that fixing for every month and computes; one warning
    // naming the months comes with the computation's message.
    ASSERT_TRUE(apriPratica([&](DatiPratica &w) {
        finoAllaFamiglia(w, QStringLiteral("01-06-2026"), QStringLiteral("31-12-2026"));
        w.guida().m.cred.opzioniEuribor = scelta; // as chosen on an earlier pass
        w.findChild<QListWidget *>(QStringLiteral("lstTasso0"))->setCurrentRow(11); // Euribor
        EXPECT_TRUE(w.guida().c.lblFamiglia[0].contains(QStringLiteral(": 1,939%")))
            << w.guida().c.lblFamiglia[0].toStdString();
        w.Premi(1);
        EXPECT_DOUBLE_EQ(w.guida().m.cred.curTassoConvenzionale, 1.939);
        for (int i = 0; i < 20 && w.guida().g.intPassoCorrente < 35; ++i)
            w.Premi(1);
        ASSERT_EQ(w.guida().g.intPassoCorrente, 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        dialoghi.testi.clear();
        w.Premi(2);
        EXPECT_EQ(w.schedaCorrente(), 1);
        EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();

        w.Premi(11);
        ASSERT_TRUE(w.ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        ASSERT_EQ(dialoghi.testi.size(), 1) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        const QString &avviso = dialoghi.testi[0];
        EXPECT_TRUE(avviso.startsWith(QStringLiteral("Il calcolo è stato eseguito con")))
            << avviso.toStdString();
        // The fixing used and the months that took it, in one sentence.
        EXPECT_TRUE(avviso.contains(QStringLiteral("Tasso Euribor a 1 mese (360 giorni) disponibile fino al "
                                                   "04-05-2026: per giugno-dicembre 2026 è applicata la "
                                                   "quotazione di maggio.")))
            << avviso.toStdString();
        // No fixing after May: one period at 1.939% from 01-06 to 31-12-2026,
        // 213 days, one more with the first day productive:
        // 10,000 × 1.939% × 214 / 365 = 113.684384 → 113.68.
        const QVector<RisultatoMovimento> &r = *w.contestoCalcolo().movimenti;
        ASSERT_EQ(r.size(), 2);
        EXPECT_DOUBLE_EQ(r.at(0).TassoApplicato, 1.939);
        EXPECT_NEAR(w.dblTotInt, 113.68, 1e-9);
    }));
}

TEST_F(FinestraEuribor, MaturityWithoutFixingsAtTheStartIsReportedAndTheWindowStays)
{
    // The 2-week maturity is quoted from 15-10-2001 only: a case from 2000
    // has no fixing to take. The window says so with the error's number and
    // stays on the family step.
    scelta.Colonna = QStringLiteral("2 settimane");
    ASSERT_TRUE(apriPratica([&](DatiPratica &w) {
        finoAllaFamiglia(w, QStringLiteral("01-03-2000"), QStringLiteral("31-12-2002"));
        w.guida().m.cred.opzioniEuribor = scelta; // as chosen on an earlier pass
        dialoghi.testi.clear();
        w.findChild<QListWidget *>(QStringLiteral("lstTasso0"))->setCurrentRow(11);
        EXPECT_TRUE(w.guida().c.lblFamiglia[0].contains(
            QStringLiteral("Manca il tasso Euribor a 2 settimane (base 360 giorni) del 01-03-2000")))
            << w.guida().c.lblFamiglia[0].toStdString();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.guida().g.intPassoCorrente, 17);
        dialoghi.testi.clear();
        w.Premi(1); // Avanti meets the same lookup: reported, never thrown
        ASSERT_FALSE(dialoghi.testi.isEmpty());
        EXPECT_TRUE(dialoghi.testi.last().contains(QStringLiteral("Errore #513 - Manca il tasso Euribor")))
            << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_EQ(w.guida().g.intPassoCorrente, 17);
        EXPECT_TRUE(w.isVisible());
    }));
}

// F11 and F12 typed while the capital box has the keyboard, as it has when
// the window opens: the box takes the key's release, so the twins answer the
// press, once, in the window itself or in one held inside the main window.
TEST_F(FinestraPratica, TwinsOpenFromTheKeysTypedInABox)
{
    QStringList aperti;
    AgganciDatiPratica::rivalutazioneModale = [&](QWidget *w) {
        aperti << QStringLiteral("F11 ") + w->objectName();
    };
    AgganciDatiPratica::devalutazioneModale = [&](QWidget *w) {
        aperti << QStringLiteral("F12 ") + w->objectName();
    };
    ASSERT_TRUE(apriPratica([&](DatiPratica &w) {
        QApplication::setActiveWindow(&w);
        w.txtCapitale->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(w.txtCapitale->hasFocus());
        for (Qt::Key k : {Qt::Key_F11, Qt::Key_F12})
            QTest::keyClick(w.txtCapitale, k);
        w.hide(); // closed as the program closes it, its box leaving the focus while the window lives
    }));
    AgganciDatiPratica::rivalutazioneModale = nullptr;
    AgganciDatiPratica::devalutazioneModale = nullptr;
    EXPECT_EQ(aperti, (QStringList{QStringLiteral("F11 DatiPratica"), QStringLiteral("F12 DatiPratica")}));
}
