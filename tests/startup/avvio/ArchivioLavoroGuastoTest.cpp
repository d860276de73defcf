// A workstation's work database ("Scal.mdb") holds only the working
// statement the program writes again at every computation. Damaged, cut
// short, emptied or made read-only, it never stops a start: it is set aside
// beside, named to the user, and made anew, and the computations write into
// the new one.

#include "CasaDiProva.h"

#include "casefile/management/RaccoltaInformazioni.h"
#include "platform/dao/Database.h"
#include "startup/avvio/Avvio.h"

#include <QDir>
#include <QFile>

namespace
{

class ArchivioLavoroGuasto : public CasaDiProva
{
  protected:
    void SetUp() override
    {
        CasaDiProva::SetUp();
        RegistraRicostruzioneTestiPratiche([](const AvanzamentoRicostruzione &a) { RicostruisciRaccoltaInformazioni(a); });
        server = casa.file(QStringLiteral("server/studio"));
        QDir().mkpath(server);
        SaveSetting("Preferenze", "Rete", "1");
        SaveSetting("Preferenze", "Server", server);
        bRete = true;
    }
    void TearDown() override
    {
        RegistraRicostruzioneTestiPratiche({});
        CasaDiProva::TearDown();
    }

    // A whole start as the start window runs it; what it told.
    QStringList avvio()
    {
        QStringList detto;
        InterlocutoreAvvio io;
        io.informa = [&](const QString &t) { detto << t; };
        io.chiedi = [](const QString &) { return false; };
        CaricaDatiAvvio(1280, 1024, io);
        return detto;
    }

    // The files set aside beside the work database.
    QStringList messiDaParte() const
    {
        return QDir(programma.path()).entryList({QStringLiteral("Scal.mdb.*")}, QDir::Files);
    }

    QString server;
};

} // namespace

TEST_F(ArchivioLavoroGuasto, AnUnusableWorkDatabaseIsSetAsideAndMadeAnew)
{
    // The first start makes the shared archive and this workstation's work database.
    ASSERT_TRUE(avvio().isEmpty());
    const QString lavoro = PercorsoArchivioLavoro();
    ASSERT_EQ(dbScal->path(), lavoro);
    dbScal->Execute(QStringLiteral("INSERT INTO Scal (Data) VALUES (#01/02/2024#);"));
    dbArchivio.reset();
    dbScal.reset();
    QFile f(lavoro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray sano = f.readAll();
    f.close();
    ASSERT_GT(sano.size(), 4096);

    const struct {
        const char *caso;
        std::function<void()> guasta;
        const char *nome; // how the file set aside is named
    } casi[] = {
        {"first page zeroed",
         [&] {
             QByteArray b = sano;
             b.replace(0, 4096, QByteArray(4096, '\0'));
             QFile g(lavoro);
             ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
             g.write(b);
         },
         "Scal.mdb.danneggiato-"},
        {"cut short inside a page",
         [&] {
             QFile g(lavoro);
             ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
             g.write(sano.left(sano.size() / 2 + 100));
         },
         "Scal.mdb.incompleto-"},
        {"emptied",
         [&] {
             QFile g(lavoro);
             ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
         },
         "Scal.mdb.non-archivio-"},
        {"made read-only",
         [&] {
             QFile g(lavoro);
             ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
             g.write(sano);
             g.close();
             QFile::setPermissions(lavoro, QFileDevice::ReadOwner);
             // Root ignores the permissions: the trial of writing says what a user meets.
             sys::impostaProvaScrittura([lavoro](const QString &p) { return p != lavoro; });
         },
         "Scal.mdb.messo-da-parte-"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.caso);
        for (const QString &m : messiDaParte())
            QFile::remove(programma.file(m));
        ASSERT_NO_FATAL_FAILURE(c.guasta());
        QFile g(lavoro);
        ASSERT_TRUE(g.open(QIODevice::ReadOnly));
        const QByteArray guasto = g.readAll();
        g.close();

        QStringList detto;
        ASSERT_NO_THROW(detto = avvio());
        sys::impostaProvaScrittura({});

        // The start went on, with a work database the computations can write.
        ASSERT_TRUE(dbArchivio);
        ASSERT_TRUE(dbScal);
        EXPECT_EQ(dbScal->path(), lavoro);
        EXPECT_NO_THROW(dbScal->Execute(QStringLiteral("INSERT INTO Scal (Data) VALUES (#01/02/2024#);")));
        EXPECT_NO_THROW(dbScal->Execute(QStringLiteral("DELETE * FROM Temp;")));
        // The file given up is kept beside, as it was, under a name that says why.
        const QStringList messi = messiDaParte();
        ASSERT_EQ(messi.size(), 1) << messi.join(' ').toStdString();
        EXPECT_TRUE(messi[0].startsWith(QLatin1String(c.nome))) << messi[0].toStdString();
        QFile m(programma.file(messi[0]));
        ASSERT_TRUE(m.open(QIODevice::ReadOnly));
        EXPECT_EQ(m.readAll(), guasto);
        // The user is told, once, which file it was and that nothing of value was in it.
        ASSERT_EQ(detto.size(), 1) << detto.join('|').toStdString();
        EXPECT_TRUE(detto[0].contains(QDir::toNativeSeparators(lavoro))) << detto[0].toStdString();
        EXPECT_TRUE(detto[0].contains(QDir::toNativeSeparators(programma.file(messi[0]))))
            << detto[0].toStdString();
        EXPECT_TRUE(detto[0].contains(QStringLiteral("nessuna pratica"))) << detto[0].toStdString();
        dbArchivio.reset();
        dbScal.reset();
    }
    // The next start finds the new one sound, and says nothing.
    EXPECT_TRUE(avvio().isEmpty());
    dbArchivio.reset();
    dbScal.reset();
}
