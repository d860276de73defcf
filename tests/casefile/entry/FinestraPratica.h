#pragma once

// The case window offscreen on a scratch case database: a new case in
// PraticaCorrente (12/2009-2 as the header window leaves it), the legal rates
// loaded, the window opened as the program opens it (apriPratica), and every
// dialog answered by the test (message boxes by `risposta`, any other dialog
// by `altro`). `Utente` types into the window's boxes and clicks its options
// as a user does.

#include "AperturaPratica.h"
#include "casefile/computation/RisultatoMovimento.h"
#include "casefile/entry/ui/DatiPratica.h"
#include "casefile/record/RecordPratica.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/grid/SpreadGrid.h"
#include "startup/schema/Schema.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

// Texts in failures as text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

struct Dialoghi {
    QStringList testi;
    int risposta = QMessageBox::No;
    // Dialogs other than message boxes; without it they are cancelled.
    std::function<int(QDialog &)> altro;
    Dialoghi()
    {
        ImpostaEsecutoreDialoghi([this](QDialog &d) { return esegui(d); });
    }
    ~Dialoghi() { ImpostaEsecutoreDialoghi({}); }
    int esegui(QDialog &d)
    {
        if (auto *m = qobject_cast<QMessageBox *>(&d)) {
            testi << m->text();
            return m->standardButtons() & QMessageBox::Yes ? risposta : int(QMessageBox::Ok);
        }
        testi << d.windowTitle();
        return altro ? altro(d) : int(QDialog::Rejected);
    }
    bool contiene(const QString &inizio) const
    {
        for (const QString &t : testi)
            if (t.startsWith(inizio))
                return true;
        return false;
    }
};

// Drives the guided entry of a shown window with the keyboard and the mouse.
class Utente
{
  public:
    explicit Utente(DatiPratica &w) : w(w) {}

    int passo() const { return w.guida().g.intPassoCorrente; }
    // Types a text over the whole of a box and leaves it with Tab.
    void scrivi(QLineEdit *campo, const QString &testo)
    {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Delete);
        QTest::keyClicks(campo, testo);
        QTest::keyClick(campo, Qt::Key_Tab);
    }
    void avanti() { w.cmdMenu_Nuovo[1]->click(); }
    void clic(int passo, int opzione) { w.opzioni[size_t(passo)][opzione]->click(); }
    // Presses "Avanti" until the current step is `fino` (or the walk stops).
    void finoA(int fino)
    {
        for (int i = 0; i < 40 && passo() < fino; ++i) {
            const int prima = passo();
            avanti();
            if (passo() == prima)
                return;
        }
    }
    // Steps 0 to 3: the capital and the dates, typed; on to step 4.
    void importiEDate(const QString &capitale, const QString &inizio, const QString &fine)
    {
        scrivi(w.txtCapitale, capitale);
        avanti();
        avanti();
        scrivi(w.txtDataInizio, inizio);
        avanti();
        scrivi(w.txtDataFine, fine);
        avanti();
    }
    // Steps 15 and 16: "Altri tassi", then the rate kind of step 16 (0
    // variable, 1 fixed, 2 tiered), chosen and not yet recorded.
    void altriTassi(int tipo)
    {
        finoA(15);
        clic(15, 1);
        avanti();
        clic(16, tipo);
    }
    // Steps 15 and 16: "Altri tassi", a fixed rate, `tasso` typed in its box.
    void tassoFisso(const QString &tasso)
    {
        altriTassi(1);
        scrivi(casella(QStringLiteral("txtTasso1_0")), tasso);
    }
    // Steps 32 to 34: the usury check asked for, on to the category grid.
    void controlloUsura()
    {
        finoA(32);
        ASSERT_EQ(passo(), 32);
        clic(32, 0);
        finoA(34);
        ASSERT_EQ(passo(), 34);
    }
    // A click on the option of the current step captioned `testo` ("Lire").
    void clicOpzione(const QString &testo)
    {
        for (QRadioButton *r : w.findChildren<QRadioButton *>())
            if (r->text() == testo && r->isVisible()) {
                QTest::mouseClick(r, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no option " << testo.toStdString();
    }
    // Step 34: the category `nome` selected in its grid, as a click selects it.
    void categoria(const QString &nome)
    {
        auto *g = w.findChild<QTableWidget *>(QStringLiteral("grdCategorie"));
        for (int r = 0; g && r < g->rowCount(); ++r)
            if (g->item(r, 1)->text() == nome) {
                g->setCurrentCell(r, 1);
                return;
            }
        ADD_FAILURE() << "no category " << nome.toStdString();
    }
    // Row `riga` of the movements grid, its cells from the date on as the
    // grid writes them.
    void movimento(int riga, const QStringList &celle)
    {
        SpreadGrid &g = *w.griglia();
        if (g.maxRows() < riga)
            g.setMaxRows(riga);
        for (int c = 0; c < celle.size(); ++c)
            g.setText(riga, c + 1, celle[c]);
    }
    // A click on the caption of summary row k: back to that step.
    void riga(int k)
    {
        for (QLabel *l : w.findChildren<QLabel *>())
            if (l->text() == w.guida().DidascaliaRiepilogo(k)) {
                QTest::mouseClick(l, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no summary row " << k;
    }
    QLineEdit *casella(const QString &nome) { return w.findChild<QLineEdit *>(nome); }
    QListWidget *lista(bool debitore)
    {
        return w.findChild<QListWidget *>(QStringLiteral("lstTasso%1").arg(int(debitore)));
    }

  private:
    DatiPratica &w;
};

class FinestraPratica : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        db = creaArchivio();
        dbArchivio = db;
        dbScal.reset();
        bRete = false;
        nuovaTestata();
        db->Execute(
            QStringLiteral(
                "INSERT INTO Dati (Numero, Anno, ProgressivoPratica, Chiave) VALUES (12, 2009, 2, ?);"),
            {dao::Variant(PraticaCorrente.Chiave)});
    }
    void TearDown() override
    {
        dbArchivio.reset();
        db.reset();
    }
    // The case database the window works on: the program's schema with the
    // legal rates; a fixture adds the rows it needs, or makes the archive as
    // a new installation does.
    virtual dao::DatabasePtr creaArchivio()
    {
        dao::DatabasePtr d = dao::Database::create(dir.file(QStringLiteral("VestroRiv.mdb")));
        CreaTabelleArchivio(*d);
        CaricaDatiTabella(*d, QStringLiteral("Tas_Lega"));
        return d;
    }
    // The case window as the program opens it, shown, with `uso` run while
    // it is open; its dialogs go to `dialoghi`. A new case unless `come`
    // says otherwise. False when it did not open or a fatal check failed.
    bool apriPratica(const ComeAprire &come, const std::function<void(DatiPratica &)> &uso)
    {
        return ApriFinestraPratica(come, uso, esecutore);
    }
    bool apriPratica(const std::function<void(DatiPratica &)> &uso) { return apriPratica({}, uso); }
    // The same with the window's user, who types and clicks in it.
    bool apriPratica(const ComeAprire &come, const std::function<void(DatiPratica &, Utente &)> &uso)
    {
        return apriPratica(come, [&](DatiPratica &w) {
            Utente u(w);
            uso(w, u);
        });
    }
    bool apriPratica(const std::function<void(DatiPratica &, Utente &)> &uso) { return apriPratica({}, uso); }
    // The stored case as the case list opens it to change it.
    static ComeAprire modifica(const QString &chiave = QString())
    {
        return {.stato = QStringLiteral("Modifica"), .chiave = chiave};
    }
    int righeDati() { return conta(QStringLiteral("Dati")); }
    // PraticaCorrente as the header window leaves it for case 12/2009-2.
    static void nuovaTestata()
    {
        AzzeraDatiPratica(false);
        PraticaCorrente.Numero = 12;
        PraticaCorrente.Anno = 2009;
        PraticaCorrente.ProgressivoPratica = 2;
        PraticaCorrente.Creditore = QStringLiteral("Rossi Mario");
        PraticaCorrente.Chiave = ChiavePratica(12, 2009, 2);
    }
    // The next case of a test: no case stored, PraticaCorrente and its row of
    // `Dati` as the header window leaves them for a new case.
    void nuovaPraticaVuota()
    {
        nuovaTestata();
        db->Execute(QStringLiteral("DELETE * FROM Dati;"));
        db->Execute(
            QStringLiteral("INSERT INTO Dati (Numero, Anno, ProgressivoPratica, Chiave) VALUES (12, 2009, 2, ?);"),
            {dao::Variant(PraticaCorrente.Chiave)});
    }
    // PraticaCorrente as the case list leaves it for the stored case.
    void dallElenco()
    {
        nuovaTestata();
        PraticaCorrente.DatiCompleti = true;
        PraticaCorrente.PraticaSalvata = true;
    }
    int conta(const QString &tabella)
    {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Count(*) FROM %1;").arg(tabella),
                                    dao::RecordsetType::Snapshot);
        return rs->Fields(0).toInt();
    }
    // A field of the case's row of `Dati`.
    dao::Variant campo(const QString &nome)
    {
        auto rs =
            db->OpenRecordset(QStringLiteral("SELECT %1 FROM Dati;").arg(nome), dao::RecordsetType::Snapshot);
        return rs->eof() ? dao::Variant() : rs->Fields(0);
    }

    // A runner of the dialogs of the test's own in place of `dialoghi`'s.
    void usaEsecutore(EsecutoreDialogo e)
    {
        esecutore = std::move(e);
        ImpostaEsecutoreDialoghi(esecutore);
    }

    TempDir dir;
    dao::DatabasePtr db;
    Dialoghi dialoghi;
    EsecutoreDialogo esecutore = [this](QDialog &d) { return dialoghi.esegui(d); };
};
