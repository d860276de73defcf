/*
 * Builds test databases in the current or an older layout and turns a database's layout and rows
 * into text that can be compared. An older shape starts from the current tables, laid out in a
 * scratch file beside the target; each definition is read back, cut down in memory and created in
 * the target. Older shapes therefore follow the current schema: a field added there shows up in
 * them too unless vecchiaForma takes it away. The text side sorts field and row lines, so storage
 * order does not decide where a line stands.
 */
#include "ArchivioDiProva.h"

#include "platform/dao/Recordset.h"

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include "startup/schema/Schema.h"
#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QLocale>

#include <algorithm>

namespace prova
{

namespace
{

bool uguale(const QString &a, const char *b)
{
    // Case is ignored, as Jet and SQLite do for table and field names: "scal" and "Scal" are one
    // name.
    return a.compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

void togli(dao::TableDef &t, std::initializer_list<const char *> campi)
{
    // A name the table lacks matches nothing and is passed over, so one list can serve several
    // tables. Positions are left with gaps here; rinumera closes them.
    for (const char *c : campi)
        t.fields.erase(std::remove_if(t.fields.begin(), t.fields.end(),
                                      [c](const dao::FieldDef &f) { return uguale(f.name, c); }),
                       t.fields.end());
}

void cambiaTipo(dao::TableDef &t, const char *campo, dao::JetType tipo)
{
    for (auto &f : t.fields)
        if (uguale(f.name, campo)) {
            f.type = tipo;
            // Size, properties and default described the former type, so they are reset rather
            // than carried over to the new one.
            f.size = 0;
            f.properties.clear();
            f.defaultValue = dao::Variant();
        }
}

// Makes positions run from 0 without gaps again: after the second of four fields is removed, 0, 2,
// 3 become 0, 1, 2.
void rinumera(dao::TableDef &t)
{
    for (int i = 0; i < t.fields.size(); ++i)
        t.fields[i].ordinalPosition = i;
}

// Everything an earlier release lacked or kept in another type.
bool vecchiaForma(dao::TableDef &t, Forma forma)
{
    // The result tells creaArchivio whether the table exists in that shape at all: on false it is
    // not created. The edits touch only the definition passed in, not the database it was read
    // from.
    const QString &n = t.name;
    const bool pratiche = uguale(n, "Dati") || uguale(n, "PraticheEsaurite");
    // One case to a key came with the latest release.
    t.indexes.removeIf([](const dao::IndexDef &i) { return uguale(i.name, kIndiceChiave); });
    if (forma == Forma::ParzialeImporti) {
        if (pratiche) {
            for (const char *c : {"Capitale", "Precetto", "CapitaleE", "PrecettoE"})
                cambiaTipo(t, c, dao::JetType::Single);
            for (const char *c : {"TassoFisso", "TassoFisso_Deb"})
                cambiaTipo(t, c, dao::JetType::Boolean);
            cambiaTipo(t, "Movimenti", dao::JetType::Integer);
        }
        // This shape only retypes fields and removes none, so the positions still hold and
        // rinumera is not needed.
        return true;
    }
    if (uguale(n, "Rendistato") || uguale(n, "Rendimento_BOT"))
        return false;
    // Originale has no band table. ScaglioniSenzaEuro is the one other shape that gets this far,
    // and it keeps the table without its euro limits.
    if (uguale(n, "Scaglioni")) {
        if (forma == Forma::Originale)
            return false;
        togli(t, {"ImportoMinimoE", "ImportoMassimoE"});
    }
    if (pratiche) {
        // Rendistato and Rendimento_BOT are here fields of the case tables; the tables of the same
        // names were already turned away above.
        togli(t, {"TassoDaUtilizzare_19_1_9", "TassoDaUtilizzare_19_1_9_Deb", "PrimoGiornoProduttivo",
                  "DecorrenzaGiornoSuccessivoCambio", "CalcoloTassoUsura", "TassoUsura", "Rendistato",
                  "Rendimento_BOT"});
        // The same retyping as for ParzialeImporti, which has returned by now, so a change to one
        // set of lists does not reach the other.
        for (const char *c : {"Capitale", "Precetto", "CapitaleE", "PrecettoE"})
            cambiaTipo(t, c, dao::JetType::Single);
        for (const char *c : {"TassoFisso", "TassoFisso_Deb"})
            cambiaTipo(t, c, dao::JetType::Boolean);
        cambiaTipo(t, "Movimenti", dao::JetType::Integer);
    }
    if (uguale(n, "Preferenze"))
        togli(t, {"InfoInsDatiGiuridiciUsura", "InfoInsPagamentiUsura",
                  "InfoCambioArrotondamentoCoefficienti", "ArrotondamentoISTAT"});
    if (uguale(n, "CategorieOperazioni"))
        togli(t, {"CategoriaEsisteDal", "CategoriaEsisteAl", "Ordine"});
    if (uguale(n, "Scal") || uguale(n, "ScalTot"))
        togli(t, {"TassoMinimo", "TassoMinimo_Deb", "OrigineTassi"});
    if (uguale(n, "Tas_Usura"))
        togli(t, {"TassoSoglia"});
    rinumera(t);
    return true;
}

QString testoProprieta(const QMap<QString, dao::Variant> &p)
{
    QStringList parti;
    for (auto it = p.begin(); it != p.end(); ++it)
        parti << it.key() + QLatin1Char('=') + testoValore(it.value());
    parti.sort(Qt::CaseInsensitive);
    return parti.join(QLatin1Char(','));
}

QStringList tabelleOrdinate(dao::Database &db)
{
    QStringList t = db.TableNames();
    t.sort(Qt::CaseInsensitive);
    return t;
}

} // namespace

void senzaSincronizzazione(dao::Database &db)
{
    // SQLite keeps this setting for the connection, not in the file, so each newly opened database
    // needs its own call.
    sqlite3_exec(db.handle(), "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
}

dao::DatabasePtr creaArchivio(const QString &percorso, Forma forma)
{
    auto db = dao::Database::create(percorso);
    senzaSincronizzazione(*db);
    if (forma == Forma::Corrente) {
        CreaTabelleArchivio(*db);
        return db;
    }
    // The same tables as the current layout, in an older shape.
    const QString percorsoCorrente = percorso + QStringLiteral(".corrente");
    QStringList nomi;
    {
        // The inner scope ends the use of the scratch database before its file is removed; Windows
        // refuses to delete a file that is still open.
        auto corrente = dao::Database::create(percorsoCorrente);
        senzaSincronizzazione(*corrente);
        CreaTabelleArchivio(*corrente);
        nomi = corrente->TableNames();
        for (const QString &n : nomi) {
            dao::TableDef t = corrente->tableDef(n);
            if (vecchiaForma(t, forma))
                db->createTable(t);
        }
        corrente->close();
    }
    QFile::remove(percorsoCorrente);
    return db;
}

QString testoValore(const dao::Variant &v)
{
    // Null and Empty stay apart, and text is quoted, so the text "1" and the number 1 give
    // different pictures.
    switch (v.type()) {
    case dao::VarType::Null:
        return QStringLiteral("Null");
    case dao::VarType::Empty:
        return QStringLiteral("Empty");
    case dao::VarType::Text:
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    case dao::VarType::Date:
        return QStringLiteral("#") + v.toDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")) +
               QLatin1Char('#');
    case dao::VarType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        // Numbers go through double with the fewest digits that read back to the same value, so
        // 2.50 gives 2.5. The numeric type does not show: an integer 1 and a double 1 both give 1.
        return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    }
}

QString struttura(dao::Database &db)
{
    QString s;
    for (const QString &n : tabelleOrdinate(db)) {
        s += QStringLiteral("[%1]\n").arg(n);
        QStringList campi;
        for (const auto &f : db.tableDef(n).fields)
            campi << QStringLiteral("  %1 %2 %3").arg(f.name).arg(static_cast<int>(f.type)).arg(f.size);
        // Sorted by line, so a field that an upgrade appended at the end compares equal to one
        // created in the middle. strutturaCompleta also writes the position, and there the two
        // differ.
        campi.sort(Qt::CaseInsensitive);
        s += campi.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    return s;
}

QString strutturaCompleta(dao::Database &db)
{
    QString s;
    for (const QString &n : tabelleOrdinate(db)) {
        const dao::TableDef t = db.tableDef(n);
        s += QStringLiteral("[%1]\n").arg(n);
        QStringList campi;
        for (const auto &f : t.fields)
            campi << QStringLiteral("  %1 type=%2 size=%3 pos=%4 default=%5 azl=%6 req=%7 counter=%8 {%9}")
                         .arg(f.name)
                         .arg(static_cast<int>(f.type))
                         .arg(f.size)
                         .arg(f.ordinalPosition)
                         .arg(testoValore(f.defaultValue))
                         .arg(f.allowZeroLength)
                         .arg(f.required)
                         .arg(f.autoIncrement)
                         .arg(testoProprieta(f.properties));
        campi.sort(Qt::CaseInsensitive);
        s += campi.join(QLatin1Char('\n')) + QLatin1Char('\n');
        // Indexes keep the order in which the definition lists them, unlike the fields above.
        for (const auto &i : t.indexes)
            s += QStringLiteral("  index %1 (%2) primary=%3 unique=%4\n")
                     .arg(i.name, i.fields.join(QLatin1Char(',')))
                     .arg(i.primary)
                     .arg(i.unique);
    }
    return s;
}

QString contenuto(dao::Database &db, const QStringList &tabelle)
{
    QString s;
    // An empty list means all tables, sorted; a list from the caller keeps its own order.
    const QStringList nomi = tabelle.isEmpty() ? tabelleOrdinate(db) : tabelle;
    for (const QString &n : nomi) {
        auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + n + QStringLiteral(";"),
                                   dao::RecordsetType::Snapshot);
        QStringList nomiCampi = rs->fieldNames();
        QStringList righe;
        for (; !rs->eof(); rs->MoveNext()) {
            QStringList celle;
            for (const QString &c : nomiCampi)
                celle << c + QLatin1Char('=') + testoValore(rs->Fields(c));
            // Each cell carries its field name, so after sorting, two tables with the same fields
            // in another order give the same row text.
            celle.sort(Qt::CaseInsensitive);
            righe << QStringLiteral("  ") + celle.join(QLatin1Char('|'));
        }
        // The query has no ORDER BY, so rows are sorted as text. Duplicates stay, both as lines
        // and in the count.
        righe.sort();
        // The heading is written for an empty table too, as "[Dati] 0 righe", so an empty table
        // differs from an absent one.
        s += QStringLiteral("[%1] %2 righe\n").arg(n).arg(righe.size());
        if (!righe.isEmpty())
            s += righe.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    return s;
}

QString istantanea(dao::Database &db)
{
    return strutturaCompleta(db) + contenuto(db);
}

::testing::AssertionResult stessaImmagine(const QString &attesa, const QString &trovata)
{
    // The whole text decides, order and repeats included. The lines listed below are found by
    // membership alone, so pictures that differ only in order fail with no lines shown.
    if (attesa == trovata)
        return ::testing::AssertionSuccess();
    const QStringList a = attesa.split(QLatin1Char('\n'));
    const QStringList t = trovata.split(QLatin1Char('\n'));
    QString s;
    int mostrate = 0;
    for (const QString &riga : a)
        if (!t.contains(riga) && mostrate++ < 20)
            s += QStringLiteral("\n  - ") + riga;
    for (const QString &riga : t)
        if (!a.contains(riga) && mostrate++ < 40)
            s += QStringLiteral("\n  + ") + riga;
    return ::testing::AssertionFailure()
           << "le immagini differiscono (- attesa, + trovata):" << s.toStdString();
}

dao::Variant valore(dao::Database &db, const QString &sql)
{
    auto rs = db.OpenRecordset(sql, dao::RecordsetType::Snapshot);
    // A query without rows gives a default Variant instead of reading past the end; of several
    // rows the first one counts, and of its columns the first.
    if (rs->eof())
        return dao::Variant();
    return rs->Fields(0);
}

} // namespace prova
