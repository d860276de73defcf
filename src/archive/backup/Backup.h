#pragma once
// The backup catalogue and the backup copy of the case archive.
//
// An object opens a connection of its own to the case database, makes sure
// that it holds the catalogue table (Salvataggi), lists it, and makes one
// copy: the case database file copied into "<base>/<backupFolder>", stripped
// of every table but those named in backupTables, compacted, and recorded in
// the catalogue. Older copies in the folder keep numbered names (VestroRiv1,
// VestroRiv2, ...); the plain name is always the newest copy, and the
// catalogue row of an older copy names its numbered file.
//
// Operations report their outcome in ok() and errorMessage(); only a missing
// setting raises an error (6301 to 6309, before any work).

#include "platform/dao/Database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace archivio
{

// The one Backup object of the program at a time (the backup command and the
// restore window create and release it).
class Backup;
extern Backup *objBackup;

class Backup
{
  public:
    Backup();
    ~Backup();
    Backup(const Backup &) = delete;
    Backup &operator=(const Backup &) = delete;

    // Settings.
    void setTable(const QString &nome) { m_tabella = nome; }
    void dbPassword(const QString &password) { m_password = password; }
    void setDB(const QString &percorso); // opens the connection; creates the catalogue when missing
    void setRestore(bool restore) { m_restore = restore; }
    void collatingOrder(const QString &ordine) { m_ordine = ordine; }
    void versione(const QString &v) { m_versione = v; }
    void backupFolder(const QString &cartella) { m_backupFolder = cartella; }
    void backupFile(const QString &file) { m_backupFile = file; }
    void sourceFile(const QString &file) { m_sourceFile = file; }
    void backupTables(const QString &elenco) { m_tabelle = elenco.split(QLatin1Char('|')); }
    // The archive password's stored form, carried by the copy (empty: none).
    void protezione(const QString &impronta) { m_protezione = impronta; }

    // The folder browser that selectBaseFolder shows: takes the title and
    // returns the chosen folder, "" when cancelled.
    std::function<QString(const QString &titolo)> sfogliaCartella;

    // Outcome and results.
    bool isRestore() const { return m_restore; }
    bool found() const { return m_found; }
    bool ok() const { return m_ok; }
    QString errorMessage() const { return m_errore; }
    QString percorso() const { return m_base; }
    QString baseFolder() const { return m_base; }
    QDateTime Data() const { return m_data; }
    long Pratiche() const { return m_pratiche; }
    dao::Database *connessione() const { return m_db.get(); }

    // The catalogue rows as "IDBackup|Data|Percorso|Pratiche|M.m.r", sorted
    // by Data in the collating order ("DESC" newest first).
    QStringList getBackups();
    // Writes the catalogue row of the copy just made.
    void save();
    long getPratiche();

    void selectBaseFolder();
    void execBackup();
    int countFiles();
    bool backupFolderExists();
    void createBackupFolder();

    // The Data of a catalogue row as text: "dd/MM/yyyy HH:mm:ss",
    // the date alone at midnight.
    static QString testoData(const QDateTime &dt);

  private:
    void createTable();
    void richiedi(bool impostata, int numero, const char *proprieta) const;
    // Runs a step and records its outcome for ok() and errorMessage(): an
    // archive error is kept as the step's error, never raised. True when it ran.
    bool registraEsito(const std::function<void()> &passo);
    // The catalogue's name goes into the SQL text: only a plain name is taken.
    void controllaNomeTabella() const;
    QString cartellaBackup() const;
    long nextID();
    void apri(const QString &percorso);
    // The highest number of the numbered copies in the backup folder, 0 when none.
    int ultimoNumero() const;
    // Points the catalogue row of the newest copy at the name it was given.
    void seguiRinomina(const QString &numerata);

    QString m_tabella;
    QString m_password;
    dao::DatabasePtr m_db;
    QString m_ordine;
    bool m_found = false;
    bool m_ok = false;
    QString m_errore;
    bool m_restore = false;
    QDateTime m_data;
    long m_pratiche = 0;
    QString m_versione;
    QString m_base;
    QString m_backupFolder, m_backupFile, m_sourceFile;
    QStringList m_tabelle{QString()};
    QString m_protezione;
};

} // namespace archivio
