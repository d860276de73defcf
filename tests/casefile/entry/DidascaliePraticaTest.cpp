// The case window as the user walks it, on the screen of the run (1366x768 or
// 1920x1080) with the program's font: every step of the guided entry, every
// tab, the results of a computed case and each dialog the walk opens (the
// program's messages, the band editor, the case summary, the notes, the
// end-date correction) show their captions whole, inside the screen.

#include "FinestraPratica.h"

#include "casefile/entry/ui/CorrezioneDataFinale.h"
#include "casefile/management/ui/Gestione.h"
#include "casefile/results/ui/RisultatiPratica.h"
#include "common/globals/StatoProgramma.h"
#include "common/ui/Carattere.h"
#include "common/ui/msgform.h"
#include "support/Didascalie.h"

#include <QStackedWidget>
#include <QTableWidget>

#include <map>
#include <set>

namespace
{

// One walk of the guided entry: the option clicked at some steps (step ->
// option), the rate picked from the lists of rates and the step it ends on
// (24 with the bands opens the band editor, which the walk closes unsaved).
struct Percorso {
    const char *nome;
    std::map<int, int> opzioni;
    int tasso;
    int fine;
};

class DidascaliePratica : public FinestraPratica
{
  protected:
    void SetUp() override
    {
        ImpostaCarattereProgramma();
        ASSERT_TRUE(schermoEFontDelProgramma());
        FinestraPratica::SetUp();
        RegistraRisultatiPratica();
        // As the start-up wiring fills them.
        AgganciDatiPratica::riepilogoPratica = [](DatiPratica &f) {
            gestione::MostraRiepilogoDatiPratica(&f, VociRiepilogoPratica(f), bytArrotondamentoISTAT != 0);
        };
        AgganciDatiPratica::annotazioni = [](QWidget *w) { gestione::MostraAnnotazioni(w); };
        AgganciDatiPratica::messaggioCategorie = [](QWidget *w, const QString &html) {
            return gestione::MostraMessaggioCategorieUsura(w, html) == 0 ? 0 : 1;
        };
        CaricaDatiTabella(*db, QStringLiteral("CategorieOperazioni"));
        db->Execute(QStringLiteral("INSERT INTO Tas_Prim (Data, Tasso, TassoAuto) VALUES (?, 5, True);"),
                    {dao::Variant(QDate(2003, 1, 1))});
        // Every dialog is measured shown, then answered as FinestraPratica's
        // Dialoghi does: questions Yes, the program's notices with their first
        // button, other dialogs closed.
        usaEsecutore([this](QDialog &d) {
            misura(&d, d.objectName().isEmpty() ? d.windowTitle() : d.objectName());
            d.hide();
            if (auto *m = qobject_cast<QMessageBox *>(&d)) {
                dialoghi.testi << m->text();
                return int(m->standardButtons() & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok);
            }
            dialoghi.testi << d.windowTitle();
            if (auto *f = qobject_cast<msgform *>(&d)) {
                f->pressed = 0;
                return int(QDialog::Accepted);
            }
            // The usury category notice: the category is confirmed.
            if (d.findChild<QPushButton *>(QStringLiteral("cmdScegli")))
                d.findChild<QPushButton *>(QStringLiteral("cmdConferma"))->click();
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        AgganciDatiPratica::riepilogoPratica = {};
        AgganciDatiPratica::annotazioni = {};
        AgganciDatiPratica::messaggioCategorie = {};
        FinestraPratica::TearDown();
    }
    // A window measured as the user sees it: shown, its layout settled.
    void misura(QWidget *w, const QString &dove)
    {
        if (!w->isVisible())
            w->show();
        QCoreApplication::processEvents();
        viste.insert(w->objectName());
        for (const QString &t : didascalieTagliate(w) + fuoriSchermo(w))
            if (!tagliate.contains(dove + QStringLiteral(": ") + t))
                tagliate << dove + QStringLiteral(": ") + t;
    }
    std::string elenco() const { return tagliate.join(QLatin1Char('\n')).toStdString(); }

    QStringList tagliate;
    std::set<QString> viste;
};

// Every step panel as a walk reaches it; the walks between them pass all 36,
// the debtor panels both before and after their answer.
TEST_F(DidascaliePratica, EveryStepOfTheGuidedEntry)
{
    const Percorso percorsi[] = {
        {"prime rate", {{15, 1}, {16, 0}}, 8, 35},
        {"revaluation, capital revalued whole", {{4, 6}, {7, 0}, {10, 0}, {11, 1}, {12, 0}}, 0, 35},
        {"revaluation, capital revalued step by step", {{4, 6}, {7, 0}, {10, 0}, {11, 1}, {12, 1}}, 0, 35},
        {"variable rates, debtor, points, usury check",
         {{15, 1}, {16, 0}, {19, 1}, {22, 0}, {23, 1}, {24, 0}, {26, 2}, {29, 1}, {32, 0}},
         3,
         35},
        {"fixed and banded rates", {{15, 1}, {16, 1}, {22, 0}, {23, 1}, {24, 2}}, 17, 24},
    };
    std::set<int> passi;
    for (const Percorso &p : percorsi) {
        nuovaTestata();
        ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
            const QString via = QString::fromLatin1(p.nome);
            auto guarda = [&] {
                passi.insert(u.passo());
                misura(&w, QStringLiteral("step %1 (%2)").arg(u.passo()).arg(via));
            };
            guarda();
            u.scrivi(w.txtCapitale, QStringLiteral("10000"));
            u.avanti();
            guarda();
            u.avanti();
            guarda();
            u.scrivi(w.txtDataInizio, QStringLiteral("01012004"));
            u.avanti();
            guarda();
            u.scrivi(w.txtDataFine, QStringLiteral("30062005"));
            u.avanti();
            for (int i = 0; i < 45 && u.passo() < 35; ++i) {
                guarda();
                const int k = u.passo();
                if (auto o = p.opzioni.find(k);
                    o != p.opzioni.end() && o->second < w.opzioni[size_t(k)].size())
                    u.clic(k, o->second);
                if (k == 17)
                    u.lista(false)->setCurrentRow(p.tasso);
                if (k == 25)
                    u.lista(true)->setCurrentRow(p.tasso);
                if (k == 34)
                    if (auto *c = w.findChild<QTableWidget *>(QStringLiteral("grdCategorie"));
                        c && c->rowCount() > 0)
                        c->selectRow(0);
                if (k == 20 || k == 27)
                    u.scrivi(u.casella(QStringLiteral("txtPunti%1").arg(int(k == 27))), QStringLiteral("2"));
                if (k == 22 || k == 23)
                    guarda(); // a debtor answer shows more of the panel
                u.avanti();
                if (u.passo() == k)
                    break;
            }
            guarda();
            EXPECT_EQ(u.passo(), p.fine)
                << p.nome << ": " << dialoghi.testi.join(QLatin1Char('|')).toStdString();
            w.close();
        }));
    }
    QStringList mancanti;
    for (int k = 0; k <= 35; ++k)
        if (!passi.count(k))
            mancanti << QString::number(k);
    EXPECT_TRUE(viste.count(QStringLiteral("Scaglioni"))) << "the band editor was not opened";
    EXPECT_TRUE(mancanti.isEmpty()) << "steps no walk reached: "
                                    << mancanti.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(tagliate.isEmpty()) << elenco();
}

// The tabs of a computed case, its movement detail, the case summary, the
// notes and the end-date correction.
TEST_F(DidascaliePratica, ResultsOfAComputedCaseAndTheirDialogs)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012004"), QStringLiteral("30062005"));
        u.altriTassi(0);
        u.avanti();
        u.lista(false)->setCurrentRow(8); // prime rate: a note in the detail
        u.finoA(35);
        ASSERT_EQ(u.passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();

        w.cmdTab[1]->click();
        ASSERT_EQ(w.schedaCorrente(), 1);
        u.movimento(2, {QStringLiteral("01-06-2005"), QStringLiteral("Pagamento"), QStringLiteral("Euro"),
                        QStringLiteral("-500,00"), QStringLiteral("ad Interessi"), QStringLiteral("0,000"),
                        QStringLiteral("0,000"), QStringLiteral("Acconto")});
        misura(&w, QStringLiteral("movements tab"));
        w.cmdTab[2]->click();
        ASSERT_EQ(w.schedaCorrente(), 2) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
        ASSERT_TRUE(w.ultimoCalcoloRiuscito());
        misura(&w, QStringLiteral("results tab"));

        auto *vedi = w.findChild<QPushButton *>(QStringLiteral("lblRiepilogoDati"));
        ASSERT_TRUE(vedi);
        vedi->click();
        EXPECT_TRUE(viste.count(QStringLiteral("RiepilogoDatiPratica")));

        w.cmdTab[3]->click();
        ASSERT_EQ(w.schedaCorrente(), 3);
        misura(&w, QStringLiteral("detail tab, movement 1"));
        w.cmdMenu_Nuovo[13]->click(); // next movement: the payment with the prime-rate note
        misura(&w, QStringLiteral("detail tab, movement 2"));
        w.cmdTab[4]->click();
        misura(&w, QStringLiteral("print tab"));

        w.Premi(3); // notes
        EXPECT_TRUE(viste.count(QStringLiteral("Annotazioni")) ||
                    dialoghi.contiene(QStringLiteral("Annotazioni")));

        CorrezioneDataFinale data(&w);
        data.strNuovaData = QStringLiteral("31-12-2005");
        data.Carica();
        misura(&data, QStringLiteral("end-date correction"));
        data.close();
        w.close();
        EXPECT_TRUE(tagliate.isEmpty()) << elenco();
    }));
}

} // namespace
