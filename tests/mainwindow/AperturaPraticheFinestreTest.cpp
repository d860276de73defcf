// The roads of a case file from the main window's menu, through the windows
// the program really opens: the selection by number, the not-found
// question, the header window, the closing list and the case window.

#include "app/FinestraPrincipaleCollegata.h"

#include "casefile/entry/ui/DatiPratica.h"
#include "casefile/management/elenco/CancellazionePratiche.h"
#include "casefile/management/elenco/TestataPratica.h"
#include "casefile/management/ui/DatiTestataPratica.h"
#include "casefile/management/ui/EliminaPratiche.h"
#include "casefile/management/ui/SelezionaPratica.h"
#include "casefile/record/RecordPratica.h"
#include "common/globals/StatoProgramma.h"
#include "common/ui/msgform.h"
#include "mainwindow/ui/MDIMain.h"
#include "platform/grid/DataGrid.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>

#include <functional>

using dao::Variant;

namespace
{

class AperturaPraticheFinestreTest : public FinestraPrincipaleCollegata
{
  protected:
    void SetUp() override
    {
        FinestraPrincipaleCollegata::SetUp();
        bProtezioneAttiva = false;
        ApriFinestraPrincipale();
        risposta = [this](QDialog &d) {
            aperti << d.objectName();
            if (auto *s = qobject_cast<gestione::SelezionaPratica *>(&d)) {
                if (tasti) {
                    tasti(*s);
                    return s->result();
                }
                s->txtNumero->setText(numero);
                s->txtAnno->setText(anno);
                s->cmdOK->click();
                return s->result();
            }
            if (auto *m = qobject_cast<msgform *>(&d)) {
                m->cmdPulsante(sceltaMancante)->click();
                return m->result();
            }
            if (auto *t = qobject_cast<gestione::DatiTestataPratica *>(&d)) {
                numeroTestata << t->txtNumero->text();
                progressivoTestata << (t->txtProgressivo->isVisibleTo(t) ? t->txtProgressivo->text() : QString());
                if (!numeroCorretto.isEmpty())
                    t->txtNumero->setText(numeroCorretto);
                if (!annoCorretto.isEmpty())
                    t->txtAnno->setText(annoCorretto);
                t->cmdMenu_Nuovo[0]->click(); // "&Avanti"
                return t->result();
            }
            if (auto *p = qobject_cast<DatiPratica *>(&d)) {
                pratiche << p->strStato + " " + p->strChiavePratica;
                return int(QDialog::Rejected);
            }
            if (qobject_cast<QMessageBox *>(&d))
                return int(QMessageBox::Yes);
            return int(QDialog::Rejected);
        };
    }
    // A case as the header window writes it, with movements as the saved case holds them.
    QString pratica(int n, int a, int progressivo, const QString &creditore, int movimenti = 0)
    {
        gestione::DatiTestata t;
        t.Numero = n;
        t.Anno = qint16(a);
        t.Creditore = creditore;
        const QDateTime ora(QDate(2024, 3, 1), QTime(9, 0));
        if (progressivo == 1) {
            EXPECT_EQ(gestione::InserisciNuovaPratica(*dbArchivio, t, ora), gestione::EsitoScrittura::Scritta);
        } else {
            t.ProgressivoPratica = qint16(progressivo);
            EXPECT_EQ(gestione::DuplicaPratica(*dbArchivio, ChiavePratica(n, qint16(a), 1), t, ora),
                      gestione::EsitoScrittura::Scritta);
        }
        const QString chiave = t.Chiave();
        for (int i = 0; i < movimenti; ++i)
            dbArchivio->Execute("INSERT INTO ScalTot (Data, AnticipoE, Chiave, Causale, ValutaOriginaria) "
                                "VALUES (?, ?, ?, \"Pagamento\", \"E\");",
                                {Variant(QDate(2024, 1, 10 + i)), Variant(100.0 * (i + 1)), Variant(chiave)});
        return chiave;
    }
    long conta(const QString &sql, const dao::Params &p = {})
    {
        auto rs = dbArchivio->OpenRecordset(sql, dao::RecordsetType::Snapshot, p);
        return rs->eof() ? 0 : long(dao::nzLong(rs->Fields(0)));
    }
    bool erroreMostrato() const
    {
        for (const QString &m : messaggi)
            if (m.contains("Errore #"))
                return true;
        return false;
    }

    // The user's keys in the selection dialog, in place of a click on OK.
    std::function<void(gestione::SelezionaPratica &)> tasti;
    QStringList aperti, pratiche, numeroTestata, progressivoTestata;
    QString numero, anno, numeroCorretto, annoCorretto;
    int sceltaMancante = 3;
};

// "La pratica n. 5/2024 non esiste" -> "&Nuova pratica": the user corrects
// the number in the header window; the case window opens on the case written.
TEST_F(AperturaPraticheFinestreTest, NewCaseFromTheNotFoundQuestionOpensTheCaseWritten)
{
    numero = "5";
    anno = "2024";
    sceltaMancante = 2; // "&Nuova pratica"
    numeroCorretto = "8";
    finestra->Voce("itmModificaPratica")->trigger();
    EXPECT_EQ(numeroTestata, QStringList{"5"}); // pre-filled with the number first typed
    ASSERT_EQ(pratiche.size(), 1) << qPrintable(aperti.join(","));
    EXPECT_EQ(pratiche[0], "Modifica 000000820240001");
    EXPECT_FALSE(erroreMostrato()) << qPrintable(messaggi.join("|"));
    EXPECT_EQ(conta("SELECT Count(*) FROM Dati;"), 1);
    EXPECT_EQ(conta("SELECT Count(*) FROM Dati WHERE Numero = 8 And Anno = 2024;"), 1);
}

// A number whose case survives only as its duplicate (progressive 2) opens that case.
TEST_F(AperturaPraticheFinestreTest, CaseUnderProgressiveTwoOpensByNumber)
{
    pratica(12, 2024, 1, "Primo");
    const QString seconda = pratica(12, 2024, 2, "Secondo");
    gestione::ChiudiPratiche(*dbArchivio, {{12, 2024, 1}});
    ASSERT_EQ(conta("SELECT Count(*) FROM Dati;"), 1);
    numero = "12";
    anno = "2024";
    finestra->Voce("itmModificaPratica")->trigger();
    EXPECT_FALSE(aperti.contains("msgform")) << qPrintable(aperti.join(","));
    EXPECT_EQ(progressivoTestata, QStringList{"2"});
    ASSERT_EQ(pratiche.size(), 1);
    EXPECT_EQ(pratiche[0], "Modifica " + seconda);
    EXPECT_FALSE(erroreMostrato()) << qPrintable(messaggi.join("|"));
}

// A case closed through the closing list keeps its movements; a new case
// typed with its number and year starts empty and takes nothing from it.
TEST_F(AperturaPraticheFinestreTest, NewCaseOnTheKeyOfAClosedCase)
{
    const QString chiave = pratica(3, 2024, 1, "Chiusa", 2);
    finestra->Voce("itmElimina")->trigger();
    auto *lista = finestra->findChild<gestione::EliminaPratiche *>();
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->grdRisultato->rows(), 1);
    lista->grdRisultato->setCurrentRowIndex(0);
    lista->Cancella(); // "&Cancella", answered Yes
    ASSERT_EQ(conta("SELECT Count(*) FROM Dati;"), 0);
    ASSERT_EQ(conta("SELECT Count(*) FROM ScalTot WHERE Chiave = ?;", {Variant(chiave)}), 2);

    numeroCorretto = "3";
    annoCorretto = "2024";
    finestra->Voce("itmNuovaPratica")->trigger();
    ASSERT_EQ(pratiche.size(), 1) << qPrintable(aperti.join(","));
    EXPECT_EQ(conta("SELECT Count(*) FROM Dati WHERE Chiave = ?;", {Variant(chiave)}), 1);
    EXPECT_EQ(conta("SELECT Count(*) FROM ScalTot WHERE Chiave = ?;", {Variant(chiave)}), 0);
    // The closed case and its two movements, together under the key it now has.
    auto rs = dbArchivio->OpenRecordset("SELECT Chiave, Creditore FROM PraticheEsaurite;",
                                        dao::RecordsetType::Snapshot);
    ASSERT_FALSE(rs->eof());
    const QString archiviata = rs->Fields(0).toString();
    EXPECT_EQ(rs->Fields(1).toString(), "Chiusa");
    EXPECT_NE(archiviata, chiave);
    EXPECT_EQ(conta("SELECT Count(*) FROM ScalTot WHERE Chiave = ?;", {Variant(archiviata)}), 2);
}

} // namespace

// The selection by number from the keyboard: Enter in the number goes on to
// the year, Enter in the year opens the case (a two-digit year completed);
// Tab on to the buttons, Enter presses the one that has the focus.
TEST_F(AperturaPraticheFinestreTest, EnterInTheSelectionDialogOpensTheCase)
{
    const QString chiave = pratica(12, 2024, 1, "Primo");
    const auto scrivi = [](QWidget *w, const QString &t) {
        for (QChar c : t)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, c.toLatin1());
    };
    const auto tasto = [](QWidget *w, Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, k);
    };
    const struct {
        const char *nome;
        QString anno;
        int tab; // Tab presses after the year, then Enter
        bool apre;
    } casi[] = {
        {"Enter in the year", "2024", 0, true},
        {"two-digit year", "24", 0, true},
        {"Tab to OK, Enter", "2024", 1, true},
        {"Tab to Annulla, Enter", "2024", 2, false},
    };
    for (const auto &c : casi) {
        pratiche.clear();
        tasti = [&](gestione::SelezionaPratica &s) {
            s.show();
            s.activateWindow();
            s.txtNumero->setFocus();
            QCoreApplication::processEvents();
            scrivi(&s, "12");
            tasto(&s, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), s.txtAnno) << c.nome;
            scrivi(&s, c.anno);
            for (int i = 0; i < c.tab; ++i)
                tasto(&s, Qt::Key_Tab);
            tasto(&s, Qt::Key_Return);
        };
        finestra->Voce("itmModificaPratica")->trigger();
        if (c.apre) {
            ASSERT_EQ(pratiche.size(), 1) << c.nome << " " << qPrintable(aperti.join(","));
            EXPECT_EQ(pratiche[0], "Modifica " + chiave) << c.nome;
        } else {
            EXPECT_TRUE(pratiche.isEmpty()) << c.nome;
        }
    }
    EXPECT_FALSE(erroreMostrato()) << qPrintable(messaggi.join("|"));
}
