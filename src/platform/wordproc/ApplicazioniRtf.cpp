/*
 * Finds the installed desktop entries that can open RTF documents, the preferred ones first,
 * following the XDG folders. Candidates come first from the mimeapps.list files, then from the
 * types each installed entry declares; the result keeps that order, without duplicates, removed or
 * hidden entries, or those whose program is absent. Nothing is kept between calls: each one reads
 * the folders and files again.
 */
#include "platform/wordproc/ApplicazioniRtf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>

namespace wordproc
{

namespace
{

const QStringList TipiRtf{QStringLiteral("application/rtf"), QStringLiteral("text/rtf")};

// A variable that is unset or empty gives the default. Only with elenco is the text split at ":",
// and the folders keep their order, which is their precedence.
QStringList cartelle(const char *variabile, const QString &predefinita, bool elenco)
{
    const QString valore = qEnvironmentVariable(variabile);
    const QString testo = valore.isEmpty() ? predefinita : valore;
    QStringList out;
    for (const QString &c : elenco ? testo.split(QLatin1Char(':'), Qt::SkipEmptyParts) : QStringList{testo})
        out << QDir::cleanPath(c);
    return out;
}

QStringList cartelleConfigurazione()
{
    return cartelle("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"), false) +
           cartelle("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"), true);
}

QStringList cartelleApplicazioni()
{
    QStringList out;
    for (const QString &c : cartelle("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"), false) +
                                cartelle("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"), true))
        out << c + QStringLiteral("/applications");
    return out;
}

// The groups of a key file: group → key → value.
using FileChiavi = QHash<QString, QHash<QString, QString>>;

// A file that is absent or cannot be opened gives an empty map, so callers may pass paths that
// need not exist. A key repeated in its group keeps the later value.
FileChiavi leggiChiavi(const QString &percorso)
{
    FileChiavi out;
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&f);
    QString gruppo;
    while (!in.atEnd()) {
        const QString riga = in.readLine().trimmed();
        if (riga.isEmpty() || riga.startsWith(QLatin1Char('#')))
            continue;
        if (riga.startsWith(QLatin1Char('[')) && riga.endsWith(QLatin1Char(']'))) {
            gruppo = riga.mid(1, riga.size() - 2);
            continue;
        }
        const qsizetype uguale = riga.indexOf(QLatin1Char('='));
        if (uguale > 0)
            out[gruppo].insert(riga.left(uguale).trimmed(), riga.mid(uguale + 1).trimmed());
    }
    return out;
}

// Skipping empty parts allows for the closing ";" usual in these lists: "a.desktop;b.desktop;"
// gives two ids.
QStringList valori(const QString &testo)
{
    return testo.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// The program of a desktop entry can run: TryExec, else the first word of Exec.
bool programmaPresente(const QHash<QString, QString> &voce)
{
    QString programma = voce.value(QStringLiteral("TryExec"));
    // Exec carries arguments and field codes after the program: "editor %U" is cut to "editor".
    if (programma.isEmpty())
        programma = voce.value(QStringLiteral("Exec")).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    programma.remove(QLatin1Char('"'));
    if (programma.isEmpty())
        return false;
    // A full path is checked as it stands; a bare name is looked up in the folders of PATH.
    if (QFileInfo(programma).isAbsolute())
        return QFileInfo(programma).isExecutable();
    return !QStandardPaths::findExecutable(programma).isEmpty();
}

} // namespace

QStringList ApplicazioniPerRtf()
{
    const QStringList applicazioni = cartelleApplicazioni();
    QStringList candidate;
    QSet<QString> tolte;
    QStringList elenchi;
    for (const QString &c : cartelleConfigurazione())
        elenchi << c + QStringLiteral("/mimeapps.list");
    // The user's and system's configuration lists come before those beside the entries, so their
    // choices lead the candidates.
    for (const QString &c : applicazioni)
        elenchi << c + QStringLiteral("/mimeapps.list");
    for (const QString &elenco : elenchi) {
        const FileChiavi f = leggiChiavi(elenco);
        for (const QString &tipo : TipiRtf) {
            // Removals are gathered from all the lists, for both types together, and applied only
            // in the last loop.
            for (const QString &id : valori(f.value(QStringLiteral("Removed Associations")).value(tipo)))
                tolte.insert(id);
            candidate << valori(f.value(QStringLiteral("Default Applications")).value(tipo));
            candidate << valori(f.value(QStringLiteral("Added Associations")).value(tipo));
        }
    }

    // The installed entries, the first folder's copy of an id winning.
    QHash<QString, QHash<QString, QString>> voci;
    for (const QString &cartella : applicazioni) {
        const QDir d(cartella);
        for (const QString &nome : d.entryList({QStringLiteral("*.desktop")}, QDir::Files)) {
            if (voci.contains(nome))
                continue;
            const QHash<QString, QString> voce =
                leggiChiavi(d.filePath(nome)).value(QStringLiteral("Desktop Entry"));
            // Recorded before any check, so that a user's copy marked Hidden also masks the
            // system's entry of the same name.
            voci.insert(nome, voce);
            for (const QString &tipo : valori(voce.value(QStringLiteral("MimeType"))))
                if (TipiRtf.contains(tipo))
                    candidate << nome;
        }
    }

    QStringList trovate;
    for (const QString &id : candidate) {
        // A list may still name a program that was uninstalled: without an entry in voci the id is
        // passed over.
        if (trovate.contains(id) || tolte.contains(id) || !voci.contains(id))
            continue;
        const QHash<QString, QString> &voce = voci.value(id);
        if (voce.value(QStringLiteral("Hidden")) == QLatin1String("true") || !programmaPresente(voce))
            continue;
        trovate << id;
    }
    return trovate;
}

// Runs the whole search, disk reads included, at each call, so the answer follows what is
// installed at that moment; a caller that asks often should keep it.
bool ApplicazionePerRtf()
{
    return !ApplicazioniPerRtf().isEmpty();
}

} // namespace wordproc
