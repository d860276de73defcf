// The catalogue of the index series walked through the program as the user
// meets it: every series has its item in the index entry menu, its option in
// both calculators, its answer in step 10 of the guided entry, its tab in the
// viewer and in the chooser, and each of them, like the computation's
// message on a missing figure, calls it by the same name. A series half
// added (a record without its item, its tab or its option) fails here.

#include "app/FinestraPrincipaleCollegata.h"

#include "calculators/common/IndiciPeriodo.h"
#include "calculators/revaluation/RivalutazioneRapida.h"
#include "calculators/ui/Devalutazione.h"
#include "calculators/ui/Rivalutazione.h"
#include "casefile/entry/GuidaInserimento.h"
#include "startup/costanti/Costanti.h"
#include "startup/costanti/SerieIndici.h"
#include "startup/schema/Schema.h"
#include "tables/logica/TabelleEuribor.h"
#include "tables/logica/TabelleIndici.h"
#include "tables/ui/VisualizzazioneIndici.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>

namespace
{

QString senzaTasto(QString testo)
{
    return testo.remove(QLatin1Char('&'));
}

class CatalogoIndiciTest : public FinestraPrincipaleCollegata
{
  protected:
    void SetUp() override
    {
        FinestraPrincipaleCollegata::SetUp();
        ApriFinestraPrincipale();
    }
};

// The records fit together: one name, one table, one tab, one option and
// one menu item a series, none of them shared, and the stored codes are the
// ones archives hold (0 to 9).
TEST(CatalogoIndici, EverySeriesHasItsOwnNameTableTabAndOption)
{
    const QList<SerieIndice> &catalogo = CatalogoIndici();
    ASSERT_EQ(catalogo.size(), NumeroSerieIndici);
    QSet<int> codici, schede, opzioni, ordini;
    QSet<QString> nomi, brevi, tabelle, voci;
    for (const SerieIndice &s : catalogo) {
        SCOPED_TRACE(s.tabella);
        codici << Valore(s.codice);
        schede << s.scheda;
        opzioni << s.opzione;
        ordini << s.ordineOpzione;
        nomi << NomeSerieIndice(s.codice);
        brevi << NomeBreveSerieIndice(s.codice);
        tabelle << TabellaSerie(s.codice);
        voci << QString::fromLatin1(s.voceMenu);
        EXPECT_EQ(arrTabelleIndici[size_t(Valore(s.codice))], TabellaSerie(s.codice));
        EXPECT_EQ(CodiceSerieDaTabella(TabellaSerie(s.codice)), s.codice);
        EXPECT_TRUE(TabelleRiferimento().contains(TabellaSerie(s.codice)));
        EXPECT_NE(s.opzione, Posizione(calcolatori::OpzioneNessunaRivalutazione));
        // The access keys fall inside the name.
        EXPECT_EQ(senzaTasto(VoceMenuSerieIndice(s.codice)), NomeSerieIndice(s.codice));
        EXPECT_EQ(senzaTasto(OpzioneSerieIndice(s.codice)), NomeSerieIndice(s.codice));
        EXPECT_LE(VoceMenuSerieIndice(s.codice).count(QLatin1Char('&')), 1);
        EXPECT_LE(OpzioneSerieIndice(s.codice).count(QLatin1Char('&')), 1);
    }
    for (int c = 0; c < NumeroSerieIndici; ++c) {
        EXPECT_TRUE(codici.contains(c)) << c;
        EXPECT_TRUE(schede.contains(c)) << c;
        EXPECT_TRUE(ordini.contains(c)) << c;
    }
    EXPECT_EQ(opzioni.size(), NumeroSerieIndici);
    EXPECT_EQ(nomi.size(), NumeroSerieIndici);
    EXPECT_EQ(brevi.size(), NumeroSerieIndici);
    EXPECT_EQ(tabelle.size(), NumeroSerieIndici);
    EXPECT_EQ(voci.size(), NumeroSerieIndici);
    EXPECT_FALSE(CodiceSerieDa(NumeroSerieIndici));
    EXPECT_FALSE(CodiceSerieDa(-1));
}

TEST_F(CatalogoIndiciTest, EveryWindowCallsASeriesByItsOneName)
{
    // The menu item that fills the series opens its entry window.
    QMenu *menu = finestra->Menu("itmAggiornamentoIndici");
    ASSERT_TRUE(menu);
    for (const SerieIndice &s : CatalogoIndici()) {
        const QString nome = NomeSerieIndice(s.codice);
        SCOPED_TRACE(nome.toStdString());
        QAction *voce = finestra->Voce(s.voceMenu);
        ASSERT_TRUE(voce);
        EXPECT_TRUE(menu->actions().contains(voce));
        EXPECT_EQ(senzaTasto(voce->text()), nome);
        voce->trigger();
        auto *inserimento = finestra->findChild<tabelle::AggIndiciISTAT *>();
        ASSERT_TRUE(inserimento);
        EXPECT_EQ(inserimento->intIndice, Valore(s.codice));
        EXPECT_EQ(inserimento->windowTitle(),
                  QStringLiteral("Aggiornamento indice ISTAT - ") + NomeBreveSerieIndice(s.codice));
        // Where a computation sends the user for a missing figure: that item.
        EXPECT_TRUE(tabelle::DoveInserireIndice(TabellaSerie(s.codice))
                        .endsWith(QLatin1Char('"') + senzaTasto(voce->text()) + QStringLiteral("\".")));
        // The guided entry's step 10 offers it under that name (the scala
        // mobile adding what follows it).
        EXPECT_TRUE(entry::CaptionOpzioni(9).value(Valore(s.codice)).startsWith(nome));
        // The chooser of the index to view.
        bool nelloSceglitore = false;
        for (const tabelle::OpzioneIndice &o : tabelle::OpzioniIndiceDaVisualizzare())
            if (o.codice == s.codice) {
                nelloSceglitore = true;
                EXPECT_EQ(senzaTasto(o.didascalia), nome);
                EXPECT_EQ(o.opzione, s.scheda);
            }
        EXPECT_TRUE(nelloSceglitore);
    }

    // Both calculators: the option of each series carries its name and
    // computes on it, in the catalogue's order from the top.
    finestra->Voce("itmInteressi")->trigger();
    finestra->Voce("itmDevalutazione")->trigger();
    auto *rivalutazione = finestra->findChild<Rivalutazione *>();
    auto *devalutazione = finestra->findChild<Devalutazione *>();
    ASSERT_TRUE(rivalutazione);
    ASSERT_TRUE(devalutazione);
    ASSERT_EQ(rivalutazione->optIndice.size(), calcolatori::NumeroOpzioniRivalutazione);
    ASSERT_EQ(devalutazione->optIndice.size(), NumeroSerieIndici);
    for (const SerieIndice &s : CatalogoIndici()) {
        const QString nome = NomeSerieIndice(s.codice);
        SCOPED_TRACE(nome.toStdString());
        const int r = Posizione(calcolatori::OpzioneRivalutazioneDi(s.codice));
        const int d = Posizione(calcolatori::OpzioneDevalutazioneDi(s.codice));
        EXPECT_EQ(senzaTasto(rivalutazione->optIndice[r]->text()), nome);
        EXPECT_EQ(senzaTasto(devalutazione->optIndice[d]->text()), nome);
        EXPECT_FALSE(rivalutazione->optIndice[r]->isHidden());
        EXPECT_FALSE(devalutazione->optIndice[d]->isHidden());
        EXPECT_EQ(calcolatori::SerieOpzioneRivalutazione(calcolatori::PosizioneOpzione{r}), s.codice);
        EXPECT_EQ(calcolatori::SerieOpzioneDevalutazione(calcolatori::PosizioneOpzione{d}), s.codice);
        QLayout *colonna = rivalutazione->optIndice[r]->parentWidget()->layout();
        EXPECT_EQ(colonna->indexOf(rivalutazione->optIndice[r]), s.ordineOpzione);
        EXPECT_EQ(devalutazione->optIndice[d]->parentWidget()->layout()->indexOf(devalutazione->optIndice[d]),
                  s.ordineOpzione);
    }
    EXPECT_FALSE(calcolatori::SerieOpzioneRivalutazione(calcolatori::OpzioneNessunaRivalutazione));

    // The viewer of every index table: one tab a series, under its name.
    QStringList schede;
    risposta = [&schede](QDialog &d) {
        if (auto *v = qobject_cast<tabelle::VisualizzazioneIndici *>(&d))
            for (int i = 0; i < v->SftTabs1->count(); ++i)
                schede << v->SftTabs1->tabText(i);
        return int(QDialog::Rejected);
    };
    finestra->Voce("itmVisualizzazioneISTAT")->trigger();
    ASSERT_EQ(schede.size(), NumeroSerieIndici);
    for (const SerieIndice &s : CatalogoIndici())
        EXPECT_EQ(schede.value(s.scheda), NomeSerieIndice(s.codice));
}

// The computation that misses a figure names the series as the menu does,
// and a series added to the catalogue is a table of the archive.
TEST_F(CatalogoIndiciTest, AMissingFigureIsNamedAsTheMenuNamesTheSeries)
{
    for (const SerieIndice &s : CatalogoIndici()) {
        const QString tabella = TabellaSerie(s.codice);
        SCOPED_TRACE(tabella.toStdString());
        EXPECT_TRUE(EsisteTabella(*dbArchivio, tabella));
        EXPECT_EQ(tabelle::NomeIndice(tabella), senzaTasto(finestra->Voce(s.voceMenu)->text()));
    }
    // The one a user reported: the consumer prices (NIC), ticked in the
    // calculator, are named alike when their figure is missing.
    dbArchivio->Execute(QStringLiteral("DELETE * FROM [IndiciCollettivitàNazionale];"));
    calcolatori::DatiRivalutazione d;
    d.dataInizio = QStringLiteral("15-01-2010");
    d.dataFine = QStringLiteral("15-01-2020");
    d.somma = 1000000;
    d.opzioneIndice = calcolatori::OpzioneRivalutazioneDi(CodiceSerie::PrezziConsumo);
    QString messaggio;
    try {
        calcolatori::CalcolaRivalutazioneRapida(d, 1);
        ADD_FAILURE() << "computed without the index";
    } catch (const ErroreCalcolo &e) {
        messaggio = e.descrizione();
    }
    const QString nome = QStringLiteral("Prezzi al consumo (intera collettività nazionale: NIC)");
    EXPECT_TRUE(messaggio.contains(QLatin1Char('"') + nome + QLatin1Char('"'))) << qPrintable(messaggio);
    EXPECT_EQ(senzaTasto(finestra->Voce("itmPrezziConsumo")->text()), nome);
    EXPECT_EQ(calcolatori::SenzaAcceleratore(
                  calcolatori::arrOpzioniIndiceRivalutazione[size_t(Posizione(d.opzioneIndice))]),
              nome);
    EXPECT_EQ(entry::CaptionOpzioni(9).value(Valore(CodiceSerie::PrezziConsumo)), nome);
}

} // namespace
