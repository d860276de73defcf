#include "archive/restore/PraticheIncomplete.h"

#include "archive/restore/PraticheGiaPresenti.h"
#include "archive/restore/Unione.h"
#include "common/dbhelpers/ChiavePratica.h"
#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/Recordset.h"
#include "startup/registro/PerditePratiche.h"
#include "startup/schema/Schema.h"

#include <QHash>

using dao::Params;
using dao::RecordsetType;
using dao::Variant;

namespace archivio
{

namespace
{

using Motivo = PraticaNonRipristinata::Motivo;

// A table of a case's rows: where the copy keeps them, where the archive
// keeps them, and the reasons it is named with.
struct TabellaDellaPratica {
    QString copia;
    QString archivio;
    Motivo persi;
    Motivo meno;
    Motivo forsePersi;
};

QList<TabellaDellaPratica> tabelleDellaPratica(dao::Database &backup)
{
    // The bands of an older copy are its legacy rows, read only where the
    // copy has no Scaglioni (as the merge reads them).
    const QString bande = EsisteTabella(backup, QStringLiteral("Scaglioni")) ||
                                  !EsisteTabella(backup, QStringLiteral("TassiDebitori"))
                              ? QStringLiteral("Scaglioni")
                              : QStringLiteral("TassiDebitori");
    return {{QStringLiteral("ScalTot"), QStringLiteral("ScalTot"), Motivo::MovimentiPersi, Motivo::MenoMovimenti,
             Motivo::MovimentiForsePersi},
            {bande, QStringLiteral("Scaglioni"), Motivo::ScaglioniPersi, Motivo::MenoScaglioni,
             Motivo::ScaglioniForsePersi}};
}

// The rows of each key in `tabella`, counted once (keys case folded).
QHash<QString, qint64> righePerChiave(dao::Database &db, const QString &tabella)
{
    QHash<QString, qint64> conti;
    if (!db.hasTable(tabella))
        return conti;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Chiave AS K, Count(*) AS N FROM [%1] GROUP BY Chiave;").arg(tabella),
                               RecordsetType::Snapshot);
    for (; !rs->eof(); rs->MoveNext())
        conti[dao::nzString(rs->Fields(QStringLiteral("K"))).toCaseFolded()] += rs->Fields(QStringLiteral("N")).toLong();
    return conti;
}

QSet<QString> piegate(const QSet<QString> &chiavi)
{
    QSet<QString> p;
    for (const QString &k : chiavi)
        p.insert(k.toCaseFolded());
    return p;
}

// The cases taken under a new key had their count of movements and their
// bands weighed by the reader of the copy under the key their row carried,
// which is another case's: they are weighed again under the key they come
// in with, by the judge of the copy's counts, whether or not the copy was
// read whole. One short of its count, where the movements may have gone
// elsewhere (lost, under another key), is a case that lost movements as
// any other, and one above it holds another's: each named, and never put
// over the archive's; a damaged count is named under it.
void perditeSottoLaChiaveNuova(dao::Database &backup, const ElenchiPratiche &elenchi, PerditeCopia &perdite)
{
    for (const QString &k : ChiaviInOrdine(elenchi.righe)) {
        const RigaDellaCopia &r = elenchi.righe[k];
        if (!r.nuovaChiave)
            continue;
        const EsitoConto esito = perdite.conti.giudica(r.conto, r.letti);
        if (esito != EsitoConto::Danneggiato && esito != EsitoConto::Mancano && esito != EsitoConto::InPiu)
            continue;
        PerditaPratica p;
        p.chiave = k;
        p.letti = r.letti;
        if (esito == EsitoConto::Mancano) {
            p.mancanti = *r.conto - r.letti;
        } else if (esito == EsitoConto::InPiu) {
            // Another case's movements under the key it comes in under.
            p.mancanti = 0;
            p.inPiu = r.letti - *r.conto;
        } else {
            p.mancanti = perdite.conti.forseCeduti(r.conto, r.letti) ? -1 : 0;
            p.contoDanneggiato = r.conto;
        }
        perdite.pratiche << p;
    }
    // Bands under the key a row carried in the copy, which its case no
    // longer comes in under and no other row carries: the merge takes a
    // case's bands by the key it comes in under, so these would be left
    // behind unsaid. They may be the case's: it is named with them, and
    // never put over the archive's.
    const TabellaDellaPratica bande = tabelleDellaPratica(backup).last();
    {
        const QHash<QString, qint64> perChiave = righePerChiave(backup, bande.copia);
        QHash<QString, int> portate; // rows of Dati by the key they carry in the copy
        for (auto it = elenchi.righe.cbegin(); it != elenchi.righe.cend(); ++it)
            ++portate[(it->nuovaChiave ? it->chiave : it.key()).toCaseFolded()];
        for (const QString &k : ChiaviInOrdine(elenchi.righe)) {
            const RigaDellaCopia &r = elenchi.righe[k];
            const QString portata = r.chiave.toCaseFolded();
            if (!r.nuovaChiave || portata.trimmed().isEmpty() || portate.value(portata) != 1 ||
                perChiave.value(portata) == 0)
                continue;
            PerditaPratica p;
            p.chiave = k;
            p.tabella = bande.copia;
            p.letti = perChiave.value(k.toCaseFolded());
            p.mancanti = -1;
            p.nelleRighePerse = false;
            p.altrove = perChiave.value(portata);
            p.sotto = r.chiave;
            perdite.pratiche << p;
        }
    }
    if (perdite.lettaPerIntero())
        return;
    const ScaglioniPersi regola(backup, bande.copia, perdite.tratti);
    if (!regola.nomina())
        return;
    const QSet<QString> nominate = piegate(perdite.chiaviConRighePerse(bande.copia));
    for (const QString &k : ChiaviInOrdine(elenchi.righe)) {
        if (!elenchi.righe[k].nuovaChiave || nominate.contains(k.toCaseFolded()))
            continue;
        auto riga = RigaDatiDellaCopia(backup, elenchi.righe, k, QStringLiteral("Chiave AS K") + regola.campiDati());
        if (riga->eof())
            continue;
        if (const auto p = regola.perdita(k, *riga))
            perdite.pratiche << *p;
    }
}

} // namespace

void TrattieniPraticheIncomplete(dao::Database &archivio, dao::Database &backup, PerditeCopia &perdite,
                                 const std::optional<QDateTime> &dataBackup, ElenchiPratiche &elenchi)
{
    perditeSottoLaChiaveNuova(backup, elenchi, perdite);
    if (elenchi.daSostituire.isEmpty() || (perdite.lettaPerIntero() && perdite.pratiche.isEmpty()))
        return;
    struct Controllo {
        TabellaDellaPratica tabella;
        QSet<QString> nominate; // keys the copy names as short of rows there
        QSet<QString> forse;    // of those, the ones it names only as maybe short
        bool persa = false;     // the copy's table lost rows
        std::optional<QHash<QString, qint64>> nellaCopia, nellArchivio;
    };
    // The cases that only may have lost rows of a table (beside a stretch
    // lost, or rows under a key of no case) are named so, and a case named
    // never replaces the archive's: the archive keeps its own, never a case
    // that may be short.
    QHash<QString, QSet<QString>> forse; // table (case folded) -> keys
    for (const PerditaPratica &p : std::as_const(perdite.pratiche))
        if (p.forse && !p.senzaDati)
            forse[p.tabella.toCaseFolded()].insert(p.chiave.toCaseFolded());
    for (const PerditaPratica &p : std::as_const(perdite.pratiche))
        if (!p.forse)
            forse[p.tabella.toCaseFolded()].remove(p.chiave.toCaseFolded());
    QList<Controllo> controlli;
    for (const TabellaDellaPratica &t : tabelleDellaPratica(backup))
        controlli << Controllo{t, piegate(perdite.chiaviConRighePerse(t.copia)), forse.value(t.copia.toCaseFolded()),
                               perdite.righePerse(t.copia) || !forse.value(t.copia.toCaseFolded()).isEmpty(), {}, {}};

    // Cases that hold more movements than they count: some are another
    // case's, and the archive's own are kept.
    // Cases whose bands cannot all be theirs: the same.
    QHash<QString, PerditaPratica> altrui;
    for (const PerditaPratica &p : std::as_const(perdite.pratiche))
        if (p.conRigheAltrui() && !altrui.contains(p.chiave.toCaseFolded()))
            altrui.insert(p.chiave.toCaseFolded(), p);

    const bool conData = EsisteCampo(backup, QStringLiteral("Dati"), QStringLiteral("UltimaModifica"));
    QStringList sostituite;
    for (const QString &chiave : std::as_const(elenchi.daSostituire)) {
        // The copy's case as the merge takes it (the first under its key),
        // and the archive's under its number, which it would replace.
        auto riga = RigaDatiDellaCopia(backup, elenchi.righe, chiave);
        if (riga->eof()) {
            sostituite << chiave;
            continue;
        }
        // A case whose number or year a disk changed comes in by its key's
        // number: it is that case of the archive it would replace.
        const NumeroPratica numeroDellaChiave = NumeroDellaChiave(chiave).value_or(NumeroPratica{});
        const bool dellaChiave = elenchi.righe.value(chiave).numeroDellaChiave && numeroDellaChiave.numero > 0;
        auto dati = archivio.OpenRecordset(QStringLiteral("Dati"), RecordsetType::Table);
        dati->setIndex(QStringLiteral("PrimaryKey"));
        dati->Seek(QStringLiteral("="),
                   dellaChiave ? Params{Variant::integer(numeroDellaChiave.anno), Variant(qint64(numeroDellaChiave.numero)),
                                        Variant::integer(numeroDellaChiave.progressivo)}
                               : Params{riga->Fields(QStringLiteral("Anno")), riga->Fields(QStringLiteral("Numero")),
                                        riga->Fields(QStringLiteral("ProgressivoPratica"))});
        PraticaNonRipristinata tenuta;
        if (!dati->NoMatch()) {
            tenuta.archivio = DescriviPratica(*dati);
            const Variant modifica = dati->Fields(QStringLiteral("UltimaModifica"));
            if (!modifica.isNull() && !modifica.isEmpty())
                tenuta.modificaArchivio = modifica.toDateTime();
        }
        const QString k = chiave.toCaseFolded();
        const QString kArchivio = dati->NoMatch() ? k : tenuta.archivio.chiave.toCaseFolded();
        bool tenere = false;
        // A case whose bands may be another's, or under another's key, is
        // told so with the cases they may be of, rather than as one that
        // may be short: it is both.
        const auto a = altrui.constFind(k);
        for (Controllo &c : controlli) {
            if (c.nominate.contains(k) && c.forse.contains(k) && a != altrui.constEnd())
                continue;
            if (c.nominate.contains(k) && !c.forse.contains(k)) {
                tenere = true;
                tenuta.motivo = c.tabella.persi;
            } else if (c.persa) {
                if (!c.nellaCopia) {
                    c.nellaCopia = righePerChiave(backup, c.tabella.copia);
                    c.nellArchivio = righePerChiave(archivio, c.tabella.archivio);
                }
                const qint64 copia = c.nellaCopia->value(k), nellArchivio = c.nellArchivio->value(kArchivio);
                if (copia < nellArchivio) {
                    tenere = true;
                    tenuta.motivo = c.tabella.meno;
                    tenuta.movimentiCopia = copia;
                    tenuta.movimentiArchivio = nellArchivio;
                } else if (c.nominate.contains(k)) {
                    // As many as the archive's, or more: a row may still
                    // have been lost with the stretch beside them.
                    tenere = true;
                    tenuta.motivo = c.tabella.forsePersi;
                }
            }
            if (tenere) {
                tenuta.tabella = c.tabella.copia;
                break;
            }
        }
        if (!tenere && a != altrui.constEnd()) {
            tenere = true;
            if (a->movimenti()) {
                tenuta.motivo = Motivo::MovimentiAltrui;
                tenuta.movimentiCopia = a->letti;
                // Its count; none where it was damaged.
                tenuta.movimentiArchivio = a->contoDanneggiato ? -1 : a->letti - a->inPiu;
            } else {
                tenuta.motivo = Motivo::ScaglioniAltrui;
                tenuta.dettaglio = a->dubbioScaglioni();
            }
            tenuta.tabella = a->tabella;
        }
        if (!tenere) {
            sostituite << chiave;
            continue;
        }
        tenuta.copia = DescriviPratica(*riga);
        tenuta.copia.chiave = chiave;
        if (dellaChiave) {
            tenuta.copia.numero = numeroDellaChiave.numero;
            tenuta.copia.anno = numeroDellaChiave.anno;
            tenuta.copia.progressivo = numeroDellaChiave.progressivo;
            tenuta.copia.numeroNellaCopia.clear();
        }
        Variant modificaCopia = conData ? riga->Fields(QStringLiteral("UltimaModifica")) : Variant();
        if ((modificaCopia.isNull() || modificaCopia.isEmpty()) && dataBackup)
            modificaCopia = Variant(*dataBackup);
        if (!modificaCopia.isNull() && !modificaCopia.isEmpty())
            tenuta.modificaCopia = modificaCopia.toDateTime();
        elenchi.nonRipristinate << tenuta;
    }
    elenchi.daSostituire = sostituite;
}

} // namespace archivio
