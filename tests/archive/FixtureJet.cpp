#include "FixtureJet.h"

#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/CampiDiOgniStruttura.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

using dao::JetType;
using dao::Variant;
using jetwriter::Tipo;

namespace fixture
{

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
            for (const dao::FieldDef &f : def.fields)
                r << ValoreJet(rs->Fields(f.name));
            t.righe << r;
        }
        out << t;
    }
    return out;
}

void CompletaStruttura(jetwriter::Tabella &tabella)
{
    const QStringList richiesti = CampiDiOgniStruttura(tabella.nome, OrigineStruttura::ProgrammaPrecedente);
    if (richiesti.isEmpty())
        return;
    for (const dao::FieldDef &f : DefinizioneTabella(tabella.nome).fields) {
        const bool presente =
            std::any_of(tabella.colonne.cbegin(), tabella.colonne.cend(), [&](const jetwriter::Colonna &c) {
                return c.nome.compare(f.name, Qt::CaseInsensitive) == 0;
            });
        if (presente || !richiesti.contains(f.name))
            continue;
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

namespace
{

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

QString DifferenzeTabella(dao::Database &attesa, dao::Database &trovata, const QString &tabella,
                          const QString &ordine, const QStringList &salta, const QString &condizione)
{
    const QString sql = QStringLiteral("SELECT * FROM [%1]%2 ORDER BY %3")
                            .arg(tabella, condizione.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condizione,
                                 ordine);
    auto a = attesa.OpenRecordset(sql, dao::RecordsetType::Snapshot);
    auto b = trovata.OpenRecordset(sql, dao::RecordsetType::Snapshot);
    QStringList diff;
    const dao::TableDef def = attesa.tableDef(tabella);
    int riga = 0;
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
