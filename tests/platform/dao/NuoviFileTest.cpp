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
