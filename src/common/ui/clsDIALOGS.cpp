/*
 * Remembers the folders, files and filters of the file dialogs in an INI file and lets the user
 * choose a folder. The constructor reads the values and the destructor writes back what the public
 * fields then hold. The two static setters change state shared by all objects; the INI folder
 * counts only for objects created after it is set.
 */
#include "common/ui/clsDIALOGS.h"

#include "common/core/Programma.h"
#include "platform/sys/Ini.h"

#include <QDir>
#include <QFileDialog>

namespace {

// Held inside a function, so it is built at its first use, whatever the start order of other
// static objects.
QString &cartellaIni()
{
    static QString c;
    return c;
}

std::function<QString(QWidget *, const QString &, const QString &)> &selettore()
{
    static std::function<QString(QWidget *, const QString &, const QString &)> s;
    return s;
}

const QString Sezione = QStringLiteral("DIALOGS");

} // namespace

void clsDIALOGS::impostaCartellaIni(const QString &c)
{
    cartellaIni() = c;
}

void clsDIALOGS::impostaSelettore(std::function<QString(QWidget *, const QString &, const QString &)> s)
{
    selettore() = std::move(s);
}

clsDIALOGS::clsDIALOGS()
{
    // Beside "Finestre.ini", in the folder of everything the program writes.
    QString cartella = cartellaIni();
    if (cartella.isEmpty())
        cartella = CartellaProgramma();
    if (!cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('/');
    // The path is settled here once, so the destructor writes where the constructor read: folder
    // "/dati" and name "Prog" give "/dati/Prog.ini".
    m_fileIni = cartella + NomeFileProgramma() + QStringLiteral(".ini");

    Ini ini;
    ini.setIniFile(m_fileIni);
    const QString programma = CartellaProgramma();
    // A missing key and one left empty both give the default.
    auto testo = [&](const char *chiave, const QString &predefinito) {
        const QString v = ini.GetItemValue(Sezione, QLatin1String(chiave), QString());
        return v.isEmpty() ? predefinito : v;
    };
    // Text that is no whole number, such as "2x", gives the default; "0" is kept.
    auto numero = [&](const char *chiave, int predefinito) {
        bool ok = false;
        const int v = ini.GetItemValue(Sezione, QLatin1String(chiave), QString()).trimmed().toInt(&ok);
        return ok ? v : predefinito;
    };
    InitialDir = testo("InitialDir", programma);
    LastOpenDir = testo("LastOpenDir", programma);
    LastOpenFilter = numero("LastOpenFilter", 1);
    LastOpenFile = testo("LastOpenFile", QString());
    LastSaveDir = testo("LastSaveDir", programma);
    LastSaveFilter = numero("LastSaveFilter", 1);
    LastSaveFile = testo("LastSaveFile", QString());
    strTitle.clear();
}

clsDIALOGS::~clsDIALOGS()
{
    if (!m_persistenza)
        return;
    QDir().mkpath(QFileInfo(m_fileIni).path());
    Ini ini;
    ini.setIniFile(m_fileIni);
    ini.WriteItemValue(Sezione, QStringLiteral("InitialDir"), InitialDir);
    ini.WriteItemValue(Sezione, QStringLiteral("LastOpenDir"), LastOpenDir);
    ini.WriteItemValue(Sezione, QStringLiteral("LastOpenFilter"), QString::number(LastOpenFilter));
    ini.WriteItemValue(Sezione, QStringLiteral("LastOpenFile"), LastOpenFile);
    ini.WriteItemValue(Sezione, QStringLiteral("LastSaveDir"), LastSaveDir);
    ini.WriteItemValue(Sezione, QStringLiteral("LastSaveFilter"), QString::number(LastSaveFilter));
    ini.WriteItemValue(Sezione, QStringLiteral("LastSaveFile"), LastSaveFile);
}

QString clsDIALOGS::fstrBrowseForFolder(QWidget *proprietario)
{
    // Browsing starts from the home folder, not from InitialDir, and the choice is stored in none
    // of the remembered fields.
    const QString inizio = QDir::homePath();
    const QString scelta = selettore() ? selettore()(proprietario, strTitle, inizio)
                                       : QFileDialog::getExistingDirectory(proprietario, strTitle, inizio,
                                                                           QFileDialog::ShowDirsOnly);
    if (scelta.isEmpty())
        return QString();
    return QDir::toNativeSeparators(QDir(scelta).absolutePath());
}
