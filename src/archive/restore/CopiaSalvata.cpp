#include "archive/restore/CopiaSalvata.h"

#include "archive/restore/LetturaCopia.h"
#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/Recordset.h"
#include "platform/jet/LettoreJet.h"
#include "startup/schema/Schema.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>

using dao::DaoError;
using dao::Variant;

namespace archivio
{

using namespace copia;

namespace
{

// What the ledger of the copy found beyond what its reader told: the rows
// under a key of no case, by table ("la tabella Scaglioni è danneggiata: 1
// scaglione ha la chiave di nessuna pratica"), which none of them enters;
// and the cases whose row of Dati was lost, named from the rows their key
// carries, which the damage of Dati counts among those that cannot be read.
void nominaRigheSenzaPratica(const PerditePratiche &esito, PerditeCopia &perdite)
{
    const QLocale it(QLocale::Italian);
    for (const QString &tabella : QStringList{QStringLiteral("ScalTot"), QStringLiteral("Scaglioni"),
                                              QStringLiteral("TassiDebitori")}) {
        const qint64 n = esito.senzaPratica.value(tabella);
        if (n == 0)
            continue;
        const QString righe =
            eScalTot(tabella) ? (n == 1 ? QStringLiteral("un movimento ha") : QStringLiteral("%1 movimenti hanno").arg(it.toString(n)))
            : tabella.compare(QStringLiteral("Scaglioni"), Qt::CaseInsensitive) == 0
                ? (n == 1 ? QStringLiteral("uno scaglione ha") : QStringLiteral("%1 scaglioni hanno").arg(it.toString(n)))
                : (n == 1 ? QStringLiteral("una sua riga ha") : QStringLiteral("%1 sue righe hanno").arg(it.toString(n)));
        perdite.tabelle << QStringLiteral("la tabella %1 è danneggiata: %2 la chiave di nessuna pratica della copia, "
                                          "e non si può ripristinare")
                               .arg(tabella, righe);
        if (!perdite.tabelleConRighePerse.contains(tabella, Qt::CaseInsensitive))
            perdite.tabelleConRighePerse << tabella;
    }
    qint64 perse = 0;
    for (const PerditaPratica &p : esito.pratiche)
        if (p.senzaDati && !p.assente && !p.datiConAltraChiave)
            ++perse;
    if (perdite.dannoDati.isEmpty())
        return;
    // The cases its pages did not give, named: counted among the cases of
    // the copy, whatever its pages counted.
    const qint64 totali = std::max(perdite.praticheDati.value_or(0), perdite.praticheLette + perse);
    // The cases the ledger counts as lost with no row read in any table:
    // nothing keeps their number, and a gap in the numbering is no witness
    // of them (a sound copy has one where cases were deleted), so only
    // their count is told, among those the line says cannot be read.
    const qint64 senzaRighe =
        std::min<qint64>(esito.casiSenzaRighe, std::max<qint64>(totali - perdite.praticheLette - perse, 0));
    if (perse == 0 && senzaRighe == 0)
        return;
    const QString prima = TestoPraticheLette(perdite.praticheLette, perdite.praticheDati, perdite.dannoDati);
    const qsizetype dove = perdite.tabelle.indexOf(prima);
    if (dove >= 0)
        perdite.tabelle[dove] = TestoPraticheLette(perdite.praticheLette, totali, perdite.dannoDati, senzaRighe);
}

// The cases of the copy that lack movements, by the stretches lost and by
// their own counts. The cases already named with the movements they really
// lost (a table of movements left out whole, counted row by row) keep that
// figure: it is truer than any count the copy states.
void pesaPratiche(dao::Database &db, PerditeCopia &perdite)
{
    try {
        if (db.hasTable(QStringLiteral("ScalTot")) && db.hasTable(QStringLiteral("Dati"))) {
            const QList<PerditaPratica> contate = perdite.pratiche;
            QSet<QString> chiaviContate; // of a table: table and key
            for (const PerditaPratica &p : contate)
                chiaviContate.insert(p.tabella.toLower() + QLatin1Char('|') + p.chiave);
            const PerditePratiche esito = PerditePerPratica(db, perdite.tratti, perdite.attese, perdite.alPiu);
            nominaRigheSenzaPratica(esito, perdite);
            perdite.pratiche = contate;
            for (const PerditaPratica &p : esito.pratiche)
                if (!chiaviContate.contains(p.tabella.toLower() + QLatin1Char('|') + p.chiave))
                    perdite.pratiche << p;
            std::stable_sort(perdite.pratiche.begin(), perdite.pratiche.end(),
                             [](const PerditaPratica &a, const PerditaPratica &b) {
                                 return a.senzaDati != b.senzaDati ? b.senzaDati : a.chiave < b.chiave;
                             });
            perdite.movimentiPersi = esito.movimentiPersi || !contate.isEmpty();
            perdite.conti = esito.conti;
        }
    } catch (const DaoError &) {
        // A copy of an older layout: its losses are named by table only.
    }
}

} // namespace

QSet<QString> PerditeCopia::chiaviConRighePerse(const QString &tabella) const
{
    QSet<QString> chiavi;
    for (const PerditaPratica &p : pratiche)
        if (!p.senzaDati && p.mancanti != 0 && p.tabella.compare(tabella, Qt::CaseInsensitive) == 0)
            chiavi.insert(p.chiave);
    return chiavi;
}

bool PerditeCopia::righePerse(const QString &tabella) const
{
    return (eScalTot(tabella) && movimentiPersi) || tabelleConRighePerse.contains(tabella, Qt::CaseInsensitive);
}

CopiaNonLeggibile::CopiaNonLeggibile(const QString &motivo)
    : DaoError(dao::err::Damaged, motivo), m_motivo(motivo)
{
}

dao::DatabasePtr ApriDatabaseSalvato(const QString &file, PerditeCopia *perdite, const jet::Continua &continua)
{
    // Checked before it is read: a damaged page met halfway through the
    // merge would stop it with an engine error that says nothing of the file.
    dao::DatabasePtr db;
    if (jet::FileJet(file)) {
        db = apriJet(file, perdite, continua);
    } else if (conGiornale(file)) {
        auto appoggio = copiaSenzaGiornale(file);
        db = tenendo(appoggio, apriNostra(appoggio->percorso, perdite,
                                          dao::checkFile(appoggio->percorso, ChiaveDatabase())));
    } else {
        db = apriNostra(file, perdite, dao::checkFile(file, ChiaveDatabase()));
    }
    // Every backup keeps its preferences. A copy whose table of them cannot
    // be found (a list of tables damaged where it names it) leaves the
    // archive its own, named: the merge would stop on it in the engine's words.
    if (!db->hasTable(QStringLiteral("Preferenze"))) {
        const QString manca = QStringLiteral("la tabella Preferenze non si trova: l'archivio tiene le sue preferenze");
        if (!perdite)
            throw CopiaNonLeggibile(manca);
        perdite->tabelle << manca;
    }
    if (perdite)
        pesaPratiche(*db, *perdite);
    return db;
}

QString TestoRigheIlleggibili(const jet::RigheIlleggibili &p)
{
    if (!eDati(p.tabella) || p.illeggibili <= 0)
        return p.motivo();
    return TestoPraticheLette(p.totali - p.illeggibili, p.totali, p.motivo());
}

QString TestoPraticheLette(qint64 lette, std::optional<qint64> totali, const QString &danno, qint64 senzaRighe)
{
    const QLocale it(QLocale::Italian);
    const auto n = [&it](qint64 v) { return it.toString(v); };
    const QString tabella = QStringLiteral("la tabella Dati è danneggiata: ");
    if (totali && lette < *totali) {
        const qint64 perse = *totali - lette;
        if (lette == 0)
            return tabella + (*totali == 1 ? QStringLiteral("la sua unica pratica non si può leggere")
                                           : QStringLiteral("nessuna delle %1 pratiche si può leggere").arg(n(*totali)));
        const QString senzaNumero =
            senzaRighe <= 0 ? QString()
            : QStringLiteral(", e di %1 di esse nessuna riga si è potuta leggere: la copia non ne conserva il numero")
                  .arg(senzaRighe == 1 ? QStringLiteral("una") : n(senzaRighe));
        return tabella +
               (perse == 1 ? QStringLiteral("1 pratica su %1 non si può leggere").arg(n(*totali))
                           : QStringLiteral("%1 pratiche su %2 non si possono leggere").arg(n(perse), n(*totali))) +
               senzaNumero;
    }
    if (!totali)
        return tabella + (lette == 0 ? QStringLiteral("nessuna pratica si può leggere")
                                     : QStringLiteral("alcune pratiche non si possono leggere, se ne leggono %1").arg(n(lette)));
    // Every case the table counts was read: the damage lies elsewhere in it.
    return danno + (lette == 1 ? QStringLiteral("; la sua unica pratica si legge")
                               : QStringLiteral("; le %1 pratiche si leggono tutte").arg(n(lette)));
}

QString MotivoCopiaIlleggibile(const QString &file, const DaoError &errore)
{
    if (const auto *c = dynamic_cast<const CopiaNonLeggibile *>(&errore))
        return c->motivo();
    if (const auto *j = dynamic_cast<const jet::ErroreLettura *>(&errore)) {
        // Rows of a table lost, the rest readable: the loss is the reason.
        if (j->perdita())
            return TestoRigheIlleggibili(*j->perdita());
        return QStringLiteral("il file del programma per Windows è danneggiato o illeggibile: ") + j->motivo();
    }
    if (QFileInfo(file).isFile() && QFileInfo(file).size() == 0)
        return QStringLiteral("il file è vuoto");
    if (jet::FileJet(file))
        return errore.number() == dao::err::FileNotFound
                   ? errore.description()
                   : QStringLiteral("il file del programma per Windows è danneggiato o illeggibile");
    const dao::FileCheck controllo = dao::checkFile(file, ChiaveDatabase());
    switch (controllo.state) {
    case dao::FileState::Missing:
        return QStringLiteral("il file non esiste più");
    // No page passes with the archive's key: another key, or the first
    // bytes of the file (from which the check of every page is made)
    // changed into others. The two look alike; first bytes erased are told
    // as damage by the check itself.
    case dao::FileState::WrongKey:
        return QStringLiteral("il file è danneggiato o protetto da un'altra chiave");
    case dao::FileState::NotADatabase:
        return QStringLiteral("il file non è un archivio di pratiche leggibile");
    case dao::FileState::Damaged:
    case dao::FileState::Truncated: {
        const QString perche = motivoDalControllo(controllo);
        return perche.isEmpty() ? QStringLiteral("il file è danneggiato") : perche;
    }
    // A folder, a device or another user's file: the file check's own words,
    // as the start says them of the archive.
    case dao::FileState::NotAFile:
    case dao::FileState::Unreadable:
        return motivoDalControllo(controllo);
    default:
        break;
    }
    // The file itself is sound: what was raised says what is missing.
    switch (errore.number()) {
    case dao::err::NotValidPassword:
        return QStringLiteral("l'archivio è protetto da una chiave diversa da quella di questo programma");
    case dao::err::NotADatabase:
        return QStringLiteral("il file non è un archivio di pratiche leggibile");
    case dao::err::TableNotFound:
        return kSenzaPratiche;
    default:
        return QStringLiteral("il file non si può leggere come archivio di pratiche (%1)").arg(errore.description());
    }
}

qint32 NumeroPiuAltoNeiMovimenti(dao::Database &copia, qint16 anno)
{
    if (!copia.hasTable(QStringLiteral("ScalTot")))
        return 0;
    // The key: Numero in 7 digits, Anno in 4, ProgressivoPratica in 4.
    auto rs = copia.OpenRecordset(QStringLiteral("SELECT Max(Val(Left(Chiave, 7))) AS M FROM ScalTot "
                                                 "WHERE Len(Chiave) = 15 AND Mid(Chiave, 8, 4) = ?;"),
                                  dao::RecordsetType::Snapshot,
                                  dao::Params{Variant(QStringLiteral("%1").arg(anno, 4, 10, QLatin1Char('0')))});
    return qint32(dao::nzLong(rs->Fields(QStringLiteral("M"))));
}

ConteggioCopia ContaPraticheCopia(const QString &file, const jet::Continua &continua)
{
    ConteggioCopia c;
    try {
        if (QFileInfo(file).isFile() && QFileInfo(file).size() == 0) {
            c.motivo = QStringLiteral("il file è vuoto");
            return c;
        }
        // Damaged: counted as the restore reads it. A Jet file is read
        // whole, as the restore reads it: damage in any of its tables is
        // found there, as the page check finds it in a copy of ours.
        if (jet::FileJet(file)) {
            PerditeCopia perdite;
            auto db = apriJet(file, &perdite, continua);
            const bool conPratiche = db->hasTable(QStringLiteral("Dati"));
            if (conPratiche)
                pesaPratiche(*db, perdite);
            db->close();
            if (!conPratiche) {
                c.motivo = kSenzaPratiche;
                return c;
            }
            c.pratiche = long(perdite.praticheLette);
            // A column read whole from its place is damage all the same: the
            // list tells it.
            c.motivo = (perdite.tabelle + perdite.letteDalPosto).join(QStringLiteral("; "));
            return c;
        }
        // A journal beside the copy: counted from a file of its own, as the
        // restore reads it.
        std::shared_ptr<CopiaDiLavoro> appoggio;
        QString letto = file;
        if (conGiornale(file)) {
            appoggio = copiaSenzaGiornale(file);
            letto = appoggio->percorso;
        }
        const dao::FileCheck controllo = dao::checkFile(letto, ChiaveDatabase());
        if (controllo.state == dao::FileState::Damaged && controllo.firstPageSound) {
            PerditeCopia perdite;
            auto db = apriNostra(letto, &perdite, controllo);
            pesaPratiche(*db, perdite);
            db->close();
            c.pratiche = long(perdite.praticheLette);
            c.motivo = perdite.tabelle.join(QStringLiteral("; "));
            return c;
        }
        auto db = ApriArchivio(letto, true);
        if (!db->hasTable(QStringLiteral("Dati"))) {
            db->close();
            // A damaged list of tables hides tables that are there.
            c.motivo = MotivoCopiaIlleggibile(letto, DaoError(dao::err::TableNotFound, QString()));
            return c;
        }
        // Rows that disagree with their index: counted as the restore reads
        // them, by the rows.
        if (const QStringList discordi = tabelleConIndiceDiscorde(*db); !discordi.isEmpty()) {
            db->close();
            db.reset();
            PerditeCopia perdite;
            auto perRighe = leggiPerRighe(letto, perdite, controllo, discordi);
            pesaPratiche(*perRighe, perdite);
            perRighe->close();
            c.pratiche = long(perdite.praticheLette);
            c.motivo = perdite.tabelle.join(QStringLiteral("; "));
            return c;
        }
        // A table without a field every layout has: counted as the restore reads it.
        PerditeCopia perdite;
        db = conICampiDiOgniStruttura(letto, db, &perdite);
        if (!perdite.isEmpty()) {
            pesaPratiche(*db, perdite);
            db->close();
            c.pratiche = long(perdite.praticheLette);
            c.motivo = perdite.tabelle.join(QStringLiteral("; "));
            return c;
        }
        auto rs = db->OpenRecordset(QStringLiteral("SELECT COUNT(*) as NumeroPratiche FROM Dati;"),
                                    dao::RecordsetType::Snapshot);
        c.pratiche = long(dao::nzLong(rs->Fields(QStringLiteral("NumeroPratiche"))));
        rs.reset();
        // Rows under a key of no case: the restore will ask about them.
        pesaPratiche(*db, perdite);
        c.motivo = perdite.tabelle.join(QStringLiteral("; "));
        db->close();
    } catch (const DaoError &e) {
        c.motivo = MotivoCopiaIlleggibile(file, e);
    }
    return c;
}

} // namespace archivio
