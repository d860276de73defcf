/*
 * Compares a text rendering with a stored file line by line and turns the outcome into a gtest
 * result. The comparison returns an empty string for equal texts, and the matcher takes that
 * emptiness as success. In update mode nothing is compared: the actual text becomes the file.
 */
#include "Golden.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString goldenDiff(const QString &expected, const QString &actual)
{
    const QStringList a = expected.split(QLatin1Char('\n'));
    const QStringList b = actual.split(QLatin1Char('\n'));
    QString out;
    int shown = 0;
    // The limit of 40 counts differing lines, not lines read. A side that has run out yields
    // "<fine>", so "a\n" against "a" differs at riga 2.
    for (int i = 0; i < std::max(a.size(), b.size()) && shown < 40; ++i) {
        const QString x = a.value(i, QStringLiteral("<fine>"));
        const QString y = b.value(i, QStringLiteral("<fine>"));
        if (x == y)
            continue;
        // Both texts go in through one arg() call, so a "%3" inside the expected line is not
        // replaced.
        out += QStringLiteral("riga %1\n- %2\n+ %3\n").arg(i + 1).arg(x, y);
        ++shown;
    }
    return out;
}

::testing::AssertionResult matchesGolden(const QString &relativePath, const QString &actual)
{
    const QString path = sourceDir() + QStringLiteral("/tests/golden/") + relativePath;
    if (qEnvironmentVariable("VESTRO_UPDATE_GOLDEN") == QLatin1String("1")) {
        // Opening a file for writing does not create its folders.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        f.write(actual.toUtf8());
        return ::testing::AssertionSuccess();
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "missing golden file " << path.toStdString()
                                             << " (run with VESTRO_UPDATE_GOLDEN=1 to create it)";
    const QString expected = QString::fromUtf8(f.readAll());
    const QString diff = goldenDiff(expected, actual);
    if (diff.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "differs from " << path.toStdString() << ":\n"
                                         << diff.toStdString();
}
