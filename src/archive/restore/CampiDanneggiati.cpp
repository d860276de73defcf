#include "archive/restore/CampiDanneggiati.h"

#include "startup/schema/Schema.h"
#include "startup/upgrade/StrutturaPrecedente.h"

#include <algorithm>

namespace archivio
{

namespace
{

bool stessoNome(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The place of `nome` among the fields of the layout; -1 for a name no
// layout has. An upgrade halted half-way leaves a field's scratch copy
// ("tmp_" and its name), which is a layout's too.
int posto(const QList<dao::FieldDef> &struttura, const QString &nome)
{
    for (qsizetype i = 0; i < struttura.size(); ++i)
        if (stessoNome(nome, struttura[i].name) || stessoNome(nome, QStringLiteral("tmp_") + struttura[i].name))
            return int(i);
    return -1;
}

} // namespace

CampiDanneggiati RiconosciCampiDanneggiati(dao::Database &copia, const QString &tabella)
{
    CampiDanneggiati esito;
    if (!copia.hasTable(tabella))
        return esito;
    const QList<dao::FieldDef> struttura = DefinizioneTabella(tabella).fields;
    if (struttura.isEmpty())
        return esito;
    QList<dao::FieldDef> colonne = copia.tableDef(tabella).fields;
    std::stable_sort(colonne.begin(), colonne.end(), [](const dao::FieldDef &a, const dao::FieldDef &b) {
        return a.ordinalPosition < b.ordinalPosition;
    });
    qsizetype sconosciuta = -1;
    int sconosciute = 0;
    QList<bool> presenti(struttura.size(), false);
    for (qsizetype i = 0; i < colonne.size(); ++i) {
        const int p = posto(struttura, colonne[i].name);
        if (p >= 0) {
            presenti[p] = true;
        } else {
            sconosciuta = i;
            ++sconosciute;
        }
    }
    // No damaged name, or more than one: which column is which cannot be told.
    if (sconosciute != 1)
        return esito;
    // The fields of the layout the copy holds on either side of the column:
    // the field it is lies between them.
    int prima = -1;
    int dopo = int(struttura.size());
    for (qsizetype i = 0; i < colonne.size(); ++i) {
        const int p = posto(struttura, colonne[i].name);
        if (p < 0)
            continue;
        if (i < sconosciuta)
            prima = std::max(prima, p);
        else
            dopo = std::min(dopo, p);
    }
    const dao::FieldDef letta = colonne[sconosciuta];
    QStringList candidati;
    for (int p = prima + 1; p < dopo; ++p)
        if (!presenti[p] && TipiNelleStrutture(tabella, struttura[p].name, struttura[p].type).contains(letta.type))
            candidati << struttura[p].name;
    if (candidati.size() != 1) {
        esito.incerti = candidati;
        return esito;
    }
    // The column takes the field's name: a new column of its type with its
    // values, the damaged one dropped.
    dao::FieldDef campo = letta;
    campo.name = candidati.first();
    campo.ordinalPosition = int(colonne.size());
    campo.properties.clear();
    copia.addField(tabella, campo);
    copia.Execute(QStringLiteral("UPDATE [%1] SET [%2] = [%3];").arg(tabella, campo.name, letta.name), true);
    copia.Execute(QStringLiteral("ALTER TABLE [%1] DROP COLUMN [%2];").arg(tabella, letta.name), true);
    esito.rinominati << CampoRinominato{campo.name, letta.name};
    return esito;
}

QString TestoCampoRinominato(const QString &tabella, const CampoRinominato &campo)
{
    return QStringLiteral("la tabella %1 è danneggiata: il campo %2 vi ha il nome %3, i suoi valori si leggono tutti")
        .arg(tabella, campo.campo, campo.letto);
}

} // namespace archivio
