/*
 * Copies tables out of a database into the writer's in-memory tables, reshapes them when asked,
 * and has them written as a Jet file; it also compares one table across two databases. Both backup
 * functions take the same path: TabelleJet gathers columns, rows and key, the ageing step may
 * rearrange them, then ScriviJet writes. A row is a bare list whose nth value belongs to the nth
 * column, so code that adds or reorders columns must do the same to the rows. Columns come first,
 * because the key check and the completion of older layouts both look at them.
 */
#include "FixtureJet.h"

#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/CampiDiOgniStruttura.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <algorithm>

using dao::JetType;
using dao::Variant;
using jetwriter::Tipo;

namespace fixture
{

// A field type without a case of its own becomes text; nothing is reported.
Tipo TipoJet(JetType tipo)
{
    switch (tipo) {
    case JetType::Boolean:
        return Tipo::SiNo;
    case JetType::Byte:
        return Tipo::Byte;
    case JetType::Integer:
        return Tipo::Intero;
    case JetType::Long:
        return Tipo::Lungo;
    case JetType::Currency:
        return Tipo::Valuta;
    case JetType::Single:
        return Tipo::Singolo;
    case JetType::Double:
        return Tipo::Doppio;
    case JetType::Date:
        return Tipo::DataOra;
    case JetType::Memo:
        return Tipo::Memo;
    case JetType::Text:
    default:
        return Tipo::Testo;
    }
}

// Null and Empty both come out as an invalid QVariant. Whole numbers widen to one type and
// Currency travels as a double, so the exact field type is carried by the column (TipoJet), not by
// the value.
QVariant ValoreJet(const Variant &v)
{
    switch (v.type()) {
    case dao::VarType::Null:
    case dao::VarType::Empty:
        return {};
    case dao::VarType::Boolean:
        return v.toBool();
    case dao::VarType::Byte:
    case dao::VarType::Integer:
    case dao::VarType::Long:
        return v.toLong();
    case dao::VarType::Single:
    case dao::VarType::Double:
    case dao::VarType::Currency:
        return v.toDouble();
    case dao::VarType::Date:
        return v.toDateTime();
    case dao::VarType::Text:
        return v.toString();
    }
    return {};
}

// All or nothing: if one key field is missing, or is not a Byte, Integer or Long column, the table
// keeps the key it came with.
void ChiavePrimariaDelProgramma(jetwriter::Tabella &t)
{
    // The earlier program's tables carry these primary keys, and the engine
    // writes their index pages in every copy.
    QStringList chiave;
    if (t.nome.compare(QLatin1String("Dati"), Qt::CaseInsensitive) == 0)
        chiave = {QStringLiteral("Anno"), QStringLiteral("Numero"), QStringLiteral("ProgressivoPratica")};
    else if (t.nome.compare(QLatin1String("Scaglioni"), Qt::CaseInsensitive) == 0)
        chiave = {QStringLiteral("IDScaglione")};
    for (const QString &campo : chiave) {
        const bool intera = std::any_of(t.colonne.cbegin(), t.colonne.cend(), [&](const jetwriter::Colonna &c) {
            return c.nome.compare(campo, Qt::CaseInsensitive) == 0 &&
                   (c.tipo == Tipo::Byte || c.tipo == Tipo::Intero || c.tipo == Tipo::Lungo);
        });
        if (!intera)
            return;
    }
    // For a table of another name the loop had nothing to check, so an empty key is set here,
    // replacing one the caller may have given.
    t.chiavePrimaria = chiave;
}

QList<jetwriter::Tabella> TabelleJet(dao::Database &sorgente, const QStringList &tabelle)
{
    QList<jetwriter::Tabella> out;
    for (const QString &nome : tabelle) {
        const dao::TableDef def = sorgente.tableDef(nome);
        jetwriter::Tabella t;
        t.nome = def.name;
        for (const dao::FieldDef &f : def.fields)
            t.colonne << jetwriter::Colonna{f.name, TipoJet(f.type), f.size > 0 ? f.size : 255};
        auto rs = sorgente.OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(nome), dao::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->MoveNext()) {
            jetwriter::Riga r;
            // Same field order as the columns above, which is what ties each value to its column.
            for (const dao::FieldDef &f : def.fields)
                r << ValoreJet(rs->Fields(f.name));
            t.righe << r;
        }
        // Needs the columns already filled in, since it checks their names and types.
        ChiavePrimariaDelProgramma(t);
        out << t;
    }
    return out;
}

void CompletaStruttura(jetwriter::Tabella &tabella)
{
    const QStringList richiesti = CampiDiOgniStruttura(tabella.nome, OrigineStruttura::ProgrammaPrecedente);
    if (richiesti.isEmpty())
        return;
    // The program's definition gives the order and types of the added columns; the required list
    // only filters it. A required name that the definition lacks is not added.
    for (const dao::FieldDef &f : DefinizioneTabella(tabella.nome).fields) {
        const bool presente =
            std::any_of(tabella.colonne.cbegin(), tabella.colonne.cend(), [&](const jetwriter::Colonna &c) {
                return c.nome.compare(f.name, Qt::CaseInsensitive) == 0;
            });
        if (presente || !richiesti.contains(f.name))
            continue;
        // A size of 0 becomes 255, while a field of size 50 stays 50.
        tabella.colonne << jetwriter::Colonna{f.name, TipoJet(f.type), f.size > 0 ? f.size : 255};
        // What the program stored where nobody typed: 0 and False, no text, no date.
        QVariant vuoto;
        switch (f.type) {
        case JetType::Text:
        case JetType::Memo:
        case JetType::Date:
            break;
        case JetType::Boolean:
            vuoto = false;
            break;
        default:
            vuoto = 0;
            break;
        }
        // Appending assumes that each row already holds one value per earlier column; in a shorter
        // row the value would land under the wrong column. Rows added after this call do not get
        // it.
        for (jetwriter::Riga &r : tabella.righe)
            r << vuoto;
    }
}

bool ScriviBackupJet(dao::Database &sorgente, const QString &file, const QStringList &tabelle,
                     quint32 chiaveCodifica, jetwriter::Versione versione)
{
    QDir().mkpath(QFileInfo(file).path());
    return jetwriter::ScriviJet(file, TabelleJet(sorgente, tabelle), versione, chiaveCodifica);
}

void InvecchiaComeIlProgrammaPrecedente(QList<jetwriter::Tabella> &tabelle, int ogni)
{
    // The fields the upgrade chain added to tables that held rows.
    static const QHash<QString, QStringList> aggiunti{
        {QStringLiteral("Scaglioni"), {QStringLiteral("ImportoMinimoE"), QStringLiteral("ImportoMassimoE")}},
        {QStringLiteral("Dati"),
         {QStringLiteral("TassoDaUtilizzare_19_1_9"), QStringLiteral("TassoDaUtilizzare_19_1_9_Deb"),
          QStringLiteral("PrimoGiornoProduttivo"), QStringLiteral("DecorrenzaGiornoSuccessivoCambio"),
          QStringLiteral("CalcoloTassoUsura"), QStringLiteral("TassoUsura"), QStringLiteral("Rendistato"),
          QStringLiteral("Rendimento_BOT")}},
        {QStringLiteral("ScalTot"), {QStringLiteral("TassoMinimo"), QStringLiteral("TassoMinimo_Deb")}},
        {QStringLiteral("Preferenze"),
         {QStringLiteral("InfoInsDatiGiuridiciUsura"), QStringLiteral("InfoInsPagamentiUsura"),
          QStringLiteral("InfoCambioArrotondamentoCoefficienti"), QStringLiteral("ArrotondamentoISTAT")}},
    };
    // A table without an entry above keeps its column order and gets no initial counts, but still
    // receives the deleted copies.
    for (jetwriter::Tabella &t : tabelle) {
        // The added fields last, in the order the chain added them.
        QList<int> ordine;
        const QStringList campi = aggiunti.value(t.nome);
        for (int i = 0; i < t.colonne.size(); ++i)
            if (!campi.contains(t.colonne[i].nome))
                ordine << i;
        // How many columns the table had before the added ones. With columns A, TassoMinimo_Deb,
        // B, TassoMinimo in ScalTot, the order becomes 0, 2, 3, 1 and this is 2.
        const int prima = int(ordine.size());
        for (const QString &campo : campi)
            for (int i = 0; i < t.colonne.size(); ++i)
                if (t.colonne[i].nome == campo)
                    ordine << i;
        QList<jetwriter::Colonna> colonne;
        for (const int i : ordine)
            colonne << t.colonne[i];
        QList<jetwriter::Riga> righe;
        for (qsizetype r = 0; r < t.righe.size(); ++r) {
            jetwriter::Riga riga;
            for (const int i : ordine)
                riga << t.righe[r].value(i);
            // A row typed and deleted again before this one.
            if (ogni > 0 && r % ogni == ogni / 2) {
                // The index is the copy's place in the new list, taken before appending. With
                // `ogni` 7, source rows 3, 10 and 17 are doubled, and their copies sit at 3, 11
                // and 19 because earlier copies push later ones on. Zero or less adds none.
                t.cancellate << int(righe.size());
                righe << riga;
            }
            righe << riga;
        }
        // Replaced only now, since the loops above still read the old columns and rows by their
        // old positions.
        t.colonne = colonne;
        t.righe = righe;
        // True only when the table has at least one added field. The half is counted with the
        // deleted copies and rounded up: 10 source rows give 11 entries, so 6 are initial.
        if (prima < colonne.size()) {
            t.colonneIniziali = prima;
            t.righeIniziali = int((righe.size() + 1) / 2);
            t.righeVecchie = jetwriter::RigheVecchie::Riscritte;
        }
    }
}

bool ScriviBackupJetInvecchiato(dao::Database &sorgente, const QString &file, const QStringList &tabelle,
                                jetwriter::Versione versione)
{
    QDir().mkpath(QFileInfo(file).path());
    // The key set here is a list of names, so reordering the columns afterwards does not disturb
    // it.
    QList<jetwriter::Tabella> t = TabelleJet(sorgente, tabelle);
    InvecchiaComeIlProgrammaPrecedente(t);
    return jetwriter::ScriviJet(file, t, versione);
}

namespace
{

// The order of the tests matters: Yes/No comes before the null test so that Null equals False,
// while for other types Null equals only Null. Numbers must match exactly, with no tolerance, and
// a number against a text is compared as text.
bool uguali(const Variant &a, const Variant &b, JetType tipo)
{
    // A Jet Yes/No field has no Null: it is stored as a bit, clear for Null.
    if (tipo == JetType::Boolean)
        return dao::nzBool(a) == dao::nzBool(b);
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.isDate() || b.isDate())
        return a.toDateTime() == b.toDateTime();
    if (a.isNumeric() && b.isNumeric())
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

} // namespace

// Fields come from the expected table's definition, so an extra field in the found one goes
// unnoticed. `ordine` should leave no ties, or equal rows may pair differently in the two
// databases.
QString DifferenzeTabella(dao::Database &attesa, dao::Database &trovata, const QString &tabella,
                          const QString &ordine, const QStringList &salta, const QString &condizione)
{
    // `ordine` and `condizione` go in as raw SQL. One arg call fills all three places, so a %1
    // inside the condition is not taken for a placeholder.
    const QString sql = QStringLiteral("SELECT * FROM [%1]%2 ORDER BY %3")
                            .arg(tabella, condizione.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condizione,
                                 ordine);
    auto a = attesa.OpenRecordset(sql, dao::RecordsetType::Snapshot);
    auto b = trovata.OpenRecordset(sql, dao::RecordsetType::Snapshot);
    QStringList diff;
    const dao::TableDef def = attesa.tableDef(tabella);
    int riga = 0;
    // Rows pair by position and stop at the shorter side. With keys 1, 2, 3 expected and 1, 3
    // found, row 1 (counted from 0) compares 2 with 3, and the leftover row shows only as the
    // count line below.
    for (; !a->eof() && !b->eof(); a->MoveNext(), b->MoveNext(), ++riga) {
        for (const dao::FieldDef &f : def.fields) {
            if (salta.contains(f.name, Qt::CaseInsensitive))
                continue;
            const Variant va = a->Fields(f.name), vb = b->Fields(f.name);
            if (!uguali(va, vb, f.type))
                diff << QStringLiteral("%1 row %2 %3: %4 != %5")
                            .arg(tabella)
                            .arg(riga)
                            .arg(f.name, va.isNull() ? QStringLiteral("<null>") : va.toString(),
                                 vb.isNull() ? QStringLiteral("<null>") : vb.toString());
        }
    }
    if (!a->eof() || !b->eof())
        diff << QStringLiteral("%1: the row counts differ").arg(tabella);
    return diff.join(QLatin1Char('\n'));
}

} // namespace fixture
