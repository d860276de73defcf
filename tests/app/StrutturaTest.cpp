// The layers of the tree, read from the include lines of every source file.
// Arrows run downwards only, so that each layer builds and is tested with
// the layers below it alone; and a file outside a ui/ folder includes no
// window header, so that the logic runs without a window. A folder new to
// the tree has to be given its place here.

#include "support/TempDir.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

namespace
{

// From the bottom: our stand-ins for the platform and the HTML label control
// (which include nothing of ours), the services every subsystem uses, the
// start-up and its catalogues, the reference tables, the case file, the three
// subsystems that sit side by side over it, the printouts, and the program.
const QHash<QString, int> &livelli()
{
    static const QHash<QString, int> l = {
        {QStringLiteral("platform"), 0},    {QStringLiteral("htmllabel"), 0},
        {QStringLiteral("common"), 1},      {QStringLiteral("startup"), 2},
        {QStringLiteral("tables"), 3},      {QStringLiteral("casefile"), 4},
        {QStringLiteral("calculators"), 5}, {QStringLiteral("archive"), 5},
        {QStringLiteral("mainwindow"), 5},  {QStringLiteral("printouts"), 6},
        {QStringLiteral("app"), 7},
    };
    return l;
}

struct Inclusione {
    QString file; // as "casefile/record/RecordPratica.cpp"
    int riga = 0;
    QString incluso; // as "common/core/Date.h"
    QString testo() const
    {
        return file + QLatin1Char(':') + QString::number(riga) + QStringLiteral(" includes ") + incluso;
    }
};

QString cartella(const QString &percorso)
{
    return percorso.section(QLatin1Char('/'), 0, 0);
}

bool inUi(const QString &percorso)
{
    return percorso.split(QLatin1Char('/')).contains(QStringLiteral("ui"));
}

// Every include of one of our headers ("folder/.../File.h") in src/.
QList<Inclusione> inclusioni()
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"));
    const QString radice = sourceDir() + QStringLiteral("/src/");
    QList<Inclusione> tutte;
    QDirIterator it(radice, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString percorso = it.next();
        QFile f(percorso);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&f);
        int riga = 0;
        while (!in.atEnd()) {
            const QString linea = in.readLine();
            ++riga;
            const QRegularExpressionMatch m = include.match(linea);
            if (m.hasMatch() && m.captured(1).contains(QLatin1Char('/')))
                tutte.append({percorso.mid(radice.size()), riga, m.captured(1)});
        }
    }
    return tutte;
}

} // namespace

TEST(Struttura, EveryFolderHasItsLayer)
{
    const QList<Inclusione> tutte = inclusioni();
    ASSERT_GT(tutte.size(), 1000) << "no sources under " << sourceDir().toStdString();
    QStringList senza;
    for (const Inclusione &i : tutte)
        for (const QString &c : {cartella(i.file), cartella(i.incluso)})
            if (!livelli().contains(c) && !senza.contains(c))
                senza << c;
    EXPECT_TRUE(senza.isEmpty()) << "folders without a layer: "
                                 << senza.join(QStringLiteral(", ")).toStdString();
}

TEST(Struttura, NoFolderIncludesOneAboveIt)
{
    QStringList frecce;
    for (const Inclusione &i : inclusioni()) {
        const QString da = cartella(i.file), a = cartella(i.incluso);
        if (da != a && livelli().value(a, -1) >= livelli().value(da, -1))
            frecce << i.testo();
    }
    EXPECT_TRUE(frecce.isEmpty()) << frecce.join(QLatin1Char('\n')).toStdString();
}

// The program's own wiring (app/) joins windows and logic; everything else
// outside a ui/ folder is logic.
TEST(Struttura, NoLogicFileIncludesAWindowHeader)
{
    QStringList frecce;
    for (const Inclusione &i : inclusioni())
        if (cartella(i.file) != QStringLiteral("app") && !inUi(i.file) && inUi(i.incluso))
            frecce << i.testo();
    EXPECT_TRUE(frecce.isEmpty()) << frecce.join(QLatin1Char('\n')).toStdString();
}
