// The results tab, the detail tab and the print tab as widgets.

#include "casefile/entry/AperturaPratica.h"
#include "casefile/entry/ui/DatiPratica.h"
#include "casefile/record/MovimentiScal.h"
#include "casefile/record/RecordPratica.h"
#include "casefile/record/SalvaPratica.h"
#include "casefile/results/prospetti/CasoEsempio.h"
#include "casefile/results/ui/AnteprimaStampa.h"
#include "casefile/results/ui/PannelloStampe.h"
#include "casefile/results/ui/RegistraReportWord.h"
#include "casefile/results/ui/RisultatiPratica.h"
#include "casefile/results/ui/SchedaDettaglio.h"
#include "casefile/results/ui/SchedaSituazione.h"
#include "casefile/results/ui/StampaProspetti.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "common/ui/msgform.h"
#include "platform/dao/Database.h"
#include "platform/sys/Settings.h"
#include "startup/schema/Schema.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

class RisultatiUi : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        sys::setSettingsFile(dir.file(QStringLiteral("impostazioni.ini")));
        // A desktop of our own, without applications: nothing opens RTF documents.
        for (const char *v : Variabili) {
            salvate << qgetenv(v);
            qputenv(v, dir.file(QStringLiteral("xdg-vuoto")).toUtf8());
        }
        aperte.clear();
        ImpostaEsecutoreDialoghi([this](QDialog &d) { return esegui(d); });
        RegistraStampaWord(StampaWord{});
    }
    // Every modal dialog is recorded by its window name and closed at once.
    int esegui(QDialog &d)
    {
        if (auto *a = qobject_cast<AnteprimaStampa *>(&d)) {
            aperte << a->impostazioni().nomeFinestra;
            pagine << a->documento().pageCount();
            titoli << a->windowTitle();
        }
        return int(QDialog::Rejected);
    }
    void TearDown() override
    {
        ImpostaEsecutoreDialoghi({});
        RegistraStampaWord(StampaWord{});
        sys::setSettingsFile(QString());
        for (int i = 0; i < 4; ++i)
            qputenv(Variabili[i], salvate.at(i));
    }
    static constexpr const char *Variabili[4] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME",
                                                 "XDG_DATA_DIRS"};
    QList<QByteArray> salvate;
    TempDir dir;
    QStringList aperte;
    QList<int> pagine;
    QStringList titoli;
};

} // namespace

TEST_F(RisultatiUi, ResultsTabShowsTheComputedSituation)
{
    CasoEsempio caso(dir.path(), Scenario::Base);
    ASSERT_TRUE(caso.riuscito()) << caso.errore().toStdString();
    SchedaSituazione scheda;
    EXPECT_TRUE(scheda.Label42->isHidden());
    scheda.Mostra(risultati::MostraSituazioneContabile(risultati::DatiDaContesto(caso.ctx)));
    EXPECT_EQ(scheda.lblTitolo->text(), QStringLiteral("SITUAZIONE CONTABILE AL 31-12-2021"));
    EXPECT_EQ(scheda.txtImportoE[6]->text(), QStringLiteral("9.946,78"));
    EXPECT_EQ(scheda.txtImporto[7]->text(), QStringLiteral("21.298.970"));
    EXPECT_FALSE(scheda.Label42->isHidden());
    EXPECT_TRUE(scheda.txtImporto[0]->isReadOnly());
}

TEST_F(RisultatiUi, DetailTabNavigatesWithinTheMovements)
{
    CasoEsempio caso(dir.path(), Scenario::Usura);
    ASSERT_TRUE(caso.riuscito()) << caso.errore().toStdString();
    SchedaDettaglio scheda;
    risultati::OpzioniVista o = risultati::OpzioniDaContesto(caso.ctx, caso.pratica);
    scheda.Imposta(&caso.movimenti, o, QStringLiteral("€"));
    EXPECT_EQ(scheda.Label[39]->text(), QStringLiteral("Totale movimenti: n. 2"));
    EXPECT_EQ(scheda.Label[42]->text(), QStringLiteral("Movimento n. 1"));
    EXPECT_FALSE(scheda.Label[15]->isHidden());                // usury check: section C2 shown
    QTest::mouseClick(scheda.cmdMovimento[1], Qt::LeftButton); // previous on the first: stays
    EXPECT_EQ(scheda.intMovimentoCorrente(), 0);
    QTest::mouseClick(scheda.cmdMovimento[3], Qt::LeftButton); // last
    EXPECT_EQ(scheda.Label[42]->text(), QStringLiteral("Movimento n. 2"));
    QTest::mouseClick(scheda.cmdMovimento[2], Qt::LeftButton); // next on the last: stays
    EXPECT_EQ(scheda.intMovimentoCorrente(), 1);
    // 10,000 × 10% × 184 / 365 = 504.109589
    EXPECT_EQ(scheda.TextE[7]->text(), QStringLiteral("504,11"));
}

TEST_F(RisultatiUi, ThePrintTabTheCaseWindowOpens)
{
    // A case entered and computed in the case window, as the user does it:
    // 10,000 euro at the legal rate from 2010 to 2020.
    auto db = dao::Database::create(dir.file(QStringLiteral("VestroRiv.mdb")));
    CreaTabelleArchivio(*db);
    CaricaDatiTabella(*db, QStringLiteral("Tas_Lega"));
    dbArchivio = db;
    dbScal.reset();
    bRete = false;
    AzzeraDatiPratica(false);
    PraticaCorrente.Numero = 3;
    PraticaCorrente.Anno = 2024;
    PraticaCorrente.ProgressivoPratica = 1;
    PraticaCorrente.Chiave = ChiavePratica(3, 2024, 1);
    db->Execute(
        QStringLiteral("INSERT INTO Dati (Numero, Anno, ProgressivoPratica, Chiave) VALUES (3, 2024, 1, ?);"),
        {dao::Variant(PraticaCorrente.Chiave)});
    RegistraRisultatiPratica();
    const auto esecutore = [this](QDialog &d) { return esegui(d); };
    ASSERT_TRUE(ApriFinestraPratica(
        {},
        [&](DatiPratica &w) {
            PrimiPassi(w, QStringLiteral("10.000,00"), QStringLiteral("01-01-2010"),
                       QStringLiteral("31-12-2020"));
            for (int i = 0; i < 40 && w.guida().g.intPassoCorrente < 35; ++i)
                w.Premi(1);
            ASSERT_EQ(w.guida().g.intPassoCorrente, 35);
            w.Premi(2); // end of the data entry

            w.CambiaScheda(4); // computed on the way
            ASSERT_TRUE(w.ultimoCalcoloRiuscito());
            ASSERT_EQ(w.schedaCorrente(), 4);
            PannelloStampe *p = PannelloStampeDi(w);
            ASSERT_NE(p, nullptr);
            // One print tab: the only report buttons of the window are the panel's, in tab 4.
            EXPECT_EQ(w.findChildren<QPushButton *>(QStringLiteral("cmdPulsante_Nuovo0")).size(), 1);
            EXPECT_TRUE(w.pctTab->widget(4)->isAncestorOf(p));
            EXPECT_EQ(w.focusWidget(), p->cmdPulsante_Nuovo[0]) << "the focus on Prospetto riepilogativo";
            // First start on a desktop without an application for RTF documents:
            // the preview is chosen, and kept.
            EXPECT_TRUE(p->optStampe[1]->isChecked());
            EXPECT_EQ(GetSetting(QStringLiteral("Preferenze"), QStringLiteral("Stampa")),
                      QStringLiteral("VSPrint"));
            QTest::mouseClick(p->cmdPulsante_Nuovo[0], Qt::LeftButton);
            EXPECT_EQ(aperte, QStringList{QStringLiteral("StampaRiepilogo")});
            EXPECT_GE(pagine.value(0), 1);

            // The word processor by its option: its report runs, with the case's flags.
            int word = 0;
            bool rivalutazione = true, usura = true;
            StampaWord sw;
            sw.sintetico = [&](const prospetti::DatiProspetto &d, QWidget *, bool r, bool u) {
                ++word;
                rivalutazione = r;
                usura = u;
                EXPECT_NEAR(d.cifre().somme.interessi.euro, 1045.74, 1e-9);
            };
            RegistraStampaWord(sw);
            QTest::mouseClick(p->optStampe[0], Qt::LeftButton);
            EXPECT_EQ(GetSetting(QStringLiteral("Preferenze"), QStringLiteral("Stampa")),
                      QStringLiteral("Word"));
            QTest::mouseClick(p->cmdPulsante_Nuovo[1], Qt::LeftButton);
            EXPECT_EQ(word, 1);
            EXPECT_FALSE(rivalutazione);
            EXPECT_FALSE(usura);

            // The choice is the option's index: captions do not matter.
            p->optStampe[0]->setText(QStringLiteral("Elaboratore di testi"));
            p->optStampe[1]->setText(QStringLiteral("Anteprima"));
            QTest::mouseClick(p->optStampe[1], Qt::LeftButton);
            QTest::mouseClick(p->cmdPulsante_Nuovo[2], Qt::LeftButton);
            EXPECT_EQ(aperte.last(), QStringLiteral("StampaAnalitica"));
            EXPECT_EQ(word, 1);
            // The previews carry the program's name, as every other window does.
            EXPECT_EQ(titoli, (QStringList{"Vestro Zuzovirez - Stampa del riepilogo",
                                           "Vestro Zuzovirez - Stampa del prospetto analitico"}));

            // Opened again, the tab follows the stored choice and the focus is back on the first button.
            ImpostaStampaConWord(true);
            w.CambiaScheda(2);
            p->cmdPulsante_Nuovo[2]->setFocus();
            w.CambiaScheda(4);
            EXPECT_TRUE(p->optStampe[0]->isChecked());
            EXPECT_EQ(w.focusWidget(), p->cmdPulsante_Nuovo[0]);
            w.hide();
        },
        esecutore));
    dbArchivio.reset();
}

TEST_F(RisultatiUi, CaseWindowHooksFillItsTabsAndOpenTheReports)
{
    CasoEsempio caso(dir.path(), Scenario::Base);
    ASSERT_TRUE(caso.riuscito()) << caso.errore().toStdString();
    // The sample case stored as the case window saves it (its two movements
    // as the grid holds them), so that the window opens on it as the case
    // list opens a stored case.
    const QString chiave = caso.ctx.strChiave;
    dbArchivio->Execute(
        QStringLiteral("INSERT INTO Dati (Numero, Anno, ProgressivoPratica, Chiave) VALUES (12, 2024, 1, ?);"),
        {dao::Variant(chiave)});
    PraticaCorrente = caso.pratica;
    PraticaCorrente.Chiave = chiave;
    PraticaCorrente.DatiCompleti = true;
    DatiSalvataggio salvataggio;
    salvataggio.righeMovimento = {
        RigaMovimento{QStringLiteral("01-07-2021"), QStringLiteral("Pagamento"), QStringLiteral("Euro"),
                      QStringLiteral("-2.000,00"), QStringLiteral("ad Interessi"), QStringLiteral("10,00"), QString(),
                      QStringLiteral("Acconto")},
        RigaMovimento{QStringLiteral("01-10-2021"), QStringLiteral("Nuovo capitale"), QStringLiteral("Lire"),
                      QStringLiteral("1.936.270"), QString(), QStringLiteral("10,00"), QString(),
                      QStringLiteral("Fattura n. 7 dal 01-09-2021")}};
    const EsitoSalvataggio salvata = SalvaPratica(salvataggio);
    ASSERT_TRUE(salvata.salvata) << salvata.errore.toStdString();
    ASSERT_EQ(PraticaCorrente.Movimenti, 2);

    const QVector<RisultatoMovimento> salvati = MovimentiCalcolati;
    const auto esecutore = [this](QDialog &d) { return esegui(d); };
    ASSERT_TRUE(ApriFinestraPratica(
        {QStringLiteral("Modifica"), chiave},
        [&](DatiPratica &finestra) {
            // The sample computation handed to the hooks as the window's computation leaves it.
            MovimentiCalcolati = caso.movimenti;
            ContestoCalcolo &ctx = finestra.contestoCalcolo();
            ctx.txtDataInizio = caso.ctx.txtDataInizio;
            ctx.txtDataFine = caso.ctx.txtDataFine;
            ctx.txtPrecetto = caso.ctx.txtPrecetto;
            ctx.movimenti = &MovimentiCalcolati;
            ctx.dblTotInt = finestra.dblTotInt = caso.ctx.dblTotInt;
            ctx.dblTotaleVersamentiEuro = finestra.dblTotaleVersamentiEuro = caso.ctx.dblTotaleVersamentiEuro;

            MostraRisultatiDopoCalcolo(finestra);
            SchedaSituazione *situazione = SchedaSituazioneDi(finestra);
            ASSERT_NE(situazione, nullptr);
            EXPECT_EQ(situazione->txtImportoE[6]->text(), QStringLiteral("9.946,78"));
            EXPECT_TRUE(finestra.lblRiepilogoRisultati->isHidden());

            MostraMovimentoDopoCalcolo(finestra, 2);
            SchedaDettaglio *dettaglio = SchedaDettaglioDi(finestra);
            ASSERT_NE(dettaglio, nullptr);
            EXPECT_EQ(dettaglio->Label[42]->text(), QStringLiteral("Movimento n. 3"));

            // The summary prints the results tab's texts.
            situazione->txtImportoE[6]->setText(QStringLiteral("1,23"));
            const prospetti::DatiProspetto d = DatiProspettoPratica(finestra);
            EXPECT_EQ(d.situazione.txtImportoE[6], QStringLiteral("1,23"));
            EXPECT_TRUE(d.intestazione.startsWith(QStringLiteral("Numero: 12/2024")));
        },
        esecutore));
    MovimentiCalcolati = salvati;
}

TEST_F(RisultatiUi, AFailedWordProcessorRunOffersThePreviewOfTheSameReport)
{
    CasoEsempio caso(dir.path(), Scenario::Base);
    ASSERT_TRUE(caso.riuscito()) << caso.errore().toStdString();
    // The real word-processor reports, on a desktop where nothing opens RTF documents.
    RegistraReportWord();
    QStringList domande;
    int risposta = 0;
    ImpostaEsecutoreDialoghi([&](QDialog &d) {
        if (auto *m = qobject_cast<msgform *>(&d)) {
            domande << m->strMessaggio;
            EXPECT_EQ(m->arrPulsanti, (QStringList{QStringLiteral("&Anteprima"), QStringLiteral("&Chiudi")}));
            m->pressed = risposta;
            return 0;
        }
        if (auto *a = qobject_cast<AnteprimaStampa *>(&d))
            aperte << a->impostazioni().nomeFinestra;
        return int(QDialog::Rejected);
    });
    StampaProspetto(Prospetto::Sintetico, caso.dati(), true);
    ASSERT_EQ(domande.size(), 1);
    EXPECT_TRUE(domande[0].startsWith(
        QStringLiteral("La stampa sarà annullata a causa del seguente errore:\rErrore #429 - ")))
        << domande[0].toStdString();
    EXPECT_TRUE(domande[0].endsWith(QStringLiteral("con il modello interno di visualizzazione, e stamparlo o "
                                                   "salvarlo da lì.")));
    EXPECT_EQ(aperte, QStringList{QStringLiteral("StampaSintetica")});

    // Declined: the message only.
    risposta = 1;
    StampaProspetto(Prospetto::Analitico, caso.dati(), true);
    EXPECT_EQ(domande.size(), 2);
    EXPECT_EQ(aperte.size(), 1);
}

TEST_F(RisultatiUi, FirstStartChoosesTheWordProcessorOnlyWhereRtfDocumentsOpen)
{
    // Nothing opens RTF documents: the preview, stored.
    EXPECT_FALSE(StampaConWord());
    EXPECT_EQ(GetSetting(QStringLiteral("Preferenze"), QStringLiteral("Stampa")), QStringLiteral("VSPrint"));

    // Another user, on a desktop with a word processor: "Word", stored.
    DeleteSetting(QStringLiteral("Preferenze"), QStringLiteral("Stampa"));
    const QString voce = dir.file(QStringLiteral("xdg-vuoto/applications/scrittura.desktop"));
    QDir().mkpath(QFileInfo(voce).path());
    QFile f(voce);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "[Desktop Entry]\nType=Application\nName=Scrittura\nExec=/bin/sh %f\nMimeType=application/rtf;\n");
    f.close();
    EXPECT_TRUE(StampaConWord());
    EXPECT_EQ(GetSetting(QStringLiteral("Preferenze"), QStringLiteral("Stampa")), QStringLiteral("Word"));

    // From then on the user's choice stands, whatever the desktop holds.
    ImpostaStampaConWord(false);
    EXPECT_FALSE(StampaConWord());
}
