#pragma once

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

// The source tree, for tests that read checked-in files (reference data, golden files).
QString sourceDir();
