#include "archive/restore/CopiaSalvata.h"

#include "archive/backup/ComandoBackup.h"
#include "archive/restore/CampiDanneggiati.h"
#include "archive/restore/Riferimenti.h"
#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/FileCheck.h"
#include "platform/dao/IndexCheck.h"
#include "platform/dao/Recordset.h"
#include "platform/jet/LettoreJet.h"
#include "platform/sys/CartelleLavoro.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/CampiDiOgniStruttura.h"
#include "startup/upgrade/StrutturaPrecedente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

using dao::DaoError;
using dao::Variant;

namespace archivio
{

namespace
{

// What the merge reads of a backup: the tables a copy keeps, the bands of
// the older copies, and the catalogue when the copy is a case database itself.
const QStringList &tabelleSalvate()
{
    static const QStringList t = QString::fromUtf8(kTabelleSalvataggio).split(QLatin1Char('|')) +
                                 QStringList{QStringLiteral("TassiDebitori"), QStringLiteral("Salvataggi")};
    return t;
}

// Every table a restore reads of a copy: the cases' (tabelleSalvate), the
// reference figures the user typed, the password's mark.
const QStringList &tabelleLette()
{
    static const QStringList t = tabelleSalvate() + TabelleRiferimentoSalvate() +
                                 QStringList{QString::fromUtf8(kTabellaProtezione)};
    return t;
}

// Owns the work copy, which holds every case of the backup: it lies in a
// folder of its own marked as this run's, so that a run killed meanwhile
// leaves nothing the next start does not remove (sys::CartelleLavoro.h).
// Closes it and removes its folder when the last handle goes.
struct CopiaDiLavoro {
    dao::DatabasePtr db;
    sys::CartellaLavoro cartella;
    QString percorso;
    CopiaDiLavoro() : cartella(sys::creaCartellaCopiaDiLettura())
    {
        if (cartella.percorso.isEmpty())
            throw DaoError(dao::err::EngineError,
                           QStringLiteral("Impossibile creare la copia di lavoro in '%1'.")
                               .arg(QDir::toNativeSeparators(QDir::tempPath())));
        percorso = sys::fileCopiaDiLettura(cartella.percorso);
    }
    ~CopiaDiLavoro()
    {
        if (db && db->isOpen())
            db->close();
        db.reset();
        cartella.segno.reset();
        QDir(cartella.percorso).removeRecursively();
    }
};

// The page check of one of our files as the reason of a list that names the
// file already: "il file è danneggiato: ...".
QString motivoDalControllo(const dao::FileCheck &controllo)
{
    QString perche = dao::describeFileCheck(controllo, QString());
    if (perche.isEmpty())
        return perche;
    perche[0] = perche[0].toLower();
    if (perche.endsWith(QLatin1Char('.')))
        perche.chop(1);
    return perche;
}

const QString kSenzaPratiche = QStringLiteral("l'archivio non contiene la tabella delle pratiche");

bool eDati(const QString &tabella)
{
    return tabella.compare(QStringLiteral("Dati"), Qt::CaseInsensitive) == 0;
}

// A row of Dati whose key fields are all empty is no case: it is what a
// damaged page gave in place of one (it would stop the merge, which finds
// no case under no number). Returns how many went.
qint64 togliRigheSenzaNumero(dao::Database &db)
{
    if (!db.hasTable(QStringLiteral("Dati")))
        return 0;
    QStringList vuoti;
    for (const char *c : {"Anno", "Numero", "ProgressivoPratica"})
        if (EsisteCampo(db, QStringLiteral("Dati"), QString::fromLatin1(c)))
            vuoti << QStringLiteral("Nz([%1], 0) = 0").arg(QString::fromLatin1(c));
    if (EsisteCampo(db, QStringLiteral("Dati"), QStringLiteral("Chiave")))
        vuoti << QStringLiteral("Trim(Nz(Chiave, '')) = ''");
    if (vuoti.isEmpty())
        return 0;
    const long prima = ContaRecord(db, QStringLiteral("Dati"));
    db.Execute(QStringLiteral("DELETE * FROM Dati WHERE ") + vuoti.join(QStringLiteral(" AND ")), true);
    return prima - ContaRecord(db, QStringLiteral("Dati"));
}

// What the copy of a damaged file lacks: the damaged tables in words, the
// cases by name, the cases that read. `danni` gives, for each damaged table,
// the sentence of its damage and, for Dati, the cases the file says it holds
// (when it can tell). No case that can be read, of a table of cases that
// lost rows: the copy is refused.
struct DannoTabella {
    QString tabella;
    QString frase;
    std::optional<qint64> totali;
};

void descriviPerdite(dao::Database &db, const QList<DannoTabella> &danni, const QList<dao::LostRows> &tratti,
                     PerditeCopia &perdite)
{
    const qint64 senzaNumero = togliRigheSenzaNumero(db);
    perdite.praticheLette = db.hasTable(QStringLiteral("Dati")) ? ContaRecord(db, QStringLiteral("Dati")) : 0;
    bool datiDanneggiati = false;
    for (const DannoTabella &d : danni) {
        perdite.tabelleConRighePerse << d.tabella;
        if (!eDati(d.tabella)) {
            perdite.tabelle << d.frase;
            continue;
        }
        datiDanneggiati = true;
        const QString frase = TestoPraticheLette(perdite.praticheLette, d.totali, d.frase);
        if (perdite.praticheLette == 0 && d.totali.value_or(1) > 0)
            throw CopiaNonLeggibile(frase);
        perdite.tabelle.prepend(frase);
    }
    if (senzaNumero > 0 && !datiDanneggiati)
        perdite.tabelle.prepend(QStringLiteral("la tabella Dati è danneggiata: %1").arg(
            senzaNumero == 1 ? QStringLiteral("una sua riga non ha il numero della pratica")
                             : QStringLiteral("%1 sue righe non hanno il numero della pratica").arg(senzaNumero)));
    perdite.tratti = tratti;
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
            const PerditePratiche esito = PerditePerPratica(db, perdite.tratti);
            perdite.pratiche = contate;
            for (const PerditaPratica &p : esito.pratiche)
                if (!chiaviContate.contains(p.tabella.toLower() + QLatin1Char('|') + p.chiave))
                    perdite.pratiche << p;
            std::stable_sort(perdite.pratiche.begin(), perdite.pratiche.end(),
                             [](const PerditaPratica &a, const PerditaPratica &b) {
                                 return a.senzaDati != b.senzaDati ? b.senzaDati : a.chiave < b.chiave;
                             });
            perdite.movimentiPersi = esito.movimentiPersi || !contate.isEmpty();
        }
    } catch (const DaoError &) {
        // A copy of an older layout: its losses are named by table only.
    }
}

bool eScalTot(const QString &tabella)
{
    return tabella.compare(QStringLiteral("ScalTot"), Qt::CaseInsensitive) == 0;
}

// "il campo AnticipoE", "i campi Capitale e CapitaleE".
QString nomiCampi(const QStringList &campi)
{
    if (campi.size() == 1)
        return QStringLiteral("il campo ") + campi[0];
    return QStringLiteral("i campi ") +
           QStringList(campi.mid(0, campi.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" e ") +
           campi.last();
}

// "la tabella ScalTot è danneggiata: non ha il campo AnticipoE, e nessuna
// delle sue 240 righe si può leggere".
// "il campo Causale vi ha un tipo che non è il suo": fields of a Jet copy
// left out for a damaged type (`tipi`), named so in place of "non ha".
QString campiAssenti(const QStringList &campi, const QStringList &tipi)
{
    const bool tuttiTipi = std::all_of(campi.cbegin(), campi.cend(),
                                       [&](const QString &c) { return tipi.contains(c, Qt::CaseInsensitive); });
    if (!tuttiTipi)
        return QStringLiteral("non ha ") + nomiCampi(campi);
    return nomiCampi(campi) + (campi.size() == 1 ? QStringLiteral(" vi ha un tipo che non è il suo")
                                                 : QStringLiteral(" vi hanno un tipo che non è il loro"));
}

QString testoCampiMancanti(const QString &tabella, const QStringList &campi, qint64 righe,
                           const QStringList &tipi = {})
{
    const QLocale it(QLocale::Italian);
    QString testo = QStringLiteral("la tabella %1 è danneggiata: %2").arg(tabella, campiAssenti(campi, tipi));
    if (righe <= 0)
        return testo;
    if (eDati(tabella))
        return testo +
               (righe == 1
                    ? QStringLiteral(", e la sua unica pratica non si può leggere")
                    : QStringLiteral(", e nessuna delle %1 pratiche si può leggere").arg(it.toString(righe)));
    return testo +
           (righe == 1
                ? QStringLiteral(", e la sua unica riga non si può leggere")
                : QStringLiteral(", e nessuna delle sue %1 righe si può leggere").arg(it.toString(righe)));
}

// The tables of the cases' figures, which must hold every field their
// layout has (CampiDiOgniStruttura).
const QStringList &tabelleConStruttura()
{
    static const QStringList t = {QStringLiteral("Dati"), QStringLiteral("ScalTot"),
                                  QStringLiteral("Scaglioni")};
    return t;
}

bool mancaUnCampo(dao::Database &db, OrigineStruttura origine)
{
    for (const QString &t : tabelleConStruttura())
        if (!CampiMancanti(db, t, origine).isEmpty())
            return true;
    return false;
}

// "la tabella Dati è danneggiata: non ha il campo TassoUsura, che nelle sue
// 20 pratiche resta com'è in una copia che non lo ha".
QString testoCampiIncerti(const QString &tabella, const QStringList &campi, qint64 righe,
                          const QStringList &tipi = {})
{
    const QLocale it(QLocale::Italian);
    const bool uno = campi.size() == 1;
    const QString dove =
        eDati(tabella) ? (righe == 1 ? QStringLiteral("nella sua unica pratica")
                                     : QStringLiteral("nelle sue %1 pratiche").arg(it.toString(righe)))
                       : (righe == 1 ? QStringLiteral("nella sua unica riga")
                                     : QStringLiteral("nelle sue %1 righe").arg(it.toString(righe)));
    const QString assenti = campiAssenti(campi, tipi);
    return QStringLiteral("la tabella %1 è danneggiata: %2, %3 %4 %5 com'è in una copia che non %6 ha")
        .arg(tabella, assenti, assenti.startsWith(QLatin1String("non ha")) ? QStringLiteral("che") : QStringLiteral("e"),
             dove, uno ? QStringLiteral("resta") : QStringLiteral("restano"),
             uno ? QStringLiteral("lo") : QStringLiteral("li"));
}

// A table that lacks a field every layout has was damaged where its fields
// are listed: each of its rows holds a value that cannot be told, and none
// of them comes in, rather than with a default in that value's place (an
// amount of 0,00). Without Dati's fields no case reads, and the copy is
// refused. The movements go named by their cases, with how many they were,
// so that a case of the archive keeps its own (ClassificaPratiche). With
// `perdite` null any such table refuses the copy. `db` is a work copy.
//
// In a copy of the earlier program read with `perdite`, a field whose name
// was damaged and that its place and type tell comes in under its own name,
// and is named (CampiDanneggiati.h). A field an older layout lacks comes in
// as from such a copy, its rows named with it, when the table holds part of
// the group the upgrade adds it with, or a column with a damaged name may
// be it.
//
// `tipi` names the fields of a Jet copy left out for a damaged type
// ("Tabella.Campo"): each is named so, and one that an older layout lacks
// is named with its rows as an uncertain one.
void controllaCampi(dao::Database &db, OrigineStruttura origine, PerditeCopia *perdite,
                    const QStringList &tipi = {})
{
    for (const QString &tabella : tabelleConStruttura()) {
        QStringList tipiQui;
        for (const QString &t : tipi)
            if (t.section(QLatin1Char('.'), 0, 0).compare(tabella, Qt::CaseInsensitive) == 0)
                tipiQui << t.section(QLatin1Char('.'), 1);
        CampiDanneggiati danneggiati;
        if (perdite && origine == OrigineStruttura::ProgrammaPrecedente) {
            danneggiati = RiconosciCampiDanneggiati(db, tabella);
            for (const CampoRinominato &c : std::as_const(danneggiati.rinominati))
                perdite->tabelle << TestoCampoRinominato(tabella, c);
        }
        const QStringList mancanti = CampiMancanti(db, tabella, origine);
        const QStringList diOgni = CampiDiOgniStruttura(tabella, origine);
        QStringList essenziali, incerti;
        for (const QString &c : mancanti)
            (diOgni.contains(c, Qt::CaseInsensitive) ? essenziali : incerti) << c;
        for (const QString &c : std::as_const(danneggiati.incerti))
            if (!diOgni.contains(c, Qt::CaseInsensitive) && !incerti.contains(c, Qt::CaseInsensitive))
                incerti << c;
        // A field of a later layout left out for its type: the rows come in
        // as from a copy without it, and it is named.
        for (const QString &c : std::as_const(tipiQui))
            if (!diOgni.contains(c, Qt::CaseInsensitive) && !incerti.contains(c, Qt::CaseInsensitive))
                incerti << c;
        if (essenziali.isEmpty() && !incerti.isEmpty() && perdite) {
            perdite->tabelle << testoCampiIncerti(tabella, incerti, ContaRecord(db, tabella), tipiQui);
            continue;
        }
        if (mancanti.isEmpty())
            continue;
        const QString frase = testoCampiMancanti(tabella, mancanti, ContaRecord(db, tabella), tipiQui);
        if (!perdite || eDati(tabella))
            throw CopiaNonLeggibile(frase);
        if (eScalTot(tabella) && db.hasTable(QStringLiteral("Dati"))) {
            QList<PerditaPratica> pratiche;
            auto rs = db.OpenRecordset(
                QStringLiteral("SELECT M.Chiave AS K, Count(*) AS N FROM ScalTot AS M "
                               "WHERE EXISTS (SELECT * FROM Dati AS D WHERE D.Chiave = M.Chiave) "
                               "GROUP BY M.Chiave ORDER BY M.Chiave"),
                dao::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->MoveNext()) {
                PerditaPratica p;
                p.chiave = dao::nzString(rs->Fields(QStringLiteral("K")));
                p.mancanti = dao::nzLong(rs->Fields(QStringLiteral("N")));
                pratiche << p;
            }
            rs.reset();
            perdite->pratiche = pratiche;
        }
        db.Execute(QStringLiteral("DELETE * FROM [%1]").arg(tabella), true);
        perdite->tabelle << frase;
        perdite->tabelleConRighePerse << tabella;
    }
}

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
    // A column whose type was damaged: read by its place as its layout's
    // type, or left out; either way the copy is not what it was.
    QStringList tipiIlleggibili;
    for (const jet::TipoDanneggiato &d : std::as_const(tipi.danneggiati)) {
        if (!perdite)
            throw CopiaNonLeggibile(d.motivo());
        if (!d.letta && tabelleConStruttura().contains(d.tabella, Qt::CaseInsensitive))
            tipiIlleggibili << d.tabella + QLatin1Char('.') + d.campo;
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
                tratti << dao::LostRows{p.tabella, 0, 0, -1};
                continue;
            }
            danni << DannoTabella{p.tabella, p.motivo(), p.totali};
            tratti << p.tratti;
            // Rows lost where the reader cannot place them: the cases are
            // named all the same, from what the copy's tables hold.
            if (p.tratti.isEmpty() && p.illeggibili > 0)
                tratti << dao::LostRows{p.tabella, 0, 0, p.illeggibili};
            // A table of movements that counts more rows than its pages
            // hold may have lost them where no page shows it: its cases are
            // weighed as after a loss that cannot be placed.
            else if (p.tratti.isEmpty() && p.dichiarate > p.totali && eScalTot(p.tabella))
                tratti << dao::LostRows{p.tabella, 0, 0, p.dichiarate - p.totali};
        }
        descriviPerdite(*copia->db, danni, tratti, *perdite);
    }
    controllaCampi(*copia->db, OrigineStruttura::ProgrammaPrecedente, perdite, tipiIlleggibili);
    return dao::DatabasePtr(copia, copia->db.get());
}

// A sound copy of ours `db` (of `file`) as it is, or, when a table of it
// lacks a field every layout of ours has, a work copy of it read as
// controllaCampi says.
dao::DatabasePtr conICampiDiOgniStruttura(const QString &file, dao::DatabasePtr db, PerditeCopia *perdite)
{
    if (!mancaUnCampo(*db, OrigineStruttura::Nostra))
        return db;
    // Refused as it is, before a work copy is made for nothing.
    if (!perdite || !CampiMancanti(*db, QStringLiteral("Dati"), OrigineStruttura::Nostra).isEmpty()) {
        try {
            controllaCampi(*db, OrigineStruttura::Nostra, nullptr);
        } catch (...) {
            db->close();
            throw;
        }
    }
    db->close();
    db.reset();
    auto copia = std::make_shared<CopiaDiLavoro>();
    if (!QFile::copy(file, copia->percorso))
        throw DaoError(dao::err::EngineError, QStringLiteral("Impossibile creare la copia di lavoro in '%1'.")
                                                  .arg(QDir::toNativeSeparators(QDir::tempPath())));
    QFile(copia->percorso).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    copia->db = ApriArchivio(copia->percorso);
    controllaCampi(*copia->db, OrigineStruttura::Nostra, perdite);
    perdite->praticheLette = ContaRecord(*copia->db, QStringLiteral("Dati"));
    return dao::DatabasePtr(copia, copia->db.get());
}

// "la tabella Dati è danneggiata: le sue righe non corrispondono al suo
// indice": a table whose rows disagree with its own index.
QString testoIndiceDiscorde(const QString &tabella)
{
    return QStringLiteral("la tabella %1 è danneggiata: le sue righe non corrispondono al suo indice").arg(tabella);
}

// The tables a restore reads, of those whose rows disagree with an index of
// theirs (dao::tablesOutOfStepWithIndexes): a table no restore reads, or
// one of the layer's own, costs the restore nothing.
QStringList tabelleConIndiceDiscorde(dao::Database &db)
{
    QStringList lette;
    for (const QString &t : dao::tablesOutOfStepWithIndexes(db))
        if (tabelleLette().contains(t, Qt::CaseInsensitive))
            lette << t;
    return lette;
}

// A copy of ours read row by row into a work copy (dao::salvage), past the
// pages that fail their check (`controllo`) and without its indexes, which
// are made again from the rows: what it lacks goes to `perdite`. `discordi`:
// the tables whose rows disagree with their index, named as damaged though
// every row of them reads.
dao::DatabasePtr leggiPerRighe(const QString &file, PerditeCopia &perdite, const dao::FileCheck &controllo,
                               const QStringList &discordi)
{
    const auto motivo = [&] {
        return discordi.isEmpty() ? motivoDalControllo(controllo) : testoIndiceDiscorde(discordi.first());
    };
    auto copia = std::make_shared<CopiaDiLavoro>();
    dao::SalvageReport r;
    try {
        r = dao::salvage(file, copia->percorso, ChiaveDatabase());
    } catch (const DaoError &) {
        throw CopiaNonLeggibile(motivo());
    }
    QList<DannoTabella> danni;
    bool persoSoloAltrove = !r.tablesWithLosses.isEmpty();
    for (const QString &t : std::as_const(r.tablesWithLosses)) {
        // The layer's own tables are no tables of the user's: a loss
        // there is named by the page check, below.
        if (t.startsWith(QLatin1String("_vestro_"), Qt::CaseInsensitive)) {
            persoSoloAltrove = false;
            continue;
        }
        // A table no restore reads (the supplied rates of a whole
        // archive used as a copy, which every archive holds) costs
        // the restore nothing.
        if (!tabelleLette().contains(t, Qt::CaseInsensitive))
            continue;
        persoSoloAltrove = false;
        DannoTabella d{t, QStringLiteral("la tabella %1 è danneggiata: alcune sue righe non si possono leggere").arg(t),
                       std::nullopt};
        if (r.counted.contains(t)) {
            d.totali = r.counted.value(t);
            jet::RigheIlleggibili conto;
            conto.tabella = t;
            conto.totali = *d.totali;
            conto.illeggibili = *d.totali - r.copied.value(t);
            if (conto.illeggibili > 0)
                d.frase = conto.motivo();
        }
        danni << d;
    }
    copia->db = dao::Database::open(copia->percorso, ChiaveDatabase());
    // A table whose rows disagree with its index lost no row: each was read
    // by the table's own pages, and the cases it holds are as many as read.
    for (const QString &t : discordi) {
        if (r.tablesWithLosses.contains(t, Qt::CaseInsensitive))
            continue;
        DannoTabella d{t, testoIndiceDiscorde(t), std::nullopt};
        if (eDati(t) && copia->db->hasTable(t))
            d.totali = ContaRecord(*copia->db, t);
        danni << d;
    }
    descriviPerdite(*copia->db, danni, r.lost, perdite);
    controllaCampi(*copia->db, OrigineStruttura::Nostra, &perdite);
    // Damage where no row was lost (an index, the list of fields)
    // is named all the same: the copy was not whole.
    if (perdite.isEmpty() && !persoSoloAltrove)
        perdite.tabelle << motivo();
    return dao::DatabasePtr(copia, copia->db.get());
}

// `controllo`: the file's page check (dao::checkFile with the archive's key).
dao::DatabasePtr apriNostra(const QString &file, PerditeCopia *perdite, const dao::FileCheck &controllo)
{
    switch (controllo.state) {
    case dao::FileState::Sound:
    case dao::FileState::Plain:
    case dao::FileState::Unchecked:
        break;
    case dao::FileState::Missing:
        throw DaoError(dao::err::FileNotFound,
                       QStringLiteral("Impossibile trovare il file '%1'.").arg(QDir::toNativeSeparators(file)));
    case dao::FileState::Damaged:
        if (perdite && controllo.firstPageSound)
            return leggiPerRighe(file, *perdite, controllo, {});
        throw CopiaNonLeggibile(motivoDalControllo(controllo));
    default:
        throw CopiaNonLeggibile(MotivoCopiaIlleggibile(file, DaoError(dao::err::NotADatabase, QString())));
    }
    dao::DatabasePtr db;
    try {
        db = ApriArchivio(file, true);
    } catch (const DaoError &e) {
        throw CopiaNonLeggibile(MotivoCopiaIlleggibile(file, e));
    }
    // Every page passes its check, yet a page of rows may have been written
    // without the pages of its index: a read through the index would take
    // one case's rows for another's, and stop the merge on an engine error
    // that says nothing of the copy. Such a copy is read by its rows.
    const QStringList discordi = tabelleConIndiceDiscorde(*db);
    if (!discordi.isEmpty()) {
        db->close();
        db.reset();
        if (!perdite)
            throw CopiaNonLeggibile(testoIndiceDiscorde(discordi.first()));
        return leggiPerRighe(file, *perdite, controllo, discordi);
    }
    return conICampiDiOgniStruttura(file, db, perdite);
}

// A copy of ours with a journal beside it ("-journal": a write to the file
// that never finished, or a file that came with it from elsewhere). The
// engine would play the journal back into the copy, which a restore never
// writes, and refuses meanwhile to read the copy unwritten, as if it were a
// file of read-only media. The copy is read from a file of its own in the
// restore's work folder, without the journal: what it holds is then checked
// page by page and against its indexes, as any copy is.
bool conGiornale(const QString &file)
{
    return QFileInfo::exists(file + QStringLiteral("-journal"));
}

std::shared_ptr<CopiaDiLavoro> copiaSenzaGiornale(const QString &file)
{
    auto copia = std::make_shared<CopiaDiLavoro>();
    if (!QFile::copy(file, copia->percorso))
        throw DaoError(dao::err::EngineError, QStringLiteral("Impossibile creare la copia di lavoro in '%1'.")
                                                  .arg(QDir::toNativeSeparators(QDir::tempPath())));
    QFile(copia->percorso).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return copia;
}

// A database read from `appoggio` (copiaSenzaGiornale), which lives as long
// as the handle and goes with it.
dao::DatabasePtr tenendo(std::shared_ptr<CopiaDiLavoro> appoggio, dao::DatabasePtr db)
{
    struct Tenuta {
        std::shared_ptr<CopiaDiLavoro> appoggio;
        dao::DatabasePtr db;
        ~Tenuta()
        {
            if (db && db->isOpen())
                db->close();
            db.reset();
        }
    };
    auto t = std::make_shared<Tenuta>();
    t->appoggio = std::move(appoggio);
    t->db = std::move(db);
    return dao::DatabasePtr(t, t->db.get());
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

QString TestoPraticheLette(qint64 lette, std::optional<qint64> totali, const QString &danno)
{
    const QLocale it(QLocale::Italian);
    const auto n = [&it](qint64 v) { return it.toString(v); };
    const QString tabella = QStringLiteral("la tabella Dati è danneggiata: ");
    if (totali && lette < *totali) {
        const qint64 perse = *totali - lette;
        if (lette == 0)
            return tabella + (*totali == 1 ? QStringLiteral("la sua unica pratica non si può leggere")
                                           : QStringLiteral("nessuna delle %1 pratiche si può leggere").arg(n(*totali)));
        return tabella + (perse == 1 ? QStringLiteral("1 pratica su %1 non si può leggere").arg(n(*totali))
                                     : QStringLiteral("%1 pratiche su %2 non si possono leggere").arg(n(perse), n(*totali)));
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
    // changed. The two look alike.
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
            db->close();
            if (!conPratiche) {
                c.motivo = kSenzaPratiche;
                return c;
            }
            c.pratiche = long(perdite.praticheLette);
            c.motivo = perdite.tabelle.join(QStringLiteral("; "));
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
            perRighe->close();
            c.pratiche = long(perdite.praticheLette);
            c.motivo = perdite.tabelle.join(QStringLiteral("; "));
            return c;
        }
        // A table without a field every layout has: counted as the restore reads it.
        PerditeCopia perdite;
        db = conICampiDiOgniStruttura(letto, db, &perdite);
        if (!perdite.isEmpty()) {
            db->close();
            c.pratiche = long(perdite.praticheLette);
            c.motivo = perdite.tabelle.join(QStringLiteral("; "));
            return c;
        }
        auto rs = db->OpenRecordset(QStringLiteral("SELECT COUNT(*) as NumeroPratiche FROM Dati;"),
                                    dao::RecordsetType::Snapshot);
        c.pratiche = long(dao::nzLong(rs->Fields(QStringLiteral("NumeroPratiche"))));
        rs.reset();
        db->close();
    } catch (const DaoError &e) {
        c.motivo = MotivoCopiaIlleggibile(file, e);
    }
    return c;
}

} // namespace archivio
