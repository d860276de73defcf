#pragma once

// Files, drives and folders for the archive maintenance and the start-up.
// Drives are mount points; their types keep the numbers and descriptions of
// the Windows drive types.

#include <QList>
#include <QString>
#include <QStringList>

// Mount points of the mounted volumes.
QStringList ElencoUnitaLogiche();

// "Unità removibile", "Disco fisso", ... for the volume of `radice`.
QString DescrizioneTipoUnita(const QString &radice);

// True when a temporary file can be created, written and deleted on `radice`.
bool UnitaScrivibile(const QString &radice);

// Free bytes on the volume of `radice`; -1 when unknown.
qint64 SpazioLiberoUnita(const QString &radice);

// Full name of a new empty file in `cartella` (the temporary folder when
// empty), prefixed with the program's name. Raises error 75 on failure.
QString NomeFileTemporaneo(const QString &cartella = QString());

// The system's temporary folder, with a closing "/".
QString CartellaTemporanea();

struct UnitaRemovibile
{
    QString radice;
    bool scrivibile = false;
};
// The removable volumes, tested for writing only when `verificaScrittura`.
QList<UnitaRemovibile> ElencoUnitaRemovibili(bool verificaScrittura = true);
// One line of the removable-drive list: root, TAB, "Unità removibile", TAB,
// "Scrivibile" or "NON scrivibile".
QString VoceUnitaRemovibile(const UnitaRemovibile &u);
// The root of such a line (text before the first TAB).
QString RadiceDiVoce(const QString &voce);

// Depth-first search of `nomeFile` (which may begin with a relative folder
// part, "/" or "\" separated, and may hold * and ?) under `cartella`: for
// each match the folder searched, without closing separator, followed by
// "|". Subfolders are searched in name order; symbolic links are not followed.
QString CercaFile(const QString &cartella, const QString &nomeFile);

struct InfoBackup
{
    QString strDataSalvataggio;
    QString strVersioneProgramma;
    qint16 intNumeroSupporti = 0;
    qint16 intSupporto = 0;
};
// "Backup.info" of an old-format backup in `cartella`; never raises.
InfoBackup LeggiBackupInfo(const QString &cartella);

// Joins every file of `cartellaPezzi` into `destinazione`, in ascending order
// of the number at the end of the file name (then by name); returns the number
// of pieces, 0 on failure with the reason in `errore`. The destination is
// replaced only when the join succeeded.
int UnisciFile(const QString &destinazione, const QString &cartellaPezzi, QString *errore = nullptr);

// The programs connected to the archive in strCartellaDati: its markers
// "*.usr" of programs still running (UtentiCollegati.h).
int ContaFileUtenti();

// Creates the folder when nothing of that name exists (its parent must
// exist); raises error 76 when it cannot. Returns true.
bool VerificaCartella(const QString &cartella);

// The part after the last "/" or "\".
QString NomeDelPercorso(const QString &percorso);
