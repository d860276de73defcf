/*
 * Reads an old-format backup from one or more media into the work folder, then hands the resulting
 * single file to UnisciSalvataggio for the merge. RipristinoVecchio carries one run from start to
 * end, and its members hold what each step leaves for the next: the drive's root, the info of the
 * medium last read, the list of pieces and the date. The order matters: the archive is closed
 * before its safety copy is taken and opened again before the merge. The free functions supply the
 * names and paths that these steps share.
 */
#include "archive/oldformat/VecchioFormato.h"

#include "common/core/Cursore.h"
#include "common/core/Format.h"
#include "common/core/ErroriVB.h"
#include "common/core/Programma.h"
#include "common/core/Testo.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/sys/FilePrivati.h"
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

// Copies a file over whatever holds the target name in the program's own
// work folder: a link there goes as itself (the file it points to is not
// touched, even where it is not there at all), and the copy is made here.
void copiaFile(const QString &da, const QString &a)
{
    // The source is checked before the target is removed, so a file missing from the medium leaves
    // an earlier copy in place.
    if (!QFileInfo(da).isFile())
        vb::errore(vb::FileNotFound, QDir::toNativeSeparators(da));
    if (!sys::cosaStaAlPosto(a).isEmpty() && !QFile::remove(a))
        vb::errore(vb::PathFileAccess, QDir::toNativeSeparators(a));
    if (!sys::copiaFilePrivato(da, a))
        vb::errore(vb::PathFileAccess, QDir::toNativeSeparators(a));
}

void rimuoviCartellaPezzi()
{
    // leggiSupporti makes this folder with mkdir, which fails when it already exists, so a
    // leftover would stop the next restore from several media.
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
    // The whole first part is compared as text: "18.2.1" passes, "180.1" does not. The flag is
    // written even when the result is false.
    const QString maggiore = EstraiCampo(versione, QStringLiteral("."), 1);
    if (generazione18)
        *generazione18 = maggiore == QLatin1String("18");
    return maggiore == QLatin1String("18") || maggiore == QLatin1String("19");
}

QStringList ElencoPezzi(const QString &radice, int totale)
{
    QStringList pezzi;
    // A total of 3 gives the work copy's name followed by 1, 2 and 3. With a total of 1 the drive
    // is looked at, so the medium must be in it: BackupPratiche.mdb wins over the unnumbered name.
    // A total of 0 gives an empty list.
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
    QDateTime dt;
    return LeggiDataOra(testo, &dt) ? dt : QDateTime();
}

namespace
{

// One run of the command: the drive, the media read into the work folder,
// then the merge that every restore shares. dbArchivio is closed while files
// are copied and open again on every way out.
class RipristinoVecchio
{
  public:
    // Holds the caller's io by reference, so that object must outlive the run. The two derived
    // paths use m_lavoro, which therefore has to stay declared before them.
    explicit RipristinoVecchio(const InterlocutoreVecchioFormato &io)
        : m_io(io), m_passo(io), m_lavoro(CartellaLavoroBackup()),
          m_copiaLavoro(m_lavoro + QLatin1Char('/') + NomeCopiaLavoro()),
          m_cartellaPezzi(m_lavoro + QLatin1Char('/') + NomeCartellaPezzi()),
          m_percorsoArchivio(strCartellaDati + QLatin1Char('/') + strNomeDatabase)
    {
    }

    // Giving up at the drive leaves the archive as it was. From there on each early return goes
    // through annulla, which opens the archive again; its argument is true where the user is still
    // owed the message that nothing was restored.
    EsitoRipristino esegui()
    {
        if (!scegliUnita())
            return EsitoRipristino::Annullato;
        chiudiArchivio();
        try {
            m_passo([&] {
                // The work folder is made when first needed; one that cannot
                // be made is named by the copy that fails in it.
                sys::creaCartellaPrivata(m_lavoro);
                // The safety copy is taken while the archive is closed and before anything is read
                // from the medium.
                copiaFile(m_percorsoArchivio, m_lavoro + QLatin1Char('/') + NomeCopiaSicurezza());
            });
            if (!chiedi(m_io.okAnnulla, QStringLiteral("Inserire nell'unità ") + m_radice +
                                            QStringLiteral(" il supporto n. 1 contenente\r"
                                                           "le pratiche salvate e fare click sul pulsante OK")))
                return annulla(false);
            if (!identificaPrimoSupporto())
                return annulla(true);
            if (!versioneAmmessa())
                return annulla(false);
            // Both come from medium 1: reading further media overwrites m_info.
            m_pezzi = ElencoPezzi(m_radice, m_info.intNumeroSupporti);
            m_data = LeggiDataSalvataggio(m_info.strDataSalvataggio);
            if (!conferma())
                return annulla(true);
            if (m_info.intNumeroSupporti <= 1) {
                copiaUnSupporto();
            } else {
                const Lettura esito = leggiSupporti();
                if (esito != Lettura::Fatta) {
                    if (esito == Lettura::Rinuncia)
                        rimuoviCartellaPezzi();
                    return annulla(esito == Lettura::UnioneFallita);
                }
            }
            // The pieces are already joined into the work copy here, so their folder can go. The
            // archive is opened again before the merge starts.
            rimuoviCartellaPezzi();
            m_passo([&] { riapri(); });
        } catch (const RipristinoAnnullato &) {
            rimuoviCartellaPezzi();
            return annulla(true);
        }

        FonteRipristino fonte;
        fonte.file = m_copiaLavoro;
        // An unreadable date leaves dataBackup at its default instead of passing an invalid one.
        if (m_data.isValid())
            fonte.dataBackup = m_data;
        fonte.variante = VarianteUnione::VecchioFormato;
        fonte.ancheSpunteInformazioni = true;
        fonte.azzeraCalcoloUsura = false;
        const EsitoRipristino esito = UnisciSalvataggio(fonte, m_io);
        if (esito != EsitoRipristino::Eseguito)
            rimuoviCartellaPezzi();
        return esito;
    }

  private:
    // Rinuncia is the user stopping between media, UnioneFallita a join that failed after the
    // pieces were read; esegui chooses the closing message from the difference.
    enum class Lettura { Fatta, Rinuncia, UnioneFallita };

    static bool chiedi(const std::function<bool(const QString &)> &domanda, const QString &testo)
    {
        // A callback that was not set counts as a refusal, so a missing prompt stops the command.
        return domanda && domanda(testo);
    }

    // 1. The drive, asked again until one is chosen or the user cancels.
    bool scegliUnita()
    {
        for (;;) {
            m_radice = m_io.scegliUnita ? m_io.scegliUnita() : QString();
            if (!m_radice.isEmpty())
                return true;
            if (!chiedi(m_io.riprovaAnnulla, QStringLiteral("E' necessario indicare l'unità contenente\r"
                                                            "il salvataggio da ripristinare")))
                return false;
        }
    }

    void chiudiArchivio()
    {
        if (dbArchivio) {
            dbArchivio->close();
            dbArchivio.reset();
        }
    }

    void riapri()
    {
        // Does nothing on an open archive, so annulla can call it whether or not the normal
        // reopening took place.
        if (!dbArchivio || !dbArchivio->isOpen())
            dbArchivio = ApriArchivio(m_percorsoArchivio);
    }

    EsitoRipristino annulla(bool conMessaggio)
    {
        if (conMessaggio)
            m_io.avvisa(QStringLiteral("Il ripristino non è stato eseguito"));
        // A failure here is only reported: the outcome is still Annullato, with dbArchivio perhaps
        // closed.
        try {
            riapri();
        } catch (const DaoError &e) {
            m_io.avvisa(QStringLiteral("Impossibile aprire di nuovo l'archivio delle pratiche:\r") +
                        e.description());
        }
        return EsitoRipristino::Annullato;
    }

    // Waits for the medium `numero` in the drive: false when the user gives up.
    bool attendiSupporto(int numero, const QString &domandaFileMancante)
    {
        // Each pass reads Backup.info again, so the user can change the medium between messages.
        // With 2 expected and 3 in the drive, the message appears and the drive is read again; the
        // loop returns on a matching number or a refusal.
        for (;;) {
            if (!haInfo(m_radice) && !chiedi(m_io.riprovaAnnulla, domandaFileMancante))
                return false;
            m_info = LeggiBackupInfo(m_radice);
            if (m_info.intSupporto == numero)
                return true;
            m_io.avvisa(QStringLiteral("Questo non è il supporto n. ") + QString::number(numero) +
                        QStringLiteral("\rInserire il supporto corretto e riprovare"));
        }
    }

    // 6. Medium 1, or the single file of the generation before.
    bool identificaPrimoSupporto()
    {
        // This file is taken without reading Backup.info, so the info is filled in by hand: one
        // medium, number 1, and the file's own date. The date is written day first because
        // LeggiDataSalvataggio parses it again.
        const QString vecchio = inRadice(m_radice, QStringLiteral("BackupPratiche.mdb"));
        if (QFileInfo(vecchio).isFile()) {
            m_info = InfoBackup{};
            m_info.strDataSalvataggio = DataFile(vecchio).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            m_info.intNumeroSupporti = 1;
            m_info.intSupporto = 1;
            return true;
        }
        return attendiSupporto(1, QStringLiteral("L'unità non contiene il file\r"
                                                 "con le pratiche salvate.\r"
                                                 "Inserire il supporto corretto e riprovare"));
    }

    // 7. Only the two generations before this one.
    bool versioneAmmessa()
    {
        // The call also sets m_generazione18, which copiaUnSupporto needs later.
        if (VersioneRipristinabile(m_info.strVersioneProgramma, &m_generazione18))
            return true;
        m_io.avvisa(QStringLiteral("E' possibile ripristinare SOLO un salvataggio\r"
                                   "effettuato con la versione precedente o con\r"
                                   "quella attuale"));
        return false;
    }

    // 9.
    bool conferma()
    {
        // A date read as 5 March 2007, 14:30, shows as 14:30 and 05-03-2007. One that could not be
        // read shows its raw text in both places.
        const QString ore =
            m_data.isValid() ? m_data.toString(QStringLiteral("HH:mm")) : m_info.strDataSalvataggio;
        const QString giorno =
            m_data.isValid() ? m_data.toString(QStringLiteral("dd-MM-yyyy")) : m_info.strDataSalvataggio;
        return chiedi(m_io.okAnnulla, QStringLiteral("Il salvataggio sull'unità ") + m_radice +
                                          QStringLiteral(" risulta effettuato\r") + QStringLiteral("alle ore ") +
                                          ore + QStringLiteral(" del giorno ") + giorno);
    }

    // 10. One medium: its file into the work folder.
    void copiaUnSupporto()
    {
        CursoreAttesa();
        try {
            m_passo([&] {
                // A generation 18 file is stored under the work copy's name whatever it is called
                // on the medium, because the merge opens m_copiaLavoro.
                const QString nome = m_generazione18 ? NomeCopiaLavoro() : NomeDelPercorso(m_pezzi.value(0));
                copiaFile(m_pezzi.value(0), m_lavoro + QLatin1Char('/') + nome);
            });
        } catch (...) {
            CursoreNormale();
            throw;
        }
        CursoreNormale();
    }

    // 11. Several media: one piece from each, then the join.
    Lettura leggiSupporti()
    {
        // Kept apart because attendiSupporto replaces m_info with each medium; the loop length
        // stays the one stated by medium 1.
        const int totale = m_info.intNumeroSupporti;
        CursoreAttesa();
        try {
            m_passo([&] {
                if (!QDir(m_lavoro).mkdir(NomeCartellaPezzi()))
                    vb::errore(vb::PathFileAccess, QDir::toNativeSeparators(m_cartellaPezzi));
            });
            for (int k = 1; k <= totale; ++k) {
                m_passo([&] {
                    // Media count from 1 and the list from 0: medium 2 gives m_pezzi item 1, whose
                    // name ends in 2.
                    copiaFile(m_pezzi.value(k - 1),
                              m_cartellaPezzi + QLatin1Char('/') + NomeDelPercorso(m_pezzi.value(k - 1)));
                });
                if (k >= m_info.intNumeroSupporti)
                    continue;
                CursoreNormale();
                if (!chiedi(m_io.okAnnulla,
                            QStringLiteral("Inserire nell'unità ") + m_radice + QStringLiteral(" il supporto n. ") +
                                QString::number(k + 1) +
                                QStringLiteral(" contenente\rle pratiche salvate e fare click sul pulsante OK")))
                    return Lettura::Rinuncia;
                if (!attendiSupporto(k + 1, QStringLiteral("l'unità non contiene il file\r"
                                                           "con le pratiche salvate.\r"
                                                           "Inserire il supporto corretto e riprovare"))) {
                    m_io.avvisa(QStringLiteral("Il ripristino non è stato eseguito"));
                    return Lettura::Rinuncia;
                }
                CursoreAttesa();
            }
        } catch (...) {
            CursoreNormale();
            throw;
        }
        CursoreNormale();
        QString errore;
        // A result below 1 is a failed join. Its own text, if there is one, is shown here, and
        // esegui adds the general message.
        if (UnisciFile(m_copiaLavoro, m_cartellaPezzi, &errore) < 1) {
            if (!errore.isEmpty() && m_io.errore)
                m_io.errore(errore);
            return Lettura::UnioneFallita;
        }
        return Lettura::Fatta;
    }

    const InterlocutoreVecchioFormato &m_io;
    const PassiRipristino m_passo;
    const QString m_lavoro, m_copiaLavoro, m_cartellaPezzi, m_percorsoArchivio;
    QString m_radice;
    InfoBackup m_info;
    bool m_generazione18 = false;
    QStringList m_pezzi;
    QDateTime m_data;
};

} // namespace

EsitoRipristino RipristinaVecchiSalvataggi(const InterlocutoreVecchioFormato &interlocutore)
{
    // A new object for each call, so nothing of an earlier run remains in the members.
    return RipristinoVecchio(interlocutore).esegui();
}

} // namespace archivio
