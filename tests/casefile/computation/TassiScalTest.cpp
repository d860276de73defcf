// Rates read from the working statement, its preparation before the
// computation, and the usury thresholds at a date.

#include "FixtureCalcolo.h"

#include "casefile/computation/SogliaUsura.h"
#include "casefile/computation/TassiScal.h"
#include "casefile/record/MovimentiScal.h"

#include <tuple>

namespace
{

QList<double> valori(dao::Database &db, const QString &campo)
{
    QList<double> v;
    auto rs =
        db.OpenRecordset(QStringLiteral("SELECT * FROM Scal ORDER BY Data;"), dao::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->MoveNext())
        v << dao::nzDouble(rs->Fields(campo), -999);
    return v;
}

} // namespace

TEST_F(FixtureCalcolo, RateAtADateOnEachSide)
{
    automatica("01-01-2020", QStringLiteral("Decorre tasso"), 5);
    automatica("01-02-2020", QStringLiteral("Decorre tasso debitore"), NESSUNO, true, 7);
    automatica("01-03-2020", QStringLiteral("capitalizzazione al 01-03-2020"), 9);
    automatica("01-04-2020", QStringLiteral("Decorre tasso"), 4);
    automatica("01-04-2020", QStringLiteral("Pagamento"), 6);
    db->Execute(QStringLiteral("UPDATE Scal SET TassoAuto = False WHERE Causale = \"Pagamento\";"));
    automatica("01-05-2020", QStringLiteral("Decorre tasso"), 0);    // 0 is a rate
    automatica("01-06-2020", QStringLiteral("cambio tasso usura"));  // no rate: not read
    EXPECT_EQ(TassoScalAllaData(ctx, QDate(2020, 3, 15), 100), 5.0); // capitalisation rows never read
    EXPECT_EQ(TassoScalAllaData(ctx, QDate(2020, 4, 1), 100),
              6.0);                                                // the date counts; the user row comes last
    EXPECT_EQ(TassoScalAllaData(ctx, QDate(2020, 3, 15), 0), 7.0); // 0 reads the debtor side
    EXPECT_EQ(TassoScalAllaData(ctx, QDate(2020, 3, 15), -50), 7.0);
    EXPECT_EQ(TassoScalAllaData(ctx, QDate(2020, 6, 15), 100), 0.0);
    EXPECT_FALSE(TassoScalAllaData(ctx, QDate(2019, 12, 31), 100).has_value());
}

TEST_F(FixtureCalcolo, DebtorRateComesFromTheDebtorRows)
{
    // The debtor rows are told by their flag, whatever their description: a
    // prime-rate row "debitore:" is read, a user row that mentions the debtor is not.
    automatica("01-02-2020", QStringLiteral("decorre nuovo prime-rate debitore: 5,000%"), NESSUNO, true, 5);
    automatica("01-02-2020", QStringLiteral("decorre tasso debitore minimo (e non 4%)"), NESSUNO, true, 4.5);
    automatica("01-03-2020", QStringLiteral("pagamento del debitore al creditore"), 3, false, 9);
    automatica("31-12-2004", QStringLiteral("Ultimo giorno di rilevazione del tasso Prime-Rate"), NESSUNO,
               true, 0);
    // Of the latest date the row the computation walks last (by its description).
    EXPECT_EQ(TassoDebitoreScalAllaData(ctx, QDate(2020, 3, 15)), 4.5);
    EXPECT_EQ(TassoDebitoreScalAllaData(ctx, QDate(2005, 1, 1)), 0.0);  // the end of the prime rate is a rate
    EXPECT_FALSE(TassoDebitoreScalAllaData(ctx, QDate(2004, 12, 30)).has_value());
}

// A debtor rate a movement bears runs from its date as a creditor rate does,
// until the next debtor row of the case after it: the case's rows of the
// movement's own day come before it in the walk. Of two movements of one
// day, the one the walk takes last: the payment after the new sum, of two
// alike the later description. Late payment of taxes over 2019: 3,01 %,
// 2,68 % from 01-07-2019 (its row stands on 30-06-2019).
TEST_F(FixtureCalcolo, ADebtorRateOfAMovementRunsOnUntilTheNextDebtorRowOfTheCase)
{
    automatica("14-05-2018", QStringLiteral("decorre nuovo tasso debitore: 3,01%"), NESSUNO, true, 3.01);
    automatica("30-06-2019", QStringLiteral("decorre nuovo tasso debitore: 2,68%"), NESSUNO, true, 2.68);
    automatica("31-12-2019", QStringLiteral("decorre nuovo tasso debitore: 5%"), NESSUNO, true, 5);
    automatica("30-09-2019", QStringLiteral("capitalizzazione al 30-09-2019"), 2.68);
    struct Caso {
        const char *nome;
        std::vector<std::tuple<const char *, double, const char *, double>>
            movimenti; // date, amount, description, debtor rate
        const char *data;
        double tasso;
    } casi[] = {
        {"before it", {{"31-03-2019", -1000, "a", 9}}, "15-04-2019", 9},
        {"up to the case's next row", {{"31-03-2019", -1000, "a", 9}}, "31-07-2019", 2.68},
        {"after the case's row", {{"30-09-2019", -1000, "a", 9}}, "30-09-2019", 9},
        {"past a row of another side", {{"30-09-2019", -1000, "a", 9}}, "31-10-2019", 9},
        {"on the day of the case's row", {{"30-06-2019", -1000, "a", 9}}, "15-07-2019", 9},
        {"until the case's next row", {{"30-09-2019", -1000, "a", 9}}, "31-12-2019", 5},
        {"the payment after the new sum",
         {{"30-09-2019", -1000, "a", 9}, {"30-09-2019", 500, "b", 7}},
         "31-10-2019",
         9},
        {"of two payments alike the later description",
         {{"30-09-2019", -1000, "b", 9}, {"30-09-2019", -1000, "a", 7}},
         "31-10-2019",
         9},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        db->Execute(QStringLiteral("DELETE * FROM Scal WHERE TassoAuto = False;"));
        righe.clear();
        for (const auto &[data, importo, causale, tasso] : c.movimenti)
            movimento(data, importo, QString::fromLatin1(causale), 5, false, false, tasso);
        RegistraMovimentiInScal(righe);
        ctx.InvalidaLetture();
        EXPECT_EQ(TassoDebitoreScalAllaData(ctx, d(c.data)), c.tasso);
    }
}

TEST_F(FixtureCalcolo, RatesOfTheRowsAndTheCarryOfThePreviousRate)
{
    CaricaTassiScal();
    EXPECT_EQ(arrTassiScal, QVector<float>{0.0f});
    automatica("01-01-2020", QStringLiteral("a"), 5, false, 1);
    automatica("01-02-2020", QStringLiteral("b"), NESSUNO, false, 2);
    automatica("01-03-2020", QStringLiteral("c"), 3, false, 3);
    CaricaTassiScal();
    EXPECT_EQ(arrTassiScal, (QVector<float>{5, 0, 3, 0}));
    EXPECT_EQ(arrTassiScal_Deb, (QVector<float>{1, 2, 3, 0}));

    auto rs =
        db->OpenRecordset(QStringLiteral("SELECT * FROM Scal ORDER BY Data;"), dao::RecordsetType::Dynaset);
    // First row: the conventional rate of the side.
    EXPECT_FLOAT_EQ(TassoRigaPrecedente(*rs, false, 7.5, 1.25), 7.5f);
    EXPECT_FLOAT_EQ(TassoRigaPrecedente(*rs, true, 7.5, 1.25), 1.25f);
    rs->MoveNext(); // b
    rs->MoveNext(); // c: the previous rate is Null
    try {
        TassoRigaPrecedente2(*rs, false, 7.5, 1.25);
        ADD_FAILURE() << "no error";
    } catch (const dao::DaoError &e) {
        EXPECT_EQ(e.number(), dao::err::InvalidUseOfNull);
    }
    EXPECT_FLOAT_EQ(TassoRigaPrecedente(*rs, false, 7.5, 1.25), 0.0f);                // written as 0
    EXPECT_EQ(rs->Fields(QStringLiteral("Causale")).toString(), QStringLiteral("c")); // stays on the row
    rs->Close();
    EXPECT_EQ(valori(*db, QStringLiteral("Tasso")), (QList<double>{7.5, -999, 0}));
}

TEST_F(FixtureCalcolo, RateBeforeTheStartDate)
{
    EXPECT_DOUBLE_EQ(TassoPrimaDellaData(QStringLiteral("01-02-2000"), 4.25), 4.25); // no row: unchanged
    automatica("10-01-2000", QStringLiteral("x"), 5);
    automatica("10-01-2000", QStringLiteral("y"), 3);
    automatica("01-02-2000", QStringLiteral("z"), 9); // on the start date: not before it
    EXPECT_DOUBLE_EQ(TassoPrimaDellaData(QStringLiteral("01-02-2000"), 4.25), 3);
}

TEST_F(FixtureCalcolo, CompletingTheRatesCarriesThroughEveryRowWithoutOne)
{
    // A 4, B and C without a rate, D 0, E -0.5, F without: B and C get 4, a
    // rate of 0 or below is a rate and is carried as it is.
    automatica("01-01-2020", QStringLiteral("A"), 4, false, 1);
    automatica("01-02-2020", QStringLiteral("B"), NESSUNO, false, NESSUNO);
    automatica("01-03-2020", QStringLiteral("C"), NESSUNO, false, 2);
    automatica("01-04-2020", QStringLiteral("D"), 0, false, NESSUNO);
    automatica("01-05-2020", QStringLiteral("E"), -0.5, false, NESSUNO);
    automatica("01-06-2020", QStringLiteral("F"), NESSUNO, false, NESSUNO);
    CompletaTassiScal(ctx);
    EXPECT_FALSE(ctx.rsScalProvvisorio);
    EXPECT_EQ(valori(*db, QStringLiteral("Tasso")), (QList<double>{4, 4, 4, 0, -0.5, -0.5}));
    EXPECT_EQ(valori(*db, QStringLiteral("Tasso_Deb")), (QList<double>{1, 1, 2, 2, 2, 2}));

    // A first row without a rate takes the conventional rate of its side.
    SetUp();
    ctx.curTassoConvenzionale = 6.5;
    ctx.curTassoConvenzionale_Deb = 1.5;
    automatica("01-01-2020", QStringLiteral("A"), NESSUNO, false, NESSUNO);
    CompletaTassiScal(ctx);
    EXPECT_EQ(valori(*db, QStringLiteral("Tasso")), (QList<double>{6.5}));
    EXPECT_EQ(valori(*db, QStringLiteral("Tasso_Deb")), (QList<double>{1.5}));
}

// Every fill of an empty rate gives it the rate of the row the computation
// walks before it, whatever order the rows of its day were written in: the
// carry before a computation on both sides, the completion of the rates,
// and the rate before the start date reads the last row the walk takes. A
// row of the case at 5 % on 01-09; on 30-09 a new sum of 500,00 at 4 %, a
// payment of 100,00 at 9 % and a payment of 1.000,00 with its rate empty:
// the walk takes the new sum, then the smaller payment, then the larger, so
// the empty rate is 9 and the period after the day runs at 9 %.
TEST_F(FixtureCalcolo, AnEmptyRateTakesTheRateOfTheRowTheWalkTakesBeforeIt)
{
    struct Riga {
        const char *causale;
        double anticipoE;
        double tasso; // NESSUNO: empty
    };
    const Riga nuovaSomma{"n", 500, 4}, piccolo{"p", -100, 9}, vuoto{"v", -1000, NESSUNO};
    const QList<QList<Riga>> ordini = {{nuovaSomma, piccolo, vuoto},
                                       {vuoto, piccolo, nuovaSomma},
                                       {piccolo, vuoto, nuovaSomma},
                                       {vuoto, nuovaSomma, piccolo}};
    for (const bool debitore : {false, true}) {
        for (const char *riempimento : {"carry", "completion"}) {
            if (debitore && QLatin1String(riempimento) == QLatin1String("completion"))
                continue;
            for (const QList<Riga> &ordine : ordini) {
                SCOPED_TRACE(std::string(riempimento) + (debitore ? ", debtor" : ", creditor") +
                             ", written " + ordine[0].causale + ordine[1].causale + ordine[2].causale);
                db->Execute(QStringLiteral("DELETE * FROM Scal;"));
                automatica("01-09-2020", QStringLiteral("a"), 5, debitore, 5);
                for (const Riga &r : ordine) {
                    const dao::Variant tasso =
                        std::isnan(r.tasso) ? dao::Variant() : dao::Variant::single(float(r.tasso));
                    db->Execute(
                        QStringLiteral("INSERT INTO Scal (Data, AnticipoE, Causale, TassoAuto, Tasso, "
                                       "Tasso_Deb) VALUES (?, ?, ?, False, ?, ?);"),
                        {dao::Variant(d("30-09-2020")), dao::Variant(r.anticipoE),
                         dao::Variant(QString::fromLatin1(r.causale)),
                         debitore ? dao::Variant::single(8.0f) : tasso,
                         debitore ? tasso : dao::Variant::single(8.0f)});
                }
                if (QLatin1String(riempimento) == QLatin1String("carry"))
                    RiportaTassiVuoti(*db, debitore, 7, 7);
                else
                    CompletaTassiScal(ctx);
                const QString campo = debitore ? QStringLiteral("Tasso_Deb") : QStringLiteral("Tasso");
                auto rs =
                    db->OpenRecordset(QStringLiteral("SELECT %1 FROM Scal WHERE Causale = \"v\";").arg(campo),
                                      dao::RecordsetType::Snapshot);
                ASSERT_FALSE(rs->eof());
                EXPECT_DOUBLE_EQ(dao::nzDouble(rs->Fields(0), -999), 9);
            }
        }
    }
    // The rate before 01-10 is that of the last row the walk takes on 30-09,
    // with every rate given: the payment of 1.000,00, here at 12 %.
    for (const QList<Riga> &ordine : ordini) {
        db->Execute(QStringLiteral("DELETE * FROM Scal;"));
        for (const Riga &r : ordine)
            db->Execute(
                QStringLiteral("INSERT INTO Scal (Data, AnticipoE, Causale, TassoAuto, Tasso) VALUES (?, ?, "
                               "?, False, ?);"),
                {dao::Variant(d("30-09-2020")), dao::Variant(r.anticipoE),
                 dao::Variant(QString::fromLatin1(r.causale)),
                 dao::Variant::single(float(std::isnan(r.tasso) ? 12 : r.tasso))});
        EXPECT_DOUBLE_EQ(TassoPrimaDellaData(QStringLiteral("01-10-2020"), 4.25), 12);
    }
}

TEST_F(FixtureCalcolo, NewSumsInDateOrder)
{
    CaricaNuoviCapitali(ctx);
    EXPECT_EQ(ctx.arrImportiNuoviCapitali, (QList<double>{0}));
    EXPECT_EQ(ctx.dblSommaNuoviCapitali, 0);
    movimento("01-03-2020", 1000, QStringLiteral("n2"), 1);
    movimento("01-02-2020", 500, QStringLiteral("n1"), 1);
    movimento("01-04-2020", -300, QStringLiteral("p"), 1);
    RegistraMovimentiInScal(righe);
    CaricaNuoviCapitali(ctx);
    EXPECT_FALSE(ctx.rsScal);
    EXPECT_EQ(ctx.arrImportiNuoviCapitali, (QList<double>{500, 1000, 0}));
    EXPECT_EQ(ctx.arrDateNuoviCapitali, (QList<QDate>{QDate(2020, 2, 1), QDate(2020, 3, 1), QDate()}));
    EXPECT_DOUBLE_EQ(ctx.dblSommaNuoviCapitali, 1500);
}

TEST_F(FixtureCalcolo, UsuryThresholdAtADate)
{
    const QString ins = QStringLiteral(
        "INSERT INTO Tas_Usura (IDTassoUsura, PeriodoDal, PeriodoAl, IDCategoriaOperazione, ImportoMinimo, "
        "ImportoMassimo, TassoSoglia, TassoAuto, ValutaOriginaria) VALUES (?, ?, ?, ?, ?, ?, ?, True, ?);");
    auto riga = [&](int id, QDate dal, QDate al, int cat, double min, double max, double soglia,
                    const char *valuta) {
        db->Execute(ins, {dao::Variant(id), dao::Variant(dal), dao::Variant(al), dao::Variant(cat),
                          dao::Variant::currency(min), dao::Variant::currency(max),
                          dao::Variant::currency(soglia), dao::Variant(QString::fromLatin1(valuta))});
    };
    // Lire rows: up to 5,000,000 lire (2,582.28 euro) and above.
    riga(1, QDate(2000, 7, 1), QDate(2000, 9, 30), 1, 0, 5000000, 18.27, "L");
    riga(2, QDate(2000, 7, 1), QDate(2000, 9, 30), 1, 5000001, 999999999, 14.73, "L");
    // Euro rows of two consecutive periods.
    riga(3, QDate(2009, 4, 1), QDate(2009, 6, 30), 8, 0, 999999999, 7.1235, "E");
    riga(4, QDate(2009, 7, 1), QDate(2009, 9, 30), 8, 0, 25000, 8.5, "E");
    riga(5, QDate(2009, 7, 1), QDate(2009, 9, 30), 8, 25000.01, 999999999, 6.25, "E");

    auto soglia = [&](QDate d, double importo, qint64 categoria) {
        return TassiSogliaUsura(ctx, d, importo, categoria);
    };
    EXPECT_EQ(soglia(QDate(2000, 8, 1), 2582.28, 1), 18.27);
    // 5,000,000 lire are 2,582.28 euro to the cent: 2,582.29 is past the
    // first row and falls in the second (5,000,001 lire, also 2,582.28).
    EXPECT_EQ(soglia(QDate(2000, 8, 1), 2582.29, 1), 14.73);
    EXPECT_EQ(soglia(QDate(2000, 8, 1), -2000, 1), 18.27); // by absolute value
    // A period ending on 30-06 takes the threshold of 01-07.
    EXPECT_EQ(soglia(QDate(2009, 6, 29), 1000, 8), 7.1235);
    EXPECT_EQ(soglia(QDate(2009, 6, 30), 1000, 8), 8.5);
    EXPECT_EQ(soglia(QDate(2009, 6, 30), 25000, 8), 8.5); // both ends included
    EXPECT_EQ(soglia(QDate(2009, 6, 30), 25000.01, 8), 6.25);
    // No category, or a day after the latest period: no threshold at all.
    EXPECT_FALSE(soglia(QDate(2009, 6, 30), 1000, -1).has_value());
    EXPECT_FALSE(soglia(QDate(2012, 6, 30), 1000, 8).has_value());
    // Back to the first category: its rows are read again.
    EXPECT_EQ(soglia(QDate(2000, 8, 1), 2582.28, 1), 18.27);
}
