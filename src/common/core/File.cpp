/*
 * Gathers the disk work of the maintenance and start-up code: listing and testing drives, making
 * temporary names, searching folders, reading an old backup's description and joining its pieces.
 * Drive facts come from the sys layer and are worded here. Failure is told in two ways:
 * NomeFileTemporaneo and VerificaCartella raise through vb::errore, while UnitaScrivibile,
 * LeggiBackupInfo and UnisciFile answer with a plain result. CercaFile and UnisciFile lean on the
 * local helpers cercaIn and numeroFinale.
 */
#include "common/core/File.h"

#include "common/core/UtentiCollegati.h"

#include "common/core/ErroriVB.h"
#include "common/core/Programma.h"
#include "common/core/Testo.h"
#include "common/globals/Globals.h"
#include "platform/sys/Drives.h"
#include "platform/sys/FilePrivati.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextStream>

#include <algorithm>

QStringList ElencoUnitaLogiche()
{
    QStringList out;
    for (const sys::Drive &d : sys::drives())
        out << d.root;
    return out;
}

QString DescrizioneTipoUnita(const QString &radice)
{
    switch (sys::driveType(radice)) {
    case sys::DriveType::Unknown: return QStringLiteral("Il tipo di unità non può essere determinato");
    case sys::DriveType::NoRootDir: return QStringLiteral("La directory principale non esiste");
    case sys::DriveType::Removable: return QStringLiteral("Unità removibile");
    case sys::DriveType::Fixed: return QStringLiteral("Disco fisso");
    case sys::DriveType::Remote: return QStringLiteral("Unità di rete");
    case sys::DriveType::CdRom: return QStringLiteral("Unità CD-ROM");
    case sys::DriveType::RamDisk: return QStringLiteral("Disco RAM");
    }
    return QString();
}

bool UnitaScrivibile(const QString &radice)
{
    // The trial file is made exclusively and written through the handle
    // that made it: never by its name, where a link could take its place.
    QString c = radice;
    if (!c.endsWith(QLatin1Char('/')) && !c.endsWith(QLatin1Char('\\')))
        c += QLatin1Char('/');
    QTemporaryFile f(c + NomeFileProgramma() + QStringLiteral("XXXXXX.tmp"));
    // The flush matters: write may only fill a buffer, and a full volume would show up later. The
    // QTemporaryFile removes the trial file when it goes out of scope.
    return f.open() && f.write("x", 1) == 1 && f.flush();
}

qint64 SpazioLiberoUnita(const QString &radice)
{
    return sys::freeSpace(radice);
}

QString CartellaTemporanea()
{
    QString t = QDir::tempPath();
    if (!t.endsWith(QLatin1Char('/')))
        t += QLatin1Char('/');
    return t;
}

QString NomeFileTemporaneo(const QString &cartella)
{
    QString c = cartella.isEmpty() ? CartellaTemporanea() : cartella;
    if (!c.endsWith(QLatin1Char('/')) && !c.endsWith(QLatin1Char('\\')))
        c += QLatin1Char('/');
    QTemporaryFile f(c + NomeFileProgramma() + QStringLiteral("XXXXXX.tmp"));
    // The empty file stays on disk, which keeps the name taken until the caller uses it; deleting
    // it is then up to the caller.
    f.setAutoRemove(false);
    if (!f.open())
        vb::errore(vb::PathFileAccess, c);
    return QFileInfo(f.fileName()).absoluteFilePath();
}

QList<UnitaRemovibile> ElencoUnitaRemovibili(bool verificaScrittura)
{
    QList<UnitaRemovibile> out;
    for (const sys::Drive &d : sys::drives())
        if (d.type == sys::DriveType::Removable)
            out.append({d.root, verificaScrittura && UnitaScrivibile(d.root)});
    return out;
}

QString VoceUnitaRemovibile(const UnitaRemovibile &u)
{
    return u.radice + QStringLiteral("\tUnità removibile\t")
           + (u.scrivibile ? QStringLiteral("Scrivibile") : QStringLiteral("NON scrivibile"));
}

QString RadiceDiVoce(const QString &voce)
{
    // The counterpart of VoceUnitaRemovibile: the root must stay the first TAB-separated field
    // there. A text without a TAB comes back whole.
    return voce.section(QLatin1Char('\t'), 0, 0);
}

namespace {

// Looks for `modello` in `relativo` below this folder, then calls itself on each subfolder with
// the same `relativo`. With "sub" and "*.txt", a search from "/a" looks in "/a/sub", then in
// "/a/b/sub" for a subfolder b, and so on down.
void cercaIn(const QString &cartella, const QString &relativo, const QString &modello, QString &risultato)
{
    QDir dir(cartella);
    QDir dove(relativo.isEmpty() ? cartella : cartella + QLatin1Char('/') + relativo);
    if (dove.exists()) {
        const QStringList trovati = dove.entryList(QStringList{modello}, QDir::Files | QDir::Hidden | QDir::System);
        // Closing slashes go so that "/dati/" is reported as "/dati|"; the size test keeps the
        // root "/" itself.
        QString senzaBarra = cartella;
        while (senzaBarra.size() > 1 && senzaBarra.endsWith(QLatin1Char('/')))
            senzaBarra.chop(1);
        // The folder is added once per match, so two matching files give "/dati|/dati|": the
        // number of bars is the number of files.
        for (int i = 0; i < trovati.size(); ++i) {
            risultato += senzaBarra + QLatin1Char('|');
            // Lets the windows react during a long search, so other event handlers of the program
            // can run before it ends.
            QCoreApplication::processEvents();
        }
    }
    // Subfolders are collected before any is searched.
    QStringList sotto = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    QCoreApplication::processEvents();
    for (const QString &s : std::as_const(sotto))
        cercaIn(dir.filePath(s), relativo, modello, risultato);
}

// Takes the last run of digits in the name, extension included: "pezzo12.bin" gives 12,
// "parte2.001" gives 1. `ha` tells a name without digits from one that ends in 0.
qint64 numeroFinale(const QString &nome, bool *ha)
{
    static const QRegularExpression re(QStringLiteral("(\\d+)\\D*$"));
    const auto m = re.match(nome);
    *ha = m.hasMatch();
    // Eighteen digits always fit a qint64, so a longer run is cut instead of failing to convert.
    return *ha ? m.captured(1).left(18).toLongLong() : 0;
}

} // namespace

QString CercaFile(const QString &cartella, const QString &nomeFile)
{
    QString nome = nomeFile;
    nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (nome.startsWith(QLatin1Char('/')))
        nome.remove(0, 1);
    const int barra = nome.lastIndexOf(QLatin1Char('/'));
    const QString relativo = barra < 0 ? QString() : nome.left(barra);
    // For "\sub\*.txt" the slashes are turned and the leading one dropped, leaving "sub" as
    // `relativo` and "*.txt" as `modello`. A name that ends in a separator leaves no pattern and
    // finds nothing.
    const QString modello = barra < 0 ? nome : nome.mid(barra + 1);
    QString risultato;
    if (modello.isEmpty() || !QFileInfo(cartella).isDir())
        return risultato;
    cercaIn(cartella, relativo, modello, risultato);
    return risultato;
}

// The file is read by position: date, number of supports, support, program version, one per line
// with the value after a colon. The words before the colon are not checked. A missing file or line
// leaves the defaults in the fields concerned.
InfoBackup LeggiBackupInfo(const QString &cartella)
{
    InfoBackup info;
    QFile f(QDir(cartella).filePath(QStringLiteral("Backup.info")));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return info;
    QTextStream in(&f);
    bool errore = false;
    auto leggiRiga = [&](QString *riga) {
        if (in.atEnd()) {
            errore = true;
            return false;
        }
        *riga = in.readLine();
        return true;
    };
    auto leggiIntero = [&](qint16 *dest) {
        QString riga;
        if (!leggiRiga(&riga))
            return;
        bool ok = false;
        // The value must be a whole number that fits a qint16; otherwise the field keeps its 0 and
        // the error is noted, but reading goes on to the next line.
        const int v = EstraiCampo(riga, QStringLiteral(":"), 2).trimmed().toInt(&ok);
        if (ok && v >= -32768 && v <= 32767 && riga.contains(QLatin1Char(':')))
            *dest = qint16(v);
        else
            errore = true;
    };
    QString riga;
    if (leggiRiga(&riga)) {
        // Everything after the first colon is kept, so a time such as 10:30 inside the value
        // survives.
        const int dp = riga.indexOf(QLatin1Char(':'));
        if (dp >= 0)
            info.strDataSalvataggio = riga.mid(dp + 1).trimmed();
        else
            errore = true;
    }
    leggiIntero(&info.intNumeroSupporti);
    leggiIntero(&info.intSupporto);
    // The version is accepted only when the three lines before it were good, since a fault there
    // may mean the lines have shifted.
    if (leggiRiga(&riga) && !errore && riga.contains(QLatin1Char(':')))
        info.strVersioneProgramma = EstraiCampo(riga, QStringLiteral(":"), 2).trimmed();
    return info;
}

int UnisciFile(const QString &destinazione, const QString &cartellaPezzi, QString *errore)
{
    auto fallito = [&](const QString &msg) {
        if (errore)
            *errore = msg;
        return 0;
    };
    QDir dir(cartellaPezzi);
    if (!dir.exists())
        return fallito(vb::descrizione(vb::PathNotFound) + QStringLiteral(": ") + cartellaPezzi);
    QFileInfoList pezzi = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // Compares the final numbers as values, so "p2" comes before "p10", which name order would
    // reverse. Equal numbers, or a name without one, fall back to the name.
    std::stable_sort(pezzi.begin(), pezzi.end(), [](const QFileInfo &a, const QFileInfo &b) {
        bool ha = false, hb = false;
        const qint64 na = numeroFinale(a.fileName(), &ha), nb = numeroFinale(b.fileName(), &hb);
        if (ha && hb && na != nb)
            return na < nb;
        return a.fileName() < b.fileName();
    });
    int n = 0;
    QString perche, lettura;
    const bool fatto = sys::scriviFile(
        destinazione,
        [&](QFile &out) {
            for (const QFileInfo &p : std::as_const(pezzi)) {
                // The destination may lie in the folder of the pieces; a file left there by an
                // earlier join must not become a piece of the new one.
                if (p.absoluteFilePath() == QFileInfo(destinazione).absoluteFilePath())
                    continue;
                QFile in(p.absoluteFilePath());
                if (!in.open(QIODevice::ReadOnly)) {
                    lettura = in.errorString();
                    return false;
                }
                while (!in.atEnd()) {
                    const QByteArray blocco = in.read(1 << 20);
                    // A short write, as on a full disk, ends the join as a failure; the reason
                    // then comes from scriviFile through `perche`.
                    if (out.write(blocco) != blocco.size())
                        return false;
                }
                ++n;
            }
            return true;
        },
        &perche);
    // `lettura` is set only when a piece could not be opened, and it is the more exact reason, so
    // it goes before `perche`.
    if (!fatto)
        return fallito(lettura.isEmpty() ? perche : lettura);
    // A folder without pieces also gives 0, with `errore` left as it was.
    return n;
}

int ContaFileUtenti()
{
    return ContaUtentiCollegati(strCartellaDati);
}

bool VerificaCartella(const QString &cartella)
{
    QString c = cartella;
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // With a closing slash QFileInfo would give an empty file name and mkdir would have nothing to
    // create. The root "/" is kept.
    while (c.size() > 1 && c.endsWith(QLatin1Char('/')))
        c.chop(1);
    // A plain file of that name also counts as present.
    if (QFileInfo::exists(c))
        return true;
    // One level only is created: for "/a/b/c" the folder "/a/b" must already be there, or error 76
    // is raised with the path as it was given.
    QDir parent = QFileInfo(c).dir();
    if (!parent.exists() || !parent.mkdir(QFileInfo(c).fileName()))
        vb::errore(vb::PathNotFound, cartella);
    return true;
}

QString NomeDelPercorso(const QString &percorso)
{
    // A missing separator counts as -1, so the larger index is the last one of either kind:
    // "C:\dati/a.txt" gives "a.txt". A path that ends in a separator gives an empty name.
    const int i = std::max(percorso.lastIndexOf(QLatin1Char('\\')), percorso.lastIndexOf(QLatin1Char('/')));
    return i < 0 ? percorso : percorso.mid(i + 1);
}
