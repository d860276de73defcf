#pragma once
// Case databases for the archive tests, built by code: the program's own
// layout with a few cases (movements, bands, summary rows), and backups of
// older layouts made by hand-written statements.

#include "platform/dao/Database.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Texts in test failures as text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace fixture
{

struct Pratica {
    int anno = 2020;
    long numero = 1;
    int progressivo = 1;
    QString chiave;
    QDateTime ultimaModifica; // invalid: Null
    QString creditore = QStringLiteral("Rossi");
    double capitale = 1000.0;
    int movimenti = 2;
    int scaglioni = 1;
    double tasso = 4.25; // of its bands
};

// A new case database at `path` (every table, one Preferenze row), with `chiave` as key.
dao::DatabasePtr CreaArchivio(const QString &path, const QString &chiave = QString());
// A case with its movements, bands and two display texts.
void InserisciPratica(dao::Database &db, const Pratica &p);
// Rows of a table.
long Conta(dao::Database &db, const QString &tabella, const QString &condizione = QString(),
           const dao::Params &parametri = {});
// Every row of the case tables and of Preferenze as text, for "nothing changed" checks.
QString Istantanea(dao::Database &db);
// A copy of the open archive (dbArchivio) made by the backup command's Backup
// object into `base` and catalogued, dbArchivio open again afterwards;
// returns the copy's folder (empty, and a test failure, when it failed).
QString SalvaArchivio(const QString &base);

// Program-wide state of one test: settings, data and program folders, the
// archive open as dbArchivio.
class ArchivioTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;
    QString percorsoArchivio() const;
    TempDir dir;
};

} // namespace fixture
