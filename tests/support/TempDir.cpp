#include "support/TempDir.h"

#include <QDir>

TempDir::TempDir() : m_dir(QDir::tempPath() + QStringLiteral("/vestro-test-XXXXXX")) {}

QString sourceDir()
{
    const QString fromEnv = qEnvironmentVariable("VESTRO_SOURCE_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(VESTRO_SOURCE_DIR_DEFAULT) : fromEnv;
}
