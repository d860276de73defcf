// Every file the program keeps writing by name (the windows' places and the
// folders file through the INI class, the settings store and its export, and
// the writers every other file goes through) with a link in its place, to a
// file outside the folder or to nothing, as a colleague or a tool may leave
// one. Nothing is written where the link points: the file there stays byte
// for byte as it was, nothing is made there, the link goes aside as itself
// ("<name>.collegamento-<date>", still pointing where it pointed) and the
// program's file is made in its place.

#include "platform/sys/FilePrivati.h"
#include "platform/sys/Ini.h"
#include "platform/sys/Settings.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void scrivi(const QString &percorso, const QByteArray &b)
{
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

QStringList contenuto(const QString &cartella)
{
    return QDir(cartella).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
}

struct Scrittore {
    const char *chi;
    const char *nome; // the file's name in its folder
    // Writes the file at `percorso` as the program does; true when it did.
    std::function<bool(const QString &percorso)> scrivi;
    // What the program's file holds afterwards, in part.
    QByteArray atteso;
};

} // namespace

TEST(ScrittureSenzaCollegamenti, NoWriterWritesThroughALinkInItsPlace)
{
    const Scrittore scrittori[] = {
        {"Ini::WriteItemValue (Finestre.ini)", "Finestre.ini",
         [](const QString &p) {
             Ini ini;
             ini.setIniFile(p);
             return ini.WriteItemValue("Ammortamento", "Width", "8000");
         },
         "[Ammortamento]\r\nWidth=8000\r\n"},
        {"Ini::WriteSection (vestro.ini)", "vestro.ini",
         [](const QString &p) {
             Ini ini;
             ini.setIniFile(p);
             ini.setItemList("Cartella=/home/studio");
             return ini.WriteSection("Cartelle");
         },
         "[Cartelle]\r\nCartella=/home/studio\r\n"},
        {"exportSettings", "Impostazioni.reg",
         [](const QString &p) { return sys::exportSettings(p); }, "Windows Registry Editor Version 5.00"},
        {"scriviFile", "Prospetto.rtf",
         [](const QString &p) { return sys::scriviFile(p, QByteArray("{\\rtf1 prospetto}")); }, "{\\rtf1 prospetto}"},
        {"aggiungiAlFile", "Errore_Vestro_Interessi.txt",
         [](const QString &p) { return sys::aggiungiAlFile(p, QByteArray("Data: 17-12-2026\r\n")); },
         "Data: 17-12-2026\r\n"},
        {"assicuraFile", "Blocco note.txt", [](const QString &p) { return sys::assicuraFile(p); }, ""},
    };
    for (const Scrittore &s : scrittori) {
        for (const bool esiste : {true, false}) {
            SCOPED_TRACE(std::string(s.chi) + (esiste ? ", a link to a file outside" : ", a link to nothing"));
            TempDir cartella, altrove;
            sys::setSettingsFile(cartella.file("impostazioni.ini"));
            const QString dove = altrove.file("altro.txt");
            const QByteArray suo("[Altro]\r\nappunti di un collega\r\n");
            if (esiste)
                scrivi(dove, suo);
            const QString posto = cartella.file(QString::fromUtf8(s.nome));
            ASSERT_TRUE(QFile::link(dove, posto));

            EXPECT_TRUE(s.scrivi(posto));

            EXPECT_EQ(contenuto(altrove.path()), esiste ? QStringList{"altro.txt"} : QStringList{});
            if (esiste)
                EXPECT_EQ(leggi(dove), suo);
            // The program's own file in its place, with nothing of the other.
            EXPECT_FALSE(QFileInfo(posto).isSymLink());
            EXPECT_TRUE(QFileInfo(posto).isFile());
            EXPECT_TRUE(leggi(posto).contains(s.atteso)) << leggi(posto).toStdString();
            EXPECT_FALSE(leggi(posto).contains("appunti")) << leggi(posto).toStdString();
            const QStringList messi =
                QDir(cartella.path()).entryList({QString::fromUtf8(s.nome) + ".collegamento-*"}, QDir::Files | QDir::System);
            ASSERT_EQ(messi.size(), 1) << contenuto(cartella.path()).join('|').toStdString();
            EXPECT_EQ(QFileInfo(cartella.file(messi[0])).symLinkTarget(), dove);
            sys::setSettingsFile(QString());
        }
    }
}

// A link in the INI file's place is not the program's file: it reads as no
// file, whatever the file it points to holds.
TEST(ScrittureSenzaCollegamenti, TheIniClassReadsALinkAsNoFile)
{
    TempDir cartella, altrove;
    scrivi(altrove.file("altro.ini"), "[Ammortamento]\r\nWidth=123\r\n");
    ASSERT_TRUE(QFile::link(altrove.file("altro.ini"), cartella.file("Finestre.ini")));
    Ini ini;
    ini.setIniFile(cartella.file("Finestre.ini"));
    EXPECT_EQ(ini.GetItemValue("Ammortamento", "Width", "-1"), "-1");
    ini.GetSections();
    EXPECT_EQ(ini.SectionList(), "");
}

// The settings store with a link in its place (a store kept elsewhere): a
// setting saved goes into a file in the store's own place, every setting the
// link led to kept, and the file it points to is not touched.
TEST(ScrittureSenzaCollegamenti, TheSettingsStoreKeepsItsSettingsAndNeverWritesThroughALink)
{
    for (const bool esiste : {true, false}) {
        SCOPED_TRACE(esiste ? "a link to a store elsewhere" : "a link to nothing");
        TempDir cartella, altrove;
        const QString dove = altrove.file("store.ini");
        const QByteArray suo("[Preferenze]\nChiaveArchivio=chiave-dello-studio\n");
        if (esiste)
            scrivi(dove, suo);
        const QString posto = cartella.file("store.ini");
        ASSERT_TRUE(QFile::link(dove, posto));
        sys::setSettingsFile(posto);

        SaveSetting("Preferenze", "Rete", "1");

        EXPECT_EQ(GetSetting("Preferenze", "Rete"), "1");
        EXPECT_EQ(GetSetting("Preferenze", "ChiaveArchivio"), esiste ? "chiave-dello-studio" : "");
        EXPECT_EQ(contenuto(altrove.path()), esiste ? QStringList{"store.ini"} : QStringList{});
        if (esiste)
            EXPECT_EQ(leggi(dove), suo);
        EXPECT_FALSE(QFileInfo(posto).isSymLink());
        const QStringList messi = QDir(cartella.path()).entryList({"store.ini.collegamento-*"}, QDir::Files | QDir::System);
        ASSERT_EQ(messi.size(), 1);
        EXPECT_EQ(QFileInfo(cartella.file(messi[0])).symLinkTarget(), dove);
        sys::setSettingsFile(QString());
    }
}

// What cannot be written is said, and nothing is touched: a folder in the
// file's place, a folder that is not there.
TEST(ScrittureSenzaCollegamenti, WhatStandsInThePlaceOrAMissingFolderIsToldInWords)
{
    TempDir cartella;
    QDir().mkpath(cartella.file("Finestre.ini"));
    QString perche;
    EXPECT_FALSE(sys::scriviFile(cartella.file("Finestre.ini"), QByteArray("x"), &perche));
    EXPECT_EQ(perche, QStringLiteral("Impossibile scrivere il file \"%1\": al suo posto c'è una cartella.")
                          .arg(QDir::toNativeSeparators(cartella.file("Finestre.ini"))));
    EXPECT_FALSE(sys::aggiungiAlFile(cartella.file("Finestre.ini"), QByteArray("x"), &perche));
    EXPECT_TRUE(QFileInfo(cartella.file("Finestre.ini")).isDir());
    EXPECT_FALSE(sys::scriviFile(cartella.file("manca/Prospetto.rtf"), QByteArray("x"), &perche));
    EXPECT_EQ(perche, QStringLiteral("Impossibile creare il file \"%1\": la cartella \"%2\" non esiste.")
                          .arg(QDir::toNativeSeparators(cartella.file("manca/Prospetto.rtf")),
                               QDir::toNativeSeparators(cartella.file("manca"))));
    EXPECT_EQ(contenuto(cartella.path()), QStringList{"Finestre.ini"});
}

// A file replaced keeps the permissions it had; a new one is the user's alone.
TEST(ScrittureSenzaCollegamenti, AReplacedFileKeepsItsPermissions)
{
    using P = QFileDevice;
    TempDir cartella;
    const QString p = cartella.file("Prospetto.txt");
    ASSERT_TRUE(sys::scriviFile(p, QByteArray("uno")));
    EXPECT_EQ(QFile::permissions(p), P::ReadOwner | P::WriteOwner | P::ReadUser | P::WriteUser);
    ASSERT_TRUE(QFile::setPermissions(p, P::ReadOwner | P::WriteOwner | P::ReadGroup));
    ASSERT_TRUE(sys::scriviFile(p, QByteArray("due")));
    EXPECT_EQ(leggi(p), "due");
    EXPECT_EQ(QFile::permissions(p), P::ReadOwner | P::WriteOwner | P::ReadUser | P::WriteUser | P::ReadGroup);
    EXPECT_EQ(contenuto(cartella.path()), QStringList{"Prospetto.txt"});
}
