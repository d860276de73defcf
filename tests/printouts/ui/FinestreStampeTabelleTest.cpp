// The table printouts opened through the table windows' print hook: the
// grids are found by name in the calling window and read again at every
// layout; the usury report asks its options dialog first.

#include "calculators/FixtureCalcolatori.h"

#include "casefile/results/ui/AnteprimaStampa.h"
#include "common/ui/Messaggi.h"
#include "platform/print/RtfWriter.h"
#include "platform/print/TextWriter.h"
#include "platform/sys/Settings.h"
#include "printouts/ui/FinestreStampeTabelle.h"
#include "printouts/ui/OpzioniStampaUsura.h"
#include "tables/ui/ManutenzioneTassi.h"
#include "tables/ui/VisualizzazioneTassi.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace stampe;
using tabelle::RichiestaStampa;
using tabelle::StampaTabella;

namespace
{

// Stands in for the user in front of the dialogs. The hook answers the usury options through
// sceltaOpzioni and records each preview, so a test sends a print request and then looks at the
// counters and lists. TearDown empties the hook, which holds a pointer to this fixture.
class FixtureHook : public FixtureCalcolatori
{
  protected:
    void SetUp() override
    {
        FixtureCalcolatori::SetUp();
        strCartellaProgramma = dir.path();
        sys::setSettingsFile(dir.file(QStringLiteral("impostazioni.ini")));
        ImpostaEsecutoreDialoghi([this](QDialog &d) {
            if (auto *o = qobject_cast<OpzioniStampaUsura *>(&d)) {
                ++opzioni;
                // Without a choice set, the dialog is handed back untouched. Otherwise the
                // callback acts on it, and the result the dialog gave itself goes to the caller,
                // as after a user's click.
                if (sceltaOpzioni)
                    sceltaOpzioni(*o);
                return o->result();
            }
            if (auto *f = qobject_cast<AnteprimaStampa *>(&d)) {
                // The three lists grow together, so one index gives the caption, the text and the
                // RTF of the same preview, in the order of opening.
                titoli << f->windowTitle();
                testi << print::toPlainText(f->documento());
                // Latin-1 turns each byte into one character, which lets the tests search the RTF
                // for figures as plain text.
                rtf << QString::fromLatin1(print::toRtf(f->documento()));
            }
            // Other dialogs, message boxes among them, are rejected without a trace in the lists.
            // A request that ends in a message therefore leaves the number of captions unchanged.
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        ImpostaEsecutoreDialoghi({});
        RegistraStampaWordTabelle({});
        sys::setSettingsFile(QString());
        strCartellaProgramma.clear();
        FixtureCalcolatori::TearDown();
    }
    // Adds one threshold row. The number and the period vary and the other columns are fixed,
    // since the options dialog is tested on its periods. The dates must be written as dd-MM-yyyy,
    // or they parse to invalid ones.
    void usura(int id, const char *dal, const char *al)
    {
        db->Execute(QStringLiteral(
                        "INSERT INTO Tas_Usura (IDTassoUsura, PeriodoDal, PeriodoAl, "
                        "IDCategoriaOperazione, ImportoMinimo, ImportoMassimo, TassoMedio, TassoSoglia, "
                        "Causale, TassoAuto, ValutaOriginaria) VALUES (?, ?, ?, 1, 0, 0, 1, 1.5, \"G.U.\", "
                        "True, \"E\");"),
                    {dao::Variant::integer(id),
                     dao::Variant(QDate::fromString(QString::fromLatin1(dal), "dd-MM-yyyy")),
                     dao::Variant(QDate::fromString(QString::fromLatin1(al), "dd-MM-yyyy"))});
    }

    int opzioni = 0;
    std::function<void(OpzioniStampaUsura &)> sceltaOpzioni;
    QStringList titoli, testi, rtf;
};

// Builds a grid that the print hook can find by its object name. The column count comes from the
// first row, so the rows should be of equal length; an empty list gives a grid of one column and
// no rows. The parent owns the grid, and the grid owns its items.
QTableWidget *griglia(QWidget *padre, const QString &nome, const QList<QStringList> &righe)
{
    auto *g = new QTableWidget(int(righe.size()), righe.isEmpty() ? 1 : int(righe.first().size()), padre);
    g->setObjectName(nome);
    for (int r = 0; r < righe.size(); ++r)
        for (int c = 0; c < righe[r].size(); ++c)
            g->setItem(r, c, new QTableWidgetItem(righe[r][c]));
    return g;
}

} // namespace

TEST_F(FixtureHook, UsuryOptionsDialog)
{
    usura(1, "01-01-2010", "31-03-2010");
    usura(2, "01-04-2010", "30-06-2010");
    usura(3, "01-04-2010", "30-06-2010");
    // The dialog is built directly and not through the hook, so its state can be checked before
    // and after each choice.
    OpzioniStampaUsura d(nullptr, *db);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Opzioni per la stampa dei tassi di usura"));
    EXPECT_TRUE(d.optStampa[0]->isChecked());
    EXPECT_FALSE(d.cboTrimestre->isEnabled());
    ASSERT_EQ(d.cboTrimestre->count(), 2) << "a period shared by several rows is listed once";
    // The latest period comes first: index 0 is April to June and index 1, used further down, is
    // January to March.
    EXPECT_EQ(d.cboTrimestre->currentText(), QStringLiteral("01-04-2010 - 30-06-2010"));
    d.ScegliOpzione(1);
    EXPECT_TRUE(d.cboTrimestre->isEnabled());
    d.ScegliOpzione(0);
    EXPECT_FALSE(d.cboTrimestre->isEnabled());
    EXPECT_EQ(d.cboTrimestre->currentIndex(), 0);
    d.Conferma();
    EXPECT_EQ(d.strAzione, QStringLiteral("OK"));
    // Two empty dates stand for the whole archive; a chosen quarter fills both.
    EXPECT_TRUE(d.strDal.isEmpty());
    EXPECT_TRUE(d.strAl.isEmpty());

    OpzioniStampaUsura q(nullptr, *db);
    q.ScegliOpzione(1);
    q.cboTrimestre->setCurrentIndex(1);
    q.Conferma();
    EXPECT_EQ(q.strDal, QStringLiteral("01-01-2010"));
    EXPECT_EQ(q.strAl, QStringLiteral("31-03-2010"));

    // Closed by the frame, the dialog counts as cancelled.
    OpzioniStampaUsura c(nullptr, *db);
    c.close();
    EXPECT_EQ(c.strAzione, QStringLiteral("Annulla"));

    // Without thresholds there is no quarter to choose.
    db->Execute(QStringLiteral("DELETE FROM Tas_Usura;"));
    // A new dialog is needed here, because the quarters are checked as they stand when it is
    // built. The table is emptied last, after the dialogs above have used its rows.
    OpzioniStampaUsura v(nullptr, *db);
    EXPECT_FALSE(v.optStampa[1]->isEnabled());
}

TEST_F(FixtureHook, UsuryRequestAsksTheQuarterThenPrintsTheCallersGrid)
{
    // The database holds one quarter and the grid below holds two. The dialog's choice thus comes
    // from the table, while the printed rows come from the caller's grid.
    usura(1, "01-04-2010", "30-06-2010");
    QWidget finestra;
    griglia(&finestra, QStringLiteral("grdUsura"),
            {{QStringLiteral("1"), QStringLiteral("01-04-2010"), QStringLiteral("30-06-2010"),
              QStringLiteral("Mutui"), QStringLiteral("qualsiasi importo"), QStringLiteral("4,000"),
              QStringLiteral("6,0000")},
             {QStringLiteral("2"), QStringLiteral("01-07-2010"), QStringLiteral("30-09-2010"),
              QStringLiteral("Mutui"), QStringLiteral("qualsiasi importo"), QStringLiteral("4,100"),
              QStringLiteral("6,1500")}});
    RegistraStampeTabelle();
    // The quarter list is left at its first entry, here the single period stored: April to June
    // 2010.
    sceltaOpzioni = [](OpzioniStampaUsura &o) {
        o.ScegliOpzione(1);
        o.Conferma();
    };
    tabelle::StampaTabellaRichiesta({StampaTabella::UsuraVisualizzazione, true, &finestra, -1, {}, {}});
    EXPECT_EQ(opzioni, 1);
    ASSERT_EQ(titoli.size(), 1);
    EXPECT_EQ(titoli[0], QStringLiteral("Stampa tassi di usura"));
    EXPECT_TRUE(testi[0].contains(QStringLiteral("PERIODO DI APPLICAZIONE: DAL 01-04-2010 AL 30-06-2010")));
    EXPECT_TRUE(testi[0].contains(QStringLiteral("Mutui\tqualsiasi importo\t4,000\t6,0000")));
    // 4,100 belongs to the July quarter alone. Its absence shows that the rows were filtered by
    // the chosen period; the category and amount texts are the same in both rows.
    EXPECT_FALSE(testi[0].contains(QStringLiteral("4,100")));

    // "Annulla" opens neither the report nor a word-processor document.
    int word = 0;
    // The dates are checked inside the callback, so they are tested in the whole-archive request,
    // the one that reaches it.
    RegistraStampaWordTabelle([&](const RichiestaStampa &, const QString &dal, const QString &al) {
        ++word;
        EXPECT_TRUE(dal.isEmpty());
        EXPECT_TRUE(al.isEmpty());
    });
    // A report is registered at this point, so a count of zero shows that cancelling stops the
    // request before either route is taken.
    sceltaOpzioni = [](OpzioniStampaUsura &o) { o.Annulla(); };
    tabelle::StampaTabellaRichiesta({StampaTabella::Usura, true, &finestra, -1, {}, {}});
    EXPECT_EQ(word, 0);
    EXPECT_EQ(titoli.size(), 1);
    // Whole archive with the word-processor report registered (UtilizzaWord True by default).
    sceltaOpzioni = [](OpzioniStampaUsura &o) { o.Conferma(); };
    tabelle::StampaTabellaRichiesta({StampaTabella::Usura, true, &finestra, -1, {}, {}});
    EXPECT_EQ(word, 1);
    // The number of captions stays at one: the registered report took the place of the preview.
    EXPECT_EQ(titoli.size(), 1);
}

TEST_F(FixtureHook, RateIndexAndEuriborRequests)
{
    RegistraStampeTabelle();
    QWidget tassi;
    // Both grids sit in one window, and the code in the request decides which is read: code 1
    // takes this one and code 2 the yield grid below. Their dates differ, so a mix-up would show
    // in the text.
    griglia(&tassi, QStringLiteral("grdTassi"),
            {{QStringLiteral("01-01-2004"), QStringLiteral("2,50"), QStringLiteral("BCE"),
              QStringLiteral("VESTRO")}});
    griglia(&tassi, QStringLiteral("grdTassi_Rend"),
            {{QStringLiteral("01-02-2002"), QStringLiteral("3,383"), QStringLiteral("12,50"),
              QStringLiteral("2,960100"), QStringLiteral("VESTRO")}});
    tabelle::StampaTabellaRichiesta({StampaTabella::TassiConAnnotazione, true, &tassi, 1, {}, {}});
    tabelle::StampaTabellaRichiesta({StampaTabella::Tassi, true, &tassi, 2, {}, {}});
    ASSERT_EQ(titoli.size(), 2);
    EXPECT_EQ(titoli[0], QStringLiteral("Stampa Tasso ufficiale di riferimento"));
    // The grid's 2,50 is printed with three decimals, as 2,500.
    EXPECT_TRUE(testi[0].contains(QStringLiteral("01-01-2004\t2,500\t\tBCE")));
    EXPECT_EQ(titoli[1], QStringLiteral("Stampa Tasso di rendimento dei BOT"));
    EXPECT_TRUE(testi[1].contains(QStringLiteral("01-02-2002\t3,383\t12,50\t2,960100")));
    // Euribor (code 8) and codes outside the name tables have no rate printout: a message, no window.
    tabelle::StampaTabellaRichiesta({StampaTabella::Tassi, true, &tassi, 8, {}, {}});
    tabelle::StampaTabellaRichiesta({StampaTabella::Tassi, true, &tassi, 14, {}, {}});
    EXPECT_EQ(titoli.size(), 2);

    // The modal index view: its own grids, with the name it passes.
    QWidget modale;
    griglia(&modale, QStringLiteral("grdTassi"), {{QStringLiteral("2020"), QStringLiteral("102,7")}});
    // An empty coefficient grid must not keep the index table from being printed.
    griglia(&modale, QStringLiteral("grdCoeff"), {});
    // The request carries a short name and a full one; the caption is made with the full one. The
    // single month, 102,7, is printed as 102,70.
    tabelle::StampaTabellaRichiesta({StampaTabella::Indici, true, &modale, 0, QStringLiteral("FOI"),
                                     QStringLiteral("FOI (famiglie di operai e impiegati)")});
    ASSERT_EQ(titoli.size(), 3);
    EXPECT_EQ(titoli[2], QStringLiteral("Stampa indice ISTAT - FOI (famiglie di operai e impiegati)"));
    EXPECT_TRUE(testi[2].contains(QStringLiteral("2020\t102,70")));

    // The Euribor viewer: the grid of the tab shown, the year of the list.
    QWidget euribor;
    auto *tab = new QTabWidget(&euribor);
    tab->setObjectName(QStringLiteral("SftTabs1"));
    // The page is created without a parent because addTab takes it over. The two pages share the
    // date and differ in the rate, 2,1 against 2,2, so the printed rate tells which tab was read.
    tab->addTab(griglia(nullptr, QStringLiteral("grdEuribor360"),
                        {{QStringLiteral("03-01-2005"), QStringLiteral("2,1")}}),
                QStringLiteral("Tasso a 360 giorni"));
    tab->addTab(griglia(nullptr, QStringLiteral("grdEuribor365"),
                        {{QStringLiteral("03-01-2005"), QStringLiteral("2,2")}}),
                QStringLiteral("Tasso a 365 giorni"));
    auto *anno = new QComboBox(&euribor);
    anno->setObjectName(QStringLiteral("cboAnno"));
    anno->addItem(QStringLiteral("2005"));
    tab->setCurrentIndex(1);
    tabelle::StampaTabellaRichiesta({StampaTabella::Euribor, true, &euribor, -1, QStringLiteral("2005"), {}});
    ASSERT_EQ(titoli.size(), 4);
    EXPECT_EQ(titoli[3], QStringLiteral("Stampa Tasso Euribor"));
    EXPECT_TRUE(testi[3].startsWith(QStringLiteral("TASSO EURIBOR - ANNO 2005")));
    EXPECT_TRUE(testi[3].contains(QStringLiteral("03-01-2005\t2,200")));
    // The request is the same as before and the tab alone has changed, so the grid is picked when
    // the request is made: 2,100 now, 2,200 before.
    tab->setCurrentIndex(0);
    tabelle::StampaTabellaRichiesta({StampaTabella::Euribor, true, &euribor, -1, QStringLiteral("2005"), {}});
    EXPECT_TRUE(testi[4].contains(QStringLiteral("03-01-2005\t2,100")));
}

// The rates with a third or fourth decimal printed from the windows that
// show them: the maintenance list, the single-table view and the viewer of
// all tables; preview and RTF alike.
TEST_F(FixtureHook, RatesPrintWithEveryDecimalTheyHave)
{
    carica({"Tas_OOPP", "Tas_MoraPagamento"});
    RegistraStampeTabelle();

    tabelle::AggTassi lista;
    lista.intElemento = 6; // Tas_OOPP: 7,375 from 01-01-2003
    lista.show();
    // A click on a disabled button does nothing in Qt, so without this check a missing printout
    // would surface only later, as a wrong count.
    ASSERT_TRUE(lista.cmdMenu[3]->isEnabled());
    lista.cmdMenu[3]->click();

    tabelle::VisTassiModale vista;
    vista.intElemento = 13; // Tas_MoraPagamento: 6,8358 from 01-10-2009
    vista.show();
    vista.cmdMenu[0]->click();

    tabelle::VisualizzazioneTassi tutte;
    tutte.show();
    // Positions in this viewer's list are not table codes: position 12 here is the table that has
    // code 13 in the view above.
    tutte.ScegliPosizione(12); // Tas_MoraPagamento again
    tutte.cmdMenu[0]->click();

    // The order of the clicks fixes the indexes: 0 is the maintenance list, 1 the single-table
    // view, 2 the viewer of all tables. The check also guards the indexing that follows.
    ASSERT_EQ(testi.size(), 3);
    // The tab after the rate closes the number, so 7,3750 or a longer figure would not match.
    const QString oopp = QStringLiteral("01-01-2003\t7,375\t");
    const QString mora = QStringLiteral("01-10-2009\t6,8358\t");
    EXPECT_TRUE(testi[0].contains(oopp)) << qPrintable(testi[0]);
    EXPECT_TRUE(testi[0].contains(QStringLiteral("01-01-2009\t6,640\t"))); // three decimals at least
    EXPECT_TRUE(testi[1].contains(mora)) << qPrintable(testi[1]);
    EXPECT_TRUE(testi[2].contains(mora)) << qPrintable(testi[2]);
    EXPECT_TRUE(rtf[0].contains(QStringLiteral("7,375")));
    // 7,380 is what 7,375 would become if it were rounded to two decimals and then padded to
    // three.
    EXPECT_FALSE(rtf[0].contains(QStringLiteral("7,380")));
    EXPECT_TRUE(rtf[1].contains(QStringLiteral("6,8358")));
    EXPECT_TRUE(rtf[2].contains(QStringLiteral("6,8358")));
}
