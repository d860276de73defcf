#pragma once

// A new case walked through the real case window with "Avanti", its
// questions answered by the test, payments typed in the movements grid as a
// user types them, and the computation run by the results tab.

#include "FinestraPratica.h"

#include "casefile/results/ui/RisultatiPratica.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/ui/msgform.h"

#include "tables/logica/TabelleTassi.h"
#include "tables/ui/Tabelle.h"
#include "tables/ui/VisualizzazioneEuribor.h"

#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableWidget>

namespace col
{
constexpr int Data = 1, Tipo = 2, Importo = 4, Imputazione = 5, Causale = 8;
}

// Positions in the family list of step 17: "Tasso di differimento o mora
// previdenziale", "Tasso per rimborsi degli Uffici ai contribuenti".
constexpr int FamigliaPrevidenziale = 9;
constexpr int FamigliaRimborsi = 13;

// Walks the steps of the open window with "Avanti" from where it stands,
// `passo` answering those it wants to first, as far as they go (step 35 at
// most).
inline void CamminaPassi(Utente &u, const std::function<void(int)> &passo)
{
    for (int i = 0; i < 60 && u.passo() < 35; ++i) {
        const int prima = u.passo();
        passo(prima);
        u.avanti();
        if (u.passo() == prima)
            break;
    }
}

// The answers of steps 15 to 17 for a variable rate of the family `famiglia`
// (its position in the list of step 17), `evasione` chosen there when asked.
inline void ScegliFamiglia(Utente &u, DatiPratica &w, int passo, int famiglia, bool evasione = false)
{
    if (passo == 15)
        u.clic(15, 1); // "Altri tassi"
    if (passo == 16)
        u.clic(16, 0); // variable
    if (passo == 17) {
        u.lista(false)->setCurrentRow(famiglia);
        if (evasione)
            w.findChild<QRadioButton *>(QStringLiteral("optSanzioni_1"))->click();
    }
}

// The Euribor options window of a case side, as the start-up wiring
// connects it; the test's TearDown clears the hook.
inline void CollegaOpzioniEuribor()
{
    AgganciDatiPratica::opzioniEuribor = [](QWidget *w, bool debitore, const QDate &inizio,
                                            RecordOpzioniEuribor &opzioni) {
        return tabelle::ApriOpzioniEuribor(w, debitore, opzioni, inizio);
    };
}

// The Euribor options window as the user fills it: the maturity `scadenza`
// and the date rule `regola` chosen where given, the rest as the window
// proposes it, then the button `pulsante`; the day base `giorni` ("365
// giorni") chosen where given.
inline int RispondiOpzioniEuribor(QDialog &d, const QString &scadenza = {}, const QString &regola = {},
                                  const QString &pulsante = QStringLiteral("&Conferma"),
                                  const QString &giorni = {})
{
    d.show();
    if (!giorni.isEmpty())
        for (QRadioButton *b : d.findChildren<QRadioButton *>())
            if (b->text() == giorni)
                b->click();
    if (!scadenza.isEmpty()) {
        // The item that names it, with the mark of a maturity no longer
        // published after a day, as the user reads it.
        auto *scadenze = d.findChild<QComboBox *>(QStringLiteral("cboTipoTasso"));
        int i = -1;
        for (int k = 0; k < scadenze->count() && i < 0; ++k)
            if (scadenze->itemText(k) == scadenza || scadenze->itemText(k).startsWith(scadenza + QStringLiteral(" (")))
                i = k;
        EXPECT_GE(i, 0) << "the maturity is offered";
        scadenze->setCurrentIndex(i);
    }
    if (!regola.isEmpty()) {
        auto *regole = d.findChild<QComboBox *>(QStringLiteral("cboFrequenzaMovimento"));
        regole->setCurrentIndex(regole->findText(regola));
    }
    for (QPushButton *b : d.findChildren<QPushButton *>())
        if (b->text() == pulsante)
            b->click();
    return d.result();
}

class CasoGuidato : public FinestraPratica
{
  protected:
    dao::DatabasePtr creaArchivio() override
    {
        dao::DatabasePtr d = FinestraPratica::creaArchivio();
        CaricaDatiTabella(*d, QStringLiteral("Tas_Mora"));
        return d;
    }
    void SetUp() override
    {
        FinestraPratica::SetUp();
        dialoghi.altro = [this](QDialog &d) {
            rispondiDomanda(d);
            return int(QDialog::Accepted);
        };
    }
    // The options of a Euribor family as the user takes them when their
    // window opens (RispondiOpzioniEuribor), every question of the program's
    // own answered as rispondiDomanda does, any other window refused.
    struct SceltaEuribor {
        QString scadenza, regola, giorni;
    };
    void rispondiOpzioniEuribor(std::function<SceltaEuribor()> sceltaEuribor)
    {
        dialoghi.altro = [this, sceltaEuribor](QDialog &d) {
            if (rispondiDomanda(d))
                return int(QDialog::Accepted);
            if (!qobject_cast<tabelle::OpzioniTassoEuribor *>(&d))
                return int(QDialog::Rejected);
            const SceltaEuribor s = sceltaEuribor();
            return RispondiOpzioniEuribor(d, s.scadenza, s.regola, QStringLiteral("&Conferma"), s.giorni);
        };
    }
    // A question of the program's own: its text kept, answered by `scelta`.
    // False for any other dialog.
    bool rispondiDomanda(QDialog &d)
    {
        auto *f = qobject_cast<msgform *>(&d);
        if (!f)
            return false;
        domande << f->strMessaggio;
        f->pressed = scelta;
        return true;
    }
    // A new case of `capitale` from `inizio` to `fine`, its steps walked with
    // "Avanti" (`passo` answers those it wants to) as far as they go (step
    // 35 at most); `uso` runs there, `w` being the window and `u` its user.
    // False when the window did not open or a fatal check failed.
    bool apri(const QString &capitale, const QString &inizio, const QString &fine,
              const std::function<void(int)> &passo, const std::function<void()> &uso)
    {
        return apriPratica([&](DatiPratica &f) {
            w = &f;
            u = std::make_unique<Utente>(f);
            u->importiEDate(capitale, inizio, fine);
            CamminaPassi(*u, passo);
            uso();
            u.reset();
            w = nullptr;
        });
    }
    QWidget *fuoco() { return QApplication::focusWidget() ? QApplication::focusWidget() : w; }
    void tasto(int k, int volte = 1)
    {
        for (int i = 0; i < volte; ++i) {
            QTest::keyClick(fuoco(), Qt::Key(k));
            QCoreApplication::processEvents();
        }
    }
    void scrivi(const QString &testo)
    {
        for (QChar c : testo)
            QTest::keyClick(fuoco(), c.toLatin1());
    }
    void clicCella(int r, int c)
    {
        SpreadGrid &g = *w->griglia();
        const QRect rect = g.visualItemRect(g.item(r - 1, c - 1));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, rect.center());
    }
    // The date of a new row `riga` of the movements tab: the date cell of the
    // row is the active cell, the user clicks it, types and leaves it by Tab.
    void dataDellaRiga(int riga, const QString &data)
    {
        if (w->schedaCorrente() != 1)
            w->cmdTab[1]->click();
        ASSERT_EQ(w->schedaCorrente(), 1);
        SpreadGrid &g = *w->griglia();
        if (g.maxRows() < riga)
            g.setMaxRows(riga);
        g.setActiveCell(riga, col::Data);
        clicCella(riga, col::Data);
        scrivi(data);
        tasto(Qt::Key_Tab);
    }
    // A payment typed on row `riga` of the movements tab: its date, its
    // amount, "ad Interessi" as the grid proposes or "al Capitale" chosen in
    // the imputation cell, and its description.
    void pagamento(int riga, const QString &data, const QString &importo, bool alCapitale,
                   const QString &causale = QStringLiteral("Acconto"))
    {
        dataDellaRiga(riga, data);
        if (::testing::Test::HasFatalFailure())
            return;
        clicCella(riga, col::Importo);
        scrivi(importo);
        tasto(Qt::Key_Tab);
        if (alCapitale) {
            clicCella(riga, col::Imputazione);
            auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
            ASSERT_TRUE(combo) << "no imputation list";
            QTest::keyClick(combo, Qt::Key_Down);
            QTest::keyClick(combo, Qt::Key_Return);
            QCoreApplication::processEvents();
        } else {
            tasto(Qt::Key_Tab); // on to the rate cell, which offers the rate of the day
        }
        clicCella(riga, col::Causale);
        scrivi(causale);
        tasto(Qt::Key_Return);
    }
    // A new sum typed on row `riga` of the movements tab: its date, "Nuovo
    // capitale" chosen in the type list, its amount, the rate the grid
    // offers, and its description.
    void nuovaSomma(int riga, const QString &data, const QString &importo,
                    const QString &causale = QStringLiteral("Nuovo versamento"))
    {
        dataDellaRiga(riga, data);
        if (::testing::Test::HasFatalFailure())
            return;
        clicCella(riga, col::Tipo);
        auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
        ASSERT_TRUE(combo) << "no type list";
        QTest::keyClick(combo, Qt::Key_Down); // "Nuovo capitale"
        QTest::keyClick(combo, Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_EQ(w->griglia()->text(riga, col::Tipo), QStringLiteral("Nuovo capitale"));
        clicCella(riga, col::Importo);
        scrivi(importo);
        tasto(Qt::Key_Tab, 2); // on to the rate cell, which offers the rate of the day
        clicCella(riga, col::Causale);
        scrivi(causale);
        tasto(Qt::Key_Return);
    }
    // The text of the visible label that begins with `inizio`.
    QString etichetta(const QString &inizio)
    {
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->isVisibleTo(w) && l->text().startsWith(inizio))
                return l->text();
        return QString();
    }
    double calcola()
    {
        w->cmdTab[2]->click();
        EXPECT_EQ(w->schedaCorrente(), 2) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        return w->dblTotInt;
    }

    // The period of the last computation that ends on `data` ("dd-mm-yyyy")
    // and lasts at least a day; nullptr when there is none.
    static const RisultatoMovimento *periodoAl(const char *data)
    {
        const QDate d = QDate::fromString(QString::fromLatin1(data), QStringLiteral("dd-MM-yyyy"));
        const RisultatoMovimento *trovato = nullptr;
        for (const RisultatoMovimento &m : MovimentiCalcolati)
            if (m.DataMovimento == d && m.GiorniPeriodo > 0)
                trovato = &m;
        return trovato;
    }

    DatiPratica *w = nullptr; // the window while it is open
    std::unique_ptr<Utente> u;
    QStringList domande;
    int scelta = 0; // "Conferma e Prosegui"
};

// A guided case on an archive made as the program makes it at the first
// start, with its tables as shipped: one archive for the suite, a copy of it
// for every test.
class CasoSuNuovaInstallazione : public CasoGuidato
{
  protected:
    static void SetUpTestSuite()
    {
        s_dir = new TempDir();
        CreaArchivioIniziale(s_dir->file(QStringLiteral("VestroRiv.mdb")), ChiaveDatabase())->close();
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    dao::DatabasePtr creaArchivio() override
    {
        const QString file = dir.file(QStringLiteral("VestroRiv.mdb"));
        EXPECT_TRUE(QFile::copy(s_dir->file(QStringLiteral("VestroRiv.mdb")), file));
        return dao::Database::open(file, ChiaveDatabase());
    }
    void SetUp() override
    {
        CasoGuidato::SetUp();
        RegistraRisultatiPratica();
        // As the start reads it from the new archive's preferences.
        bytArrotondamentoISTAT = 1;
        CollegaOpzioniEuribor();
    }
    void TearDown() override
    {
        AgganciDatiPratica::opzioniEuribor = {};
        CasoGuidato::TearDown();
    }

  private:
    inline static TempDir *s_dir = nullptr;
};
