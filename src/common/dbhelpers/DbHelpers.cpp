/*
 * Reads and writes small pieces of the case database: preferences, counts, single look-ups, next
 * identifiers and the archive's key. Overloads without a database argument go through archivio(),
 * which raises until dbArchivio is set. SQL cannot bind identifiers, so names that callers supply
 * for SQL text pass NomeSqlValido and are bracketed, while values travel as '?' parameters.
 * CercaValore converts twice: the key to its field's type before the query, the result to its own
 * field's type after it. Failures generally leave as DaoError, but CercaValore and
 * ContaPraticheArchivio catch them and answer with a marker or Empty.
 */
#include "common/dbhelpers/DbHelpers.h"
#include "common/dbhelpers/ChiavePratica.h"

#include "common/core/Format.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "platform/sys/Settings.h"

#include <QDate>

using dao::DaoError;
using dao::JetType;
using dao::RecordsetType;
using dao::Variant;

namespace
{

// Returned by CercaValore as ordinary text and recognised by ErroreRicerca, so both must keep
// using this one constant.
const QString kErrore = QStringLiteral("#ERR#");

// The key that archives of earlier releases were encrypted with; a setting
// can replace it (ChiaveDatabase), nothing else reads this constant.
const char *const kChiavePredefinita = "kTrmQbvZeLpY";

dao::Database &archivio()
{
    // Raising here turns a call made before the archive is open into a DaoError that callers
    // already handle, instead of a null dereference.
    if (!dbArchivio)
        throw DaoError(dao::err::EngineError, QStringLiteral("L'archivio non è aperto."));
    return *dbArchivio;
}

// Brackets let a name that is also an SQL keyword stand as an identifier. Nothing is escaped, so
// the name must already have passed NomeSqlValido or come from a table definition.
QString fraParentesi(const QString &nome)
{
    return QLatin1Char('[') + nome + QLatin1Char(']');
}

// The raising form of NomeSqlValido, for routines that report a bad name as an error; CercaValore
// uses the plain test because it answers with its marker.
void controllaNome(const QString &nome)
{
    if (!NomeSqlValido(nome))
        throw DaoError(dao::err::SyntaxError,
                       QStringLiteral("Nome di tabella o di campo non valido: \"%1\".").arg(nome));
}

// A date key as the user's texts write it: day first ("dd-mm-yyyy",
// "dd/mm/yyyy"), or ISO.
QDate leggiData(const Variant &v)
{
    if (v.isDate())
        return v.toDate();
    QDate d;
    // Text that is no readable date raises a type mismatch rather than yielding an invalid QDate,
    // which as a key would silently match nothing.
    if (LeggiData(v.toString(), &d))
        return d;
    throw DaoError(dao::err::TypeMismatch, QStringLiteral("Tipo non corrispondente."));
}

// A key value in the form the key field compares with.
Variant comeChiave(const Variant &v, JetType tipo)
{
    // In SQL "= Null" is never true, so a missing key is refused here instead of running a query
    // that could find no row.
    if (v.isNull() || v.isEmpty())
        throw DaoError(dao::err::InvalidUseOfNull, QStringLiteral("Uso non valido di Null."));
    switch (tipo) {
    case JetType::Boolean:
        return Variant(v.toBool());
    // The three whole-number types share one wide form: the comparison is by value, so the key
    // need not have the field's exact width.
    case JetType::Byte:
    case JetType::Integer:
    case JetType::Long:
        return Variant(v.toLong());
    case JetType::Single:
    case JetType::Double:
    case JetType::Currency:
        return Variant(v.toDouble());
    case JetType::Date:
        return Variant(leggiData(v));
    case JetType::Text:
    case JetType::Memo:
        return Variant(v.toString());
    }
    throw DaoError(dao::err::TypeMismatch, QStringLiteral("Tipo non corrispondente."));
}

// A stored value converted to the type of its field.
Variant comeTipo(const Variant &v, JetType tipo)
{
    // Null and Empty both come out as Empty, so a caller of CercaValore has one case to test for a
    // field without a value.
    if (v.isNull() || v.isEmpty())
        return Variant::empty();
    switch (tipo) {
    case JetType::Boolean:
        return Variant(v.toBool());
    case JetType::Byte:
        return Variant::byte(v.toInt());
    case JetType::Integer:
        return Variant::integer(v.toInt());
    case JetType::Long:
        return Variant(v.toLong());
    case JetType::Single:
        return Variant::single(float(v.toDouble()));
    case JetType::Double:
        return Variant(v.toDouble());
    case JetType::Currency:
        return Variant::currency(v.toDouble());
    case JetType::Date:
        // A value that is already a date passes untouched and keeps its time of day; only other
        // forms are converted.
        return v.isDate() ? v : Variant(v.toDateTime());
    case JetType::Text:
    case JetType::Memo:
        return Variant(v.toString());
    }
    return Variant::empty();
}

} // namespace

bool NomeSqlValido(const QString &nome)
{
    if (nome.isEmpty() || nome.size() > 64)
        return false;
    // Spaces, quotes, semicolons and brackets all fail here, so a name that passes cannot end the
    // brackets fraParentesi puts round it: "Dati_2" passes, "Dati]" does not.
    for (const QChar c : nome)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    return true;
}

// ---------------------------------------------------------------------------

Variant LeggiPreferenza(const QString &campo, const Variant &predefinito)
{
    return LeggiPreferenza(archivio(), campo, predefinito);
}

Variant LeggiPreferenza(dao::Database &db, const QString &campo, const Variant &predefinito)
{
    auto rs = db.OpenRecordset(QStringLiteral("Preferenze"), RecordsetType::Table);
    if (rs->eof())
        return predefinito;
    return rs->Fields(campo);
}

bool PreferenzaAttiva(const QString &campo)
{
    // Two defaults are needed: the one given to LeggiPreferenza covers a table without a row, the
    // one given to nzBool covers a Null stored in the row.
    return nzBool(LeggiPreferenza(campo, Variant(true)), true);
}

void ScriviPreferenza(const QString &campo, const Variant &valore)
{
    ScriviPreferenza(archivio(), campo, valore);
}

void ScriviPreferenza(dao::Database &db, const QString &campo, const Variant &valore)
{
    auto rs = db.OpenRecordset(QStringLiteral("Preferenze"), RecordsetType::Table);
    if (rs->eof())
        throw DaoError(dao::err::NoCurrentRecord, QStringLiteral("Nessun record corrente."));
    rs->Edit();
    try {
        rs->SetField(campo, valore);
        rs->Update();
    } catch (...) {
        // The pending edit is dropped before the error goes on, so a refused value or a failed
        // Update leaves no half-made change on the recordset.
        rs->CancelUpdate();
        throw;
    }
}

long ContaRecord(dao::Database &db, const QString &tabella, const QString &condizione,
                 const dao::Params &parametri)
{
    // Must precede the building of the statement, since the name is joined into its text.
    controllaNome(tabella);
    QString sql = QStringLiteral("SELECT Count(*) AS NumeroRecord FROM ") + fraParentesi(tabella);
    if (!condizione.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + condizione;
    sql += QLatin1Char(';');
    auto rs = db.OpenRecordset(sql, RecordsetType::Snapshot, parametri);
    if (rs->eof())
        return 0;
    return long(dao::nzLong(rs->Fields(QStringLiteral("NumeroRecord"))));
}

Variant CercaValore(dao::Database &db, const QString &tabella, const QString &campo,
                    const QString &campoChiave, const Variant &valoreChiave)
{
    try {
        const QStringList chiavi = campoChiave.split(QLatin1Char(';'));
        if (!NomeSqlValido(tabella) || !NomeSqlValido(campo))
            return Variant(kErrore);
        for (const QString &k : chiavi)
            if (!NomeSqlValido(k))
                return Variant(kErrore);

        QList<Variant> valori;
        if (chiavi.size() == 1) {
            // A single key value keeps its own type and is not split, so a text key that itself
            // contains ";" still works.
            valori.append(valoreChiave);
        } else {
            // Composite values arrive as one text and are paired with the keys by position: keys
            // "Numero;Anno" with "12;2009" give "[Numero] = ? And [Anno] = ?", and comeChiave then
            // converts each part to its field's type. Differing counts cannot be paired, hence the
            // marker.
            const QStringList parti = valoreChiave.toString().split(QLatin1Char(';'));
            if (parti.size() != chiavi.size())
                return Variant(kErrore);
            for (const QString &p : parti)
                valori.append(Variant(p));
        }

        const dao::TableDef def = db.tableDef(tabella);
        QStringList condizioni;
        dao::Params parametri;
        for (qsizetype i = 0; i < chiavi.size(); ++i) {
            // The definition supplies both the type to bind with and the name as the table spells
            // it.
            const dao::FieldDef &k = def.field(chiavi.at(i));
            condizioni.append(fraParentesi(k.name) + QStringLiteral(" = ?"));
            parametri.append(comeChiave(valori.at(i), k.type));
        }
        const dao::FieldDef &richiesto = def.field(campo);
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                .arg(fraParentesi(richiesto.name), fraParentesi(def.name),
                                     condizioni.join(QStringLiteral(" And ")));
        auto rs = db.OpenRecordset(sql, RecordsetType::Snapshot, parametri);
        if (rs->eof())
            return Variant(kErrore);
        return comeTipo(rs->Fields(0), richiesto.type);
    } catch (...) {
        return Variant(kErrore);
    }
}

bool ErroreRicerca(const Variant &risultato)
{
    // The type is tested first so that a number, a date or Empty is never compared as text.
    return risultato.isText() && risultato.toString() == kErrore;
}

long ProssimoID(dao::Database &db, const QString &tabella, const QString &campo)
{
    controllaNome(tabella);
    controllaNome(campo);
    auto rs = db.OpenRecordset(tabella, RecordsetType::Table);
    // Both ends at once mean an empty table; MoveLast would have no row to go to.
    if (rs->eof() && rs->bof())
        return 1;
    // The index must be chosen before MoveLast: it puts the rows in key order, so the last one
    // holds the greatest key. With keys 3, 7 and 5 the result is 8. This relies on `campo` leading
    // the primary key.
    rs->setIndex(QStringLiteral("PrimaryKey"));
    rs->MoveLast();
    return long(rs->Fields(campo).toLong() + 1);
}

void IniziaTransazione()
{
    // Each start needs one matching ConfermaTransazione or AnnullaTransazione, on error paths too,
    // or the changes stay pending.
    dao::Workspace::BeginTrans();
}

void ConfermaTransazione()
{
    dao::Workspace::CommitTrans();
}

void AnnullaTransazione()
{
    dao::Workspace::Rollback();
}

QString NumeroPraticaVisualizzato(qint32 numero, qint16 anno, qint16 progressivo)
{
    QString t = QStringLiteral("%1/%2").arg(numero).arg(anno);
    if (progressivo != 1)
        t += QStringLiteral("-%1").arg(progressivo);
    return t;
}

QString ChiavePratica(qint32 numero, qint16 anno, qint16 progressivo)
{
    // Fixed widths of 7, 4 and 4 digits make text order follow number, then year, then
    // progressive: 12, 2009 and 1 give "000001220090001". The widths are minimums, so a longer
    // figure lengthens the key instead of being cut.
    return QStringLiteral("%1%2%3")
        .arg(numero, 7, 10, QLatin1Char('0'))
        .arg(anno, 4, 10, QLatin1Char('0'))
        .arg(progressivo, 4, 10, QLatin1Char('0'));
}

QString ProssimoNumeroPratica()
{
    // Year sorts before number, so the first row is the newest case: with 40/2008 and 12/2009
    // stored, the answer is "13/2009".
    auto rs = archivio().OpenRecordset(
        QStringLiteral("SELECT Anno, Numero FROM Dati ORDER BY Anno DESC, Numero DESC;"),
        RecordsetType::Snapshot);
    if (rs->eof())
        return QStringLiteral("1/%1").arg(QDate::currentDate().year());
    return QStringLiteral("%1/%2")
        .arg(rs->Fields(QStringLiteral("Numero")).toLong() + 1)
        .arg(rs->Fields(QStringLiteral("Anno")).toLong());
}

int ContaPraticheNumero(long numero, int anno)
{
    auto rs = archivio().OpenRecordset(
        QStringLiteral(
            "SELECT Max(ProgressivoPratica) AS UltimoProgressivo FROM Dati WHERE Numero = ? And Anno = ?;"),
        RecordsetType::Snapshot, {Variant(qint64(numero)), Variant::integer(anno)});
    if (rs->eof())
        return 1;
    // Max over no rows still returns one row, holding Null, which nzLong takes as 0, so the first
    // progressive is 1. With 1 and 3 in use the result is 4, where a count plus 1 would give 3
    // again.
    return int(dao::nzLong(rs->Fields(QStringLiteral("UltimoProgressivo"))) + 1);
}

int ContaMovimentiPratica(const QString &chiave)
{
    auto rs = archivio().OpenRecordset(
        QStringLiteral(
            "SELECT COUNT(*) As TotaleMovimenti FROM ScalTot WHERE Chiave = ? And TassoDebitore = False;"),
        RecordsetType::Snapshot, {Variant(chiave)});
    if (rs->eof())
        return 0;
    return int(dao::nzLong(rs->Fields(QStringLiteral("TotaleMovimenti"))));
}

Variant ContaPraticheArchivio(const QString &percorso, const QString &password)
{
    try {
        dao::DatabasePtr db;
        if (password.isEmpty()) {
            try {
                db = dao::Database::open(percorso, QString(), true);
                // An encrypted file may open and refuse only its first read.
                db->OpenRecordset(QStringLiteral("SELECT COUNT(*) AS N FROM Dati;"), RecordsetType::Snapshot);
            } catch (const DaoError &e) {
                // Only a refused password justifies the second attempt with the archive key; any
                // other error would recur, so it ends as Empty at once.
                if (e.number() != dao::err::NotValidPassword)
                    return Variant::empty();
                // Lets go of the first handle before the same file is opened again with the key.
                db.reset();
                db = dao::Database::open(percorso, ChiaveDatabase(), true);
            }
        } else {
            // A password given by the caller is the only one tried; there is no fall-back to the
            // archive key.
            db = dao::Database::open(percorso, password, true);
        }
        Variant risultato = Variant::empty();
        {
            // The inner block releases the recordset before the database it reads from is closed.
            auto rs = db->OpenRecordset(QStringLiteral("SELECT COUNT(*) as NumeroPratiche FROM Dati;"),
                                        RecordsetType::Snapshot);
            if (!rs->eof())
                risultato = Variant(dao::nzLong(rs->Fields(QStringLiteral("NumeroPratiche"))));
        }
        db->close();
        return risultato;
    } catch (...) {
        return Variant::empty();
    }
}

QString ChiaveDatabase()
{
    const QString chiave = GetSetting(QStringLiteral("Preferenze"), QStringLiteral("ChiaveArchivio"),
                                      QString::fromLatin1(kChiavePredefinita));
    // GetSetting's default covers a setting that is absent; this covers one that is present but
    // empty.
    return chiave.isEmpty() ? QString::fromLatin1(kChiavePredefinita) : chiave;
}

dao::DatabasePtr ApriArchivio(const QString &path, bool readOnly)
{
    return dao::Database::open(path, ChiaveDatabase(), readOnly);
}
