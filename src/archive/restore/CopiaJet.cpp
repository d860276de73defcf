#include "archive/restore/LetturaCopia.h"

#include "archive/restore/CampiDanneggiati.h"
#include "common/dbhelpers/DbHelpers.h"
#include "platform/jet/LettoreJet.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/StrutturaPrecedente.h"

#include <algorithm>

namespace archivio::copia
{

namespace
{

// The types every layout gives the fields of the tables a restore reads of a
// Jet copy, the current one first: the older ones kept a rate kind as a
// Yes/No, the amounts in single precision and the count of movements in
// 16 bits.
QList<jet::TipiDelCampo> tipiDelleStrutture()
{
    QList<jet::TipiDelCampo> tipi;
    for (const QString &tabella : TabelleArchivio()) {
        if (!tabelleSalvate().contains(tabella, Qt::CaseInsensitive))
            continue;
        for (const dao::FieldDef &f : DefinizioneTabella(tabella).fields)
            tipi << jet::TipiDelCampo{tabella, f.name, TipiNelleStrutture(tabella, f.name, f.type)};
    }
    return tipi;
}

} // namespace

dao::DatabasePtr apriJet(const QString &file, PerditeCopia *perdite, const jet::Continua &continua)
{
    auto copia = std::make_shared<CopiaDiLavoro>();
    QList<jet::RigheIlleggibili> perse;
    jet::ControlloTipi tipi;
    tipi.attesi = tipiDelleStrutture();
    try {
        // The work copy holds case files: it is kept under the archive's own key.
        jet::CopiaTabelle(file, copia->percorso, ChiaveDatabase(), tabelleSalvate(), continua,
                          perdite ? &perse : nullptr, &tipi);
    } catch (const jet::ErroreLettura &e) {
        throw CopiaNonLeggibile(MotivoCopiaIlleggibile(file, e));
    }
    // A column whose type or place was damaged: read from its place as its
    // layout's type, every value as the file holds it (told, and no loss), or
    // left out.
    QList<jet::TipoDanneggiato> tipiIlleggibili;
    for (const jet::TipoDanneggiato &d : std::as_const(tipi.danneggiati)) {
        if (!perdite)
            throw CopiaNonLeggibile(d.motivo());
        if (d.letta)
            perdite->letteDalPosto << d.motivo();
        else if (tabelleConStruttura().contains(d.tabella, Qt::CaseInsensitive))
            tipiIlleggibili << d;
        else
            perdite->tabelle << d.motivo();
    }
    copia->db = dao::Database::open(copia->percorso, ChiaveDatabase());
    if (perdite) {
        QList<DannoTabella> danni;
        QList<dao::LostRows> tratti;
        for (const jet::RigheIlleggibili &p : std::as_const(perse)) {
            if (!p.illeggibile.isEmpty()) {
                // Without the cases there is nothing to restore. Any other
                // table comes in empty, as from a copy of ours whose pages of
                // it are lost: the archive keeps its own preferences, the
                // display texts are written again, and the cases come in
                // without their movements, each named (how many it had cannot
                // be told: the table's own count went with its definition).
                if (eDati(p.tabella))
                    throw CopiaNonLeggibile(
                        MotivoCopiaIlleggibile(file, jet::ErroreLettura(file, p.illeggibile)));
                if (TabelleArchivio().contains(p.tabella, Qt::CaseInsensitive) &&
                    !copia->db->hasTable(p.tabella))
                    copia->db->createTable(DefinizioneTabella(p.tabella));
                danni << DannoTabella{p.tabella, p.motivo(), std::nullopt};
                // Every row of it lost, where none can be placed: its cases
                // are weighed by what they say of themselves.
                tratti << dao::LostRows{p.tabella, 0, 0, -1, {}};
                continue;
            }
            // Pages its map lost, whose rows were all read, or a damage that
            // lost nothing: told after the verdict, never as a loss.
            if (p.soloFuoriMappa() || p.nullaPerso()) {
                perdite->letteDalPosto << p.motivo();
                continue;
            }
            danni << DannoTabella{p.tabella, p.motivo(), p.totali};
            tratti << p.tratti;
            // Every row its pages say it holds: those the reader could not
            // place are weighed by the ledger of the copy
            // (PerditePerPratica), which names the cases they may be of.
            // Where every page was read and they hold fewer rows than the
            // table counts, the count is no more than a bound: a count a
            // disk raised reads the same.
            perdite->attese.insert(p.tabella, p.totali);
            if (p.dichiarate > p.totali)
                perdite->alPiu.insert(p.tabella, p.dichiarate - p.totali);
        }
        descriviPerdite(*copia->db, danni, tratti, *perdite);
    }
    // Without the table of the cases there is nothing to restore. Without
    // any table a backup keeps, the file lost the list of its tables (its
    // catalogue, where the reader finds every table by name), or it is no
    // backup: either way the merge would stop on the first table it asks
    // for, with the engine's words.
    if (!copia->db->hasTable(QStringLiteral("Dati"))) {
        const bool nessuna = std::none_of(tabelleSalvate().cbegin(), tabelleSalvate().cend(),
                                          [&](const QString &t) { return copia->db->hasTable(t); });
        throw CopiaNonLeggibile(nessuna ? kSenzaTabelle : kSenzaPratiche);
    }
    controllaCampi(*copia->db, OrigineStruttura::ProgrammaPrecedente, perdite, tipiIlleggibili);
    return dao::DatabasePtr(copia, copia->db.get());
}

} // namespace archivio::copia
