#include "archive/restore/Ripristino.h"

#include "common/dbhelpers/ChiavePratica.h"
#include "common/dbhelpers/ChiaviPratiche.h"
#include "common/core/Agganci.h"

#include "archive/backup/ComandoBackup.h"
#include "archive/restore/CopiaSalvata.h"
#include "archive/restore/PerditeRipristinate.h"
#include "archive/restore/PraticheGiaPresenti.h"
#include "archive/restore/PraticheIncomplete.h"
#include "archive/restore/Riferimenti.h"
#include "casefile/management/RaccoltaInformazioni.h"
#include "casefile/record/RecordPratica.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/dbhelpers/ValoriDanneggiati.h"
#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "startup/avvio/Avvio.h"
#include "startup/costanti/Costanti.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/AllargaContoMovimenti.h"
#include "startup/upgrade/DatiForniti.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <cmath>

using dao::DaoError;
using dao::Params;
using dao::RecordsetType;
using dao::Variant;

namespace archivio
{

namespace
{

std::function<void(bool)> &applicazionePreferenze()
{
    static std::function<void(bool)> f;
    return f;
}

// The hooks the start-up wiring fills.
[[maybe_unused]] const bool agganciDichiarati = agganci::Dichiara({
    {QStringLiteral("archivio: preferenze dopo il ripristino"), [] { return bool(applicazionePreferenze()); }},
});

// A case's number as the merge pairs cases by it ("2020/5/1").
QString numeroLetto(const PraticaDescritta &p)
{
    return QStringLiteral("%1/%2/%3").arg(p.anno).arg(p.numero).arg(p.progressivo);
}

// A stored date to the nearest second (serial days carry rounding noise).
qint64 secondi(const Variant &v)
{
    const double s = v.toDateSerial();
    return qint64(std::llround(s * 86400.0));
}

} // namespace

void PassiRipristino::operator()(const std::function<void()> &passo, bool isolato) const
{
    for (;;) {
        const bool puntoDiRipristino = isolato && dao::Workspace::transactionLevel() > 0;
        int numero = 0;
        QString descrizione;
        try {
            if (puntoDiRipristino)
                dao::Workspace::BeginTrans();
            passo();
            if (puntoDiRipristino)
                dao::Workspace::CommitTrans();
            return;
        } catch (const DaoError &e) {
            numero = e.number();
            descrizione = e.description();
        } catch (const std::exception &e) {
            numero = dao::err::EngineError;
            descrizione = QString::fromLocal8Bit(e.what());
        }
        if (puntoDiRipristino) {
            try {
                dao::Workspace::Rollback();
            } catch (...) {
            }
        }
        if (!m_interlocutore.chiediRiprova(numero, descrizione))
            throw RipristinoAnnullato{};
    }
}

void UnisciPratiche(UnionePratiche &unione, const ElenchiPratiche &elenchi, const PassiRipristino &passo,
                    const Interlocutore &interlocutore)
{
    for (const QString &k : ChiaviInOrdine(elenchi.righe))
        unione.IdentificaRiga(k, elenchi.righe[k]);
    const int tutte = int(elenchi.daSostituire.size() + elenchi.daAggiungere.size() + elenchi.daRinumerare.size());
    int fatte = 0;
    auto avanza = [&](const QString &chiave) { interlocutore.avanza(fatte++, tutte, elenchi.numeri.value(chiave)); };
    for (const QString &chiave : std::as_const(elenchi.daSostituire)) {
        avanza(chiave);
        passo([&] { unione.AggiornaDati(chiave); });
        passo([&] { unione.AggiornaScalTot(chiave); });
        passo([&] { unione.AggiornaScaglioni(chiave); });
        passo([&] { unione.AggiornaRaccoltaInformazioni(chiave); });
    }
    for (const QString &chiave : std::as_const(elenchi.daAggiungere)) {
        avanza(chiave);
        passo([&] { unione.LiberaChiave(chiave); });
        passo([&] { unione.AggiungiDati(chiave); });
        passo([&] { unione.AggiungiScalTot(chiave); });
        passo([&] { unione.AggiungiScaglioni(chiave); });
        passo([&] { unione.AggiungiRaccoltaInformazioni(chiave); });
    }
    for (const PraticaRinumerata &r : elenchi.daRinumerare) {
        const QString &chiave = r.copia.chiave;
        interlocutore.avanza(fatte++, tutte, r.copia.numeroVisualizzato());
        unione.Rinumera(chiave, r.numero, r.anno, r.chiave);
        passo([&] { unione.LiberaChiave(r.chiave); });
        passo([&] { unione.AggiungiDati(chiave); });
        passo([&] { unione.AggiungiScalTot(chiave); });
        passo([&] { unione.AggiungiScaglioni(chiave); });
        passo([&] { unione.AggiungiRaccoltaInformazioni(chiave); });
    }
    interlocutore.avanza(tutte, tutte, QString());
}

ElenchiPratiche ClassificaPratiche(dao::Database &archivio, dao::Database &backup,
                                   const std::optional<QDateTime> &dataBackup, VarianteUnione variante)
{
    ElenchiPratiche elenchi;
    // The movements of each case in the copy, counted once for all the
    // cases (the table has no index on the key).
    const auto contaMovimenti = [](dao::Database &db) {
        QHash<QString, qint64> conti;
        auto rs = db.OpenRecordset(
            QStringLiteral("SELECT Chiave AS K, Count(*) AS N FROM ScalTot GROUP BY Chiave;"), RecordsetType::Snapshot);
        for (; !rs->eof(); rs->MoveNext())
            conti[dao::nzString(rs->Fields(QStringLiteral("K"))).toCaseFolded()] +=
                rs->Fields(QStringLiteral("N")).toLong();
        return conti;
    };
    std::optional<QHash<QString, qint64>> movimentiCopia;
    auto movimentiNellaCopia = [&](const QString &chiave) {
        if (!movimentiCopia)
            movimentiCopia = contaMovimenti(backup);
        return movimentiCopia->value(chiave.toCaseFolded());
    };
    PraticheGiaPresenti giaPresenti(archivio, backup, variante);
    // A case that the archive cannot hold as it is (a text longer than its
    // field, a number beyond it, a text where it holds a number) stays out,
    // named with the field, and the others come in.
    UnionePratiche unione(archivio, backup, variante);
    const QHash<QString, CampoRifiutato> nonEntrano = unione.PraticheCheNonEntrano();
    auto escludi = [&](const PraticaDescritta &copia, const CampoRifiutato &r) {
        PraticaNonRipristinata n{copia, r.motivo, {}, {}, {}, r.lungo};
        n.valore = r.valore;
        elenchi.nonRipristinate << n;
    };
    // A case whose row, movements or bands hold a figure a disk damaged
    // comes in with the figure emptied where the archive lacks it, and is
    // named; it never replaces the archive's case.
    const QHash<QString, CampoRifiutato> danneggiate = unione.PraticheDanneggiate();
    std::optional<CampoRifiutato> danneggiataLaRiga;
    auto danneggiata = [&](const PraticaDescritta &copia) -> std::optional<CampoRifiutato> {
        if (danneggiataLaRiga)
            return danneggiataLaRiga;
        auto it = danneggiate.constFind(copia.chiave.toCaseFolded());
        return it == danneggiate.constEnd() ? std::nullopt : std::optional<CampoRifiutato>(*it);
    };
    auto nonEntra = [&](const PraticaDescritta &copia) {
        auto it = nonEntrano.constFind(copia.chiave.toCaseFolded());
        if (it == nonEntrano.constEnd())
            return false;
        escludi(copia, *it);
        return true;
    };
    // A case's key is made of its number: a row whose key is not the key of
    // its own number is the one a damaged disk changed, in its key or in its
    // number, as the rule of the keys tells (RegolaChiavi). Which numbers
    // have a row of their own key.
    QHash<QString, PraticaDescritta> numeriSani;
    QHash<QString, int> righePerChiave;
    QList<RigaChiave> righeChiavi;
    {
        auto tutte = backup.OpenRecordset(QStringLiteral("SELECT * FROM Dati;"), RecordsetType::ForwardOnly);
        for (; !tutte->eof(); tutte->MoveNext()) {
            const PraticaDescritta p = DescriviPratica(*tutte);
            ++righePerChiave[p.chiave.trimmed().toCaseFolded()];
            if (!p.numeroNellaCopia.isEmpty())
                continue;
            righeChiavi << RigaChiave{{p.numero, p.anno, p.progressivo}, p.chiave};
            const QString propria = ChiavePratica(p.numero, p.anno, p.progressivo).toCaseFolded();
            if (p.chiave.trimmed().toCaseFolded() != propria)
                continue;
            if (!numeriSani.contains(numeroLetto(p)))
                numeriSani.insert(numeroLetto(p), p);
        }
    }
    std::optional<RegolaChiavi> regolaChiavi;
    auto regola = [&]() -> const RegolaChiavi & {
        if (!regolaChiavi) {
            if (!movimentiCopia)
                movimentiCopia = contaMovimenti(backup);
            QHash<QString, qint64> perChiave;
            for (auto it = movimentiCopia->cbegin(); it != movimentiCopia->cend(); ++it)
                perChiave[RegolaChiavi::piega(it.key())] += it.value();
            regolaChiavi.emplace(righeChiavi, perChiave);
        }
        return *regolaChiavi;
    };
    // An archive case that holds a key under another number: the key is not
    // written again.
    // (The one guard of every write by key: whatever the merge wrote under
    // that key would be the other case's too.)
    auto altraConLaChiave = [&](const PraticaDescritta &copia) -> std::optional<PraticaDescritta> {
        const QList<NumeroPratica> altre =
            AltreConLaChiave(archivio, copia.chiave, NumeroPratica{copia.numero, copia.anno, copia.progressivo});
        if (altre.isEmpty())
            return std::nullopt;
        auto rs = archivio.OpenRecordset(
            QStringLiteral("SELECT * FROM Dati WHERE Anno = ? AND Numero = ? AND ProgressivoPratica = ?;"),
            RecordsetType::Snapshot,
            Params{Variant::integer(altre.first().anno), Variant(qint64(altre.first().numero)),
                   Variant::integer(altre.first().progressivo)});
        return DescriviPratica(*rs);
    };
    // Two cases of the copy under one number or one key: the one whose key
    // is its number's is the case, else the first read; the others are named.
    QHash<QString, PraticaDescritta> numeriLetti, chiaviLette;
    auto dati = archivio.OpenRecordset(QStringLiteral("Dati"), RecordsetType::Table);
    dati->setIndex(QStringLiteral("PrimaryKey"));
    auto righe =
        backup.OpenRecordset(QStringLiteral("SELECT * FROM Dati ORDER BY Anno, Numero, ProgressivoPratica;"),
                             RecordsetType::ForwardOnly);
    const bool conData = EsisteCampo(backup, QStringLiteral("Dati"), QStringLiteral("UltimaModifica"));
    using Motivo = PraticaNonRipristinata::Motivo;
    for (; !righe->eof(); righe->MoveNext()) {
        PraticaDescritta copia = DescriviPratica(*righe);
        const std::optional<CampoRifiutato> rifiutato = unione.RifiutatoNellaRiga(QStringLiteral("Dati"), *righe);
        danneggiataLaRiga = unione.DanneggiatoNellaRiga(QStringLiteral("Dati"), *righe);
        QString numero = copia.numeroNellaCopia.isEmpty() ? numeroLetto(copia) : QString();
        RigaDellaCopia riga{copia.chiave, copia.numero, copia.anno, copia.progressivo, false};
        // Only a key made as the program makes keys, of another number, is
        // one a disk changed (RegolaChiavi): a copy written by other hands
        // may hold keys of its own, which its rows carry as well.
        if (!numero.isEmpty()) {
            const QString propria = ChiavePratica(copia.numero, copia.anno, copia.progressivo);
            const RigaChiave comeLetta{{copia.numero, copia.anno, copia.progressivo}, copia.chiave};
            const EsitoChiave esito = copia.chiave.trimmed().toCaseFolded() != propria.toCaseFolded()
                                          ? regola().esito(comeLetta)
                                          : EsitoChiave::Propria;
            if (esito == EsitoChiave::NumeroDiUnAltra) {
                PraticaNonRipristinata n{copia, Motivo::ChiaveDoppia, {}, {}, {}};
                n.presa = numeriSani.value(numero);
                elenchi.nonRipristinate << n;
                continue;
            }
            // Which rows are its own the copy does not say.
            if (esito == EsitoChiave::Incerta && !numeriLetti.contains(numero)) {
                elenchi.nonRipristinate << PraticaNonRipristinata{copia, Motivo::ChiaveNonSua, {}, {}, {}};
                numeriLetti.insert(numero, copia);
                continue;
            }
            // Its number or year is what changed: it comes in under its key,
            // with the movements that carry it, by its key's number, and the
            // closing message names the number the copy gave it.
            if (esito == EsitoChiave::SottoLaSuaChiave) {
                const RigaChiave presa = regola().presa(comeLetta);
                PraticaRinumerata ripresa{copia, presa.numero.numero, presa.numero.anno, copia.chiave};
                ripresa.movimenti = movimentiNellaCopia(copia.chiave);
                elenchi.numeriDellaChiave << ripresa;
                riga.numeroDellaChiave = true;
                copia.numero = presa.numero.numero;
                copia.anno = presa.numero.anno;
                copia.progressivo = presa.numero.progressivo;
                numero = numeroLetto(copia);
            } else if (esito != EsitoChiave::Propria) {
                riga.nuovaChiave = true;
                riga.letti = movimentiNellaCopia(propria);
                riga.sottoLaSuaChiave = movimentiNellaCopia(copia.chiave);
                if (EsisteCampo(backup, QStringLiteral("Dati"), QStringLiteral("Movimenti")))
                    riga.conto = ContoMovimentiLetto(righe->Fields(QStringLiteral("Movimenti")));
                copia.chiave = propria;
            }
        }
        if (!elenchi.numeri.contains(copia.chiave))
            elenchi.numeri.insert(copia.chiave, copia.numeroVisualizzato());
        const QString chiave = copia.chiave.trimmed().toCaseFolded();
        const PraticaDescritta *prima = numeriLetti.contains(numero) ? &numeriLetti[numero]
                                        : chiaviLette.contains(chiave) ? &chiaviLette[chiave]
                                                                       : nullptr;
        if (prima) {
            PraticaNonRipristinata n{copia, Motivo::ChiaveDoppia, {}, {}, {}};
            // Named by the key the copy gave it, which may be its own case's
            // (its number the one a disk changed).
            n.copia.chiave = riga.chiave;
            n.presa = *prima;
            elenchi.nonRipristinate << n;
            continue;
        }
        if (!numero.isEmpty())
            numeriLetti.insert(numero, copia);
        if (!chiave.isEmpty())
            chiaviLette.insert(chiave, copia);
        if (rifiutato) {
            escludi(copia, *rifiutato);
            continue;
        }
        // A row whose number cannot be read, and that the rule of the keys
        // gave no number either, is no case the archive can hold.
        const bool numeroVuoto = righe->Fields(QStringLiteral("Anno")).isNull() ||
                                 righe->Fields(QStringLiteral("Numero")).isNull() ||
                                 righe->Fields(QStringLiteral("ProgressivoPratica")).isNull();
        if (!numero.isEmpty() && numeroVuoto && !riga.numeroDellaChiave) {
            PraticaNonRipristinata n{copia, Motivo::RigaDanneggiata, {}, {}, {}};
            if (const auto n2 = NumeroDellaChiave(riga.chiave)) {
                n.copia.numero = n2->numero;
                n.copia.anno = n2->anno;
                n.copia.progressivo = n2->progressivo;
            }
            n.dettaglio = QStringLiteral("il suo numero non si legge");
            elenchi.nonRipristinate << n;
            continue;
        }
        if (!numero.isEmpty() &&
            (riga.nuovaChiave || riga.numeroDellaChiave ||
             righePerChiave.value(riga.chiave.trimmed().toCaseFolded()) > 1))
            elenchi.righe.insert(copia.chiave, riga);
        const QString chiaveNuova = riga.nuovaChiave ? copia.chiave : QString();
        dati->Seek(QStringLiteral("="),
                   riga.numeroDellaChiave
                       ? Params{Variant::integer(copia.anno), Variant(qint64(copia.numero)),
                                Variant::integer(copia.progressivo)}
                       : Params{righe->Fields(QStringLiteral("Anno")), righe->Fields(QStringLiteral("Numero")),
                                righe->Fields(QStringLiteral("ProgressivoPratica"))});
        if (dati->NoMatch()) {
            // Its number is free, but the case may be in the archive under
            // another (a number an earlier restore gave it).
            if (const auto stessa = giaPresenti.Stessa(*righe, chiaveNuova)) {
                elenchi.nonRipristinate << PraticaNonRipristinata{copia, Motivo::GiaPresente, *stessa, {}, {}};
            } else if (const auto altra = altraConLaChiave(copia)) {
                elenchi.nonRipristinate << PraticaNonRipristinata{copia, Motivo::ChiaveOccupata, *altra, {}, {}};
            } else if (!nonEntra(copia)) {
                elenchi.daAggiungere << copia.chiave;
            }
            continue;
        }
        Variant riferimento;
        if (conData)
            riferimento = righe->Fields(QStringLiteral("UltimaModifica"));
        if (riferimento.isNull() || riferimento.isEmpty()) {
            if (!dataBackup || !dataBackup->isValid())
                throw DaoError(dao::err::TypeMismatch, QStringLiteral("Tipo non corrispondente"));
            riferimento = Variant(*dataBackup);
        }
        const Variant corrente = dati->Fields(QStringLiteral("UltimaModifica"));
        const bool senzaData = corrente.isNull() || corrente.isEmpty();
        const bool piuRecente = !senzaData && secondi(riferimento) > secondi(corrente);
        const PraticaDescritta nellArchivio = DescriviPratica(*dati);
        const QDateTime modificaArchivio = senzaData ? QDateTime() : corrente.toDateTime();
        const Motivo motivo = senzaData ? Motivo::SenzaData
                              : piuRecente ? Motivo::NumeroOccupato
                              : secondi(riferimento) == secondi(corrente) ? Motivo::StessaVersione
                                                                          : Motivo::VersionePiuRecente;
        // Another case under the same number is never replaced, whichever
        // of the two was changed later: the user is asked whether the
        // backup's one comes in under a new number.
        if (!StessaPratica(copia, nellArchivio)) {
            // Before a new number is offered: the case may be in the archive
            // already under another, brought in by an earlier restore.
            if (const auto stessa = giaPresenti.Stessa(*righe, chiaveNuova)) {
                elenchi.nonRipristinate << PraticaNonRipristinata{copia, Motivo::GiaPresente, *stessa, {}, {}};
            } else if (!nonEntra(copia)) {
                ConflittoNumero c{copia, nellArchivio, motivo, modificaArchivio, riferimento.toDateTime(), {}, {}};
                if (const auto simile = giaPresenti.ConLeStesseParti(*righe, riferimento)) {
                    c.simile = simile->pratica;
                    c.modificaSimile = simile->modifica;
                }
                elenchi.conflitti << c;
            }
        } else if (piuRecente) {
            if (const auto altra = altraConLaChiave(copia)) {
                elenchi.nonRipristinate << PraticaNonRipristinata{copia, Motivo::ChiaveOccupata, *altra, {}, {}};
            } else if (RigaLettaInParte(riga, copia.chiave)) {
                // A row the restore could not read whole (its key could not
                // be read: what zeroed it may have zeroed its texts too)
                // never replaces the archive's case.
                PraticaNonRipristinata n{copia, Motivo::RigaDanneggiata, nellArchivio, modificaArchivio,
                                         riferimento.toDateTime()};
                n.dettaglio = QStringLiteral("la sua chiave non si legge");
                elenchi.nonRipristinate << n;
            } else if (!nonEntra(copia)) {
                if (const auto d = danneggiata(copia))
                    escludi(copia, *d);
                else
                    elenchi.daSostituire << copia.chiave;
            }
        } else {
            // The archive keeps its case: the backup's one is named, with why.
            elenchi.nonRipristinate << PraticaNonRipristinata{copia, motivo, nellArchivio, modificaArchivio,
                                                              riferimento.toDateTime()};
        }
    }
    return elenchi;
}

void DecidiConflitti(dao::Database &archivio, dao::Database &backup, ElenchiPratiche &elenchi,
                     const Interlocutore &interlocutore)
{
    QHash<qint16, qint32> ultimi; // year -> highest number so far
    auto numeroLibero = [&](qint16 anno) {
        auto it = ultimi.find(anno);
        if (it == ultimi.end()) {
            qint32 massimo = 0;
            {
                auto rs = archivio.OpenRecordset(QStringLiteral("SELECT Max(Numero) AS M FROM Dati WHERE Anno = ?;"),
                                                 RecordsetType::Snapshot, Params{Variant::integer(anno)});
                massimo = qint32(dao::nzLong(rs->Fields(0)));
            }
            // The copy's numbers one by one: one that is no number the
            // archive takes (a text, a number beyond a Long) is no number a
            // new one could meet.
            auto rs = backup.OpenRecordset(QStringLiteral("SELECT Numero FROM Dati WHERE Anno = ?;"),
                                           RecordsetType::ForwardOnly, Params{Variant::integer(anno)});
            for (; !rs->eof(); rs->MoveNext()) {
                try {
                    massimo = std::max(massimo, qint32(dao::nzLong(rs->Fields(0))));
                } catch (const DaoError &) {
                }
            }
            massimo = std::max(massimo, NumeroPiuAltoNeiMovimenti(backup, anno));
            it = ultimi.insert(anno, massimo);
        }
        return ++*it;
    };
    std::optional<bool> perTutte;
    QSet<QString> date; // the keys given in this restore
    for (const ConflittoNumero &c : std::as_const(elenchi.conflitti)) {
        PraticaRinumerata r;
        r.copia = c.copia;
        r.anno = c.copia.anno;
        // Past the numbers of both, a number whose key nothing of the archive
        // holds (the giver of keys): the rows of a case whose own row a disk
        // lost are never taken over, nor dropped, by a case brought in.
        r.numero = NuovoNumeroLibero(archivio, r.anno, numeroLibero(r.anno) - 1, date).numero;
        ultimi[r.anno] = r.numero;
        r.chiave = ChiavePratica(r.numero, r.anno, 1);
        bool si = perTutte.value_or(false);
        // A case that may be in the archive already is never brought in
        // again without its own answer: "Sì a tutte" does not cover it.
        if (!perTutte || (*perTutte && c.simile)) {
            switch (interlocutore.chiediNuovoNumero(DomandaNuovoNumero(c, r.numeroVisualizzato()),
                                                    c.simile.has_value())) {
            case RispostaNuovoNumero::SiATutte:
                perTutte = true;
                [[fallthrough]];
            case RispostaNuovoNumero::Si:
                si = true;
                break;
            case RispostaNuovoNumero::NoATutte:
                perTutte = false;
                [[fallthrough]];
            case RispostaNuovoNumero::No:
                si = false;
                break;
            }
        }
        if (si) {
            elenchi.daRinumerare << r;
            date.insert(RegolaChiavi::piega(r.chiave));
        } else {
            // The number is taken back: the next case asked about gets it.
            --ultimi[r.anno];
            if (c.simile)
                elenchi.nonRipristinate << PraticaNonRipristinata{c.copia,
                                                                  PraticaNonRipristinata::Motivo::ForseGiaPresente,
                                                                  *c.simile, c.modificaSimile, c.modificaCopia};
            else
                elenchi.nonRipristinate << PraticaNonRipristinata{
                    c.copia, PraticaNonRipristinata::Motivo::NumeroOccupato, c.archivio, c.modificaArchivio,
                    c.modificaCopia};
        }
    }
    elenchi.conflitti.clear();
}

void SostituisciPreferenze(dao::Database &archivio, dao::Database &backup)
{
    archivio.Execute(QStringLiteral("DELETE * FROM Preferenze;"), true);
    const dao::TableDef definizione = archivio.tableDef(QStringLiteral("Preferenze"));
    {
        auto origine =
            backup.OpenRecordset(QStringLiteral("SELECT * FROM Preferenze;"), RecordsetType::Snapshot);
        auto destinazione = archivio.OpenRecordset(QStringLiteral("Preferenze"), RecordsetType::Table);
        const QStringList nomi = origine->fieldNames();
        while (!origine->eof()) {
            destinazione->AddNew();
            for (const QString &n : nomi)
                if (definizione.hasField(n))
                    destinazione->SetField(n, origine->Fields(n));
            destinazione->Update();
            origine->MoveNext();
        }
    }
    if (ContaRecord(archivio, QStringLiteral("Preferenze")) == 0)
        archivio.Execute(
            QStringLiteral("INSERT INTO Preferenze (SimboloEuro, AllineaPulsantiInAlto, MostraNovità, "
                           "MostraCopyRight, MemorizzaFinestre, UtilizzaWord, Risoluzione, "
                           "MostraPulsantiAiuto, UnitàBackup) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?);"),
            Params{Variant(QStringLiteral("€")), Variant(true), Variant(true), Variant(true), Variant(true),
                   Variant(true), Variant(QStringLiteral("1024x768")), Variant(true),
                   Variant(QStringLiteral("A:\\"))},
            true);
}

void ApplicaPreferenze(bool ancheInformazioni)
{
    LeggiPreferenzeAvvio();
    if (applicazionePreferenze())
        applicazionePreferenze()(ancheInformazioni);
}

void RegistraApplicazionePreferenze(std::function<void(bool)> applica)
{
    applicazionePreferenze() = std::move(applica);
}

void RicostruisciTestiPratiche()
{
    RicostruisciRaccoltaInformazioni();
}

QDateTime DataFile(const QString &percorso)
{
    QDateTime dt = QFileInfo(percorso).lastModified();
    return dt.addMSecs(-dt.time().msec());
}

namespace
{

// After a restore, whatever its outcome, memory follows what the archive
// holds: after Cancel that is the archive's own preferences again.
void RicaricaPreferenze()
{
    try {
        if (dbArchivio && dbArchivio->isOpen())
            ApplicaPreferenze(true);
    } catch (const DaoError &) {
        // A preference that cannot be read keeps its value in memory; the
        // restore's outcome has been told already.
    }
}

} // namespace

namespace
{

// The backup as the restore reads it. A copy that cannot be read stops the
// restore with its reason; one that can be read in part is read so when the
// user wants it, and what it lacks goes to `perdite`.
dao::DatabasePtr apriCopia(const QString &file, const Interlocutore &interlocutore, PerditeCopia &perdite)
{
    dao::DatabasePtr copia;
    try {
        copia = ApriDatabaseSalvato(file, &perdite);
    } catch (const CopiaNonLeggibile &e) {
        throw RipristinoAnnullato{QStringLiteral("la copia non si può leggere: ") + e.motivo()};
    }
    if (perdite.lettaPerIntero())
        return copia;
    const QString danno = perdite.tabelle.join(QStringLiteral("; "));
    if (!interlocutore.chiediConferma(
            QStringLiteral("La copia non si può leggere per intero: %1.\r\rSi vuole ripristinare comunque "
                           "ciò che si può leggere? Quello che non si può leggere non verrà ripristinato.")
                .arg(danno))) {
        copia->close();
        throw RipristinoAnnullato{QStringLiteral("la copia non si può leggere per intero: ") + danno};
    }
    return copia;
}

// A copy made while the archive password was set opens only with it.
void verificaPassword(dao::Database &copia, const Interlocutore &interlocutore)
{
    const QString tabella = QString::fromUtf8(kTabellaProtezione);
    if (!copia.hasTable(tabella))
        return;
    auto rs = copia.OpenRecordset(QStringLiteral("SELECT Impronta FROM [%1];").arg(tabella), RecordsetType::Snapshot);
    const QString impronta = rs->eof() ? QString() : dao::nzString(rs->Fields(0));
    rs.reset();
    if (impronta.isEmpty())
        return;
    // The same password, already given in this run to reach the restore.
    if (bAccessoSbloccato && impronta == ImprontaPerSalvataggio())
        return;
    QString domanda = QStringLiteral("La copia è stata salvata mentre l'accesso ai dati era protetto da una "
                                     "password.\r\rDigitare la password per ripristinarla:");
    for (int tentativo = 0; tentativo < 3; ++tentativo) {
        const std::optional<QString> digitata = interlocutore.chiediPassword(domanda);
        if (!digitata)
            throw RipristinoAnnullato{QStringLiteral("la copia è protetta da una password, che non è stata data")};
        if (PasswordDelSalvataggio(impronta, *digitata))
            return;
        domanda = QStringLiteral("La password non è corretta.\r\rDigitare la password con cui era protetto "
                                 "l'accesso ai dati quando la copia è stata salvata:");
    }
    throw RipristinoAnnullato{QStringLiteral("la password della copia non è corretta")};
}

// A copy read in part keeps the archive's preferences when its own are lost.
bool preferenzeLeggibili(dao::Database &backup)
{
    return backup.hasTable(QStringLiteral("Preferenze")) && ContaRecord(backup, QStringLiteral("Preferenze")) > 0;
}

} // namespace

EsitoRipristino UnisciSalvataggio(const FonteRipristino &fonte, const Interlocutore &interlocutore)
{
    const PassiRipristino passo(interlocutore);
    const int livello = dao::Workspace::transactionLevel();
    bool transazione = false;
    dao::DatabasePtr backup;
    ElenchiPratiche elenchi;
    PerditeCopia perditeCopia;
    EsitoRiferimenti riferimenti;
    try {
        passo(
            [&] {
                IniziaTransazione();
                transazione = true;
            },
            false);
        passo([&] {
            if (!backup) {
                perditeCopia = PerditeCopia{};
                auto aperta = apriCopia(fonte.file, interlocutore, perditeCopia);
                verificaPassword(*aperta, interlocutore);
                backup = aperta;
            }
        });
        passo([&] {
            if (perditeCopia.lettaPerIntero() || preferenzeLeggibili(*backup))
                SostituisciPreferenze(*dbArchivio, *backup);
        });
        passo([&] { ApplicaPreferenze(fonte.ancheSpunteInformazioni); });

        passo([&] {
            elenchi = ClassificaPratiche(*dbArchivio, *backup, fonte.dataBackup, fonte.variante);
            TrattieniPraticheIncomplete(*dbArchivio, *backup, perditeCopia, fonte.dataBackup, elenchi);
            DecidiConflitti(*dbArchivio, *backup, elenchi, interlocutore);
        });
        // A copy that gives not one case, and lacks something: nothing of it
        // is taken, and the message says why. Unless no case of it needed
        // restoring: the restore is then carried out as when every case
        // reads, and says what could not be read.
        if (NessunaPraticaEntrata(elenchi) && !NullaDaRipristinare(elenchi) &&
            RipristinoInParte(perditeCopia.tabelle, righePerdite(perditeCopia, elenchi), elenchi))
            throw RipristinoAnnullato{{},
                                      MessaggioFinaleRipristino(perditeCopia.tabelle,
                                                                righePerdite(perditeCopia, elenchi), elenchi,
                                                                {}, perditeCopia.letteDalPosto)};

        UnionePratiche unione(*dbArchivio, *backup, fonte.variante);
        unione.impostaMomentoUnione(QDateTime::currentDateTime());
        UnisciPratiche(unione, elenchi, passo, interlocutore);
        // A copy of an earlier release kept a case's count of movements in
        // 16 bits, wrapped past 32.767: the case comes in with its own.
        passo([&] { RiparaContiMovimenti(*dbArchivio, QStringLiteral("Dati")); });
        // A count the copy held never comes in as it was: each case counts
        // the movements it came in with.
        passo([&] { riscriviContiMovimenti(*dbArchivio, elenchi); });
        passo([&] { svuotaValoriDanneggiati(*dbArchivio, elenchi); });
        passo([&] {
            riferimenti = UnisciRiferimenti(*dbArchivio, *backup);
            AllineaRendimentiMaggiorDanno(*dbArchivio);
        });
        backup->close();
        backup.reset();
        if (fonte.azzeraCalcoloUsura)
            passo([&] {
                dbArchivio->Execute(QStringLiteral("UPDATE Dati SET CalcoloTassoUsura = False;"), true);
            });
        passo([&] { RicostruisciTestiPratiche(); });
        passo([&] { ApplicaPreferenze(fonte.ancheSpunteInformazioni); });
        passo(
            [&] {
                ConfermaTransazione();
                transazione = false;
            },
            false);
    } catch (const RipristinoAnnullato &annullato) {
        interlocutore.avvisa(!annullato.messaggio.isEmpty() ? annullato.messaggio
                             : annullato.perche.isEmpty()
                                 ? QStringLiteral("Il ripristino non è stato eseguito")
                                 : QStringLiteral("Il ripristino non è stato eseguito: ") + annullato.perche);
        if (backup)
            backup->close();
        backup.reset();
        if (transazione) {
            while (dao::Workspace::transactionLevel() > livello) {
                try {
                    AnnullaTransazione();
                } catch (...) {
                    break;
                }
            }
        }
        RicaricaPreferenze();
        return EsitoRipristino::Annullato;
    }
    RicaricaPreferenze();
    if (riferimenti.costoVita) {
        try {
            RegistraDataIndiciDaArchivio(*dbArchivio);
        } catch (const DaoError &) {
            // The data date follows at the next index entry.
        }
    }
    interlocutore.informa(MessaggioFinaleRipristino(perditeCopia.tabelle, righePerdite(perditeCopia, elenchi),
                                                    elenchi, ResocontoRiferimenti(riferimenti),
                                                    perditeCopia.letteDalPosto));
    return EsitoRipristino::Eseguito;
}

QString FileDelSalvataggio(const QString &percorso)
{
    if (QFileInfo(percorso).isFile())
        return percorso;
    return QDir(percorso).filePath(strNomeDatabase);
}

EsitoRipristino RipristinaDaSalvataggio(const QString &percorso, const Interlocutore &interlocutore)
{
    const QString file = FileDelSalvataggio(percorso);
    if (!QFileInfo(file).isFile()) {
        interlocutore.avvisa(QStringLiteral("Il percorso ") + QDir::toNativeSeparators(percorso) +
                             QStringLiteral("\rnon contiene alcun file di salvataggio"));
        return EsitoRipristino::FileMancante;
    }
    FonteRipristino fonte;
    fonte.file = file;
    fonte.dataBackup = DataFile(file);
    return UnisciSalvataggio(fonte, interlocutore);
}

} // namespace archivio
