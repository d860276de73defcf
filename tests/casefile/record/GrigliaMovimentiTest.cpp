// The movements grid of the case window, filled from a loaded case offscreen.

#include "FixturePratiche.h"

#include "casefile/record/ui/GrigliaMovimenti.h"
#include "common/globals/Globals.h"

#include <QDate>

using dao::Variant;
namespace col = colonna_movimenti;

// GoogleTest finds this through the argument's type when a comparison fails, so it must stay
// outside the unnamed namespace below.
void PrintTo(const RigaMovimento &r, std::ostream *os)
{
    *os << QStringList{r.data, r.tipo, r.valuta, r.importo, r.imputazione, r.tassoCred, r.tassoDeb, r.causale}
               .join(" | ")
               .toStdString();
}

namespace
{

// The same three numbers go into the Dati row in pratica(); the key reads 000000520000002, and
// ScalTot rows are tied to the case by it.
const QString kChiave = ChiavePratica(5, 2000, 2);
const QString kEuro = QString::fromUtf8("€");

void movimento(const QDate &data, double anticipo, double anticipoE, const QString &valuta, float tasso,
               float tassoDeb, const QString &causale, bool capitale = false, bool accessorio = false)
{
    Campi c = {{"Tasso", Variant::single(tasso)},
               {"Tasso_Deb", Variant::single(tassoDeb)},
               {"Data", Variant(data)},
               {"Anticipo", Variant(anticipo)},
               {"AnticipoE", Variant(anticipoE)},
               {"Chiave", Variant(kChiave)},
               {"Causale", Variant(causale)},
               {"TassoAuto", Variant(false)},
               {"ImputazioneACapitale", Variant(capitale)},
               {"Accessorio", Variant(accessorio)}};
    // A null valuta leaves the column out of the insert, which gives a movement with no stored
    // currency; an empty but non-null string would be written.
    if (!valuta.isNull())
        c << qMakePair(QStringLiteral("ValutaOriginaria"), Variant(valuta));
    inserisci(*dbArchivio, "ScalTot", c);
}

// A case in lire whose movements were entered in euro and lire, stored out of date order.
void pratica()
{
    inserisci(*dbArchivio, "Dati",
              {{"Anno", Variant::integer(2000)},
               {"Numero", Variant(5)},
               {"ProgressivoPratica", Variant::integer(2)},
               {"Chiave", Variant(kChiave)},
               {"Euro", Variant(false)},
               {"Capitale", Variant(25000000.0)},
               {"DataInizio", Variant(QDate(1998, 4, 1))},
               {"TassoDebitore", Variant::integer(1)}});
    // The grid sorts by date and puts the capital first, so these land in rows 4, 2, 3 and 5, in
    // the order written here. The tests address them by those row numbers. The negative amount is
    // what makes the first one a payment.
    movimento(QDate(2001, 5, 10), 0, -500, "E", 5.5f, 0, "Acconto", false);
    movimento(QDate(1999, 2, 1), 1000000, 516.45690, "L", 4.25f, 7.125f, "Nuovo credito");
    movimento(QDate(2000, 3, 3), 0, 80, "E", 4.25f, 0, "Spese", true, true);
    movimento(QDate(2002, 1, 15), 0, 12.3, QString(), 3.5f, 0, "Senza valuta");
}

class GrigliaMovimentiTest : public ArchivioPratiche
{
  protected:
    // The order matters: the rows must exist before apriDaElenco reads the header, and the header
    // must be in PraticaCorrente before CaricaPratica loads the case. The loading fills risposte,
    // which capitale() reads, and the movements that the tests later pass to the grid. The grid
    // itself is only set up here; each test fills it when needed.
    void SetUp() override
    {
        ArchivioPratiche::SetUp();
        pratica();
        apriDaElenco(kChiave);
        CaricaPratica("Modifica", kChiave, risposte);
        ImpostaGrigliaMovimenti(griglia);
        griglia.resize(900, 300);
        griglia.show();
    }
    CapitaleOriginario capitale() const
    {
        return {risposte.txtDataInizio, risposte.txtCapitale, risposte.intValuta};
    }

    RisposteInserimento risposte;
    SpreadGrid griglia;
};

} // namespace

TEST_P(GrigliaMovimentiTest, ShowsCapitalRowAndMovementsInDateOrder)
{
    // Counts the calls of the optional callback, which must run once for the whole filling and not
    // once for each movement.
    int chiamate = 0;
    RiempiGrigliaMovimenti(griglia, capitale(), PraticaCorrente.Movimenti, *dbLavoro(), kEuro,
                           [&chiamate](SpreadGrid &g, int riga) {
                               ++chiamate;
                               g.setText(riga, col::TassoCred, "2,500");
                           });
    EXPECT_EQ(chiamate, 1);
    // One row for the capital plus four movements.
    ASSERT_EQ(griglia.maxRows(), 5);
    EXPECT_EQ(griglia.columnHeading(col::Imputazione), QString("Imputazione"));
    EXPECT_EQ(griglia.cellType(3, col::Canc), CellType::Button);

    // Row 1: the capital in the case's currency, locked.
    EXPECT_EQ(griglia.text(1, col::Data), QString("01-04-1998"));
    EXPECT_EQ(griglia.text(1, col::Tipo), QString("Nuovo capitale"));
    EXPECT_EQ(griglia.text(1, col::Valuta), QString("Lire"));
    EXPECT_EQ(griglia.text(1, col::Importo), QString("25.000.000"));
    // text() gives the bare number and displayText() adds the currency symbol, so both are
    // checked; lire have no decimals.
    EXPECT_EQ(griglia.displayText(1, col::Importo), QString("L 25.000.000"));
    EXPECT_EQ(griglia.amountFormat(1, col::Importo).decimals, 0);
    EXPECT_EQ(griglia.text(1, col::Causale), QString("Capitale originario"));
    // Grid columns are counted from 1, so the loop includes NumeroColonne.
    for (int c = 1; c <= col::NumeroColonne; ++c)
        EXPECT_TRUE(griglia.isCellLocked(1, c)) << c;

    // A new sum in lire: no imputation, locked; rates with three decimals.
    EXPECT_EQ(griglia.text(2, col::Data), QString("01-02-1999"));
    EXPECT_EQ(griglia.text(2, col::Tipo), QString("Nuovo capitale"));
    EXPECT_EQ(griglia.text(2, col::Valuta), QString("Lire"));
    EXPECT_EQ(griglia.text(2, col::Importo), QString("1.000.000"));
    EXPECT_EQ(griglia.text(2, col::Imputazione), QString());
    EXPECT_TRUE(griglia.isCellLocked(2, col::Imputazione));
    EXPECT_EQ(griglia.text(2, col::TassoCred), QString("4,250"));
    EXPECT_EQ(griglia.text(2, col::TassoDeb), QString("7,125"));

    // An accessory sum, with no imputation shown.
    EXPECT_EQ(griglia.text(3, col::Tipo), QString("Accessorio"));
    EXPECT_EQ(griglia.text(3, col::Importo), QString("80,00"));
    EXPECT_EQ(griglia.text(3, col::Imputazione), QString());

    // A payment of 500 euro in a lire case: euro cell, negative, imputation free.
    EXPECT_EQ(griglia.text(4, col::Tipo), QString("Pagamento"));
    EXPECT_EQ(griglia.text(4, col::Valuta), QString("Euro"));
    EXPECT_EQ(griglia.text(4, col::Importo), QString("-500,00"));
    EXPECT_EQ(griglia.displayText(4, col::Importo), kEuro + " -500,00");
    EXPECT_EQ(griglia.amountFormat(4, col::Importo), FormatoImporto(true, kEuro));
    // Acconto was stored with ImputazioneACapitale false, which reads as a payment towards
    // interest.
    EXPECT_EQ(griglia.text(4, col::Imputazione), QString("ad Interessi"));
    EXPECT_FALSE(griglia.isCellLocked(4, col::Imputazione));
    EXPECT_EQ(griglia.text(4, col::TassoDeb), QString("0,000"));

    // No currency stored: euro, with the euro amount.
    EXPECT_EQ(griglia.text(5, col::Valuta), QString("Euro"));
    EXPECT_EQ(griglia.text(5, col::Importo), QString("12,30"));
}

TEST_P(GrigliaMovimentiTest, RatesKeepTheirFourthDecimalAndNoRateShowsEmpty)
{
    // As the grid stores them: a rate typed with four decimals, a debtor cell
    // left empty (Null), a typed 0 %.
    dbLavoro()->Execute("UPDATE Scal SET Tasso = ?, Tasso_Deb = Null WHERE Causale = 'Nuovo credito';",
                        {Variant::single(6.8358f)});
    dbLavoro()->Execute("UPDATE Scal SET Tasso = ?, Tasso_Deb = ? WHERE Causale = 'Acconto';",
                        {Variant::single(6.1875f), Variant::single(0.0f)});
    // The work table was changed after the loading, so the grid has to be filled from it now; no
    // callback is passed this time.
    RiempiGrigliaMovimenti(griglia, capitale(), PraticaCorrente.Movimenti, *dbLavoro(), kEuro);
    // Rates show at least three decimals and a fourth only when it is needed: 4.25 reads 4,250
    // while 6.8358 reads 6,8358.
    EXPECT_EQ(griglia.text(2, col::TassoCred), QString("6,8358"));
    EXPECT_EQ(griglia.text(2, col::TassoDeb), QString());
    EXPECT_EQ(griglia.text(3, col::TassoCred), QString("4,250"));
    EXPECT_EQ(griglia.text(4, col::TassoCred), QString("6,1875"));
    // A stored 0 must stay distinguishable from Null, which row 2 shows as an empty cell.
    EXPECT_EQ(griglia.text(4, col::TassoDeb), QString("0,000"));
    // Written back as they read: the same rows reach Scal again.
    RegistraMovimentiInScal(LeggiRigheMovimento(griglia));
    auto rs = dbLavoro()->OpenRecordset("SELECT Tasso, Tasso_Deb FROM Scal WHERE Causale = 'Nuovo credito';",
                                        dao::RecordsetType::Snapshot);
    // The rate is stored in single precision, so it is compared as a float; an exact comparison
    // with a double literal could fail.
    EXPECT_FLOAT_EQ(rs->Fields(0).toDouble(), 6.8358f);
    // The empty cell has to return as Null, not as a rate of 0.
    EXPECT_TRUE(rs->Fields(1).isNull());
}

TEST_P(GrigliaMovimentiTest, NoMovementsLeavesTheGridAlone)
{
    griglia.setText(1, col::Causale, "com'era");
    // The count of 0 decides, not the table: the work database still holds the four movements, yet
    // the single row from the grid's setup keeps its text.
    RiempiGrigliaMovimenti(griglia, capitale(), 0, *dbLavoro(), kEuro);
    EXPECT_EQ(griglia.maxRows(), 1);
    EXPECT_EQ(griglia.text(1, col::Causale), QString("com'era"));
}

TEST_P(GrigliaMovimentiTest, CleaningAndSavingGoThroughTheGrid)
{
    RiempiGrigliaMovimenti(griglia, capitale(), PraticaCorrente.Movimenti, *dbLavoro(), kEuro);
    // The user adds an incomplete payment and an empty row, and clears the
    // amount of the third movement.
    int r = griglia.addRow();
    ScriviRigaMovimento(griglia, r, {"01-01-2003", "Pagamento", "Euro", "-5,00", "", "1,000", "", "x"},
                        kEuro);
    griglia.addRow();
    // Row 4 is Acconto, the third movement by date, since row 1 holds the capital.
    griglia.setText(4, col::Importo, QString());
    // Only the row with nothing typed goes: the others stay for the checks
    // that name them.
    EliminaRigheVuoteGriglia(griglia);
    // Seven rows less the empty one.
    ASSERT_EQ(griglia.maxRows(), 6);
    EXPECT_EQ(griglia.text(1, col::Causale), QString("Capitale originario"));
    EXPECT_EQ(griglia.text(6, col::Causale), QString("x"));
    EXPECT_TRUE(griglia.text(4, col::Importo).isEmpty());

    // Saving works on PraticaCorrente, so the answers must be carried back into it before
    // SalvaPratica runs; the movements travel separately, in dati.
    riportaRisposte(risposte, *dbArchivio);
    DatiSalvataggio dati;
    dati.righeMovimento = LeggiRigheMovimento(griglia);
    const EsitoSalvataggio e = SalvaPratica(dati);
    ASSERT_TRUE(e.salvata) << e.errore.toStdString();
    ScriviRigheMovimento(griglia, e.righeMovimento, kEuro);
    // The save drops the two incomplete movements, Acconto without its amount and the added
    // payment without an imputation. The capital and three movements remain.
    EXPECT_EQ(griglia.maxRows(), 4);
    // One fewer than the grid, because the capital row is not stored as a movement.
    EXPECT_EQ(righe(*dbArchivio, "SELECT * FROM ScalTot WHERE Chiave = ?;", {Variant(kChiave)}).size(), 3);

    // What the grid shows after a new loading is what it showed before.
    const QList<RigaMovimento> prima = LeggiRigheMovimento(griglia);
    // Loading again replaces risposte and the work rows from the archive. A new grid is then
    // filled, so nothing left in the old one can make the comparison pass.
    CaricaPratica("Modifica", kChiave, risposte);
    SpreadGrid nuova;
    ImpostaGrigliaMovimenti(nuova);
    RiempiGrigliaMovimenti(nuova, capitale(), PraticaCorrente.Movimenti, *dbLavoro(), kEuro);
    EXPECT_EQ(LeggiRigheMovimento(nuova), prima);
}

TEST_P(GrigliaMovimentiTest, AGridWithoutRowsGetsOne)
{
    // Zero rows is a state the setup never gives, so the test forces it; the clean-up must still
    // leave a row to type in.
    griglia.setMaxRows(0);
    EliminaRigheVuoteGriglia(griglia);
    EXPECT_EQ(griglia.maxRows(), 1);
}

// Every test runs twice, and the value reaches the fixture through rete(): false keeps to the
// archive alone, true adds the separate work database.
INSTANTIATE_TEST_SUITE_P(Locale, GrigliaMovimentiTest, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(Rete, GrigliaMovimentiTest, ::testing::Values(true));
