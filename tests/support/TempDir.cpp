/*
 * Redirects temporary files through the process-wide TMPDIR variable, so nested redirections must
 * end in reverse order of creation.
 */
#include "support/TempDir.h"

#include <QDir>

TempDir::TempDir() : m_dir(QDir::tempPath() + QStringLiteral("/vestro-test-XXXXXX")) {}

SpazioTemporaneo::SpazioTemporaneo(const QString &cartella) : m_prima(qgetenv("TMPDIR"))
{
    QDir().mkpath(cartella);
    qputenv("TMPDIR", cartella.toLocal8Bit());
}

SpazioTemporaneo::~SpazioTemporaneo()
{
    // An unset TMPDIR and an empty one both read as empty, so either ends up unset.
    if (m_prima.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_prima);
}

QString sourceDir()
{
    const QString fromEnv = qEnvironmentVariable("VESTRO_SOURCE_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(VESTRO_SOURCE_DIR_DEFAULT) : fromEnv;
}
