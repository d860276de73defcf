/*
 * Builds a scratch archive for each test, fills it with cases and their child rows, and reads
 * tables back as text for comparison. SetUp has to run first, since the helpers all work on db.
 * pratica returns the key under which movimento, scaglione and informazione then file their rows.
 * fotografia is built on righe, so two pictures taken before and after an operation can be
 * compared as plain lists.
 */
#include "Archivio.h"

#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"

using dao::Variant;

void ArchivioProva::SetUp()
{
    db = dao::Database::create(dir.file(QStringLiteral("VestroRiv.mdb")));
    CreaTabelleArchivio(*db);
    // The global points to the same database as db, so code that goes through dbArchivio and code
    // that is handed *db see the same rows.
    dbArchivio = db;
}

void ArchivioProva::TearDown()
{
    // Dropped before the close, so that the global does not go on pointing to a closed database
    // after the test.
    dbArchivio.reset();
    db->close();
}

QString ArchivioProva::pratica(int numero, int anno, int progressivo, const QString &creditore,
                               const QString &debitore, const QString &causale,
                               const QDateTime &ultimaModifica, bool calcoloTassoUsura)
{
    // Zero-padded to 7 + 4 + 4 digits, so keys have one length and sort by number, year and
    // progressive. Case 12 of 2008 with progressive 2 gives "000001220080002".
    const QString chiave = QStringLiteral("%1%2%3")
                               .arg(numero, 7, 10, QLatin1Char('0'))
                               .arg(anno, 4, 10, QLatin1Char('0'))
                               .arg(progressivo, 4, 10, QLatin1Char('0'));
    auto rs = db->OpenRecordset(QStringLiteral("Dati"), dao::RecordsetType::Table);
    rs->AddNew();
    rs->SetField("Anno", Variant::integer(anno));
    rs->SetField("Numero", Variant(numero));
    rs->SetField("ProgressivoPratica", Variant::integer(progressivo));
    rs->SetField("Chiave", Variant(chiave));
    rs->SetField("Creditore", Variant(creditore));
    rs->SetField("Debitore", Variant(debitore));
    rs->SetField("Causale", Variant(causale));
    rs->SetField("Euro", Variant(true));
    rs->SetField("UltimaModifica", Variant(ultimaModifica));
    // Derived from the arguments, as are the dates and the notes, so that rows of different cases
    // differ in content: case 12 gets 12000.
    rs->SetField("CapitaleE", Variant(1000.0 * numero));
    rs->SetField("DataInizio", Variant(QDate(anno, 1, 15)));
    rs->SetField("DataFine", Variant(QDate(anno, 12, 31)));
    rs->SetField("MaggiorDanno", Variant(true));
    rs->SetField("Movimenti", Variant::integer(progressivo + 1));
    rs->SetField("Annotazioni",
                 Variant(QStringLiteral("Note di %1/%2\r\nseconda riga").arg(numero).arg(anno)));
    rs->SetField("PrimoGiornoProduttivo", Variant(true));
    rs->SetField("CalcoloTassoUsura", Variant(calcoloTassoUsura));
    rs->SetField("TassoUsura", Variant::currency(3.25));
    rs->Update();
    return chiave;
}

void ArchivioProva::movimento(const QString &chiave, const QDate &data, double importo, bool debitore)
{
    db->Execute(QStringLiteral("INSERT INTO ScalTot (Data, AnticipoE, Chiave, Causale, ValutaOriginaria, "
                               "TassoDebitore) VALUES (?, ?, ?, ?, 'E', ?);"),
                {Variant(data), Variant(importo), Variant(chiave), Variant(QStringLiteral("Pagamento")),
                 Variant(debitore)});
}

void ArchivioProva::scaglione(long id, const QString &chiave, double tasso)
{
    db->Execute(QStringLiteral("INSERT INTO Scaglioni (IDScaglione, Chiave, DataInizio, Tasso, Valuta) "
                               "VALUES (?, ?, ?, ?, 'E');"),
                {Variant(qint64(id)), Variant(chiave), Variant(QDate(2020, 1, 1)), Variant::currency(tasso)});
}

void ArchivioProva::informazione(const QString &chiave, int pannello, const QString &valore)
{
    db->Execute(
        QStringLiteral("INSERT INTO RaccoltaInformazioni (Chiave, Pannello, Valore) VALUES (?, ?, ?);"),
        {Variant(chiave), Variant::integer(pannello), Variant(valore)});
}

// A row becomes name=value pairs joined by "|", for example "Numero=15|Anno=2009". Null is written
// as "<Null>", so a null turned into an empty text shows as a change.
QStringList ArchivioProva::righe(const QString &sql, const dao::Params &p)
{
    QStringList out;
    auto rs = db->OpenRecordset(sql, dao::RecordsetType::Snapshot, p);
    while (!rs->eof()) {
        QStringList celle;
        for (int i = 0; i < rs->fieldCount(); ++i) {
            const Variant v = rs->Fields(i);
            celle << rs->fieldName(i) + QLatin1Char('=') +
                         (v.isNull() ? QStringLiteral("<Null>") : v.toString());
        }
        out << celle.join(QLatin1Char('|'));
        rs->MoveNext();
    }
    return out;
}

// The sort orders make two pictures comparable. The "--" lines mark where a table ends: without
// them, moving the last row of Dati into an empty PraticheEsaurite would give the same list as
// before.
QStringList ArchivioProva::fotografia()
{
    QStringList f;
    f << righe("SELECT * FROM Dati ORDER BY Chiave;");
    f << QStringLiteral("--") << righe("SELECT * FROM PraticheEsaurite ORDER BY Chiave;");
    f << QStringLiteral("--") << righe("SELECT * FROM ScalTot ORDER BY Chiave, Data, AnticipoE;");
    f << QStringLiteral("--") << righe("SELECT * FROM Scaglioni ORDER BY IDScaglione;");
    f << QStringLiteral("--") << righe("SELECT * FROM RaccoltaInformazioni ORDER BY Chiave, Pannello;");
    return f;
}

long ArchivioProva::conta(const QString &tabella, const QString &condizione, const dao::Params &p)
{
    return ContaRecord(*db, tabella, condizione, p);
}
