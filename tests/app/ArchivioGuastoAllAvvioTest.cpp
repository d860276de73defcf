// The start on a bad day, as the user meets it: an archive cut short, with a
// damaged page or a page of zeros, a folder or a device in its place, a full
// disk, a home that cannot be written. The program never ends without saying
// why on screen; a remedy offered either works or is told as failed, and the
// question comes back without it.

#include "app/ProgrammaAvviato.h"
#include "common/core/ErroreFatale.h"
#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/FileCheck.h"
#include "support/DiscoPieno.h"

#include <QLocale>
#include <memory>

namespace
{

const QString Recupera = QStringLiteral("rimedio%1").arg(int(RimedioArchivio::Recupera));
const QString Nuovo = QStringLiteral("rimedio%1").arg(int(RimedioArchivio::NuovoArchivio));
const QString Esci = QStringLiteral("rimedio%1").arg(int(RimedioArchivio::Esci));

class AvvioGuasto : public ProgrammaAvviato
{
  protected:
    // The archive of a first start, as it was when the program ended.
    void primoAvvio()
    {
        ASSERT_EQ(Main(blocco()), 0) << messaggi.join('|').toStdString();
        esci();
        QFile f(archivio());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        integro = f.readAll();
        pagina = dao::checkFile(archivio(), ChiaveDatabase()).pageSize;
        ASSERT_GT(pagina, 0);
        messaggi.clear();
    }
    void scriviArchivio(const QByteArray &b)
    {
        QFile::remove(archivio());
        QFile f(archivio());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    // The program started again; its main window closed if it came up.
    int avvia()
    {
        const int esito = Main(blocco());
        esci();
        return esito;
    }
    QStringList messiDaParte() const
    {
        return QDir(QFileInfo(archivio()).absolutePath()).entryList({"VestroRiv.mdb.*-2*"}, QDir::Files | QDir::Dirs | QDir::System);
    }
    QStringList domande() const
    {
        QStringList d;
        for (const QString &m : messaggi)
            if (m.contains("Come procedere?"))
                d << m;
        return d;
    }

    QByteArray integro;
    int pagina = 0;
};

// Whatever the damage, "Recupera i dati leggibili" is offered only where it
// works: chosen wherever it is offered, it starts the program; where it is
// not, Esci leaves with nothing touched. Never the fatal-error report.
TEST_F(AvvioGuasto, IlRecuperoSiOffreSoloDoveFunziona)
{
    primoAvvio();
    const qint64 pagine = integro.size() / pagina;
    ASSERT_GT(pagine, 8);
    struct Caso {
        const char *nome;
        std::function<QByteArray()> rovina;
    };
    const auto zeri = [&](qint64 p, int quanti) {
        QByteArray b = integro;
        b.replace(int((p - 1) * pagina + 300), quanti, QByteArray(quanti, '\0'));
        return b;
    };
    const auto paginaDiZeri = [&](qint64 p) {
        QByteArray b = integro;
        b.replace(int((p - 1) * pagina), pagina, QByteArray(pagina, '\0'));
        return b;
    };
    const Caso casi[] = {
        {"tagliato a un quarto", [&] { return integro.left(integro.size() / 4); }},
        {"tagliato a metà", [&] { return integro.left(integro.size() / 2 + 100); }},
        {"tagliato a tre quarti", [&] { return integro.left(integro.size() * 3 / 4); }},
        {"senza l'ultima mezza pagina", [&] { return integro.left(integro.size() - pagina / 2); }},
        {"pagina 2 danneggiata", [&] { return zeri(2, 64); }},
        {"pagina 3 danneggiata", [&] { return zeri(3, 64); }},
        {"pagina a metà danneggiata", [&] { return zeri(pagine / 2, 64); }},
        {"penultima pagina danneggiata", [&] { return zeri(pagine - 1, 64); }},
        {"pagina 2 di zeri", [&] { return paginaDiZeri(2); }},
        {"pagina a metà di zeri", [&] { return paginaDiZeri(pagine / 2); }},
        {"ultima pagina di zeri", [&] { return paginaDiZeri(pagine); }},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        for (const QString &f : messiDaParte())
            QFile::remove(QFileInfo(archivio()).absolutePath() + "/" + f);
        scriviArchivio(c.rovina());
        messaggi.clear();
        rimedi = QStringList{Recupera, Esci};
        const int esito = avvia();
        EXPECT_TRUE(uscite.isEmpty()) << messaggi.join("\n---\n").toStdString();
        ASSERT_FALSE(domande().isEmpty());
        const bool offerto = domande()[0].contains("Recupera i dati leggibili");
        if (offerto) {
            EXPECT_EQ(esito, 0) << messaggi.join("\n---\n").toStdString();
            EXPECT_EQ(domande().size(), 1) << messaggi.join("\n---\n").toStdString();
        } else {
            EXPECT_EQ(esito, 1);
            EXPECT_TRUE(messiDaParte().isEmpty());
        }
        uscite.clear();
    }
}

// A page of zeros is damage, and said so, wherever it lies.
TEST_F(AvvioGuasto, UnaPaginaDiZeriSiChiamaPerCioCheE)
{
    primoAvvio();
    const qint64 pagine = integro.size() / pagina;
    for (const qint64 p : {qint64(2), pagine / 2, pagine}) {
        QByteArray b = integro;
        b.replace(int((p - 1) * pagina), pagina, QByteArray(pagina, '\0'));
        scriviArchivio(b);
        messaggi.clear();
        rimedio = Esci;
        EXPECT_EQ(avvia(), 1);
        ASSERT_EQ(domande().size(), 1) << p;
        EXPECT_TRUE(domande()[0].contains(QStringLiteral("è danneggiato: la pagina %1 su %2 contiene solo zeri")
                                              .arg(QLocale(QLocale::Italian).toString(p))
                                              .arg(QLocale(QLocale::Italian).toString(pagine))))
            << domande()[0].toStdString();
        EXPECT_FALSE(domande()[0].contains("incompleto"));
    }
}

// The recovery fails (the disk fills while the copy is written): the
// question comes back with the cause at its head and without the recovery;
// a new archive then starts the program, and the damaged file is kept.
TEST_F(AvvioGuasto, UnRecuperoFallitoTornaAllaDomandaSenzaDiLui)
{
    primoAvvio();
    const qint64 pagine = integro.size() / pagina;
    QByteArray b = integro;
    b.replace(int((pagine / 2 - 1) * pagina + 300), 64, QByteArray(64, '\0'));
    scriviArchivio(b);
    rimedi = QStringList{Recupera, Nuovo};
    // The disk is full until the question comes back.
    auto disco = std::make_unique<DiscoPieno>(0, QStringLiteral(".tmp"));
    int domandeViste = 0;
    allaDomanda = [&] {
        if (++domandeViste == 2)
            disco.reset();
    };
    const int esito = Main(blocco());
    disco.reset();
    ASSERT_EQ(esito, 0) << messaggi.join("\n---\n").toStdString();
    EXPECT_TRUE(uscite.isEmpty());
    const QStringList d = domande();
    ASSERT_EQ(d.size(), 2) << messaggi.join("\n---\n").toStdString();
    EXPECT_TRUE(d[0].contains("Recupera i dati leggibili"));
    EXPECT_TRUE(d[1].startsWith("Il recupero dei dati leggibili non è riuscito: Spazio su disco insufficiente"))
        << d[1].toStdString();
    // The disk is the archive's; the scratch copy is no file the user knows.
    EXPECT_TRUE(d[1].contains(QDir::toNativeSeparators(archivio()) + "\" è pieno")) << d[1].toStdString();
    EXPECT_FALSE(d[1].contains(".tmp")) << d[1].toStdString();
    EXPECT_FALSE(d[1].contains("Recupera i dati leggibili:"));
    EXPECT_TRUE(d[1].contains("Ripristina da un salvataggio"));
    EXPECT_TRUE(d[1].contains("Nuovo archivio vuoto"));
    EXPECT_TRUE(MDIMain::Istanza());
    ASSERT_EQ(messiDaParte().size(), 1);
    QFile messo(QFileInfo(archivio()).absolutePath() + "/" + messiDaParte()[0]);
    ASSERT_TRUE(messo.open(QIODevice::ReadOnly));
    EXPECT_EQ(messo.readAll(), b);
}

// A folder or a device in the archive's place is named for what it is.
TEST_F(AvvioGuasto, UnaCartellaOUnDispositivoAlPostoDellArchivio)
{
    primoAvvio();
    QFile::remove(archivio());
    ASSERT_TRUE(QDir().mkpath(archivio()));
    rimedio = Esci;
    EXPECT_EQ(avvia(), 1);
    ASSERT_EQ(domande().size(), 1);
    EXPECT_TRUE(domande()[0].contains(QStringLiteral("Al posto del file \"%1\" c'è una cartella.")
                                          .arg(QDir::toNativeSeparators(archivio()))))
        << domande()[0].toStdString();
    EXPECT_FALSE(domande()[0].contains("è vuoto"));

    QDir().rmdir(archivio());
    ASSERT_TRUE(QFile::link("/dev/zero", archivio()));
    messaggi.clear();
    EXPECT_EQ(avvia(), 1);
    ASSERT_EQ(domande().size(), 1);
    EXPECT_TRUE(domande()[0].contains("non è un file di dati ma un dispositivo")) << domande()[0].toStdString();
    EXPECT_TRUE(uscite.isEmpty());
    QFile::remove(archivio());
}

// A full disk at the first start: the program cannot go on, and the box
// says why, not only the report file: the disk of the archive, not of the
// scratch file the archive is built under, and the report files by their
// folder, where the user can find them.
TEST_F(AvvioGuasto, UnDiscoPienoAlPrimoAvvioSiDiceSulloSchermo)
{
    {
        DiscoPieno disco(0, QStringLiteral("VestroInteressiDati"));
        EXPECT_EQ(Main(blocco()), 1);
    }
    EXPECT_EQ(uscite, QList<int>{1});
    ASSERT_EQ(messaggi.size(), 1);
    const QString &box = messaggi[0];
    EXPECT_TRUE(box.contains("Spazio su disco insufficiente")) << box.toStdString();
    EXPECT_TRUE(box.contains("\"" + QDir::toNativeSeparators(archivio()) + "\" è pieno")) << box.toStdString();
    EXPECT_FALSE(box.contains(".tmp")) << box.toStdString();
    const QString cartella = QDir::toNativeSeparators(casa.file("VestroDati"));
    EXPECT_TRUE(box.contains("\"" + cartella + "/" + FileRegistroErrori + "\"")) << box.toStdString();
    EXPECT_TRUE(box.contains("\"" + cartella + "/" + FileEsportazioneImpostazioni + "\"")) << box.toStdString();
    EXPECT_FALSE(MDIMain::Istanza());
}

// A home where nothing can be written: the box says why, and does not send
// the user to a report file that could not be written.
TEST_F(AvvioGuasto, UnaCasaNonScrivibileSiDiceSulloSchermo)
{
    QFile intralcio(casa.file("nonunacartella"));
    ASSERT_TRUE(intralcio.open(QIODevice::WriteOnly));
    intralcio.close();
    qputenv("HOME", casa.file("nonunacartella/casa").toUtf8());
    const int esito = Main(blocco());
    qputenv("HOME", casa.path().toUtf8());
    EXPECT_EQ(esito, 1);
    EXPECT_EQ(uscite, QList<int>{1});
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_TRUE(messaggi[0].contains("nonunacartella")) << messaggi[0].toStdString();
    EXPECT_TRUE(messaggi[0].contains("Non è stato possibile registrare la causa dell'errore nel file"))
        << messaggi[0].toStdString();
    EXPECT_FALSE(messaggi[0].contains("è stata registrata nel file"));
}

} // namespace
