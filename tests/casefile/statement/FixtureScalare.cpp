/*
 * Prepares the databases the statement tests run on and gives them short helpers to fill and read
 * the tables. Empty archive and work databases are built once, and each SetUp copies them into a
 * new folder, so no test sees the rows of another. Reference rows go to dbArchivio, while
 * statement rows are written and read through dbLavoro(), which lets one test body serve both
 * local and network mode. TearDown closes the databases before it lets the folder go.
 */
#include "FixtureScalare.h"

#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"

#include <QFile>

using dao::Variant;

// An impossible date such as 31-02-2005 marks the test as failed but still returns an invalid
// QDate. EXPECT is used because ASSERT works only in functions that return void.
QDate g(const char *ggmmaaaa)
{
    const QDate d = QDate::fromString(QString::fromLatin1(ggmmaaaa), QStringLiteral("dd-MM-yyyy"));
    EXPECT_TRUE(d.isValid()) << ggmmaaaa;
    return d;
}

// GoogleTest appends this to the test name, so the two results must differ and hold only letters,
// digits or underscores.
std::string nomeModo(const ::testing::TestParamInfo<bool> &info)
{
    return info.param ? "Rete" : "Locale";
}

namespace {

// Empty databases made once by the schema code; each test works on copies.
struct Modelli {
    // Must stay the first member: members are initialised in declaration order, and both paths
    // below are made from dir.
    TempDir dir;
    QString archivio = dir.file(QStringLiteral("modello-archivio.mdb"));
    QString lavoro = dir.file(QStringLiteral("modello-scal.mdb"));
    // Each database is closed as soon as its tables exist, so that its file can be copied.
    Modelli()
    {
        auto a = dao::Database::create(archivio);
        CreaTabelleArchivio(*a);
        a->close();
        auto l = dao::Database::create(lavoro);
        CreaTabelleLavoro(*l);
        l->close();
    }
};

// QFile::copy does not overwrite, so the destination must not exist yet. The copy takes over the
// permissions of the model, hence the explicit right to write. A failed copy is reported, but the
// open is still tried.
dao::DatabasePtr copiaDi(const QString &modello, const QString &destinazione)
{
    EXPECT_TRUE(QFile::copy(modello, destinazione));
    QFile::setPermissions(destinazione, QFile::ReadOwner | QFile::WriteOwner);
    return dao::Database::open(destinazione);
}

} // namespace

void ScalareTest::SetUp()
{
    // Built when the first test gets here and kept until the program ends, so the schema code runs
    // once for all tests that use this SetUp.
    static Modelli modelli;
    dir = std::make_unique<TempDir>();
    dbArchivio = copiaDi(modelli.archivio, dir->file(QStringLiteral("VestroRiv.mdb")));
    bRete = GetParam();
    if (bRete)
        dbScal = copiaDi(modelli.lavoro, dir->file(QStringLiteral("Scal.mdb")));
    // Default case, from 15-03-2005 to 20-06-2005; a test changes the fields it needs before
    // calling the code under test.
    ctx = ContestoScalare();
    ctx.dataInizio = g("15-03-2005");
    ctx.dataFine = g("20-06-2005");
    ctx.Numero = 12;
    ctx.Anno = 2005;
    ctx.ProgressivoPratica = 1;
}

// The null checks let it run after a SetUp that stopped halfway. bRete, dbScal and dbArchivio are
// not members of the fixture and outlast it, so they are reset here for the next test.
void ScalareTest::TearDown()
{
    // In network mode nothing may reach the Scal of the case database.
    if (bRete && dbArchivio) {
        auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT Count(*) FROM Scal;"), dao::RecordsetType::Snapshot);
        EXPECT_EQ(dao::nzLong(rs->Fields(0)), 0) << "righe dello scalare finite nell'archivio";
    }
    if (dbScal)
        dbScal->close();
    if (dbArchivio)
        dbArchivio->close();
    dbScal.reset();
    dbArchivio.reset();
    bRete = false;
    dir.reset();
}

// The rate is stored in single precision, so a value such as 2.16 comes back slightly changed and
// needs a tolerance when compared as a double.
void ScalareTest::tasso(const QString &tabella, const char *data, double valore, const QString &causale,
                        const QString &chiave)
{
    dbArchivio->Execute(QStringLiteral("INSERT INTO %1 (Data, Tasso, Anticipo, AnticipoE, Chiave, Causale, TassoAuto) "
                                       "VALUES (?, ?, 0, 0, ?, ?, True);")
                            .arg(tabella),
                        {Variant(g(data)), Variant::single(float(valore)), Variant(chiave), Variant(causale)});
}

// Names no Tasso column, so the row has no rate at all; tasso() with 0.0 writes a real rate of 0.
void ScalareTest::tassoNullo(const QString &tabella, const char *data)
{
    dbArchivio->Execute(QStringLiteral("INSERT INTO %1 (Data, Chiave, Causale, TassoAuto) VALUES (?, 'VESTRO', 'vuoto', True);")
                            .arg(tabella),
                        {Variant(g(data))});
}

// The tax is fixed at 12.5 and the net yield is not worked out here, so the caller passes a
// matching pair: 2.16 less 12.5 % is 1.89.
void ScalareTest::resa(const QString &tabella, const char *data, double lordo, double netto)
{
    dbArchivio->Execute(QStringLiteral("INSERT INTO %1 (Data, Lordo, Imposta, Netto, Chiave) VALUES (?, ?, 12.5, ?, 'VESTRO');")
                            .arg(tabella),
                        {Variant(g(data)), Variant::currency(lordo), Variant::currency(netto)});
}

// Keeps one row for each date: the first call inserts it, later calls update it, so several
// colonna values can be filled for the same day. TassoRicavato belongs to the whole row, and the
// last call decides it. The brackets are needed because a column name such as 6mesi starts with a
// digit.
void ScalareTest::euribor(const char *data, std::optional<double> valore, const QString &colonna, bool ricavato,
                          const QString &giorni)
{
    const QString tabella = QStringLiteral("Tas_Euribor") + giorni;
    const QDate d = g(data);
    auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT Count(*) FROM %1 WHERE Data = ?;").arg(tabella),
                                        dao::RecordsetType::Snapshot, {Variant(d)});
    // No value is written as Null, which differs from a fixing of 0.
    const Variant v = valore ? Variant::single(float(*valore)) : Variant();
    if (dao::nzLong(rs->Fields(0)) == 0)
        dbArchivio->Execute(QStringLiteral("INSERT INTO %1 (Data, [%2], TassoRicavato) VALUES (?, ?, ?);").arg(tabella, colonna),
                            {Variant(d), v, Variant(ricavato)});
    else
        dbArchivio->Execute(QStringLiteral("UPDATE %1 SET [%2] = ?, TassoRicavato = ? WHERE Data = ?;").arg(tabella, colonna),
                            {v, Variant(ricavato), Variant(d)});
}

// Only the id, the period and the category vary; amounts and rates are the same in every row, so
// tests can rely on the dates alone.
void ScalareTest::usura(int id, const char *dal, const char *al, int categoria)
{
    dbArchivio->Execute(QStringLiteral("INSERT INTO Tas_Usura (IDTassoUsura, PeriodoDal, PeriodoAl, IDCategoriaOperazione, "
                                       "ImportoMinimo, ImportoMassimo, TassoMedio, TassoSoglia, Causale, TassoAuto) "
                                       "VALUES (?, ?, ?, ?, 0, 1000, 10, 15, 'soglia', True);"),
                        {Variant(id), Variant(g(dal)), Variant(g(al)), Variant(categoria)});
}

// The row is tied to the case through ctx.chiavePratica(), read at the time of the call, so ctx
// must identify the case beforehand.
void ScalareTest::scaglione(int id, const char *inizio, double tasso, bool debitore)
{
    dbArchivio->Execute(QStringLiteral("INSERT INTO Scaglioni (IDScaglione, Chiave, DataInizio, ImportoMinimo, "
                                       "ImportoMassimo, Tasso, TassoDebitore) VALUES (?, ?, ?, 0, 1000, ?, ?);"),
                        {Variant(id), Variant(ctx.chiavePratica()), Variant(g(inizio)), Variant::currency(tasso),
                         Variant(debitore)});
}

// TassoAuto False sets it apart from the rows a construction writes. A rate left out becomes Null,
// while a rate of 0 is stored as 0.
void ScalareTest::movimento(const char *data, std::optional<double> tasso, std::optional<double> tassoDeb,
                            const QString &causale)
{
    dbLavoro()->Execute(QStringLiteral("INSERT INTO Scal (Tasso, Tasso_Deb, Data, Anticipo, AnticipoE, Chiave, Causale, "
                                       "TassoAuto) VALUES (?, ?, ?, 100, 100, ?, ?, False);"),
                        {tasso ? Variant::single(float(*tasso)) : Variant(),
                         tassoDeb ? Variant::single(float(*tassoDeb)) : Variant(), Variant(g(data)),
                         Variant(ctx.chiavePratica()), Variant(causale)});
}

void ScalareTest::rigaAutomatica(const char *data, const QString &causale)
{
    dbLavoro()->Execute(QStringLiteral("INSERT INTO Scal (Tasso, Tasso_Deb, Data, Causale, TassoAuto) VALUES (Null, Null, ?, ?, True);"),
                        {Variant(g(data)), Variant(causale)});
}

// Keeps Null apart from 0, so a test can tell a row without a rate from one with a zero rate.
static std::optional<double> opt(const Variant &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

// Reads the whole statement and filters in memory by the start of the text, case included; an
// empty filter keeps every row.
QList<RigaScal> ScalareTest::righe(const QString &filtroCausale)
{
    QList<RigaScal> out;
    auto rs = dbLavoro()->OpenRecordset(
        QStringLiteral("SELECT * FROM Scal ORDER BY Data, TassoAuto, TassoDebitore DESC, Causale;"),
        dao::RecordsetType::Snapshot);
    while (!rs->eof()) {
        RigaScal r;
        r.data = rs->Fields(QStringLiteral("Data")).isNull() ? QDate() : rs->Fields(QStringLiteral("Data")).toDate();
        r.tasso = opt(rs->Fields(QStringLiteral("Tasso")));
        r.tassoDeb = opt(rs->Fields(QStringLiteral("Tasso_Deb")));
        r.causale = dao::nzString(rs->Fields(QStringLiteral("Causale")));
        r.automatica = dao::nzBool(rs->Fields(QStringLiteral("TassoAuto")));
        r.debitore = dao::nzBool(rs->Fields(QStringLiteral("TassoDebitore")));
        r.minimo = dao::nzBool(rs->Fields(QStringLiteral("TassoMinimo")));
        r.minimoDeb = dao::nzBool(rs->Fields(QStringLiteral("TassoMinimo_Deb")));
        if (filtroCausale.isEmpty() || r.causale.startsWith(filtroCausale))
            out << r;
        // Outside the filter's if, because skipped rows must advance the recordset too or the loop
        // would never end.
        rs->MoveNext();
    }
    return out;
}

int ScalareTest::contaRighe()
{
    return righe().size();
}
