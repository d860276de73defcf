#include "FixtureTabelle.h"
#include "common/core/Format.h"

#include "startup/costanti/Costanti.h"
#include "tables/logica/TabelleTassi.h"
#include <functional>

using namespace tabelle;
using dao::Variant;

namespace
{

class TabelleTassiTest : public FixtureTabelle
{
  protected:
    void riga(const QString &tabella, const char *data, double tasso, const char *chiave)
    {
        db->Execute(
            QStringLiteral("INSERT INTO ") + tabella +
                QStringLiteral(" (Data, Tasso, Chiave, Causale, TassoAuto) VALUES (?, ?, ?, Null, True);"),
            {Variant(d(data)), Variant::single(float(tasso)), chiave ? Variant(chiave) : Variant()});
    }
    double tassoDi(const char *data, const char *chiave)
    {
        auto rs =
            db->OpenRecordset(QStringLiteral("SELECT Tasso FROM Tas_Lega WHERE Data = ? And Chiave = ?;"),
                              dao::RecordsetType::Snapshot, {Variant(d(data)), Variant(chiave)});
        return rs->eof() ? -1 : rs->Fields(0).toDouble();
    }
};

// Every dated table shows exactly the rows supplied with the data, oldest first.
TEST_F(TabelleTassiTest, ViewersLoadEverySuppliedRow)
{
    for (int codice = 0; codice <= 13; ++codice) {
        if (!CodiceTassoValido(codice))
            continue;
        const QString tabella = TabellaTasso(codice);
        const int attese = righeCsv(tabella);
        if (attese > 0) {
            dao::TransactionGuard t;
            CaricaDatiTabella(*db, tabella);
            t.commit();
        }
        const auto righe = CaricaTassi(*db, codice);
        EXPECT_EQ(righe.size(), attese) << tabella.toStdString();
        for (int i = 1; i < righe.size(); ++i) {
            QDate a, b;
            ASSERT_TRUE(LeggiData(righe[i - 1][0], &a) && LeggiData(righe[i][0], &b));
            EXPECT_LE(a, b) << tabella.toStdString();
        }
        if (!righe.isEmpty()) {
            EXPECT_EQ(righe.first().size(), IntestazioniTassi(codice).size());
        }
    }
}

TEST_F(TabelleTassiTest, CellTextsOfBothFormats)
{
    riga(QStringLiteral("Tas_Lega"), "01-01-2020", 0.05, "VESTRO");
    db->Execute(QStringLiteral("UPDATE Tas_Lega SET Causale = \"  D.M.  \";"));
    riga(QStringLiteral("Tas_Lega"), "01-01-2021", 0.01, "UTENTE"); // no Causale
    const auto m = CaricaTassi(*db, 0, FormatoRighe::Manutenzione);
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0], (QStringList{"01-01-2020", "0,05", "  D.M.  ", "VESTRO"}));
    const auto v = CaricaTassi(*db, 0, FormatoRighe::Visualizzazione);
    EXPECT_EQ(v[0], (QStringList{"01-01-2020", "0,050", "D.M.   ", "VESTRO"}));
    EXPECT_EQ(v[1][2], QStringLiteral("   ")); // a missing Causale counts as empty
}

// Every rate keeps the decimals it has, up to four, in the list, in the
// viewer and on its way back into the table.
TEST_F(TabelleTassiTest, RatesKeepEveryDecimal)
{
    carica({"Tas_OOPP", "Tas_MoraPagamento"});
    struct Caso {
        int codice;
        const char *data, *lista, *vista;
    } casi[] = {
        {6, "01-01-2003", "7,375", "7,375"},    // supplied Tas_OOPP
        {6, "01-01-2009", "6,64", "6,640"},
        {13, "01-10-2009", "6,8358", "6,8358"}, // supplied Tas_MoraPagamento
        {13, "01-10-2010", "5,7567", "5,7567"},
    };
    for (const Caso &c : casi) {
        bool trovata = false;
        const auto lista = CaricaTassi(*db, c.codice, FormatoRighe::Manutenzione);
        const auto vista = CaricaTassi(*db, c.codice, FormatoRighe::Visualizzazione);
        for (int i = 0; i < lista.size(); ++i)
            if (lista[i][0] == QLatin1String(c.data)) {
                trovata = true;
                EXPECT_EQ(lista[i][1], QLatin1String(c.lista)) << c.data;
                EXPECT_EQ(vista[i][1], QLatin1String(c.vista)) << c.data;
            }
        EXPECT_TRUE(trovata) << c.data;
    }
    // A user row written and read back keeps its third and fourth decimals.
    ASSERT_EQ(InserisciTasso(*db, 0, d("01-01-2090"), 7.375), Esito::Ok);
    ASSERT_EQ(InserisciTasso(*db, 0, d("01-01-2091"), 6.8358), Esito::Ok);
    const auto righe = LeggiTassi(*db, 0);
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(CelleTasso(righe[0], 0)[1], QStringLiteral("7,375"));
    EXPECT_EQ(CelleTasso(righe[1], 0)[1], QStringLiteral("6,8358"));
    ASSERT_EQ(ModificaTasso(*db, 0, righe[0].id, righe[0].data, righe[0].tasso), Esito::Ok);
    EXPECT_EQ(CelleTasso(LeggiTassi(*db, 0)[0], 0)[1], QStringLiteral("7,375"));
}

// The rules of user rows against supplied rows, case by case; each row is
// reached by its own identity, never by its date.
TEST_F(TabelleTassiTest, UserRowsChangeSuppliedRowsStay)
{
    riga(QStringLiteral("Tas_Lega"), "01-01-2020", 5, "VESTRO");
    riga(QStringLiteral("Tas_Lega"), "01-01-2021", 6, "UTENTE");
    riga(QStringLiteral("Tas_Lega"), "01-01-2022", 7, "ALTRO");  // neither key: a user row
    riga(QStringLiteral("Tas_Lega"), "01-01-2020", 8, "UTENTE"); // same date as a supplied row
    riga(QStringLiteral("Tas_Lega"), "01-01-2023", 2, "UTENTE"); // two user rows of one date
    riga(QStringLiteral("Tas_Lega"), "01-01-2023", 3, "UTENTE");
    const auto id = [this](const char *data, double tasso) {
        for (const RigaTasso &r : LeggiTassi(*db, 0))
            if (r.data == d(data) && qAbs(r.tasso - tasso) < 1e-6)
                return r.id;
        return qint64(-1);
    };
    const qint64 fornita = id("01-01-2020", 5), utenteStessaData = id("01-01-2020", 8);
    const qint64 primaDoppia = id("01-01-2023", 2), secondaDoppia = id("01-01-2023", 3);

    struct Caso {
        const char *nome;
        std::function<Esito()> azione;
        Esito atteso;
    };
    const Caso casi[] = {
        {"change missing row", [&] { return ModificaTasso(*db, 0, 99999, d("02-01-2019"), 1); },
         Esito::RigaNonTrovata},
        {"change user", [&] { return ModificaTasso(*db, 0, id("01-01-2021", 6), d("15-01-2021"), 6.5); },
         Esito::Ok},
        {"change other key", [&] { return ModificaTasso(*db, 0, id("01-01-2022", 7), d("01-01-2022"), 7.5); },
         Esito::Ok},
        {"change user sharing a supplied date",
         [&] { return ModificaTasso(*db, 0, utenteStessaData, d("01-01-2020"), 9); }, Esito::Ok},
        {"delete user sharing a supplied date", [&] { return CancellaTasso(*db, 0, utenteStessaData); },
         Esito::Ok},
        {"delete supplied", [&] { return CancellaTasso(*db, 0, fornita); }, Esito::RigaFornita},
        {"change supplied", [&] { return ModificaTasso(*db, 0, fornita, d("05-05-2020"), 1); },
         Esito::RigaFornita},
        {"delete missing", [&] { return CancellaTasso(*db, 0, 99999); }, Esito::RigaNonTrovata},
        {"change one of two rows of a date", [&] { return ModificaTasso(*db, 0, secondaDoppia, d("01-01-2023"), 4); },
         Esito::Ok},
        {"delete one of two rows of a date", [&] { return CancellaTasso(*db, 0, primaDoppia); }, Esito::Ok},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(c.azione(), c.atteso) << c.nome;

    EXPECT_FLOAT_EQ(tassoDi("01-01-2020", "VESTRO"), 5); // untouched throughout
    EXPECT_FLOAT_EQ(tassoDi("15-01-2021", "UTENTE"), 6.5);
    EXPECT_FLOAT_EQ(tassoDi("01-01-2022", "ALTRO"), 7.5);
    EXPECT_EQ(
        conta(QStringLiteral("SELECT Count(*) FROM Tas_Lega WHERE Data = ?;"), {Variant(d("01-01-2020"))}),
        1);
    // Of the two rows of 01-01-2023 the one deleted is gone, the other changed and kept.
    EXPECT_EQ(
        conta(QStringLiteral("SELECT Count(*) FROM Tas_Lega WHERE Data = ?;"), {Variant(d("01-01-2023"))}),
        1);
    EXPECT_FLOAT_EQ(tassoDi("01-01-2023", "UTENTE"), 4);
}

// A user rate on the date of a supplied one would replace it in every computation.
TEST_F(TabelleTassiTest, SuppliedRateOfADateIsNamed)
{
    carica({"Tas_Lega"});
    const auto f = FornitaAllaData(*db, 0, d("01-01-2020"));
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(DomandaSostituisceFornita(*f, 0),
              QStringLiteral("Alla data 01-01-2020 la tabella contiene già il tasso ufficiale (0,05%) fornito "
                             "con il programma.\nIl tasso indicato lo sostituirebbe in tutti i calcoli. Continuo?"));
    EXPECT_FALSE(FornitaAllaData(*db, 0, d("02-01-2020")).has_value());
    ASSERT_EQ(InserisciTasso(*db, 0, d("02-01-2020"), 1), Esito::Ok);
    EXPECT_FALSE(FornitaAllaData(*db, 0, d("02-01-2020")).has_value()); // a user row is no supplied one
}

TEST_F(TabelleTassiTest, NewRateIsAUserRowWithTheCodeDescription)
{
    ASSERT_EQ(InserisciTasso(*db, 7, d("01-07-2030"), 10.15), Esito::Ok);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Tas_Mora;"), dao::RecordsetType::Snapshot);
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->Fields("Chiave").toString(), QStringLiteral("UTENTE"));
    EXPECT_EQ(rs->Fields("Causale").toString(), arrDescrizioniTassiUtente[7]);
    EXPECT_TRUE(rs->Fields("TassoAuto").toBool());
    EXPECT_NEAR(rs->Fields("Tasso").toDouble(), 10.15, 1e-5);
    EXPECT_EQ(rs->Fields("Data").toDate(), d("01-07-2030"));
}

TEST_F(TabelleTassiTest, ValuesOutOfRangeAndWrongTablesAreRefused)
{
    EXPECT_THROW(InserisciTasso(*db, 0, d("01-01-2030"), -0.01), std::invalid_argument);
    EXPECT_THROW(InserisciTasso(*db, 0, d("01-01-2030"), 999.5), std::invalid_argument);
    EXPECT_THROW(InserisciTasso(*db, 0, QDate(), 1), std::invalid_argument);
    // A date after the last one the computations reach.
    EXPECT_THROW(InserisciTasso(*db, 0, d("01-01-2100"), 1), std::invalid_argument);
    EXPECT_THROW(InserisciTasso(*db, 8, d("01-01-2030"), 1),
                 std::invalid_argument); // Euribor has no such table
    EXPECT_THROW(InserisciTasso(*db, 2, d("01-01-2030"), 1),
                 std::invalid_argument); // yields take four values
    EXPECT_THROW(InserisciRendimento(*db, 0, d("01-01-2030"), 1, 1, 1), std::invalid_argument);
    EXPECT_EQ(InserisciTasso(*db, 0, d("01-01-2030"), 0), Esito::Ok); // 0 is within the range
    EXPECT_EQ(InserisciTasso(*db, 0, d("02-01-2030"), 999), Esito::Ok);
    EXPECT_EQ(InserisciTasso(*db, 0, d("31-12-2099"), 1), Esito::Ok);
}

TEST_F(TabelleTassiTest, DateQuestionWhenNotAfterTheNewest)
{
    struct Caso {
        const char *nuova, *ultima;
        bool chiede;
    } casi[] = {
        {"01-01-2024", "31-12-2023", false},
        {"31-12-2023", "31-12-2023", true}, // equal asks
        {"30-12-2023", "31-12-2023", true},
        {"01-01-2024", nullptr, false}, // empty table: no question
    };
    for (const Caso &c : casi)
        EXPECT_EQ(DataDaConfermare(d(c.nuova), c.ultima ? d(c.ultima) : QDate()), c.chiede) << c.nuova;
}

// Hand computation: G = 4,125, T = 12,5: P = 51,5625; Q = 0,515625 -> 0,5156; N = 4,125 - 0,5156 = 3,6094.
// G = 3,383, T = 12,5: P = 42,2875; Q = 0,422875 -> 0,4229; N = 2,9601 (the supplied BOT row of 01-02-2002).
TEST_F(TabelleTassiTest, NetYieldOnFourDecimals)
{
    EXPECT_DOUBLE_EQ(NettoRendimento(4.125, 12.5), 3.6094);
    EXPECT_DOUBLE_EQ(NettoRendimento(3.383, 12.5), 2.9601);
    EXPECT_DOUBLE_EQ(NettoRendimento(2.0, 0.0), 2.0);
}

TEST_F(TabelleTassiTest, YieldRowsFollowTheSameRules)
{
    carica({"Tassi_Originali_BOT"});
    const long prima = conta(QStringLiteral("SELECT Count(*) FROM Tassi_Originali_BOT;"));
    // The yield tables take one row a date: a supplied date is reported, nothing written.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT TOP 1 Data FROM Tassi_Originali_BOT ORDER BY Data;"),
                                dao::RecordsetType::Snapshot);
    const QDate fornita = rs->Fields(0).toDate();
    EXPECT_EQ(InserisciRendimento(*db, 2, fornita, 4, 12.5, 3.5), Esito::DataDuplicata);
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Tassi_Originali_BOT;")), prima);
    const auto idDi = [this](const QDate &data) {
        for (const RigaTasso &r : LeggiTassi(*db, 2))
            if (r.data == data)
                return r.id;
        return qint64(-1);
    };
    EXPECT_EQ(ModificaRendimento(*db, 2, idDi(fornita), fornita, 1, 1, 1), Esito::RigaFornita);
    EXPECT_EQ(CancellaTasso(*db, 2, idDi(fornita)), Esito::RigaFornita);

    ASSERT_EQ(InserisciRendimento(*db, 2, d("01-01-2040"), 4.125, 12.5, 3.6094), Esito::Ok);
    const qint64 utente = idDi(d("01-01-2040"));
    EXPECT_EQ(ModificaRendimento(*db, 2, utente, d("01-02-2040"), 4.1255, 12.5, 3.5), Esito::Ok);
    const auto righe = CaricaTassi(*db, 2);
    EXPECT_EQ(righe.last(), (QStringList{"01-02-2040", "4,1255", "12,50", "3,500000", "UTENTE"}));
    // Moving the user row onto a supplied date is refused as a duplicate, and the row stays.
    EXPECT_EQ(ModificaRendimento(*db, 2, utente, fornita, 4, 12.5, 3.5), Esito::DataDuplicata);
    EXPECT_EQ(CancellaTasso(*db, 2, utente), Esito::Ok);
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Tassi_Originali_BOT;")), prima);
}

// A BOT yield the user types is the one the greater damage reads: every
// write of the rate's table (a new row, a change that moves its date, a
// deletion) is made in Rendimento_BOT too, in the same transaction, and a
// supplied row there is never touched. The government bonds' yields are read
// from their own table, which takes no second copy.
TEST_F(TabelleTassiTest, AUsersBotYieldReachesTheGreaterDamagesTable)
{
    const auto rendimento = [this](const QString &tabella, const QDate &data) {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Lordo, Netto, Chiave FROM %1 WHERE Data = ?;").arg(tabella),
                                    dao::RecordsetType::Snapshot, {Variant(data)});
        return rs->eof() ? QStringList{}
                         : QStringList{Format(rs->Fields(0).toDouble(), QStringLiteral("0.0000")),
                                       Format(rs->Fields(1).toDouble(), QStringLiteral("0.0000")),
                                       rs->Fields(2).toString()};
    };
    const auto idDi = [this](int codice, const QDate &data) {
        for (const RigaTasso &r : LeggiTassi(*db, codice))
            if (r.data == data)
                return r.id;
        return qint64(-1);
    };
    const QString bot = QStringLiteral("Tassi_Originali_BOT"), maggiorDanno = QStringLiteral("Rendimento_BOT");
    const QDate novembre = d("01-11-2026"), dicembre = d("01-12-2026");
    ASSERT_EQ(InserisciRendimento(*db, 2, novembre, 2.967, 12.5, 2.5961), Esito::Ok);
    EXPECT_EQ(rendimento(bot, novembre), (QStringList{"2,9670", "2,5961", "UTENTE"}));
    EXPECT_EQ(rendimento(maggiorDanno, novembre), (QStringList{"2,9670", "2,5961", "UTENTE"}));

    // Changed and moved to December: the copy moves with it.
    ASSERT_EQ(ModificaRendimento(*db, 2, idDi(2, novembre), dicembre, 3.2, 12.5, 2.8), Esito::Ok);
    EXPECT_TRUE(rendimento(maggiorDanno, novembre).isEmpty());
    EXPECT_EQ(rendimento(maggiorDanno, dicembre), (QStringList{"3,2000", "2,8000", "UTENTE"}));
    // Changed in place.
    ASSERT_EQ(ModificaRendimento(*db, 2, idDi(2, dicembre), dicembre, 3.3, 12.5, 2.8875), Esito::Ok);
    EXPECT_EQ(rendimento(maggiorDanno, dicembre), (QStringList{"3,3000", "2,8875", "UTENTE"}));
    // Deleted: gone from both.
    ASSERT_EQ(CancellaTasso(*db, 2, idDi(2, dicembre)), Esito::Ok);
    EXPECT_TRUE(rendimento(bot, dicembre).isEmpty());
    EXPECT_TRUE(rendimento(maggiorDanno, dicembre).isEmpty());

    // A date the greater damage's table holds as supplied keeps its figure.
    db->Execute(QStringLiteral("INSERT INTO Rendimento_BOT (Data, Lordo, Imposta, Netto, Chiave) "
                               "VALUES (?, 10.53, 12.5, 9.2138, \"VESTRO\");"),
                {Variant(d("01-01-1995"))});
    ASSERT_EQ(InserisciRendimento(*db, 2, d("01-01-1995"), 11, 12.5, 9.625), Esito::Ok);
    EXPECT_EQ(rendimento(maggiorDanno, d("01-01-1995")), (QStringList{"10,5300", "9,2138", "VESTRO"}));
    ASSERT_EQ(CancellaTasso(*db, 2, idDi(2, d("01-01-1995"))), Esito::Ok);
    EXPECT_EQ(rendimento(maggiorDanno, d("01-01-1995")), (QStringList{"10,5300", "9,2138", "VESTRO"}));

    // A write the rate's table refuses leaves the copy as it was.
    ASSERT_EQ(InserisciRendimento(*db, 2, novembre, 2.967, 12.5, 2.5961), Esito::Ok);
    EXPECT_EQ(InserisciRendimento(*db, 2, novembre, 5, 12.5, 4.375), Esito::DataDuplicata);
    EXPECT_EQ(rendimento(maggiorDanno, novembre), (QStringList{"2,9670", "2,5961", "UTENTE"}));

    // Rendistato: one table, one row.
    ASSERT_EQ(InserisciRendimento(*db, 3, novembre, 3.5, 12.5, 3.0625), Esito::Ok);
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Rendistato;")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Rendimento_BOT WHERE Netto = 3.0625;")), 0);
}

// The months a yield would leave without one, on a table of the user's
// government-bond yields for September, October and November 2026.
TEST_F(TabelleTassiTest, MonthsAYieldWouldLeaveWithoutOne)
{
    for (const char *data : {"01-09-2026", "01-10-2026", "01-11-2026"})
        ASSERT_EQ(InserisciRendimento(*db, 3, d(data), 3.5, 12.5, 3.0625), Esito::Ok);
    const auto id = [this](const char *data) {
        for (const RigaTasso &r : LeggiTassi(*db, 3))
            if (r.data == d(data))
                return r.id;
        return qint64(-1);
    };
    struct Caso {
        const char *nome;
        const char *nuova;
        const char *cambiata; // the row moved to `nuova`; nullptr: a new row
        QList<QDate> mesi;
    } casi[] = {
        {"the next month", "01-12-2026", nullptr, {}},
        {"within the newest month", "15-11-2026", nullptr, {}},
        {"after a gap of one month", "01-01-2027", nullptr, {d("01-12-2026")}},
        {"after a gap of three", "01-03-2027", nullptr, {d("01-12-2026"), d("01-01-2027"), d("01-02-2027")}},
        {"before the first with a gap", "01-07-2026", nullptr, {d("01-08-2026")}},
        {"a month already there", "01-10-2026", nullptr, {}},
        {"the newest moved after a gap", "01-01-2027", "01-11-2026", {d("01-11-2026"), d("01-12-2026")}},
        {"a middle one moved to the next month", "01-12-2026", "01-10-2026", {d("01-10-2026")}},
        {"the newest moved within its month", "15-11-2026", "01-11-2026", {}},
        {"the oldest moved a month earlier", "01-08-2026", "01-09-2026", {d("01-09-2026")}},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(MesiLasciatiSenzaRendimento(*db, 3, d(c.nuova), c.cambiata ? id(c.cambiata) : 0), c.mesi)
            << c.nome;
    // A yield table with no row, and the plain rates, which hold no month of their own.
    EXPECT_TRUE(MesiLasciatiSenzaRendimento(*db, 2, d("01-01-2027")).isEmpty());
    ASSERT_EQ(InserisciTasso(*db, 0, d("01-01-2020"), 1), Esito::Ok);
    EXPECT_TRUE(MesiLasciatiSenzaRendimento(*db, 0, d("01-01-2027")).isEmpty());

    EXPECT_EQ(DomandaMesiSenzaRendimento({d("01-12-2026")}),
              QStringLiteral("Mancherebbe il rendimento del mese dicembre 2026:\nil maggior danno sui rendimenti "
                             "non si potrà calcolare nei periodi che lo comprendono. Continuo?"));
    EXPECT_EQ(DomandaMesiSenzaRendimento({d("01-08-2026"), d("01-12-2026"), d("01-01-2027")}),
              QStringLiteral("Mancherebbero i rendimenti dei mesi agosto 2026, da dicembre 2026 a gennaio 2027:\nil "
                             "maggior danno sui rendimenti non si potrà calcolare nei periodi che li comprendono. "
                             "Continuo?"));
}

// The months a deletion would leave without a yield, on the user's
// government-bond yields for September, October (two rows) and November
// 2026: only a month whose last row goes, between the first and the last.
TEST_F(TabelleTassiTest, MonthsADeletionWouldLeaveWithoutAYield)
{
    for (const char *data : {"01-09-2026", "01-10-2026", "15-10-2026", "01-11-2026", "01-01-2027"})
        ASSERT_EQ(InserisciRendimento(*db, 3, d(data), 3.5, 12.5, 3.0625), Esito::Ok);
    ASSERT_EQ(InserisciRendimento(*db, 3, d("01-12-2026"), 3.5, 12.5, 3.0625), Esito::Ok);
    const auto id = [this](int codice, const char *data) {
        for (const RigaTasso &r : LeggiTassi(*db, codice))
            if (r.data == d(data))
                return r.id;
        return qint64(-1);
    };
    struct Caso {
        const char *nome;
        const char *cancellata;
        QList<QDate> mesi;
    } casi[] = {
        {"the oldest", "01-09-2026", {}},
        {"one of two rows of a month", "15-10-2026", {}},
        {"a middle month's only row", "01-11-2026", {d("01-11-2026")}},
        {"the month before the newest", "01-12-2026", {d("01-12-2026")}},
        {"the newest", "01-01-2027", {}},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(MesiLasciatiDallaCancellazione(*db, 3, id(3, c.cancellata)), c.mesi) << c.nome;
    // A gap the table already has is not the deletion's.
    ASSERT_EQ(CancellaTasso(*db, 3, id(3, "01-11-2026")), Esito::Ok);
    EXPECT_EQ(MesiLasciatiDallaCancellazione(*db, 3, id(3, "01-12-2026")), QList<QDate>{d("01-12-2026")});
    // No such row, and the plain rates, which hold no month of their own.
    EXPECT_TRUE(MesiLasciatiDallaCancellazione(*db, 3, 999999).isEmpty());
    ASSERT_EQ(InserisciTasso(*db, 0, d("01-01-2020"), 1), Esito::Ok);
    EXPECT_TRUE(MesiLasciatiDallaCancellazione(*db, 0, id(0, "01-01-2020")).isEmpty());

    // The user's yield that replaced a supplied one in the middle of the BOT
    // table: the supplied yield comes back with the deletion, and with a
    // move away, so no month is left without one.
    carica({"Tassi_Originali_BOT", "Rendimento_BOT"});
    ASSERT_EQ(InserisciRendimento(*db, 2, d("01-06-2026"), 3, 12.5, 2.625, true), Esito::Ok);
    EXPECT_TRUE(MesiLasciatiDallaCancellazione(*db, 2, id(2, "01-06-2026")).isEmpty());
    EXPECT_TRUE(MesiLasciatiSenzaRendimento(*db, 2, d("01-11-2026"), id(2, "01-06-2026")).isEmpty());
}

// A supplied BOT yield replaced by the user's, as the window writes it once
// the user agreed: a new row on its date, or the user's row moved there. The
// greater damage's table takes the same figures; moving the user's row away
// or deleting it brings the supplied yield back in both tables. Without the
// agreement the date is refused and nothing changes.
TEST_F(TabelleTassiTest, ASuppliedYieldReplacedAndGivenBack)
{
    carica({"Tassi_Originali_BOT", "Rendimento_BOT"});
    const auto riga = [this](const QString &tabella, const char *data) {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Lordo, Netto, Chiave FROM %1 WHERE Data = ?;").arg(tabella),
                                    dao::RecordsetType::Snapshot, {Variant(d(data))});
        QStringList r;
        for (; !rs->eof(); rs->MoveNext())
            r << Format(rs->Fields(0).toDouble(), QStringLiteral("0.000")) + QLatin1Char('/') +
                     Format(rs->Fields(1).toDouble(), QStringLiteral("0.0000")) + QLatin1Char('/') +
                     rs->Fields(2).toString();
        return r;
    };
    const auto entrambe = [&](const char *data) {
        return QStringList{riga(QStringLiteral("Tassi_Originali_BOT"), data).join(u'|'),
                           riga(QStringLiteral("Rendimento_BOT"), data).join(u'|')};
    };
    const auto idDi = [this](const char *data) {
        for (const RigaTasso &r : LeggiTassi(*db, 2))
            if (r.data == d(data))
                return r.id;
        return qint64(-1);
    };
    // Supplied: September 2026 2,768 gross 2,4220 net; October 2,967 and 2,5961.
    const QStringList settembre{"2,768/2,4220/VESTRO", "2,768/2,4220/VESTRO"};
    const QStringList ottobre{"2,967/2,5961/VESTRO", "2,967/2,5961/VESTRO"};
    // G = 3, T = 12,5: N = 3 - 0,375 = 2,625.
    const QStringList utente{"3,000/2,6250/UTENTE", "3,000/2,6250/UTENTE"};

    EXPECT_EQ(InserisciRendimento(*db, 2, d("01-10-2026"), 3, 12.5, 2.625), Esito::DataDuplicata);
    EXPECT_EQ(entrambe("01-10-2026"), ottobre);
    ASSERT_EQ(InserisciRendimento(*db, 2, d("01-10-2026"), 3, 12.5, 2.625, true), Esito::Ok);
    EXPECT_EQ(entrambe("01-10-2026"), utente);
    // Changed in place: still the user's, in both.
    ASSERT_EQ(ModificaRendimento(*db, 2, idDi("01-10-2026"), d("01-10-2026"), 3, 12.5, 2.625, true), Esito::Ok);
    EXPECT_EQ(entrambe("01-10-2026"), utente);
    // Moved onto September's supplied yield: September is the user's, October's supplied one is back.
    EXPECT_EQ(ModificaRendimento(*db, 2, idDi("01-10-2026"), d("01-09-2026"), 3, 12.5, 2.625), Esito::DataDuplicata);
    EXPECT_EQ(entrambe("01-09-2026"), settembre);
    ASSERT_EQ(ModificaRendimento(*db, 2, idDi("01-10-2026"), d("01-09-2026"), 3, 12.5, 2.625, true), Esito::Ok);
    EXPECT_EQ(entrambe("01-09-2026"), utente);
    EXPECT_EQ(entrambe("01-10-2026"), ottobre);
    // Deleted: September's supplied yield is back.
    ASSERT_EQ(CancellaTasso(*db, 2, idDi("01-09-2026")), Esito::Ok);
    EXPECT_EQ(entrambe("01-09-2026"), settembre);
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Tassi_Originali_BOT WHERE Chiave <> \"VESTRO\";")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Tassi_Originali_BOT;")), righeCsv(QStringLiteral("Tassi_Originali_BOT")));
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Rendimento_BOT;")), righeCsv(QStringLiteral("Rendimento_BOT")));
}

} // namespace
