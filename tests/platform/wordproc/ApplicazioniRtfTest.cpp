// Which desktop applications open RTF documents, read from the XDG MIME
// associations of a scratch home.

#include "platform/wordproc/ApplicazioniRtf.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using wordproc::ApplicazioniPerRtf;

namespace
{

class ApplicazioniRtf : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        for (const char *v : Variabili)
            salvate << qgetenv(v);
        qputenv("XDG_CONFIG_HOME", dir.file(QStringLiteral("config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", dir.file(QStringLiteral("xdg")).toUtf8());
        qputenv("XDG_DATA_HOME", dir.file(QStringLiteral("dati")).toUtf8());
        qputenv("XDG_DATA_DIRS", (dir.file(QStringLiteral("sistema")) + QStringLiteral(":") +
                                  dir.file(QStringLiteral("altro")))
                                     .toUtf8());
    }
    void TearDown() override
    {
        for (int i = 0; i < 4; ++i)
            qputenv(Variabili[i], salvate.at(i));
    }
    void scrivi(const QString &relativo, const QString &testo)
    {
        const QString percorso = dir.file(relativo);
        QDir().mkpath(QFileInfo(percorso).path());
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo.toUtf8());
    }
    // A desktop entry in the system folder.
    void voce(const QString &id, const QString &tipi, const QString &exec = QStringLiteral("/bin/sh"),
              const QString &altro = QString())
    {
        scrivi(QStringLiteral("sistema/applications/") + id,
               QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 %f\nMimeType=%3\n%4")
                   .arg(id, exec, tipi, altro));
    }

    static constexpr const char *Variabili[4] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME",
                                                 "XDG_DATA_DIRS"};
    QList<QByteArray> salvate;
    TempDir dir;
};

} // namespace

TEST_F(ApplicazioniRtf, EntriesThatDeclareRtfCountOthersDoNot)
{
    EXPECT_TRUE(ApplicazioniPerRtf().isEmpty()) << "nothing installed";
    // A text editor opens plain text only: it would show the RTF codes.
    voce(QStringLiteral("editor.desktop"), QStringLiteral("text/plain;"));
    EXPECT_TRUE(ApplicazioniPerRtf().isEmpty());
    voce(QStringLiteral("scrittura.desktop"), QStringLiteral("application/vnd.oasis.opendocument.text;application/rtf;"));
    voce(QStringLiteral("vecchio.desktop"), QStringLiteral("text/rtf"));
    EXPECT_EQ(ApplicazioniPerRtf(),
              (QStringList{QStringLiteral("scrittura.desktop"), QStringLiteral("vecchio.desktop")}));
    EXPECT_TRUE(wordproc::ApplicazionePerRtf());
}

TEST_F(ApplicazioniRtf, EntriesThatCannotRunOrAreHiddenOrRemovedDoNotCount)
{
    voce(QStringLiteral("mancante.desktop"), QStringLiteral("application/rtf;"),
         QStringLiteral("programma-che-non-esiste-qui"));
    voce(QStringLiteral("nascosta.desktop"), QStringLiteral("application/rtf;"), QStringLiteral("/bin/sh"),
         QStringLiteral("Hidden=true\n"));
    voce(QStringLiteral("tolta.desktop"), QStringLiteral("application/rtf;"));
    scrivi(QStringLiteral("config/mimeapps.list"),
           QStringLiteral("[Removed Associations]\napplication/rtf=tolta.desktop;\n"));
    EXPECT_TRUE(ApplicazioniPerRtf().isEmpty()) << ApplicazioniPerRtf().join(QLatin1Char(' ')).toStdString();

    // A user's own copy of an entry in the home folder wins over the system one.
    scrivi(QStringLiteral("dati/applications/nascosta.desktop"),
           QStringLiteral("[Desktop Entry]\nType=Application\nName=n\nExec=sh %f\nMimeType=application/rtf;\n"));
    EXPECT_EQ(ApplicazioniPerRtf(), QStringList{QStringLiteral("nascosta.desktop")});
}

TEST_F(ApplicazioniRtf, AssociationsOfTheListsNameInstalledEntries)
{
    // An entry that declares nothing, associated by the user's list; an
    // association to an entry that is not installed is ignored.
    voce(QStringLiteral("generico.desktop"), QStringLiteral("text/plain;"));
    scrivi(QStringLiteral("config/mimeapps.list"),
           QStringLiteral("[Default Applications]\napplication/rtf=assente.desktop;generico.desktop;\n"));
    EXPECT_EQ(ApplicazioniPerRtf(), QStringList{QStringLiteral("generico.desktop")});
    // The list of the data folders is read too.
    scrivi(QStringLiteral("config/mimeapps.list"), QString());
    EXPECT_TRUE(ApplicazioniPerRtf().isEmpty());
    scrivi(QStringLiteral("altro/applications/mimeapps.list"),
           QStringLiteral("[Added Associations]\ntext/rtf=generico.desktop\n"));
    EXPECT_EQ(ApplicazioniPerRtf(), QStringList{QStringLiteral("generico.desktop")});
}
