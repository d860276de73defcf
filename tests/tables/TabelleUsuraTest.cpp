/*
 * Exercises the usury-rate table logic against a fixture database: band wording, the grid, form
 * checks, writes, the categories of a quarter and the viewer's opening row. Each database test
 * starts with the operation categories loaded and counts on Tas_Usura being empty. Rows then
 * arrive in two ways: raw SQL for those that must look supplied, and the insert function under
 * test for those of the user. The supplied or user flag set on that path decides later whether a
 * row may be changed or deleted.
 */
#include "tables/logica/TabelleUsura.h"
#include "FixtureTabelle.h"

using namespace tabelle;
using dao::Variant;

namespace
{

class TabelleUsuraTest : public FixtureTabelle
{
  protected:
    void SetUp() override
    {
        FixtureTabelle::SetUp();
        // Inserting a rate throws when its category is unknown, so the categories have to be
        // present before dati(), which uses category 1, can be stored.
        carica({"CategorieOperazioni"});
    }
    // Writes straight to the table, bypassing InserisciUsura, so a test can choose the id, mark
    // the row as automatic or use a category that does not exist. The period is fixed to the first
    // quarter of 2020.
    void riga(long id, long categoria, double min, double max, double medio, double soglia, bool automatico,
              const char *valuta = "E")
    {
        // Eleven columns but ten parameters, because Causale is a literal: the values must stay in
        // column order, with automatico coming right after soglia.
        db->Execute(QStringLiteral(
                        "INSERT INTO Tas_Usura (IDTassoUsura, PeriodoDal, PeriodoAl, IDCategoriaOperazione, "
                        "ImportoMinimo, ImportoMassimo, TassoMedio, TassoSoglia, Causale, TassoAuto, "
                        "ValutaOriginaria) VALUES (?, ?, ?, ?, ?, ?, ?, ?, \"x\", ?, ?);"),
                    {Variant(qint64(id)), Variant(d("01-01-2020")), Variant(d("31-03-2020")),
                     Variant(qint64(categoria)), Variant::currency(min), Variant::currency(max),
                     Variant::single(float(medio)), Variant::currency(soglia), Variant(automatico),
                     Variant(valuta)});
    }
    // A valid user row that tests copy and then alter in one or two fields, so that a rejection
    // can only come from the altered field.
    DatiUsura dati() const
    {
        DatiUsura u;
        u.dal = d("01-04-2030");
        u.al = d("30-06-2030");
        u.idCategoria = 1;
        u.minimo = 0;
        u.massimo = 5000;
        u.medio = 7.5;
        u.soglia = 13.375;
        return u;
    }
};

// The currency code decides both symbol and decimals: "E" takes the symbol passed in and shows
// cents, while another code is printed as it is, without decimals. A negative minimum gives an
// empty text.
TEST_F(TabelleUsuraTest, AmountBandTexts)
{
    struct Caso {
        double m, M;
        const char *v, *testo;
    } casi[] = {
        {0, 999999999, "E", "qualsiasi importo"},
        {0, 25000, "E", "fino a €. 25.000,00"},
        {25000, 999999999, "E", "oltre €. 25.000,00"},
        {10000000, 50000000, "L", "da L. 10.000.000 a L. 50.000.000"},
        {-1, 5000, "E", ""},
        {0, 999999998.5, "E", "fino a €. 999.999.998,50"}, // bounded when the minimum is 0
        {1, 999999998.5, "E", "oltre €. 1,00"},            // unbounded when it is above 0
        {0, 1000, "e", "fino a e. 1.000"},                 // only "E" is euro
    };
    for (const Caso &c : casi)
        EXPECT_EQ(DescrizioneFasciaImporto(c.m, c.M, QString::fromUtf8(c.v), QStringLiteral("€")),
                  QString::fromUtf8(c.testo))
            << c.m << " " << c.M;
}

TEST_F(TabelleUsuraTest, GridRowsAndSuppliedCount)
{
    riga(5, 1, 0, 25000, 7.32, 10.98, true);
    riga(6, 999, 0, 999999999, 1, 2, false); // category without a row
    const auto righe = CaricaTassiUsura(*db, QStringLiteral("€"));
    ASSERT_EQ(righe.size(), 2);
    // The test does not rely on the order of the two rows: the one with an empty category text is
    // row 6, whose category 999 has no match but which must still be listed.
    const QStringList &a = righe[0].at(UsuraCategoria).isEmpty() ? righe[1] : righe[0];
    const QStringList &b = righe[0].at(UsuraCategoria).isEmpty() ? righe[0] : righe[1];
    EXPECT_EQ(a[UsuraID], QStringLiteral("5"));
    EXPECT_EQ(a[UsuraDal], QStringLiteral("01-01-2020"));
    // The average rate is shown with three decimals, the threshold with four.
    EXPECT_EQ(a[UsuraTasso], QStringLiteral("7,320"));
    EXPECT_EQ(a[UsuraSoglia], QStringLiteral("10,9800"));
    EXPECT_EQ(a[UsuraFascia], QStringLiteral("fino a €. 25.000,00"));
    EXPECT_EQ(a[UsuraAuto], QStringLiteral("A"));
    EXPECT_EQ(b[UsuraAuto], QString());
    EXPECT_EQ(b[UsuraFascia], QStringLiteral("qualsiasi importo"));

    // The two handmade rows must go first, or the grid would exceed the row count of the CSV by
    // two.
    db->Execute(QStringLiteral("DELETE * FROM Tas_Usura;"));
    carica({"Tas_Usura"});
    EXPECT_EQ(CaricaTassiUsura(*db, QStringLiteral("€")).size(), righeCsv(QStringLiteral("Tas_Usura")));
}

// Each case fills in one more field than the one before, so the expected index moves from 0 to 4
// and then to -1 when nothing is missing. A maximum of 0 counts as missing, whereas a rate typed
// as "0" is accepted.
TEST_F(TabelleUsuraTest, ChecksInTheirOrder)
{
    // A date field left blank still holds its separators, so it is not an empty string.
    const QString vuota = QStringLiteral("  -  -    ");
    struct Caso {
        QString dal, al;
        double max;
        QString medio, soglia;
        int campo;
        const char *msg;
    } casi[] = {
        {vuota, vuota, 0, "", "", 0, "E' necessario indicare la data iniziale"},
        {"01-01-2020", vuota, 0, "", "", 1, "E' necessario indicare la data finale"},
        {"01-01-2020", "31-03-2020", 0, "", "", 2, "E' necessario indicare l'importo massimo"},
        {"01-01-2020", "31-03-2020", 10, "", "", 3, "E' necessario indicare il tasso medio"},
        {"01-01-2020", "31-03-2020", 10, "0", "", 4, "E' necessario indicare il tasso soglia"},
        {"31-03-2020", "01-01-2020", 10, "0", "0", -1, ""}, // a reversed period is stored as typed
    };
    for (const Caso &c : casi) {
        // Starts at a value that is neither a field index nor -1, so a check that leaves it
        // untouched fails the test.
        int campo = -2;
        EXPECT_EQ(ControllaUsura(c.dal, c.al, c.max, c.medio, c.soglia, &campo), QString::fromUtf8(c.msg));
        EXPECT_EQ(campo, c.campo);
    }
}

TEST_F(TabelleUsuraTest, NewRowsChangesAndDeletions)
{
    const long primo = InserisciUsura(*db, dati());
    EXPECT_EQ(primo, 1); // first row of an empty table
    riga(40, 2, 0, 1000, 1, 2, true);
    DatiUsura u = dati();
    u.massimo = 999999999; // stored as typed, and still a band without upper limit
    const long secondo = InserisciUsura(*db, u);
    // Numbering goes on from the highest id, here 40, and does not fill the gap at 2.
    EXPECT_EQ(secondo, 41);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Tas_Usura WHERE IDTassoUsura = 41;"),
                                dao::RecordsetType::Snapshot);
    EXPECT_DOUBLE_EQ(rs->Fields("ImportoMassimo").toDouble(), 999999999.0);
    EXPECT_EQ(DescrizioneFasciaImporto(0, 999999999.0, QStringLiteral("E"), QStringLiteral("€")),
              QStringLiteral("qualsiasi importo"));
    EXPECT_FALSE(rs->Fields("TassoAuto").toBool());
    EXPECT_EQ(rs->Fields("ValutaOriginaria").toString(), QStringLiteral("E"));
    EXPECT_EQ(rs->Fields("Causale").toString(), QStringLiteral("tasso di usura inserito dall'utente"));
    EXPECT_NEAR(rs->Fields("TassoSoglia").toDouble(), 13.375, 1e-9);

    // A supplied row can be neither changed nor deleted.
    EXPECT_EQ(ModificaUsura(*db, 40, dati()), Esito::RigaFornita);
    EXPECT_EQ(CancellaUsura(*db, 40), Esito::RigaFornita);
    // The average is still the 1 written by riga(); a change that got through would have made it
    // 7.5.
    EXPECT_EQ(
        conta(QStringLiteral("SELECT Count(*) FROM Tas_Usura WHERE IDTassoUsura = 40 And TassoMedio = 1;")),
        1);
    EXPECT_EQ(ModificaUsura(*db, 99, dati()), Esito::RigaNonTrovata);

    // A change rewrites every field of a user row.
    u = dati();
    u.idCategoria = 3;
    u.medio = 6;
    EXPECT_EQ(ModificaUsura(*db, primo, u), Esito::Ok);
    EXPECT_EQ(
        conta(QStringLiteral("SELECT Count(*) FROM Tas_Usura WHERE IDTassoUsura = 1 And TassoMedio = 6 And "
                             "IDCategoriaOperazione = 3;")),
        1);
    EXPECT_EQ(CancellaUsura(*db, primo), Esito::Ok);
    // What remains is the supplied row 40 and the user row 41.
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Tas_Usura;")), 2);

    // Bad values throw instead of returning an Esito. The row is reset from dati() between the two
    // cases so that each has a single wrong field.
    u = dati();
    u.idCategoria = 12345;
    EXPECT_THROW(InserisciUsura(*db, u), std::invalid_argument);
    u = dati();
    u.soglia = 1000;
    EXPECT_THROW(InserisciUsura(*db, u), std::invalid_argument);
}

// Band amounts reach the table to the cent: a single-precision float would
// give 1.234.567,875 and 2.345.679.
TEST_F(TabelleUsuraTest, BandAmountsStoredToTheCent)
{
    DatiUsura u = dati();
    u.minimo = 1234567.89;
    u.massimo = 2345678.91;
    u.soglia = 13.1234;
    const long id = InserisciUsura(*db, u);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Tas_Usura WHERE IDTassoUsura = ?;"),
                                dao::RecordsetType::Snapshot, {Variant(qint64(id))});
    EXPECT_DOUBLE_EQ(rs->Fields("ImportoMinimo").toDouble(), 1234567.89);
    EXPECT_DOUBLE_EQ(rs->Fields("ImportoMassimo").toDouble(), 2345678.91);
    EXPECT_DOUBLE_EQ(rs->Fields("TassoSoglia").toDouble(), 13.1234);
    // The change path must keep the cents as well: in single precision 3456789.01 would become
    // 3456789.00.
    u.massimo = 3456789.01;
    ASSERT_EQ(ModificaUsura(*db, id, u), Esito::Ok);
    const auto righe = CaricaTassiUsura(*db, QStringLiteral("€"));
    ASSERT_EQ(righe.size(), 1);
    EXPECT_EQ(righe[0][UsuraFascia], QStringLiteral("da €. 1.234.567,89 a €. 3.456.789,01"));
    EXPECT_EQ(righe[0][UsuraSoglia], QStringLiteral("13,1234"));
}

// The categories the entry dialog offers are those of CategorieOperazioni in
// force at the quarter, in their order: eleven up to 2009 (the mortgages
// split in 2004), fourteen today, the first quarter of 2010 with its own.
TEST_F(TabelleUsuraTest, CategoriesInForceAtTheQuarter)
{
    const auto ids = [&](const char *dal, const char *al) {
        QList<long> out;
        for (const CategoriaUsura &c : CategorieInVigore(*db, d(dal), d(al)))
            out << c.id;
        return out;
    };
    // Order: conti/aperture, anticipi, factoring, crediti, quinto, leasing, credito finalizzato, mutui.
    EXPECT_EQ(ids("01-01-1998", "31-03-1998"), (QList<long>{1, 2, 5, 3, 4, 6, 7, 8, 9}));
    EXPECT_EQ(ids("01-04-2004", "30-06-2004"), (QList<long>{1, 2, 5, 3, 4, 6, 7, 8, 9}));
    // From this quarter category 9 gives way to 11 and 10, in that order; the quarter before still
    // has 9.
    EXPECT_EQ(ids("01-07-2004", "30-09-2004"), (QList<long>{1, 2, 5, 3, 4, 6, 7, 8, 11, 10}));
    EXPECT_EQ(ids("01-01-2010", "31-03-2010"),
              (QList<long>{12, 13, 14, 3, 16, 17, 18, 6, 20, 21, 22, 23, 24, 11, 10}));
    // A category without its period is offered nowhere (the threshold check
    // of a computation would not find it in force).
    db->Execute(QStringLiteral("INSERT INTO CategorieOperazioni (IDCategoriaOperazione, CategoriaOperazione, "
                               "Ordine) VALUES (99, 'Senza periodo', 1);"));
    // Against the first quarter of 2010, 15 replaces 14 and 19 replaces both 17 and 18. Category
    // 99 must be absent even though its Ordine of 1 would place it near the top.
    const QList<long> oggi{12, 13, 15, 3, 16, 19, 6, 20, 21, 22, 23, 24, 11, 10};
    EXPECT_EQ(ids("01-10-2026", "31-12-2026"), oggi);
    EXPECT_EQ(ids("01-01-2099", "31-03-2099"), oggi); // 31-12-2050 is "in force"
    EXPECT_EQ(ids("15-11-2026", ""), oggi);             // no end: the day itself
    // Position 12, counting from zero, is category 11 in the list above. If the list were shorter,
    // value() would return a default entry and the comparison would fail without an out-of-range
    // access.
    EXPECT_EQ(CategorieInVigore(*db, d("01-10-2026"), QDate()).value(12).testo,
              QStringLiteral("Mutuo con garanzia reale a tasso fisso (dal 01-07-2004)"));
    EXPECT_EQ(CategoriaDaID(*db, 24).testo, QStringLiteral("Credito revolving"));
    EXPECT_EQ(CategoriaDaID(*db, 987654).id, -1);
    EXPECT_EQ(IDCategoriaDaDescrizione(*db, QStringLiteral("Credito revolving")), 24);
    EXPECT_EQ(IDCategoriaDaDescrizione(*db, QStringLiteral("nessuna")), -1);
}

} // namespace

// The viewer opens on the first row of the period in force on the day; a day
// whose quarter is not published yet opens on the latest period before it.
TEST_F(TabelleUsuraTest, TheViewerOpensOnThePeriodInForce)
{
    // Every row has the same id, so the expected numbers can only be positions in the list.
    const auto r = [](const char *dal, const char *al) {
        QStringList c{QStringLiteral("1"), QString::fromLatin1(dal), QString::fromLatin1(al)};
        return c;
    };
    // Each period appears twice to prove that the first of its rows is chosen: 2 and not 3 for the
    // summer of 2026.
    const QList<QStringList> righe{r("01-04-1997", "30-06-1997"), r("01-04-1997", "30-06-1997"),
                                   r("01-07-2026", "30-09-2026"), r("01-07-2026", "30-09-2026")};
    // Both end days belong to the period, as 1 July and 30 September 2026 show. The fallback also
    // spans long gaps, from 2000 back to 1997, and a day before the earliest period gives -1.
    const struct {
        QDate giorno;
        int riga;
    } casi[] = {
        {QDate(1997, 5, 2), 0},   {QDate(2026, 7, 1), 2},   {QDate(2026, 9, 30), 2},
        {QDate(2026, 12, 15), 2}, // 4th quarter 2026 not published: the latest before it
        {QDate(2000, 1, 1), 0},   {QDate(1990, 1, 1), -1},
    };
    for (const auto &c : casi)
        EXPECT_EQ(RigaPeriodoInVigore(righe, c.giorno), c.riga) << c.giorno.toString().toStdString();
}
