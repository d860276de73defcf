#pragma once

// The folder browser. An object reads seven remembered values of the file
// dialogs from its INI file when created and writes them back when released
// (section "DIALOGS"); the browser itself only returns the chosen folder,
// or "" when the user cancels.

#include <QString>
#include <functional>

class QWidget;

class clsDIALOGS
{
public:
    clsDIALOGS();
    ~clsDIALOGS();
    clsDIALOGS(const clsDIALOGS &) = delete;
    clsDIALOGS &operator=(const clsDIALOGS &) = delete;

    QString strTitle;

    // Modal; the owner may be null.
    QString fstrBrowseForFolder(QWidget *proprietario = nullptr);

    // The INI file: the program's data folder (CartellaProgramma), the program's name and ".ini".
    QString fileIni() const { return m_fileIni; }

    QString InitialDir, LastOpenDir, LastOpenFile, LastSaveDir, LastSaveFile;
    int LastOpenFilter = 1, LastSaveFilter = 1;

    // Where the INI file lives (empty: the program's data folder); for tests.
    static void impostaCartellaIni(const QString &cartella);
    // Replaces the folder dialog (owner, title, start folder -> chosen or ""); for tests.
    static void impostaSelettore(std::function<QString(QWidget *, const QString &, const QString &)> selettore);

private:
    bool m_persistenza = true;
    QString m_fileIni;
};
