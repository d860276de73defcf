// The catalogue of the rate tables walked through the program: every rate
// its own table has one item in the menu of the manual rate updates, which
// opens its window, and one option in the chooser of the table to view,
// which shows it; the Euribor one option a day basis, on its viewer's tab.
// A rate half added (a record without its item, its option or its table)
// fails here.

#include "app/FinestraPrincipaleCollegata.h"

#include "startup/costanti/CatalogoTassi.h"
#include "startup/costanti/Costanti.h"
#include "startup/schema/Schema.h"
#include "tables/logica/TabelleEuribor.h"
#include "tables/logica/TabelleTassi.h"
#include "tables/ui/ManutenzioneTassi.h"
#include "tables/ui/SceltaTassiDaVisualizzare.h"
#include "tables/ui/VisualizzazioneEuribor.h"
#include "tables/ui/VisualizzazioneTassi.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QSet>

namespace
{

class CatalogoTassiTest : public FinestraPrincipaleCollegata
{
  protected:
    void SetUp() override
    {
        FinestraPrincipaleCollegata::SetUp();
        ApriFinestraPrincipale();
    }
};

TEST(CatalogoTassi, EveryRateHasItsOwnCodeTableAndItem)
{
    ASSERT_EQ(CatalogoTassi().size(), NumeroTassi);
    QSet<int> codici, ordini;
    QSet<QString> tabelle, voci;
    for (const TassoCatalogo &t : CatalogoTassi()) {
        SCOPED_TRACE(t.tabella);
        codici << Valore(t.codice);
        tabelle << QString::fromLatin1(t.tabella);
        EXPECT_EQ(arrTabelleTassi[size_t(Valore(t.codice))], QString::fromLatin1(t.tabella));
        EXPECT_EQ(arrDescrizioniTassi[size_t(Valore(t.codice))], QString::fromUtf8(t.descrizione));
        // A rate its own table holds is filled by an item of its own; the
        // Euribor by the item of its window.
        EXPECT_EQ(tabelle::CodiceTassoValido(Valore(t.codice)), t.voceMenu != nullptr);
        if (t.voceMenu) {
            voci << QString::fromLatin1(t.voceMenu);
            ordini << t.ordineMenu;
        }
    }
    for (int c = 0; c < NumeroTassi; ++c)
        EXPECT_TRUE(codici.contains(c)) << c;
    EXPECT_EQ(tabelle.size(), NumeroTassi);
    EXPECT_EQ(voci.size(), NumeroTassi - 1);
    for (int o = 0; o < NumeroTassi - 1; ++o)
        EXPECT_TRUE(ordini.contains(o)) << o;
    EXPECT_FALSE(CodiceTassoDa(NumeroTassi));
    EXPECT_FALSE(CodiceTassoDa(-1));
    // Every table of the catalogue is one the archive's layout knows.
    for (const QString &tabella : TabelleTassiArchivio())
        EXPECT_TRUE(TabelleRiferimento().contains(tabella)) << tabella.toStdString();
}

TEST_F(CatalogoTassiTest, EveryItemOpensItsRateAndEveryOptionShowsIt)
{
    // The menu: each item opens the update window of its rate.
    QMenu *menu = finestra->Menu("itmManuale");
    ASSERT_TRUE(menu);
    for (const TassoCatalogo *t : TassiPerMenu()) {
        SCOPED_TRACE(t->tabella);
        QAction *voce = finestra->Voce(t->voceMenu);
        ASSERT_TRUE(voce);
        EXPECT_TRUE(menu->actions().contains(voce));
        EXPECT_EQ(voce->text(), QString::fromUtf8(t->testoMenu));
        voce->trigger();
        auto *aggiornamento = finestra->findChild<tabelle::AggTassi *>();
        ASSERT_TRUE(aggiornamento);
        EXPECT_EQ(aggiornamento->intElemento, Valore(t->codice));
        EXPECT_TRUE(EsisteTabella(*dbArchivio, QString::fromLatin1(t->tabella)));
    }
    // The menu lists them in the catalogue's order, a separator between groups.
    QStringList ordine;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            ordine << a->objectName();
    QStringList atteso;
    for (const TassoCatalogo *t : TassiPerMenu())
        atteso << QString::fromLatin1(t->voceMenu);
    EXPECT_EQ(ordine, atteso);

    // The chooser: each option opens the viewer of what it names.
    for (int opzione = 0; opzione < tabelle::NumeroOpzioniTasso; ++opzione) {
        SCOPED_TRACE(opzione);
        tabelle::SceltaTassiDaVisualizzare s(finestra);
        s.intFrame = 1;
        QString tabellaMostrata;
        int scheda = -1;
        bool scaglioni = false;
        s.mostra = [&](QDialog &d) {
            if (auto *v = qobject_cast<tabelle::VisTassiModale *>(&d))
                tabellaMostrata = arrTabelleTassi[size_t(v->intElemento)];
            if (auto *e = qobject_cast<tabelle::VisualizzazioneEuribor *>(&d)) {
                tabellaMostrata = arrTabelleTassi[size_t(Valore(CodiceTasso::Euribor))];
                scheda = e->intTab;
            }
        };
        s.show();
        if (!s.optTasso[opzione]->isEnabled()) {
            scaglioni = true; // the bands need a case window
        } else {
            s.optTasso[opzione]->setChecked(true);
            s.OK();
        }
        const tabelle::SceltaTasso scelta = tabelle::SceltaDaOpzioneTasso(opzione);
        EXPECT_EQ(s.optTasso[opzione]->text(), tabelle::OpzioniTassoDaVisualizzare()[opzione].didascalia);
        switch (scelta.destinazione) {
        case tabelle::Destinazione::Tasso:
            EXPECT_EQ(tabellaMostrata, QString::fromLatin1(TassoDi(scelta.codice).tabella));
            EXPECT_TRUE(s.optTasso[opzione]->text().startsWith(
                QString::fromUtf8(TassoDi(scelta.codice).testoVisualizzazione)));
            break;
        case tabelle::Destinazione::Euribor:
            EXPECT_EQ(tabellaMostrata, QStringLiteral("Tas_Euribor"));
            EXPECT_EQ(scheda, SchedaEuribor(scelta.giorni));
            EXPECT_TRUE(s.optTasso[opzione]->text().contains(TestoGiorniEuribor(scelta.giorni)));
            break;
        case tabelle::Destinazione::Scaglioni:
            EXPECT_TRUE(scaglioni);
            break;
        }
        s.close();
    }
}

} // namespace
