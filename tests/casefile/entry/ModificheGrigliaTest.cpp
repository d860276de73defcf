// Closing the case window asks exactly when something would be lost: the
// grid's rows are compared with what was last saved, so a row made with the
// Down arrow, a cell emptied with Delete and an offered rate typed over with
// its own figure are changes, while looking at the movements or computing
// are not; a complete case opened as stored closes at once from any tab.

#include "FinestraGriglia.h"

namespace
{

using Passo = std::function<void(GrigliaInserimenti &)>;

class ModificheGriglia : public GrigliaInserimenti
{
  public:
    void clicPubblico(int r, int c) { clic(r, c); }
    void tastoPubblico(int k) { tasto(k); }
    void scriviPubblico(const QString &t) { scrivi(t); }
    DatiPratica &finestra() { return *w; }

  protected:
    // A saved case with one payment typed by keys, opened again from the
    // list; `uso` runs on it.
    bool casoRegistrato(const std::function<void()> &uso)
    {
        const bool registrato =
            apri(QStringLiteral("01-01-2021"), QStringLiteral("31-12-2021"), tassiLiberi, [&] {
                g().setActiveCell(2, col::Data);
                scrivi(QStringLiteral("15032021"));
                tasto(Qt::Key_Tab, 3);
                scrivi(QStringLiteral("100"));
                tasto(Qt::Key_Tab, 4); // imputation, both rates, causale
                scrivi(QStringLiteral("Acconto"));
                tasto(Qt::Key_Return);
                registraEChiudi();
            });
        return registrato && riapri(uso);
    }
};

} // namespace

TEST_F(ModificheGriglia, ClosingAsksAfterAChangeOfTheGridAndOnlyThen)
{
    struct Caso {
        const char *nome;
        Passo passo;
        bool domanda;
    };
    const Caso casi[] = {
        {"nothing but the movements tab", [](GrigliaInserimenti &) {}, false},
        {"computed again",
         [](GrigliaInserimenti &t) { static_cast<ModificheGriglia &>(t).finestra().Premi(11); }, false},
        // The rate the grid offered, typed over with its own figure: the
        // user's now, kept as typed by a save, lost by leaving unsaved.
        {"the offered rate typed over as it was",
         [](GrigliaInserimenti &t) {
             auto &m = static_cast<ModificheGriglia &>(t);
             m.clicPubblico(2, col::TassoCred);
             m.scriviPubblico(QStringLiteral("5"));
             m.tastoPubblico(Qt::Key_Return);
         },
         true},
        {"a periodic row made with the Down arrow",
         [](GrigliaInserimenti &t) {
             auto &m = static_cast<ModificheGriglia &>(t);
             m.finestra().findChild<QRadioButton *>(QStringLiteral("optTipoInserimento1"))->click();
             m.clicPubblico(2, col::Causale);
             m.tastoPubblico(Qt::Key_Down);
         },
         true},
        {"the causale emptied with Delete",
         [](GrigliaInserimenti &t) {
             auto &m = static_cast<ModificheGriglia &>(t);
             m.clicPubblico(2, col::Causale);
             m.tastoPubblico(Qt::Key_Delete);
         },
         true},
        {"the amount emptied with Delete",
         [](GrigliaInserimenti &t) {
             auto &m = static_cast<ModificheGriglia &>(t);
             m.clicPubblico(2, col::Importo);
             m.tastoPubblico(Qt::Key_Delete);
         },
         true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        db->Execute(QStringLiteral("DELETE FROM Dati;"));
        db->Execute(QStringLiteral("DELETE FROM ScalTot;"));
        db->Execute(
            QStringLiteral(
                "INSERT INTO Dati (Numero, Anno, ProgressivoPratica, Chiave) VALUES (12, 2009, 2, ?);"),
            {dao::Variant(ChiavePratica(12, 2009, 2))});
        nuovaTestata();
        ASSERT_TRUE(casoRegistrato([&] {
            w->CambiaScheda(1);
            ASSERT_EQ(w->schedaCorrente(), 1) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            ASSERT_EQ(g().text(2, col::Causale), QStringLiteral("Acconto"));
            c.passo(*this);
            dialoghi.testi.clear();
            dialoghi.risposta = QMessageBox::No;
            w->Premi(9);
            EXPECT_EQ(dialoghi.contiene(QStringLiteral("La pratica non è stata registrata")), c.domanda)
                << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            EXPECT_FALSE(dialoghi.contiene(QStringLiteral("L'inserimento dei dati giuridici")));
            // "No" keeps the window and what was typed.
            EXPECT_EQ(w->isVisible(), c.domanda);
        }));
    }
}

TEST_F(ModificheGriglia, ACompleteCaseOpenedAsStoredClosesAtOnceFromTheFirstTab)
{
    ASSERT_TRUE(casoRegistrato([&] { w->Premi(9); }));
    // As the main window opens a case: the record reset, the header read.
    AzzeraDatiPratica(false);
    PraticaCorrente.Numero = 12;
    PraticaCorrente.Anno = 2009;
    PraticaCorrente.ProgressivoPratica = 2;
    PraticaCorrente.Chiave = ChiavePratica(12, 2009, 2);
    ASSERT_TRUE(apriPratica(modifica(), [&](DatiPratica &f) {
        ASSERT_EQ(f.schedaCorrente(), 0);
        dialoghi.testi.clear();
        dialoghi.risposta = QMessageBox::No;
        f.cmdMenu_Nuovo[9]->click();
        EXPECT_TRUE(dialoghi.testi.isEmpty()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_FALSE(f.isVisible());
    }));
    // A case the header wrote alone (no amount, no dates) is still to be
    // entered: closing it says so, and keeps its row.
    db->Execute(QStringLiteral(
                    "INSERT INTO Dati (Numero, Anno, ProgressivoPratica, Chiave) VALUES (13, 2009, 1, ?);"),
                {dao::Variant(ChiavePratica(13, 2009, 1))});
    AzzeraDatiPratica(false);
    PraticaCorrente.Numero = 13;
    PraticaCorrente.Anno = 2009;
    PraticaCorrente.ProgressivoPratica = 1;
    PraticaCorrente.Chiave = ChiavePratica(13, 2009, 1);
    ASSERT_TRUE(apriPratica(modifica(), [&](DatiPratica &f) {
        dialoghi.testi.clear();
        dialoghi.risposta = QMessageBox::Yes;
        f.cmdMenu_Nuovo[9]->click();
        EXPECT_TRUE(dialoghi.contiene(QStringLiteral("L'inserimento dei dati giuridici non è completo.")))
            << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        EXPECT_EQ(conta(QStringLiteral("Dati")), 2);
    }));
}
