#include "archive/restore/Ripristino.h"
#include "common/core/Agganci.h"

#include "archive/restore/CopiaSalvata.h"
#include "casefile/management/RaccoltaInformazioni.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "startup/avvio/Avvio.h"
#include "startup/avvio/StatoProgramma.h"
#include "startup/schema/Schema.h"

#include <QDir>
#include <QFileInfo>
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

void UnisciPratiche(UnionePratiche &unione, const ElenchiPratiche &elenchi, const PassiRipristino &passo)
{
    for (const QString &chiave : std::as_const(elenchi.daSostituire)) {
        passo([&] { unione.AggiornaDati(chiave); });
        passo([&] { unione.AggiornaScalTot(chiave); });
        passo([&] { unione.AggiornaScaglioni(chiave); });
        passo([&] { unione.AggiornaRaccoltaInformazioni(chiave); });
    }
    for (const QString &chiave : std::as_const(elenchi.daAggiungere)) {
        passo([&] { unione.AggiungiDati(chiave); });
        passo([&] { unione.AggiungiScalTot(chiave); });
        passo([&] { unione.AggiungiScaglioni(chiave); });
        passo([&] { unione.AggiungiRaccoltaInformazioni(chiave); });
    }
}

ElenchiPratiche ClassificaPratiche(dao::Database &archivio, dao::Database &backup,
                                   const std::optional<QDateTime> &dataBackup)
{
    ElenchiPratiche elenchi;
    auto dati = archivio.OpenRecordset(QStringLiteral("Dati"), RecordsetType::Table);
    dati->setIndex(QStringLiteral("PrimaryKey"));
    auto righe =
        backup.OpenRecordset(QStringLiteral("SELECT * FROM Dati ORDER BY Anno, Numero, ProgressivoPratica;"),
                             RecordsetType::ForwardOnly);
    const bool conData = EsisteCampo(backup, QStringLiteral("Dati"), QStringLiteral("UltimaModifica"));
    while (!righe->eof()) {
        dati->Seek(QStringLiteral("="),
                   Params{righe->Fields(QStringLiteral("Anno")), righe->Fields(QStringLiteral("Numero")),
                          righe->Fields(QStringLiteral("ProgressivoPratica"))});
        const QString chiave = dao::nzString(righe->Fields(QStringLiteral("Chiave")));
        if (dati->NoMatch()) {
            elenchi.daAggiungere << chiave;
        } else {
            Variant riferimento;
            if (conData)
                riferimento = righe->Fields(QStringLiteral("UltimaModifica"));
            if (riferimento.isNull() || riferimento.isEmpty()) {
                if (!dataBackup || !dataBackup->isValid())
                    throw DaoError(dao::err::TypeMismatch, QStringLiteral("Tipo non corrispondente"));
                riferimento = Variant(*dataBackup);
            }
            const Variant corrente = dati->Fields(QStringLiteral("UltimaModifica"));
            if (!corrente.isNull() && !corrente.isEmpty() && secondi(riferimento) > secondi(corrente))
                elenchi.daSostituire << chiave;
        }
        righe->MoveNext();
    }
    return elenchi;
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

void ApplicaPreferenze(bool tutte)
{
    LeggiPreferenzeAvvio();
    if (applicazionePreferenze())
        applicazionePreferenze()(tutte);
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

EsitoRipristino UnisciSalvataggio(const FonteRipristino &fonte, const Interlocutore &interlocutore)
{
    const PassiRipristino passo(interlocutore);
    const int livello = dao::Workspace::transactionLevel();
    bool transazione = false;
    dao::DatabasePtr backup;
    try {
        passo(
            [&] {
                IniziaTransazione();
                transazione = true;
            },
            false);
        passo([&] {
            if (!backup)
                backup = ApriDatabaseSalvato(fonte.file);
        });
        passo([&] { SostituisciPreferenze(*dbArchivio, *backup); });
        passo([&] { ApplicaPreferenze(fonte.tuttePreferenze); });

        ElenchiPratiche elenchi;
        passo([&] { elenchi = ClassificaPratiche(*dbArchivio, *backup, fonte.dataBackup); });

        UnionePratiche unione(*dbArchivio, *backup, fonte.variante);
        unione.impostaMomentoUnione(QDateTime::currentDateTime());
        UnisciPratiche(unione, elenchi, passo);
        backup->close();
        backup.reset();
        if (fonte.azzeraCalcoloUsura)
            passo([&] {
                dbArchivio->Execute(QStringLiteral("UPDATE Dati SET CalcoloTassoUsura = False;"), true);
            });
        passo([&] { RicostruisciTestiPratiche(); });
        passo([&] { ApplicaPreferenze(fonte.tuttePreferenze); });
        passo(
            [&] {
                ConfermaTransazione();
                transazione = false;
            },
            false);
    } catch (const RipristinoAnnullato &) {
        interlocutore.avvisa(QStringLiteral("Il ripristino non è stato eseguito"));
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
    interlocutore.informa(QStringLiteral("Il ripristino è stato eseguito con successo"));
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
