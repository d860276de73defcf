// Closing the case window: a case saved once is never deleted by closing,
// closing asks only when something changed since the last save (notes
// included), and the main window's function-key legend comes back.

#include "FinestraPratica.h"

#include "common/ui/Legenda.h"

#include <QMainWindow>
#include <QStatusBar>

namespace
{

// A new case walked to its end with the legal rate: 10.000 euro in 2021.
void compila(DatiPratica &w)
{
    Utente u(w);
    u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012021"), QStringLiteral("31122021"));
    u.finoA(35);
    ASSERT_EQ(u.passo(), 35);
}

} // namespace

TEST_F(FinestraPratica, ClosingNeverDeletesACaseSavedOnceAndAsksOnlyAfterAChange)
{
    struct Caso {
        const char *nome;
        bool registra;                           // "Registra" on tab 0 first
        std::function<void(DatiPratica &)> dopo; // what the user does afterwards
        bool domanda;                            // closing asks "non è stata registrata"
        int righeDati;                           // the case's row after "Yes"
    };
    const Caso casi[] = {
        // Saved, then the movements tab runs the end of the entry again: nothing changed.
        {"saved, then tab", true, [](DatiPratica &w) { w.CambiaScheda(1); }, false, 1},
        // Notes written after the save are a change like any other.
        {"saved, then notes", true,
         [](DatiPratica &w) {
             AgganciDatiPratica::annotazioni = [](QWidget *) {
                 PraticaCorrente.Annotazioni = QStringLiteral("x");
             };
             w.cmdMenu_Nuovo[3]->click();
         },
         true, 1},
        // A step changed after the save: asked, and the saved case stays as saved.
        {"saved, then capital", true,
         [](DatiPratica &w) {
             Utente u(w);
             u.riga(0);
             u.scrivi(w.txtCapitale, QStringLiteral("20000"));
         },
         true, 1},
        // Ended but never saved: asked, and abandoned.
        {"never saved", false, [](DatiPratica &w) { w.CambiaScheda(1); }, true, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        db->Execute(QStringLiteral("DELETE FROM Dati;"));
        db->Execute(
            QStringLiteral(
                "INSERT INTO Dati (Numero, Anno, ProgressivoPratica, Chiave) VALUES (12, 2009, 2, ?);"),
            {dao::Variant(ChiavePratica(12, 2009, 2))});
        nuovaTestata();
        ASSERT_TRUE(apriPratica([&](DatiPratica &w) {
            compila(w);
            if (c.registra) {
                w.cmdMenu_Nuovo[7]->click();
                ASSERT_TRUE(PraticaCorrente.PraticaSalvata);
                ASSERT_EQ(conta(QStringLiteral("RaccoltaInformazioni")), 35);
            }
            c.dopo(w);
            dialoghi.testi.clear();
            dialoghi.risposta = QMessageBox::Yes;
            w.cmdMenu_Nuovo[9]->click();
            EXPECT_EQ(dialoghi.contiene(QStringLiteral("La pratica non è stata registrata")), c.domanda)
                << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(conta(QStringLiteral("Dati")), c.righeDati);
            EXPECT_EQ(conta(QStringLiteral("RaccoltaInformazioni")), c.righeDati ? 35 : 0);
            if (c.righeDati) {
                EXPECT_DOUBLE_EQ(campo(QStringLiteral("CapitaleE")).toDouble(), 10000.0); // as saved
            }
        }));
    }
    AgganciDatiPratica::annotazioni = {};
}

TEST_F(FinestraPratica, AnExistingCaseIsKeptWhenClosedIncomplete)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w) {
        compila(w);
        w.cmdMenu_Nuovo[7]->click();
        w.cmdMenu_Nuovo[9]->click();
    }));
    dallElenco();
    ASSERT_TRUE(apriPratica(modifica(), [&](DatiPratica &w) {
        // A gross amount below the capital left by "Indietro", and off to the
        // movements: the end of the entry stops on step 1 and the case is
        // incomplete. (Left on its step, the tab change refuses it there
        // before the end of the entry runs, and the case stays complete.)
        Utente u(w);
        u.avanti();
        ASSERT_EQ(u.passo(), 1);
        u.scrivi(w.txtPrecetto, QStringLiteral("5000"));
        w.cmdMenu_Nuovo[0]->click();
        ASSERT_EQ(u.passo(), 0);
        w.CambiaScheda(1);
        ASSERT_EQ(w.schedaCorrente(), 0);
        ASSERT_FALSE(PraticaCorrente.DatiCompleti);
        dialoghi.risposta = QMessageBox::Yes;
        w.cmdMenu_Nuovo[9]->click();
        EXPECT_TRUE(dialoghi.contiene(QStringLiteral("L'inserimento dei dati giuridici non è completo.")));
        EXPECT_EQ(conta(QStringLiteral("Dati")), 1);
    }));
}

TEST_F(FinestraPratica, TheCaseWindowWritesItsKeysInTheMainLegendAndPutsTheMainOnesBack)
{
    QMainWindow principale;
    principale.setObjectName(QStringLiteral("MDIMain"));
    auto *tasti = new QLabel(LegendaPrincipale, &principale);
    tasti->setObjectName(QStringLiteral("Tasti"));
    principale.statusBar()->addPermanentWidget(tasti);
    const QString legenda =
        QStringLiteral("F1 = Help  |  F2 = Dottrina  |  F3 = Giur.  |  F8 = Tassi  |  "
                       "F9 = Indici  |  F10 = Usura  |  F11 = Riv.rapida  |  F12 = Dev.rapida");
    // Closed by "Chiudi", by Esc and by the title bar's close box.
    const std::function<void(DatiPratica &)> chiusure[] = {
        [](DatiPratica &w) { w.cmdMenu_Nuovo[9]->click(); },
        [](DatiPratica &w) { QTest::keyClick(&w, Qt::Key_Escape); },
        [](DatiPratica &w) { w.close(); },
    };
    dialoghi.risposta = QMessageBox::Yes;
    for (const auto &chiudi : chiusure) {
        nuovaTestata();
        ASSERT_TRUE(
            apriPratica({.stato = QStringLiteral("Modifica"), .padre = &principale}, [&](DatiPratica &w) {
                EXPECT_EQ(tasti->text(), legenda);
                chiudi(w);
                EXPECT_FALSE(w.isVisible());
                EXPECT_EQ(tasti->text(), LegendaPrincipale);
            }));
    }

    // Opened from the case list, the list's keys come back, not the main ones.
    tasti->setText(LegendaFinestra);
    nuovaTestata();
    ASSERT_TRUE(apriPratica({.stato = QStringLiteral("Modifica"), .padre = &principale}, [&](DatiPratica &w) {
        EXPECT_EQ(tasti->text(), legenda);
        w.cmdMenu_Nuovo[9]->click();
        EXPECT_EQ(tasti->text(), LegendaFinestra);
    }));
}
