// The results tab, the detail tab and the print tab as widgets.

#include "casefile/entry/ui/DatiPratica.h"
#include "casefile/results/anteprima/AnteprimaStampa.h"
#include "casefile/results/prospetti/CasoEsempio.h"
#include "casefile/results/ui/PannelloStampe.h"
#include "casefile/results/ui/RisultatiPratica.h"
#include "casefile/results/ui/SchedaDettaglio.h"
#include "casefile/results/ui/SchedaSituazione.h"
#include "casefile/results/ui/StampaProspetti.h"
#include "common/ui/Messaggi.h"
#include "platform/sys/Settings.h"
#include "support/TempDir.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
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
        aperte.clear();
        // Every modal dialog is recorded by its window name and closed at once.
        ImpostaEsecutoreDialoghi([this](QDialog &d) {
            if (auto *a = qobject_cast<AnteprimaStampa *>(&d)) {
                aperte << a->impostazioni().nomeFinestra;
                pagine << a->documento().pageCount();
            }
            return int(QDialog::Rejected);
        });
        RegistraStampaWord(StampaWord{});
    }
    void TearDown() override
    {
        ImpostaEsecutoreDialoghi({});
        RegistraStampaWord(StampaWord{});
        sys::setSettingsFile(QString());
    }
    TempDir dir;
    QStringList aperte;
    QList<int> pagine;
};

} // namespace

TEST_F(RisultatiUi, ResultsTabShowsTheComputedSituation)
{
    CasoEsempio caso(dir.path(), Scenario::Base);
    ASSERT_TRUE(caso.riuscito()) << caso.errore().toStdString();
    SchedaSituazione scheda;
    EXPECT_TRUE(scheda.Label42->isHidden());
    scheda.Mostra(risultati::MostraSituazioneContabile(risultati::DatiDaContesto(caso.ctx, caso.pratica)));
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

TEST_F(RisultatiUi, PrintTabFollowsTheSettingAndOpensTheRightReport)
{
    CasoEsempio caso(dir.path(), Scenario::Usura);
    ASSERT_TRUE(caso.riuscito()) << caso.errore().toStdString();
    prospetti::DatiProspetto dati = caso.dati();
    PannelloStampe pannello([&] { return dati; });
    // No setting: the word processor is chosen.
    EXPECT_TRUE(pannello.optStampe[0]->isChecked());
    // No word-processor report registered: the preview opens instead.
    QTest::mouseClick(pannello.cmdPulsante_Nuovo[0], Qt::LeftButton);
    EXPECT_EQ(aperte, QStringList{QStringLiteral("StampaRiepilogo")});

    // A registered word-processor report gets the flags of the case.
    int chiamate = 0;
    bool rivalutazione = true, usura = false;
    StampaWord w;
    w.sintetico = [&](const prospetti::DatiProspetto &, QWidget *, bool r, bool u) {
        ++chiamate;
        rivalutazione = r;
        usura = u;
    };
    RegistraStampaWord(w);
    QTest::mouseClick(pannello.cmdPulsante_Nuovo[1], Qt::LeftButton);
    EXPECT_EQ(chiamate, 1);
    EXPECT_FALSE(rivalutazione);
    EXPECT_TRUE(usura);
    dati.pratica.MaggiorDanno = true; // greater damage alone makes the revaluation column
    QTest::mouseClick(pannello.cmdPulsante_Nuovo[1], Qt::LeftButton);
    EXPECT_TRUE(rivalutazione);

    // The preview option is stored and used at once.
    QTest::mouseClick(pannello.optStampe[1], Qt::LeftButton);
    EXPECT_EQ(GetSetting(QStringLiteral("Preferenze"), QStringLiteral("Stampa")), QStringLiteral("VSPrint"));
    aperte.clear();
    QTest::mouseClick(pannello.cmdPulsante_Nuovo[1], Qt::LeftButton);
    QTest::mouseClick(pannello.cmdPulsante_Nuovo[2], Qt::LeftButton);
    EXPECT_EQ(chiamate, 2);
    EXPECT_EQ(aperte,
              (QStringList{QStringLiteral("StampaSinteticaConUsura"), QStringLiteral("StampaAnalitica")}));
    EXPECT_EQ(pagine.last(), 1);
    // Without the usury check the plain synthetic statement.
    dati.pratica.VerificaUsura = false;
    QTest::mouseClick(pannello.cmdPulsante_Nuovo[1], Qt::LeftButton);
    EXPECT_EQ(aperte.last(), QStringLiteral("StampaSintetica"));

    // A new panel (the next case window) reads the stored choice.
    PannelloStampe altro([&] { return dati; });
    EXPECT_TRUE(altro.optStampe[1]->isChecked());
    QTest::mouseClick(altro.optStampe[0], Qt::LeftButton);
    EXPECT_EQ(GetSetting(QStringLiteral("Preferenze"), QStringLiteral("Stampa")), QStringLiteral("Word"));
}

TEST_F(RisultatiUi, CaseWindowHooksFillItsTabsAndOpenTheReports)
{
    CasoEsempio caso(dir.path(), Scenario::Base);
    ASSERT_TRUE(caso.riuscito()) << caso.errore().toStdString();
    const QVector<RisultatoMovimento> salvati = MovimentiCalcolati;
    MovimentiCalcolati = caso.movimenti;
    PraticaCorrente = caso.pratica;
    {
        DatiPratica finestra;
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

        ImpostaStampaConWord(false);
        StampaDaPratica(finestra, 2);
        EXPECT_EQ(aperte, QStringList{QStringLiteral("StampaAnalitica")});
    }
    MovimentiCalcolati = salvati;
}
