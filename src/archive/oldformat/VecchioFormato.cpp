#include "archive/oldformat/VecchioFormato.h"

#include "common/core/Cursore.h"
#include "common/core/ErroriVB.h"
#include "common/core/Programma.h"
#include "common/core/Testo.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "startup/schema/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using dao::DaoError;

namespace archivio
{

namespace
{

QString inRadice(const QString &radice, const QString &nome)
{
    return QDir(radice).filePath(nome);
}

bool haInfo(const QString &radice)
{
    return QFileInfo(inRadice(radice, QStringLiteral("Backup.info"))).isFile();
}

// Copies a file over whatever holds the target name.
void copiaFile(const QString &da, const QString &a)
{
    if (!QFileInfo(da).isFile())
        vb::errore(vb::FileNotFound, QDir::toNativeSeparators(da));
    if (QFileInfo::exists(a) && !QFile::remove(a))
        vb::errore(vb::PathFileAccess, QDir::toNativeSeparators(a));
    if (!QFile::copy(da, a))
        vb::errore(vb::PathFileAccess, QDir::toNativeSeparators(a));
}

void rimuoviCartellaPezzi()
{
    QDir d(CartellaLavoroBackup() + QLatin1Char('/') + NomeCartellaPezzi());
    if (d.exists())
        d.removeRecursively();
}

} // namespace

QString CartellaLavoroBackup()
{
    return CartellaProgramma() + QStringLiteral("/Backup");
}

QString NomeCopiaSicurezza()
{
    return EstraiCampo(strNomeDatabase, QStringLiteral("."), 1) + QStringLiteral(" prima del ripristino.mdb");
}

QString NomeCopiaLavoro()
{
    return QStringLiteral("Bkp") + strNomeDatabase;
}

QString NomeCartellaPezzi()
{
    return QStringLiteral("Splitted Files of Bkp") + strNomeDatabase;
}

bool VersioneRipristinabile(const QString &versione, bool *generazione18)
{
    const QString maggiore = EstraiCampo(versione, QStringLiteral("."), 1);
    if (generazione18)
        *generazione18 = maggiore == QLatin1String("18");
    return maggiore == QLatin1String("18") || maggiore == QLatin1String("19");
}

QStringList ElencoPezzi(const QString &radice, int totale)
{
    QStringList pezzi;
    if (totale == 1) {
        const QString vecchio = inRadice(radice, QStringLiteral("BackupPratiche.mdb"));
        pezzi << (QFileInfo(vecchio).isFile() ? vecchio : inRadice(radice, NomeCopiaLavoro()));
    } else {
        for (int k = 1; k <= totale; ++k)
            pezzi << inRadice(radice, NomeCopiaLavoro() + QString::number(k));
    }
    return pezzi;
}

QDateTime LeggiDataSalvataggio(const QString &testo)
{
    const QString t = testo.trimmed();
    for (const char *f : {"dd/MM/yyyy HH:mm:ss", "d/M/yyyy H:mm:ss", "dd/MM/yyyy HH:mm", "d/M/yyyy H:mm",
                          "dd-MM-yyyy HH:mm:ss", "dd-MM-yyyy HH:mm", "dd.MM.yyyy HH.mm.ss",
                          "dd/MM/yyyy H.mm.ss", "d/M/yyyy H.mm.ss"}) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid())
            return dt;
    }
    for (const char *f : {"dd/MM/yyyy", "d/M/yyyy", "dd-MM-yyyy", "dd/MM/yy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return {};
}

EsitoRipristino RipristinaVecchiSalvataggi(const InterlocutoreVecchioFormato &io)
{
    // 1. The drive.
    QString radice;
    for (;;) {
        radice = io.scegliUnita ? io.scegliUnita() : QString();
        if (!radice.isEmpty())
            break;
        if (!io.riprovaAnnulla ||
            !io.riprovaAnnulla(QStringLiteral("E' necessario indicare l'unità contenente\r"
                                              "il salvataggio da ripristinare")))
            return EsitoRipristino::Annullato;
    }

    const QString percorsoArchivio = strCartellaDati + QLatin1Char('/') + strNomeDatabase;
    auto riapri = [&] {
        if (!dbArchivio || !dbArchivio->isOpen())
            dbArchivio = ApriArchivio(percorsoArchivio);
    };
    auto annulla = [&](bool conMessaggio) {
        if (conMessaggio)
            io.avvisa(QStringLiteral("Il ripristino non è stato eseguito"));
        riapri();
        return EsitoRipristino::Annullato;
    };

    // 2. The archive is closed while files are copied.
    if (dbArchivio) {
        dbArchivio->close();
        dbArchivio.reset();
    }

    const PassiRipristino passo(io);
    const int livello = dao::Workspace::transactionLevel();
    bool transazione = false;
    dao::DatabasePtr backup;
    const QString lavoro = CartellaLavoroBackup();
    const QString copiaLavoro = lavoro + QLatin1Char('/') + NomeCopiaLavoro();
    const QString cartellaPezzi = lavoro + QLatin1Char('/') + NomeCartellaPezzi();
    InfoBackup info;
    try {
        // 3. Safety copy of the case database.
        passo([&] { copiaFile(percorsoArchivio, lavoro + QLatin1Char('/') + NomeCopiaSicurezza()); });

        // 5. Medium 1.
        if (io.okAnnulla && !io.okAnnulla(QStringLiteral("Inserire nell'unità ") + radice +
                                          QStringLiteral(" il supporto n. 1 contenente\r"
                                                         "le pratiche salvate e fare click sul pulsante OK")))
            return annulla(false);

        // 6. Which medium is in the drive.
        const QString vecchio = inRadice(radice, QStringLiteral("BackupPratiche.mdb"));
        if (QFileInfo(vecchio).isFile()) {
            info = InfoBackup{};
            info.strDataSalvataggio = DataFile(vecchio).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            info.intNumeroSupporti = 1;
            info.intSupporto = 1;
        } else {
            for (;;) {
                if (!haInfo(radice) &&
                    !(io.riprovaAnnulla &&
                      io.riprovaAnnulla(QStringLiteral("L'unità non contiene il file\r"
                                                       "con le pratiche salvate.\r"
                                                       "Inserire il supporto corretto e riprovare"))))
                    return annulla(true);
                info = LeggiBackupInfo(radice);
                if (info.intSupporto == 1)
                    break;
                io.avvisa(QStringLiteral(
                    "Questo non è il supporto n. 1\rInserire il supporto corretto e riprovare"));
            }
        }

        // 7. Only the two generations before this one.
        bool generazione18 = false;
        if (!VersioneRipristinabile(info.strVersioneProgramma, &generazione18)) {
            io.avvisa(QStringLiteral("E' possibile ripristinare SOLO un salvataggio\r"
                                     "effettuato con la versione precedente o con\r"
                                     "quella attuale"));
            return annulla(false);
        }

        // 8-9. Pieces and confirmation.
        const int totale = info.intNumeroSupporti;
        const QStringList pezzi = ElencoPezzi(radice, totale);
        const QDateTime data = LeggiDataSalvataggio(info.strDataSalvataggio);
        const QString ore = data.isValid() ? data.toString(QStringLiteral("HH:mm")) : info.strDataSalvataggio;
        const QString giorno =
            data.isValid() ? data.toString(QStringLiteral("dd-MM-yyyy")) : info.strDataSalvataggio;
        if (io.okAnnulla &&
            !io.okAnnulla(QStringLiteral("Il salvataggio sull'unità ") + radice +
                          QStringLiteral(" risulta effettuato\r") + QStringLiteral("alle ore ") + ore +
                          QStringLiteral(" del giorno ") + giorno))
            return annulla(true);

        if (totale <= 1) {
            // 10. One medium.
            CursoreAttesa();
            try {
                passo([&] {
                    const QString nome = generazione18 ? NomeCopiaLavoro() : NomeDelPercorso(pezzi.value(0));
                    copiaFile(pezzi.value(0), lavoro + QLatin1Char('/') + nome);
                });
            } catch (...) {
                CursoreNormale();
                throw;
            }
            CursoreNormale();
        } else {
            // 11. Several media, one piece each.
            bool rinuncia = false;
            CursoreAttesa();
            try {
                passo([&] {
                    if (!QDir(lavoro).mkdir(NomeCartellaPezzi()))
                        vb::errore(vb::PathFileAccess, QDir::toNativeSeparators(cartellaPezzi));
                });
                for (int k = 1; k <= totale && !rinuncia; ++k) {
                    passo([&] {
                        copiaFile(pezzi.value(k - 1),
                                  cartellaPezzi + QLatin1Char('/') + NomeDelPercorso(pezzi.value(k - 1)));
                    });
                    if (k >= info.intNumeroSupporti)
                        continue;
                    CursoreNormale();
                    if (io.okAnnulla &&
                        !io.okAnnulla(QStringLiteral("Inserire nell'unità ") + radice +
                                      QStringLiteral(" il supporto n. ") + QString::number(k + 1) +
                                      QStringLiteral(
                                          " contenente\rle pratiche salvate e fare click sul pulsante OK"))) {
                        rinuncia = true;
                        break;
                    }
                    for (;;) {
                        if (!haInfo(radice) &&
                            !(io.riprovaAnnulla && io.riprovaAnnulla(QStringLiteral(
                                                       "l'unità non contiene il file\r"
                                                       "con le pratiche salvate.\r"
                                                       "Inserire il supporto corretto e riprovare")))) {
                            io.avvisa(QStringLiteral("Il ripristino non è stato eseguito"));
                            rinuncia = true;
                            break;
                        }
                        info = LeggiBackupInfo(radice);
                        if (info.intSupporto == k + 1)
                            break;
                        io.avvisa(QStringLiteral("Questo non è il supporto n. ") + QString::number(k + 1) +
                                  QStringLiteral("\rInserire il supporto corretto e riprovare"));
                    }
                    CursoreAttesa();
                }
            } catch (...) {
                CursoreNormale();
                throw;
            }
            CursoreNormale();
            if (rinuncia) {
                rimuoviCartellaPezzi();
                return annulla(false);
            }
            QString errore;
            if (UnisciFile(copiaLavoro, cartellaPezzi, &errore) < 1) {
                if (!errore.isEmpty() && io.errore)
                    io.errore(errore);
                return annulla(true);
            }
        }

        // 12-13.
        rimuoviCartellaPezzi();
        passo([&] { riapri(); });

        // 14-21. The merge, in one transaction.
        passo(
            [&] {
                IniziaTransazione();
                transazione = true;
            },
            false);
        passo([&] {
            if (!backup)
                backup = ApriArchivio(copiaLavoro);
        });
        passo([&] { SostituisciPreferenze(*dbArchivio, *backup); });
        passo([&] { ApplicaPreferenze(true); });

        ElenchiPratiche elenchi;
        std::optional<QDateTime> dataBackup;
        if (data.isValid())
            dataBackup = data;
        passo([&] { elenchi = ClassificaPratiche(*dbArchivio, *backup, dataBackup); });

        UnionePratiche unione(*dbArchivio, *backup, VarianteUnione::VecchioFormato);
        unione.impostaMomentoUnione(QDateTime::currentDateTime());
        UnisciPratiche(unione, elenchi, passo);
        backup->close();
        backup.reset();
        passo([&] { RicostruisciTestiPratiche(); });
        passo([&] { ApplicaPreferenze(true); });
        passo(
            [&] {
                ConfermaTransazione();
                transazione = false;
            },
            false);
    } catch (const RipristinoAnnullato &) {
        if (backup)
            backup->close();
        if (transazione) {
            while (dao::Workspace::transactionLevel() > livello) {
                try {
                    AnnullaTransazione();
                } catch (...) {
                    break;
                }
            }
        }
        rimuoviCartellaPezzi();
        return annulla(true);
    }
    io.informa(QStringLiteral("Il ripristino è stato eseguito con successo"));
    return EsitoRipristino::Eseguito;
}

} // namespace archivio
