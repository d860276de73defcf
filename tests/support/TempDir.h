#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A scratch folder that lives as long as the test, for databases and files
// the test makes.
class TempDir
{
public:
    TempDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The system's temporary space moved to `cartella` (made if missing) while
// this lives: what the program, or a run it starts, leaves there is the
// test's to look at.
class SpazioTemporaneo
{
public:
    explicit SpazioTemporaneo(const QString &cartella);
    ~SpazioTemporaneo();
    SpazioTemporaneo(const SpazioTemporaneo &) = delete;
    SpazioTemporaneo &operator=(const SpazioTemporaneo &) = delete;

private:
    QByteArray m_prima;
};

// The source tree, for tests that read checked-in files (reference data, golden files).
QString sourceDir();
