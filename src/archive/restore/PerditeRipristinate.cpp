#include "archive/restore/PerditeRipristinate.h"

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
#include "common/dbhelpers/ValutaScaglione.h"
#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "startup/costanti/Costanti.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/AllargaContoMovimenti.h"
#include "startup/upgrade/DatiForniti.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <cmath>

namespace archivio
{

// The closing message's lines on the cases of a copy read in part that lost
// rows. A case whose movements were lost is named only when it came in
// (under the number it has now): a case the archive kept lacks nothing.
QStringList righePerdite(const PerditeCopia &perdite, const ElenchiPratiche &elenchi)
{
    QStringList righe;
    QHash<QString, QString> entrate; // backup key -> the number it has in the archive
    for (const QString &k : elenchi.daSostituire + elenchi.daAggiungere)
        entrate.insert(k, QString());
    for (const PraticaRinumerata &r : elenchi.daRinumerare)
        entrate.insert(r.copia.chiave, r.numeroVisualizzato());
    // The key each row taken under a new key carried in the copy: the bands
    // the copy lost, or may have lost, of the case under that key are the
    // case's as it came in. (Its movements are weighed under the key it came
    // in under, below: it took those that carry it.)
    QHash<QString, QString> comeLetta; // the key the row carried -> the key it came in under
    for (auto it = elenchi.righe.cbegin(); it != elenchi.righe.cend(); ++it)
        if (it->nuovaChiave && !it->chiave.isEmpty())
            comeLetta.insert(it->chiave, it.key());
    QSet<QString> nominate;
    QSet<QString> dette; // table and key of the lines said: one a case and table
    for (const PerditaPratica &p : perdite.pratiche) {
        // A case whose row carried another key came in under its own: its
        // row was read.
        // A case whose row carried another key and that the archive kept is
        // named with its row already.
        if (p.senzaDati && !entrate.contains(p.chiave) &&
            !(p.datiConAltraChiave && elenchi.numeri.contains(p.chiave))) {
            righe << p.testo();
        } else if (!p.senzaDati) {
            const QString k = entrate.contains(p.chiave) || p.movimenti() ? p.chiave : comeLetta.value(p.chiave);
            const QString detta = p.tabella.toCaseFolded() + QLatin1Char('|') + k;
            if (entrate.contains(k) && !dette.contains(detta)) {
                righe << p.testo(entrate.value(k).isEmpty() ? NumeroDaChiave(k) : entrate.value(k));
                dette.insert(detta);
                nominate.insert(k);
            }
        }
        nominate.insert(p.chiave);
    }
    // The rows taken under a new key, which the reader of the copy knew
    // under the key they carried (a case of them short of movements is
    // among `perdite.pratiche`, TrattieniPraticheIncomplete): the case whose
    // key a row carried when no row of it was read but its movements were.
    // In the order of their keys, as the other lines: the same copy over the
    // same archive gets the same words, in every session.
    for (const QString &k : ChiaviInOrdine(elenchi.righe)) {
        const RigaDellaCopia &r = elenchi.righe[k];
        if (!r.nuovaChiave)
            continue;
        if (r.sottoLaSuaChiave > 0 && !elenchi.numeri.contains(r.chiave) && !nominate.contains(r.chiave)) {
            righe << PerditaPratica{r.chiave, 0, -1, true}.testo();
            nominate.insert(r.chiave);
        }
    }
    // The figures a disk damaged that a case came in emptied of: on the
    // case's one line.
    for (const auto &[numero, testo] : elenchi.valoriSvuotati) {
        const QString inizio = QStringLiteral("pratica %1: ").arg(numero);
        auto riga = std::find_if(righe.begin(), righe.end(), [&](const QString &r) { return r.startsWith(inizio); });
        if (riga != righe.end())
            *riga += QStringLiteral("; ") + testo;
        else
            righe << inizio + testo;
    }
    return righe;
}

// The damaged figures of the cases that came in are emptied, as the start's
// recovery empties them (SvuotaValoriDanneggiati), and named with the
// number each case has now.
void svuotaValoriDanneggiati(dao::Database &archivio, ElenchiPratiche &elenchi)
{
    QHash<QString, QString> entrate; // key in the archive (case folded) -> the case as the user knows it
    for (const QString &k : elenchi.daSostituire + elenchi.daAggiungere)
        entrate.insert(k.toCaseFolded(), NumeroDaChiave(k));
    for (const PraticaRinumerata &r : elenchi.daRinumerare)
        entrate.insert(r.chiave.toCaseFolded(), r.numeroVisualizzato());
    if (entrate.isEmpty())
        return;
    const QStringList chiavi = entrate.keys();
    const QSet<QString> insieme(chiavi.cbegin(), chiavi.cend());
    elenchi.valoriSvuotati.clear();
    for (const ValoreSvuotato &v : SvuotaValoriDanneggiati(archivio, insieme))
        elenchi.valoriSvuotati << qMakePair(entrate.value(v.chiave.toCaseFolded()),
                                            TestoValoreSvuotato(v.tabella, v.campo));
    // A band that came in without a currency takes the one its bounds or its
    // case tell, as the start's upgrade gives it; one nothing tells is left
    // so and its case named.
    const QHash<QString, int> ignote = SistemaValuteScaglioni(archivio, insieme);
    QStringList chiaviIgnote = ignote.keys();
    chiaviIgnote.sort();
    for (const QString &k : std::as_const(chiaviIgnote))
        elenchi.valoriSvuotati << qMakePair(entrate.value(k.toCaseFolded()), TestoValutaIgnota(ignote.value(k)));
}

// Every case that came in takes the count of the movements it came in
// with, under the key it has in the archive now: a figure the program
// derives, which the copy's own (damaged, lost, or kept by no release)
// never decides.
void riscriviContiMovimenti(dao::Database &archivio, const ElenchiPratiche &elenchi)
{
    for (const QString &k : elenchi.daSostituire + elenchi.daAggiungere)
        ScriviContoMovimenti(archivio, k);
    for (const PraticaRinumerata &r : elenchi.daRinumerare)
        ScriviContoMovimenti(archivio, r.chiave);
}

} // namespace archivio
