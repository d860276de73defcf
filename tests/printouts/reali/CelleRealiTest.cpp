// The calculator and table printouts laid out with the fonts the program
// installs: no date, amount or heading of their tables is broken over two
// lines, for the widest figures their windows can hold.

#include "calculators/FixtureCalcolatori.h"

#include "calculators/common/Euro.h"
#include "common/core/Format.h"
#include "platform/print/CelleReali.h"
#include "printouts/calcolatori/StampeCalcolatori.h"
#include "printouts/cornice/ParametriReport.h"
#include "printouts/tabelle/StampeTabelle.h"
#include "tables/logica/TabelleEuribor.h"
#include "tables/logica/TabelleIndici.h"
#include "tables/logica/TabelleTassi.h"
#include "tables/logica/TabelleUsura.h"

#include <functional>

using namespace calcolatori;
using namespace stampe;

namespace
{

// As the report window lays it out, with the real text metrics.
QStringList spezzate(const QString &finestra, const std::function<void(print::Document &)> &corpo)
{
    // Real metrics are the point here: with the fixed measurer of the golden tests a broken cell
    // would say nothing about the installed fonts. Page settings come before the body and the
    // frame after it, as in the window.
    print::Document doc(print::fontMeasurer());
    const ParametriReport p = ParametriStampa(finestra);
    ImpostaPaginaReport(doc, p);
    corpo(doc);
    ChiudiDocumentoReport(doc, p, {QStringLiteral("Maria Rossi"), QStringLiteral("Studio Rossi")},
                          QStringLiteral("Vestro Zuzovirez v1.0.0"));
    // An empty table has no broken cells and would pass unnoticed, so the rows are counted and a
    // document without any fails.
    int righe = 0;
    for (const print::TableData &t : doc.tables())
        righe += t.rowCount();
    EXPECT_GT(righe, 0) << finestra.toStdString() << ": no table rows to check";
    return celleSpezzate(doc);
}

::testing::AssertionResult intere(const QStringList &spezzate)
{
    if (spezzate.isEmpty())
        return ::testing::AssertionSuccess();
    // The broken cells go into the message one per line, so a failure shows which texts did not
    // fit.
    return ::testing::AssertionFailure() << spezzate.join(QLatin1Char('\n')).toStdString();
}

// Input of a revaluation whose euro amount is derived from the lire one, rounded to cents:
// 19,362,699,981 / 1936.27 = 9,999,999.990, stored as 9,999,999.99. Both are thus at the widest
// the callers want to print.
DatiRivalutazione rivalutazione(const char *inizio, const char *fine, double lire, int interessi)
{
    DatiRivalutazione d;
    d.dataInizio = QString::fromLatin1(inizio);
    d.dataFine = QString::fromLatin1(fine);
    d.somma = lire;
    d.sommaE = RoundHalfEven(lire / LireEuro, 2);
    d.opzioneIndice = PosizioneOpzione{0};
    d.opzioneInteressi = interessi;
    d.primoGiornoProduttivo = false;
    return d;
}

// Adds nothing to the base fixture; TEST_F takes the suite name from the class, so this gives
// these tests a name of their own.
class StampeReali : public FixtureCalcolatori
{
};

} // namespace

TEST_F(StampeReali, CalculatorPrintoutsKeepTheirFiguresWhole)
{
    // Without the program's fonts the widths would come from other ones and the result would prove
    // nothing, so the test stops here.
    ASSERT_TRUE(caratteriInstallati());
    carica({"IndiciCostoVita", "CoefficientiDiCorrezione", "Tas_Lega"});
    // Nineteen billion lire (ten million euro less a cent) over forty years of legal interest.
    const DatiRivalutazione r = rivalutazione("15-01-1980", "15-01-2020", 19362699981, 0);
    // One calculation is printed in two layouts. The window name must change together with the
    // flag, because the page settings are looked up by that name.
    for (bool modale : {false, true}) {
        DatiStampaRivalutazione s = DatiStampaDaCalcolo(r, CalcolaRivalutazioneRapida(r, 1));
        s.modale = modale;
        EXPECT_TRUE(intere(spezzate(modale ? QStringLiteral("StampaRivalutazioneModale")
                                           : QStringLiteral("StampaRivalutazione"),
                                    [&](print::Document &doc) {
                                        CorpoStampaRivalutazione(doc, s, QStringLiteral("€"), 1);
                                    })));
    }

    DatiDevalutazione d;
    d.dataInizio = QStringLiteral("15-01-1980");
    d.dataFine = QStringLiteral("15-01-2020");
    d.somma = 19362699981;
    // Written out here, but the same amount that the helper above derives from these lire.
    d.sommaE = 9999999.99;
    d.opzioneIndice = PosizioneOpzione{0};
    const DatiStampaDevalutazione dv = DatiStampaDaCalcolo(d, CalcolaDevalutazione(d, 1));
    EXPECT_TRUE(intere(spezzate(QStringLiteral("StampaDevalutazione"), [&](print::Document &doc) {
        CorpoStampaDevalutazione(doc, dv, QStringLiteral("€"), 1);
    })));

    // A loan of nineteen billion lire at 25% over 360 monthly instalments, in lire and in euro.
    DatiAmmortamento a;
    a.somma = 19362699981;
    a.tasso = QStringLiteral("25");
    a.dataInizio = QDate(2020, 1, 31);
    a.frequenza = 0;
    a.numeroRate = 360;
    // The plan is calculated once and printed twice; only the currency flag changes between the
    // two printouts.
    const PianoAmmortamento piano = CalcolaPianoAmmortamento(a);
    for (bool euro : {false, true}) {
        const DatiStampaAmmortamento s = DatiStampaDaCalcolo(a, piano, euro);
        EXPECT_TRUE(intere(spezzate(QStringLiteral("StampaAmmortamento"), [&](print::Document &doc) {
            CorpoStampaAmmortamento(doc, s, QStringLiteral("€"));
        }))) << (euro ? "euro" : "lire");
    }
}

TEST_F(StampeReali, TablePrintoutsKeepTheirFiguresWhole)
{
    ASSERT_TRUE(caratteriInstallati());
    carica({"Tas_Lega", "Tassi_Originali_BOT", "IndiciCostoVita", "CoefficientiDiCorrezione",
            "CategorieOperazioni", "Tas_Usura"});
    // The two codes stand for two table shapes: 0 prints date, rate, a blank column and the
    // reason, 2 prints date, gross, tax and net.
    for (int codice : {0, 2}) {
        const QList<QStringList> righe = tabelle::CaricaTassi(*db, codice, tabelle::FormatoRighe::Visualizzazione);
        // Names the code in the message, since both passes share this line.
        ASSERT_FALSE(righe.isEmpty()) << codice;
        EXPECT_TRUE(intere(spezzate(QStringLiteral("StampaTassi"), [&](print::Document &doc) {
            CorpoStampaTassi(doc, codice, QStringLiteral("Tasso"), QStringLiteral("nota"), righe);
        }))) << codice;
    }

    // No check for empty lists is needed here: spezzate fails by itself when the document has no
    // table rows.
    const QList<QStringList> indici = tabelle::CaricaIndici(*db, QStringLiteral("IndiciCostoVita"));
    const QList<QStringList> coefficienti = tabelle::CaricaCoefficienti(*db, 0, true);
    EXPECT_TRUE(intere(spezzate(QStringLiteral("StampaIndiciISTAT"), [&](print::Document &doc) {
        CorpoStampaIndici(doc, QStringLiteral("FOI"), indici, coefficienti);
    })));

    const QList<QStringList> usura = tabelle::CaricaTassiUsura(*db, QStringLiteral("€"));
    ASSERT_FALSE(usura.isEmpty());
    // The empty dates choose the archive layout, which has the period columns as well and so
    // leaves less room for the others.
    EXPECT_TRUE(intere(spezzate(QStringLiteral("StampaTassiUsura"), [&](print::Document &doc) {
        CorpoStampaUsura(doc, QString(), QString(), usura);
    })));

    // A year of Euribor fixings, every column filled.
    dao::TransactionGuard t;
    // Forty days in a row from 2 January end on 10 February, so they all fall in 2008 and the
    // count below holds. The negative rate adds a minus sign to the usual digits, which makes its
    // cell the widest of the row.
    for (int i = 0; i < 40; ++i)
        db->Execute(QStringLiteral("INSERT INTO Tas_Euribor360 (Data, [1settimana], [2settimane], [1mese], "
                                   "[4mesi], [12mesi]) VALUES (?, ?, ?, ?, ?, ?);"),
                    {dao::Variant(QDate(2008, 1, 2).addDays(i)), dao::Variant::single(4.123f),
                     dao::Variant::single(4.234f), dao::Variant::single(4.345f), dao::Variant::single(4.456f),
                     dao::Variant::single(-0.567f)});
    // Committed before the rows are read back; the guard also keeps the forty inserts in one
    // transaction.
    t.commit();
    const QList<QStringList> euribor = tabelle::CaricaEuribor(*db, 360, 2008);
    ASSERT_EQ(euribor.size(), 40);
    EXPECT_TRUE(intere(spezzate(QStringLiteral("StampaEuribor"), [&](print::Document &doc) {
        CorpoStampaEuribor(doc, QStringLiteral("2008"), euribor);
    })));
}
