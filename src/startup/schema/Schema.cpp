/*
 * Creates the tables of a database, fills the reference ones from CSV resources built into the
 * program, and adds tables and fields to a database already open. DatiRiferimentoCsv reads a
 * resource, LeggiCsv cuts it into cells, DatiFornitiTabella turns them into typed values by the
 * table's definition, and CaricaDatiTabella inserts the rows. CreaArchivioIniziale runs that path
 * for a whole new archive under a scratch name and gives the final name last. Nothing is
 * remembered between calls. Failures travel as DaoError, but the two existence tests answer false
 * instead, and AggiungiCampi passes over most of its own.
 */
#include "startup/schema/Schema.h"

#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "platform/wordproc/ApplicazioniRtf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/sys/FilePrivati.h"

using dao::DaoError;
using dao::FieldDef;
using dao::JetType;
using dao::TableDef;
using dao::Variant;

namespace
{

// All or nothing, and one write to disk instead of one per table.
void creaTabelle(dao::Database &db, const QStringList &nomi)
{
    // CreaArchivioIniziale calls this with a guard of its own already open, so the two nest there.
    // The outer commit comes after the reference rows and the preferences.
    dao::TransactionGuard transazione;
    for (const QString &n : nomi)
        db.createTable(DefinizioneTabella(n));
    transazione.commit();
}

// The brackets let a name that holds a space or matches an SQL keyword still parse as a name.
QString fraParentesi(const QString &nome)
{
    return QLatin1Char('[') + nome + QLatin1Char(']');
}

// A CSV cell as the value of a field of type `tipo`. Empty cell: Null.
Variant valoreCella(const QString &cella, const FieldDef &campo, const QString &tabella)
{
    // The test comes before the type is looked at, so an empty Text cell is Null too, not an empty
    // string. LeggiCsv drops the quotes, so a cell written as "" ends the same way.
    if (cella.isEmpty())
        return Variant();
    // The numeric conversions below report through this flag. A value is built even from a failed
    // conversion, and the check after the switch throws before it can be returned.
    bool ok = true;
    Variant v;
    switch (campo.type) {
    case JetType::Boolean:
        if (cella.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            v = Variant(true);
        else if (cella.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            v = Variant(false);
        else
            ok = false;
        break;
    case JetType::Byte:
        v = Variant::byte(cella.toInt(&ok));
        break;
    case JetType::Integer:
        v = Variant::integer(cella.toInt(&ok));
        break;
    case JetType::Long:
        v = Variant(qint64(cella.toLongLong(&ok)));
        break;
    // QString reads numbers in the C locale whatever the user's settings: 4.26 is accepted, 4,26
    // sets ok to false.
    case JetType::Single:
        v = Variant::single(cella.toFloat(&ok));
        break;
    case JetType::Double:
        v = Variant(cella.toDouble(&ok));
        break;
    case JetType::Currency:
        v = Variant::currency(cella.toDouble(&ok));
        break;
    case JetType::Date: {
        // Expects year-month-day, as in 2024-01-31. A day that does not exist, such as 2024-02-30,
        // gives an invalid date and so the error below.
        const QDate d = QDate::fromString(cella, Qt::ISODate);
        ok = d.isValid();
        v = Variant(d);
        break;
    }
    case JetType::Text:
    case JetType::Memo:
        v = Variant(cella);
        break;
    }
    if (!ok)
        throw DaoError(dao::err::TypeMismatch,
                       QStringLiteral("Dati di riferimento non validi nella tabella %1, campo %2: \"%3\".")
                           .arg(tabella, campo.name, cella));
    return v;
}

} // namespace

// ---------------------------------------------------------------------------

void CreaTabelleArchivio(dao::Database &db)
{
    creaTabelle(db, TabelleArchivio());
}

void CreaTabelleLavoro(dao::Database &db)
{
    creaTabelle(db, TabelleLavoro());
}

// A table without a resource gives an empty array, not an error; DatiFornitiTabella then returns
// no rows for it.
QByteArray DatiRiferimentoCsv(const QString &tabella)
{
    QFile f(QStringLiteral(":/riferimento/") + tabella + QStringLiteral(".csv"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The first line that is neither blank nor a # comment decides, and later ones are not looked at.
// A missing resource or a line that is no ISO date gives an invalid QDate, which the caller has to
// test for.
QDate DataDatiRiferimento()
{
    QFile f(QStringLiteral(":/riferimento/DataAggiornamento.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &riga : f.readAll().split('\n')) {
        const QByteArray t = riga.trimmed();
        if (!t.isEmpty() && !t.startsWith('#'))
            return QDate::fromString(QString::fromLatin1(t), Qt::ISODate);
    }
    return {};
}

// One pass over the characters, with three flags for the state: inside a comment line, inside
// quotes, or at the first character of a row. The header is returned as an ordinary first row, and
// rows may differ in length; DatiFornitiTabella checks that.
QList<QStringList> LeggiCsv(const QByteArray &testo)
{
    const QString s = QString::fromUtf8(testo);
    QList<QStringList> righe;
    QStringList riga;
    QString cella;
    bool inVirgolette = false;
    bool inizioRiga = true;
    bool commento = false;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s.at(i);
        if (inizioRiga) {
            inizioRiga = false;
            // Only the first character of a row can open a comment. A # later in the row, or after
            // a line break inside quotes, is plain text.
            commento = c == QLatin1Char('#');
        }
        if (commento) {
            if (c == QLatin1Char('\n'))
                inizioRiga = true;
            continue;
        }
        if (inVirgolette) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside quotes stands for one: "a ""b""" gives a "b". The extra
                // step of i skips the second, which would otherwise close the cell.
                if (i + 1 < n && s.at(i + 1) == QLatin1Char('"')) {
                    cella += QLatin1Char('"');
                    ++i;
                } else {
                    inVirgolette = false;
                }
            } else {
                // Commas and line breaks land here while the quotes are open, so they belong to
                // the cell and end neither it nor the row.
                cella += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            inVirgolette = true;
        } else if (c == QLatin1Char(',')) {
            riga.append(cella);
            cella.clear();
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // CR LF counts as one line end. Were the LF left for the next turn, it would pass for
            // the first character of a new row.
            if (c == QLatin1Char('\r') && i + 1 < n && s.at(i + 1) == QLatin1Char('\n'))
                ++i;
            riga.append(cella);
            cella.clear();
            // A blank line comes out as one empty cell and is dropped. A row of several empty
            // cells, such as ",,", is kept.
            if (!(riga.size() == 1 && riga.first().isEmpty()))
                righe.append(riga);
            riga.clear();
            inizioRiga = true;
        } else {
            cella += c;
        }
    }
    // The last row may lack a line end. After a closing line end or a comment both are empty, and
    // no extra row is added.
    if (!cella.isEmpty() || !riga.isEmpty()) {
        riga.append(cella);
        righe.append(riga);
    }
    return righe;
}

RigheFornite DatiFornitiTabella(const QString &tabella)
{
    RigheFornite out;
    const QList<QStringList> righe = LeggiCsv(DatiRiferimentoCsv(tabella));
    // A header alone, or nothing at all, gives an empty result with no column names either.
    if (righe.size() < 2)
        return out;
    const TableDef def = DefinizioneTabella(tabella);
    QList<FieldDef> campi;
    for (const QString &nome : righe.first()) {
        campi.append(def.field(nome)); // a column the table lacks: 3265
        // Takes the name as the table's definition spells it, not as the CSV header does.
        out.colonne.append(def.field(nome).name);
    }
    out.righe.reserve(righe.size() - 1);
    for (qsizetype r = 1; r < righe.size(); ++r) {
        const QStringList &riga = righe.at(r);
        // Cells are matched to fields by position alone, so a missing or extra comma would shift
        // values into the wrong field. The row number in the message counts from the first row
        // after the header and leaves out comments and blank lines.
        if (riga.size() != campi.size())
            throw DaoError(dao::err::TypeMismatch,
                           QStringLiteral("Dati di riferimento non validi nella tabella %1: la riga %2 ha %3 "
                                          "colonne invece di %4.")
                               .arg(tabella)
                               .arg(r)
                               .arg(riga.size())
                               .arg(campi.size()));
        QList<Variant> valori;
        valori.reserve(campi.size());
        for (qsizetype c = 0; c < campi.size(); ++c)
            valori.append(valoreCella(riga.at(c), campi.at(c), tabella));
        out.righe.append(valori);
    }
    return out;
}

// The values are bound by position, so `valori` must follow the order and number of `colonne`.
// Columns A and B in table T give INSERT INTO [T] ([A], [B]) VALUES (?, ?).
void InserisciRigaFornita(dao::Database &db, const QString &tabella, const QStringList &colonne,
                          const QList<Variant> &valori)
{
    QStringList nomi, segnaposto;
    for (const QString &c : colonne) {
        nomi.append(fraParentesi(c));
        segnaposto.append(QStringLiteral("?"));
    }
    db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(fraParentesi(tabella), nomi.join(QStringLiteral(", ")), segnaposto.join(QStringLiteral(", "))),
               valori);
}

// Returns the number of rows inserted. The whole CSV is converted before the first INSERT, so a
// bad cell stops the table before any row is written. It opens no transaction: the callers here
// hold one.
int CaricaDatiTabella(dao::Database &db, const QString &tabella)
{
    const RigheFornite dati = DatiFornitiTabella(tabella);
    for (const QList<Variant> &riga : dati.righe)
        InserisciRigaFornita(db, tabella, dati.colonne, riga);
    return int(dati.righe.size());
}

void CaricaDatiRiferimento(dao::Database &db)
{
    // One transaction for all the reference tables. Rows are only added, so any already in a table
    // stay beside the new ones.
    dao::TransactionGuard transazione;
    for (const QString &t : TabelleRiferimento())
        CaricaDatiTabella(db, t);
    transazione.commit();
}

void InserisciPreferenzeIniziali(dao::Database &db)
{
    // Fourteen columns, placeholders and values are matched by position: a preference added or
    // moved must change in the same place in all three.
    db.Execute(
        QStringLiteral("INSERT INTO Preferenze (SimboloEuro, AllineaPulsantiInAlto, MostraNovità, "
                       "MostraCopyRight, MemorizzaFinestre, UtilizzaWord, Risoluzione, MostraPulsantiAiuto, "
                       "UnitàBackup, AvvisoAggiornamentoOnLine, InfoInsDatiGiuridiciUsura, "
                       "InfoInsPagamentiUsura, InfoCambioArrotondamentoCoefficienti, ArrotondamentoISTAT) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        // The word-processor printouts only where the desktop has an application for RTF documents.
        {Variant(QStringLiteral("€")), Variant(true), Variant(true), Variant(true), Variant(true),
         Variant(wordproc::ApplicazionePerRtf()), Variant(QStringLiteral("1024x768")), Variant(true), Variant(QStringLiteral("A:\\")),
         Variant(true), Variant(true), Variant(true), Variant(true), Variant::byte(1)});
}

// The final name is checked first, the archive is built and closed under the scratch name, then
// named and opened again. `mettiAlPosto` may be empty; otherwise it is asked once, just before the
// naming, and false gives up the work and removes the scratch file.
dao::DatabasePtr CreaArchivioIniziale(const QString &path, const QString &chiave,
                                      const std::function<bool()> &mettiAlPosto)
{
    // A link in the archive's place, even one to nothing, is no room for a
    // new archive: the archive would be made where it points.
    bool collegamento = false;
    const QString alPosto = sys::cosaStaAlPosto(path, &collegamento);
    if (collegamento)
        throw DaoError(dao::err::EngineError,
                       QStringLiteral("Impossibile creare l'archivio \"%1\": al suo posto %2.")
                           .arg(QDir::toNativeSeparators(path), alPosto));
    if (!alPosto.isEmpty())
        throw DaoError(dao::err::EngineError, QStringLiteral("Il file \"%1\" esiste già.").arg(path));
    const QFileInfo info(path);
    if (!sys::creaCartellaPrivata(info.absolutePath()))
        throw DaoError(dao::err::FileNotFound,
                       QStringLiteral("Impossibile creare la cartella \"%1\".").arg(info.absolutePath()));

    // Built under a scratch name beside the final one, so that a crash or an
    // error never leaves a file that looks like a finished archive.
    const QString provvisorio = sys::nomeProvvisorio(info.absoluteFilePath());
    // The suffixes are those of the side files SQLite keeps next to a database. Removing one that
    // does not exist simply fails, so the same list serves at whatever point the work stopped.
    const auto elimina = [&provvisorio] {
        for (const QString &f : {provvisorio, provvisorio + QStringLiteral("-journal"),
                                 provvisorio + QStringLiteral("-wal"), provvisorio + QStringLiteral("-shm")})
            QFile::remove(f);
    };
    try {
        {
            dao::DatabasePtr db = dao::Database::create(provvisorio, chiave);
            {
                // Tables, reference rows and preferences are committed together. The inner block
                // ends the guard before close(), and the outer one lets go of the database before
                // its file is renamed.
                dao::TransactionGuard transazione;
                CreaTabelleArchivio(*db);
                for (const QString &t : TabelleRiferimento())
                    CaricaDatiTabella(*db, t);
                InserisciPreferenzeIniziali(*db);
                transazione.commit();
            }
            db->close();
        }
        // A maker taken over while it worked puts nothing in place.
        if (mettiAlPosto && !mettiAlPosto())
            throw DaoError(dao::err::EngineError,
                           QStringLiteral("Impossibile creare il file \"%1\".").arg(info.absoluteFilePath()));
        // Put in place only where nothing took the name meanwhile: never
        // over another archive, never through a link.
        QString perche;
        if (!sys::daiNome(provvisorio, info.absoluteFilePath(), &perche))
            throw DaoError(dao::err::EngineError, perche);
    } catch (const DaoError &e) {
        elimina();
        // Keeps the error number, so callers can still tell the cases apart, and passes the text
        // on with both names, since the scratch one means nothing to the user.
        throw DaoError(e.number(), sys::conNomeFinale(e.description(), provvisorio, info.absoluteFilePath()));
    } catch (...) {
        elimina();
        throw;
    }
    // Outside the try: a failure to open here is passed on, but the finished archive stays in
    // place.
    return dao::Database::open(info.absoluteFilePath(), chiave);
}

// ---------------------------------------------------------------------------

void CreaTabella(dao::Database &db, const QString &nome)
{
    // Only three tables can be made this way; another name returns without an error. Scaglioni
    // starts empty, while the two yield tables also get their supplied rows.
    const bool scaglioni = nome == QLatin1String("Scaglioni");
    const bool rendimenti = nome == QLatin1String("Rendistato") || nome == QLatin1String("Rendimento_BOT");
    if (!scaglioni && !rendimenti)
        return;
    // One unit: a table whose rows were not all written would count as done
    // at the next start and never be filled.
    dao::TransactionGuard transazione;
    db.createTable(DefinizioneTabella(nome));
    if (rendimenti)
        CaricaDatiTabella(db, nome);
    transazione.commit();
}

// Any failure of the lookup, not only a missing table, is answered with false. Names are compared
// without regard to case.
bool EsisteTabella(dao::Database &db, const QString &tabella)
{
    try {
        return db.tableDef(tabella).name.toUpper() == tabella.toUpper();
    } catch (...) {
        return false;
    }
}

// False also when the table itself is missing, which is why AggiungiCampi asks EsisteTabella as
// well.
bool EsisteCampo(dao::Database &db, const QString &tabella, const QString &campo)
{
    try {
        return db.tableDef(tabella).field(campo).name.toUpper() == campo.toUpper();
    } catch (...) {
        return false;
    }
}

// `definizione` holds the field's name, its type number, then settings whose places depend on the
// type. For example {"Note", 10, 50} adds a field of type 10 and size 50, with no default and no
// set position.
void AggiungiCampi(dao::Database &db, const QString &tabella, const QList<Variant> &definizione)
{
    if (definizione.size() < 2)
        throw DaoError(9, QStringLiteral("Indice non compreso nell'intervallo."));
    int tipo = 0;
    try {
        tipo = definizione.at(1).toInt();
    } catch (const DaoError &) {
        // A type that is no number becomes 0, which the switch below refuses with error 5 before
        // the database is touched.
        tipo = 0;
    }
    // Element index of each setting by type; -1: the type has none.
    int iFormato = -1, iDecimali = -1, iPredefinito = -1, iPosizione = -1, iDimensione = -1;
    switch (tipo) {
    case 1:
    case 8:
        iFormato = 2, iPredefinito = 3, iPosizione = 4;
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        // For these types {"Tasso", 7, 2, "0.00", 0, 4} means two decimals, format 0.00, default 0
        // and position 4.
        iDecimali = 2, iFormato = 3, iPredefinito = 4, iPosizione = 5;
        break;
    case 10:
        // Element 4 is not read for this type, nor element 3 for type 12, but each still takes up
        // its place in the list.
        iDimensione = 2, iPredefinito = 3, iPosizione = 5;
        break;
    case 12:
        iPredefinito = 2, iPosizione = 4;
        break;
    default:
        throw DaoError(
            5, QStringLiteral("Chiamata di routine o argomento non validi: tipo di campo %1.")
                   .arg(definizione.at(1).isNull() ? QStringLiteral("Null") : nzString(definizione.at(1))));
    }
    // Lists may stop early: a setting past the end, or one the type lacks, reads as Null.
    const auto elemento = [&definizione](int i) {
        return i >= 0 && i < definizione.size() ? definizione.at(i) : Variant();
    };
    // Each step below may fail on its own; a failure is passed over and the
    // next step runs, so the caller finds out through its own next statement.
    const auto passo = [](const auto &f) {
        try {
            f();
        } catch (...) {
        }
    };

    QString nome;
    try {
        nome = definizione.at(0).toString();
    } catch (...) {
        return;
    }
    // A field already there is left wholly as it is: its format, default and position are not
    // brought into line with `definizione`.
    if (EsisteCampo(db, tabella, nome) || !EsisteTabella(db, tabella))
        return;

    FieldDef campo;
    campo.name = nome;
    // The cast relies on JetType having these same numbers; the switch has let through only 1 to
    // 8, 10 and 12.
    campo.type = JetType(tipo);
    if (tipo == 10)
        passo([&] { campo.size = elemento(iDimensione).toInt(); });
    try {
        db.addField(tabella, campo); // appended after the last field
    } catch (...) {
        return; // no field: the property steps could only fail too
    }

    if (tipo >= 1 && tipo <= 8) {
        const Variant formato = elemento(iFormato);
        if (!formato.isNull())
            passo(
                [&] { db.CreateProperty(tabella, nome, QStringLiteral("Format"), JetType::Text, formato); });
    }
    if (tipo >= 2 && tipo <= 7)
        passo([&] {
            // Unlike Format, this property is attempted even when the list leaves the element out.
            db.CreateProperty(tabella, nome, QStringLiteral("DecimalPlaces"), JetType::Byte,
                              Variant::byte(nzLong(elemento(iDecimali))));
        });
    const Variant predefinito = elemento(iPredefinito);
    if (!predefinito.isNull())
        passo([&] { db.setFieldDefault(tabella, nome, predefinito); });
    if (tipo == 1)
        passo([&] {
            db.CreateProperty(tabella, nome, QStringLiteral("DisplayControl"), JetType::Integer,
                              Variant::integer(106));
        });
    // Positional INSERT statements and SELECT * read the fields in this
    // order, so a field that older files have in a given place must go there.
    const Variant posizione = elemento(iPosizione);
    // Without a position the field stays last, where addField put it.
    if (!posizione.isNull() && !posizione.isEmpty())
        passo([&] {
            db.setFieldProperty(tabella, nome, QStringLiteral("OrdinalPosition"),
                                Variant::integer(qint16(posizione.toInt())));
        });
}
