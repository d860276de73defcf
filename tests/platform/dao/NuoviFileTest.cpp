// Every new file of the user's data (a database, a compacted copy, a
// salvaged copy, a private copy of a file) is made in the folder its path
// names: a link in its place, to a file that is not there or to one that is,
// is never followed. Nothing is made where the link points, the file there
// is not touched, the link stays as it was, and the refusal names the link
// and where it points.

#include "DaoTestSupport.h"

#include "platform/sys/FilePrivati.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

using namespace dao;

namespace
{

const QString kKey = QStringLiteral("segreta");
// "Il database … esiste già": the name is taken.
constexpr int kEsisteGia = 3204;

QByteArray contenuto(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small encrypted database with one row.
QString sorgente(const TempDir &dir)
{
    const QString path = dir.file(QStringLiteral("sorgente.db"));
    auto db = Database::create(path, kKey);
    db->Execute(QStringLiteral("CREATE TABLE Pratiche (Nome TEXT(50))"));
    db->Execute(QStringLiteral("INSERT INTO Pratiche (Nome) VALUES ('Rossi')"));
    db->close();
    return path;
}

} // namespace

TEST(NuoviFile, NoMakerOfANewFileFollowsALinkInItsPlace)
{
    // Each way a new file comes to be, asked to make `destinazione`; what it
    // said when it refused (empty when it made the file).
    const struct {
        const char *chi;
        std::function<QString(const QString &sorgente, const QString &destinazione)> crea;
    } creatori[] = {
        {"Database::create",
         [](const QString &, const QString &d) {
             try {
                 Database::create(d, kKey)->close();
                 return QString();
             } catch (const DaoError &e) {
                 EXPECT_EQ(e.number(), kEsisteGia);
                 return e.description();
             }
         }},
        {"CompactTo",
         [](const QString &s, const QString &d) {
             auto db = Database::open(s, kKey);
             try {
                 db->CompactTo(d, kKey);
                 return QString();
             } catch (const DaoError &e) {
                 EXPECT_EQ(e.number(), kEsisteGia);
                 return e.description();
             }
         }},
        {"salvage",
         [](const QString &s, const QString &d) {
             try {
                 salvage(s, d, kKey);
                 return QString();
             } catch (const DaoError &e) {
                 EXPECT_EQ(e.number(), kEsisteGia);
                 return e.description();
             }
         }},
        {"copiaFilePrivato",
         [](const QString &s, const QString &d) {
             QString perche;
             return sys::copiaFilePrivato(s, d, &perche) ? QString() : perche;
         }},
    };
    TempDir base;
    const QString s = sorgente(base);
    for (const auto &c : creatori) {
        for (const bool esiste : {false, true}) {
            SCOPED_TRACE(std::string(c.chi) +
                         (esiste ? ", a link to a file that is there" : ", a link to nothing"));
            TempDir cartella, altrove;
            const QString dove = altrove.file(QStringLiteral("VestroRiv.mdb"));
            const QByteArray suo = "appunti di un'altra cartella\n";
            if (esiste) {
                QFile f(dove);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(suo);
            }
            const QString posto = cartella.file(QStringLiteral("nuovo.mdb"));
            ASSERT_TRUE(QFile::link(dove, posto));

            const QString perche = c.crea(s, posto);

            EXPECT_FALSE(perche.isEmpty()) << "made through the link";
            const QString parole =
                esiste ? QStringLiteral("al suo posto c'è un collegamento al file \"%1\"")
                             .arg(QDir::toNativeSeparators(dove))
                       : QStringLiteral("al suo posto c'è un collegamento a un file che non esiste (\"%1\")")
                             .arg(QDir::toNativeSeparators(dove));
            EXPECT_TRUE(perche.contains(QDir::toNativeSeparators(posto))) << perche.toStdString();
            EXPECT_TRUE(perche.contains(parole)) << perche.toStdString();
            // Where the link points: nothing made, or the file as it was.
            EXPECT_EQ(QFileInfo::exists(dove), esiste);
            if (esiste)
                EXPECT_EQ(contenuto(dove), suo);
            EXPECT_FALSE(QFileInfo::exists(dove + QStringLiteral("-journal")));
            // The link stays as it was.
            EXPECT_TRUE(QFileInfo(posto).isSymLink());
            EXPECT_EQ(QFileInfo(posto).symLinkTarget(), dove);
        }
    }
}

// The way a finished file takes its name, and a file given up goes aside:
// only where nothing stands, a link to nothing included; a link moves as
// itself.
TEST(NuoviFile, AFileTakesANameOnlyWhereNothingStands)
{
    TempDir cartella, altrove;
    const QString dove = altrove.file(QStringLiteral("archivio"));
    const auto scrivi = [](const QString &p, const QByteArray &b) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    };
    const struct {
        const char *caso;
        std::function<void(const QString &a)> occupa; // what stands at the name first
        bool dato;
    } casi[] = {
        {"nothing there", [](const QString &) {}, true},
        {"a link to nothing", [&](const QString &a) { ASSERT_TRUE(QFile::link(dove, a)); }, false},
        {"a link to a file",
         [&](const QString &a) {
             scrivi(dove, "suo");
             ASSERT_TRUE(QFile::link(dove, a));
         },
         false},
        {"a file", [&](const QString &a) { scrivi(a, "altro"); }, false},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.caso);
        QFile::remove(dove);
        const QString da = cartella.file(QStringLiteral("provvisorio.tmp"));
        const QString a = cartella.file(QStringLiteral("finale.mdb"));
        QFile::remove(da);
        QFile::remove(a);
        scrivi(da, "nuovo");
        c.occupa(a);
        const QByteArray primaDiA = QFileInfo(a).isSymLink() ? QByteArray() : contenuto(a);

        QString perche;
        EXPECT_EQ(sys::daiNome(da, a, &perche), c.dato) << perche.toStdString();

        if (c.dato) {
            EXPECT_FALSE(QFileInfo::exists(da));
            EXPECT_EQ(contenuto(a), "nuovo");
            continue;
        }
        EXPECT_EQ(contenuto(da), "nuovo") << "the file stays where it was";
        EXPECT_TRUE(perche.contains(QDir::toNativeSeparators(a))) << perche.toStdString();
        if (QFileInfo(a).isSymLink()) {
            EXPECT_EQ(QFileInfo(a).symLinkTarget(), dove);
            EXPECT_TRUE(perche.contains(QStringLiteral("collegamento"))) << perche.toStdString();
            EXPECT_NE(contenuto(dove), "nuovo") << "written through the link";
        } else {
            EXPECT_EQ(contenuto(a), primaDiA);
        }
    }
    // A link, even one to nothing, goes aside as itself.
    QFile::remove(dove);
    const QString link = cartella.file(QStringLiteral("collegato.mdb"));
    const QString messo = cartella.file(QStringLiteral("collegato.mdb.collegamento-1"));
    ASSERT_TRUE(QFile::link(dove, link));
    ASSERT_TRUE(sys::daiNome(link, messo));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(messo).isSymLink());
    EXPECT_EQ(QFileInfo(messo).symLinkTarget(), dove);
    EXPECT_FALSE(QFileInfo::exists(dove));
}

// The engine keeps its journal beside the database, by name
// ("<database>-journal"): a link there, to a file elsewhere or to nothing, is
// set aside as itself when the database is opened for writing, said in words,
// and never followed; one put there while the database is open makes the
// next write fail in words. The file it points to stays byte for byte, and
// nothing is made there.
TEST(NuoviFile, TheEngineNeverWritesItsJournalThroughALink)
{
    const struct {
        const char *caso;
        bool esiste;
        QByteArray suo; // what the file the link points to holds
    } casi[] = {
        // The engine takes a file beginning with a zero byte for no journal to play.
        {"a link to a file beginning with a zero byte", true, QByteArray("\0appunti di un collega\n", 23)},
        // And one beginning otherwise for a journal to play back.
        {"a link to a text file", true, QByteArray("appunti di un collega\n")},
        {"a link to nothing", false, QByteArray()},
    };
    for (const auto &c : casi) {
        for (const bool durante : {false, true}) {
            SCOPED_TRACE(std::string(c.caso) + (durante ? ", put there while the database is open" : ""));
            TempDir cartella, altrove;
            const QString file = sorgente(cartella);
            const QString giornale = file + QStringLiteral("-journal");
            const QString dove = altrove.file(QStringLiteral("appunti.txt"));
            if (c.esiste) {
                QFile f(dove);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(c.suo);
            }
            if (!durante)
                ASSERT_TRUE(QFile::link(dove, giornale));

            auto db = Database::open(file, kKey);
            if (durante) {
                EXPECT_TRUE(db->collegamentiMessiDaParte().isEmpty());
                ASSERT_TRUE(QFile::link(dove, giornale));
                try {
                    db->Execute(QStringLiteral("INSERT INTO Pratiche (Nome) VALUES ('Bianchi')"));
                    ADD_FAILURE() << "written through the link";
                } catch (const DaoError &e) {
                    EXPECT_EQ(e.number(), err::NotUpdatable);
                    EXPECT_EQ(e.description(),
                              QStringLiteral("Impossibile aggiornare il file \"%1\": al posto del suo file di appoggio "
                                             "\"%2\" %3, e il programma non scrive dove porta un collegamento. "
                                             "Spostare o cancellare il collegamento e riprovare.")
                                  .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(giornale),
                                       sys::cosaStaAlPosto(giornale)));
                }
                EXPECT_EQ(QFileInfo(giornale).symLinkTarget(), dove);
                QFile::remove(giornale);
                EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT Count(*) AS n FROM Pratiche"))->Fields("n").toLong(), 1);
            } else {
                db->Execute(QStringLiteral("INSERT INTO Pratiche (Nome) VALUES ('Bianchi')"));
                EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT Count(*) AS n FROM Pratiche"))->Fields("n").toLong(), 2);
                const QStringList messi =
                    QDir(cartella.path()).entryList({QStringLiteral("sorgente.db-journal.collegamento-*")}, QDir::Files | QDir::System);
                ASSERT_EQ(messi.size(), 1);
                const QString messo = cartella.file(messi[0]);
                EXPECT_EQ(QFileInfo(messo).symLinkTarget(), dove);
                ASSERT_EQ(db->collegamentiMessiDaParte().size(), 1);
                EXPECT_EQ(db->collegamentiMessiDaParte()[0], sys::testoCollegamentoMessoDaParte(giornale, messo));
                EXPECT_TRUE(db->collegamentiMessiDaParte()[0].startsWith(
                    QStringLiteral("Al posto del file \"%1\" c'era un collegamento a \"%2\"")
                        .arg(QDir::toNativeSeparators(giornale), QDir::toNativeSeparators(dove))));
                EXPECT_FALSE(QFileInfo(giornale).isSymLink());
            }
            db->close();
            EXPECT_EQ(QDir(altrove.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                      c.esiste ? QStringList{QStringLiteral("appunti.txt")} : QStringList{});
            if (c.esiste)
                EXPECT_EQ(contenuto(dove), c.suo);
        }
    }
}

// A database that is itself a link (an archive the user keeps on another
// disk) is the user's arrangement: it opens and is written, its journal
// beside the file the link points to, and nothing is set aside.
TEST(NuoviFile, ADatabaseThatIsALinkIsStillWritten)
{
    TempDir cartella, altrove;
    const QString file = sorgente(altrove);
    const QString posto = cartella.file(QStringLiteral("VestroRiv.mdb"));
    ASSERT_TRUE(QFile::link(file, posto));
    auto db = Database::open(posto, kKey);
    db->Execute(QStringLiteral("INSERT INTO Pratiche (Nome) VALUES ('Bianchi')"));
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT Count(*) AS n FROM Pratiche"))->Fields("n").toLong(), 2);
    EXPECT_TRUE(db->collegamentiMessiDaParte().isEmpty());
    db->close();
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{QStringLiteral("VestroRiv.mdb")});
    EXPECT_TRUE(QFileInfo(posto).isSymLink());
}
