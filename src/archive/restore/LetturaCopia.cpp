#include "archive/restore/LetturaCopia.h"

#include "archive/backup/ComandoBackup.h"
#include "archive/restore/CampiDanneggiati.h"
#include "archive/restore/Riferimenti.h"
#include "common/dbhelpers/ChiavePratica.h"
#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/Recordset.h"
#include "startup/registro/ContiMovimenti.h"
#include "startup/registro/PerditePratiche.h"
#include "startup/schema/Schema.h"

#include <QDir>
#include <QLocale>

#include <algorithm>
#include <vector>

using dao::DaoError;

namespace archivio::copia
{

const QStringList &tabelleSalvate()
{
    static const QStringList t = QString::fromUtf8(kTabelleSalvataggio).split(QLatin1Char('|')) +
                                 QStringList{QStringLiteral("TassiDebitori"), QStringLiteral("Salvataggi")};
    return t;
}

const QStringList &tabelleLette()
{
    static const QStringList t = tabelleSalvate() + TabelleRiferimentoSalvate() +
                                 QStringList{QString::fromUtf8(kTabellaProtezione)};
    return t;
}

CopiaDiLavoro::CopiaDiLavoro() : cartella(sys::creaCartellaCopiaDiLettura())
{
    if (cartella.percorso.isEmpty())
        throw DaoError(dao::err::EngineError, QStringLiteral("Impossibile creare la copia di lavoro in '%1'.")
                                                  .arg(QDir::toNativeSeparators(QDir::tempPath())));
    percorso = sys::fileCopiaDiLettura(cartella.percorso);
}

CopiaDiLavoro::~CopiaDiLavoro()
{
    if (db && db->isOpen())
        db->close();
    db.reset();
    cartella.segno.reset();
    QDir(cartella.percorso).removeRecursively();
}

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
const QString kSenzaTabelle = QStringLiteral("nel file del programma per Windows non si trova nessuna tabella delle "
                                             "pratiche: il file è danneggiato dove elenca le sue tabelle, o non è un "
                                             "salvataggio");

bool eDati(const QString &tabella)
{
    return tabella.compare(QStringLiteral("Dati"), Qt::CaseInsensitive) == 0;
}

bool eScalTot(const QString &tabella)
{
    return tabella.compare(QStringLiteral("ScalTot"), Qt::CaseInsensitive) == 0;
}

namespace
{

// A row of Dati whose number cannot be read (a part of it empty, or every
// part 0) and whose key makes no case's number is no case: it is what a
// damaged page gave in place of one (it would stop the merge, which finds no
// case under no number, or the archive's index, which takes none). One whose
// key makes a number is weighed by the rule of the keys (RegolaChiavi).
// Returns how many went.
qint64 togliRigheSenzaNumero(dao::Database &db)
{
    if (!db.hasTable(QStringLiteral("Dati")))
        return 0;
    QStringList campi;
    for (const char *c : {"Anno", "Numero", "ProgressivoPratica"})
        if (EsisteCampo(db, QStringLiteral("Dati"), QString::fromLatin1(c)))
            campi << QStringLiteral("[%1]").arg(QString::fromLatin1(c));
    const bool conChiave = EsisteCampo(db, QStringLiteral("Dati"), QStringLiteral("Chiave"));
    if (campi.isEmpty() && !conChiave)
        return 0;
    QList<qint64> via;
    {
        auto rs = db.OpenRecordset(QStringLiteral("SELECT rowid AS R%1%2 FROM Dati")
                                       .arg(campi.isEmpty() ? QString() : QStringLiteral(", ") + campi.join(QStringLiteral(", ")),
                                            conChiave ? QStringLiteral(", Chiave") : QString()),
                                   dao::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->MoveNext()) {
            bool vuoto = false, zero = true;
            for (qsizetype k = 0; k < campi.size(); ++k) {
                const dao::Variant v = rs->Fields(int(k + 1));
                vuoto = vuoto || v.isNull();
                try {
                    zero = zero && dao::nzLong(v) == 0;
                } catch (const DaoError &) {
                    // A number that is no number is weighed by the merge, which names it.
                    zero = false;
                }
            }
            const bool senzaNumero = vuoto || zero;
            const QString chiave = conChiave ? dao::nzString(rs->Fields(QStringLiteral("Chiave"))) : QString();
            if (senzaNumero && !NumeroDellaChiave(chiave))
                via << dao::nzLong(rs->Fields(QStringLiteral("R")));
        }
    }
    for (const qint64 r : std::as_const(via))
        db.Execute(QStringLiteral("DELETE FROM Dati WHERE rowid = ?"), {dao::Variant(r)}, true);
    return via.size();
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
// "il campo Causale vi ha un tipo che non è il suo", "il campo Tasso vi è
// dato in un posto che non è il suo": fields of a Jet copy left out for a
// damaged type or place (`lasciati`), named so in place of "non ha".
QString campiAssenti(const QStringList &campi, const QList<jet::TipoDanneggiato> &lasciati)
{
    const auto lasciato = [&](const QString &c) -> const jet::TipoDanneggiato * {
        for (const jet::TipoDanneggiato &d : lasciati)
            if (d.campo.compare(c, Qt::CaseInsensitive) == 0)
                return &d;
        return nullptr;
    };
    if (!std::all_of(campi.cbegin(), campi.cend(), lasciato))
        return QStringLiteral("non ha ") + nomiCampi(campi);
    if (campi.size() == 1)
        return nomiCampi(campi) + QLatin1Char(' ') + lasciato(campi[0])->difetto();
    const bool tuttiPosti =
        std::all_of(campi.cbegin(), campi.cend(), [&](const QString &c) { return lasciato(c)->posto; });
    const bool tuttiTipi =
        std::none_of(campi.cbegin(), campi.cend(), [&](const QString &c) { return lasciato(c)->posto; });
    return nomiCampi(campi) + (tuttiPosti   ? QStringLiteral(" vi sono dati in posti che non sono i loro")
                               : tuttiTipi ? QStringLiteral(" vi hanno un tipo che non è il loro")
                                           : QStringLiteral(" vi hanno un tipo o un posto che non è il loro"));
}

QString testoCampiMancanti(const QString &tabella, const QStringList &campi, qint64 righe,
                           const QList<jet::TipoDanneggiato> &tipi = {})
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

// "la tabella Dati è danneggiata: non ha il campo TassoUsura, che nelle sue
// 20 pratiche resta com'è in una copia che non lo ha".
QString testoCampiIncerti(const QString &tabella, const QStringList &campi, qint64 righe,
                          const QList<jet::TipoDanneggiato> &tipi = {})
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

} // namespace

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
        perdite.dannoDati = d.frase;
        perdite.praticheDati = d.totali;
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

void controllaCampi(dao::Database &db, OrigineStruttura origine, PerditeCopia *perdite,
                    const QList<jet::TipoDanneggiato> &tipi)
{
    for (const QString &tabella : tabelleConStruttura()) {
        QList<jet::TipoDanneggiato> tipiQui;
        for (const jet::TipoDanneggiato &t : tipi)
            if (t.tabella.compare(tabella, Qt::CaseInsensitive) == 0)
                tipiQui << t;
        CampiDanneggiati danneggiati;
        if (perdite && origine == OrigineStruttura::ProgrammaPrecedente) {
            danneggiati = RiconosciCampiDanneggiati(db, tabella);
            for (const CampoRinominato &c : std::as_const(danneggiati.rinominati))
                perdite->tabelle << TestoCampoRinominato(tabella, c);
        }
        QStringList mancanti = CampiMancanti(db, tabella, origine);
        // A figure the merge writes again from the case's other rows (its
        // count of movements): the rows come in without it, and the copy
        // loses nothing by it.
        for (const QString &c : QStringList(mancanti)) {
            if (!CampoRiscritto(tabella, c))
                continue;
            mancanti.removeAll(c);
            if (!perdite)
                continue;
            const auto lasciato = std::find_if(tipiQui.cbegin(), tipiQui.cend(), [&](const jet::TipoDanneggiato &t) {
                return t.campo.compare(c, Qt::CaseInsensitive) == 0;
            });
            perdite->letteDalPosto << QStringLiteral("la tabella %1 è danneggiata: il campo %2 %3; è un conto che il "
                                                     "ripristino riscrive dalle righe di ogni pratica")
                                          .arg(tabella, c,
                                               lasciato != tipiQui.cend() ? lasciato->difetto()
                                                                          : QStringLiteral("non vi si trova"));
        }
        const QStringList diOgni = CampiDiOgniStruttura(tabella, origine);
        QStringList essenziali, incerti;
        for (const QString &c : mancanti)
            (diOgni.contains(c, Qt::CaseInsensitive) ? essenziali : incerti) << c;
        for (const QString &c : std::as_const(danneggiati.incerti))
            if (!diOgni.contains(c, Qt::CaseInsensitive) && !incerti.contains(c, Qt::CaseInsensitive))
                incerti << c;
        // A field of a later layout left out for its type: the rows come in
        // as from a copy without it, and it is named.
        for (const jet::TipoDanneggiato &t : std::as_const(tipiQui))
            if (!diOgni.contains(t.campo, Qt::CaseInsensitive) && !incerti.contains(t.campo, Qt::CaseInsensitive))
                incerti << t.campo;
        if (essenziali.isEmpty() && !incerti.isEmpty() && perdite) {
            perdite->tabelle << testoCampiIncerti(tabella, incerti, ContaRecord(db, tabella), tipiQui);
            continue;
        }
        if (mancanti.isEmpty())
            continue;
        const QString frase = testoCampiMancanti(tabella, mancanti, ContaRecord(db, tabella), tipiQui);
        if (!perdite || eDati(tabella))
            throw CopiaNonLeggibile(frase);
        // Every case whose rows the table held is named with them (under its
        // key, or the key its number makes, which it may come in under); of
        // the bands, which carry no count, where some lay under a key no
        // case carries, every other case may have lost them too.
        if (db.hasTable(QStringLiteral("Dati")) && EsisteCampo(db, tabella, QStringLiteral("Chiave"))) {
            QSet<QString> casi;      // folded
            QStringList chiaviDati;  // as the rows carry them
            {
                const bool conNumero = EsisteCampo(db, QStringLiteral("Dati"), QStringLiteral("Anno")) &&
                                       EsisteCampo(db, QStringLiteral("Dati"), QStringLiteral("Numero")) &&
                                       EsisteCampo(db, QStringLiteral("Dati"), QStringLiteral("ProgressivoPratica"));
                auto rs = db.OpenRecordset(conNumero ? QStringLiteral("SELECT Chiave, Anno, Numero, ProgressivoPratica FROM Dati")
                                                     : QStringLiteral("SELECT Chiave FROM Dati"),
                                           dao::RecordsetType::Snapshot);
                for (; !rs->eof(); rs->MoveNext()) {
                    const QString chiave = dao::nzString(rs->Fields(QStringLiteral("Chiave")));
                    chiaviDati << chiave;
                    casi.insert(chiave.trimmed().toCaseFolded());
                    if (!conNumero)
                        continue;
                    try {
                        casi.insert(ChiavePratica(qint32(dao::nzLong(rs->Fields(QStringLiteral("Numero")))),
                                                  qint16(dao::nzLong(rs->Fields(QStringLiteral("Anno")))),
                                                  qint16(dao::nzLong(rs->Fields(QStringLiteral("ProgressivoPratica")))))
                                        .toCaseFolded());
                    } catch (const DaoError &) {
                        // A number that is no number makes no key.
                    }
                }
            }
            QSet<QString> conRighe;
            bool senzaPratica = false;
            auto rs = db.OpenRecordset(
                QStringLiteral("SELECT Chiave AS K, Count(*) AS N FROM [%1] GROUP BY Chiave ORDER BY Chiave").arg(tabella),
                dao::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->MoveNext()) {
                const QString chiave = dao::nzString(rs->Fields(QStringLiteral("K")));
                if (chiave.trimmed().isEmpty() || !casi.contains(chiave.trimmed().toCaseFolded())) {
                    senzaPratica = true;
                    continue;
                }
                PerditaPratica p;
                p.chiave = chiave;
                p.mancanti = dao::nzLong(rs->Fields(QStringLiteral("N")));
                p.tabella = tabella;
                conRighe.insert(chiave.trimmed().toCaseFolded());
                perdite->pratiche << p;
            }
            rs.reset();
            if (senzaPratica && !eScalTot(tabella))
                for (const QString &chiave : std::as_const(chiaviDati)) {
                    if (chiave.trimmed().isEmpty() || conRighe.contains(chiave.trimmed().toCaseFolded()))
                        continue;
                    conRighe.insert(chiave.trimmed().toCaseFolded());
                    PerditaPratica p;
                    p.chiave = chiave;
                    p.tabella = tabella;
                    p.forse = true;
                    perdite->pratiche << p;
                }
        }
        db.Execute(QStringLiteral("DELETE * FROM [%1]").arg(tabella), true);
        perdite->tabelle << frase;
        perdite->tabelleConRighePerse << tabella;
    }
}

} // namespace archivio::copia
