// The file that keeps what a recovery found ("VestroRiv.mdb.recupero") is
// believed only when it reads whole and every field holds. Cut short, longer
// than any recovery writes, with a field of another type, or naming files
// outside the data folder, it never stops a start and never moves a file: it
// is set aside beside, for a look, and the user is told.

#include "CasaDiProva.h"

#include "casefile/management/RaccoltaInformazioni.h"
#include "startup/avvio/Avvio.h"
#include "startup/avvio/EsitoRecuperoConservato.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>

namespace
{

class EsitoConservatoGuasto : public CasaDiProva
{
  protected:
    void SetUp() override
    {
        CasaDiProva::SetUp();
        RegistraRicostruzioneTestiPratiche([](const AvanzamentoRicostruzione &a) { RicostruisciRaccoltaInformazioni(a); });
    }
    void TearDown() override
    {
        RegistraRicostruzioneTestiPratiche({});
        CasaDiProva::TearDown();
    }

    // A start; `nuovo`: the answer to the question asked when the archive
    // is missing (No ends the start there, quietly).
    QStringList avvio(bool nuovo = true)
    {
        QStringList detto;
        InterlocutoreAvvio io;
        io.informa = [&](const QString &t) { detto << t; };
        io.chiedi = [](const QString &) { return false; };
        io.conferma = [nuovo](const QString &) { return nuovo; };
        try {
            CaricaDatiAvvio(1280, 1024, io);
        } catch (const AvvioAnnullato &) {
            detto << QStringLiteral("(annullato)");
        }
        dbArchivio.reset();
        dbScal.reset();
        return detto;
    }

    static void scrivi(const QString &file, const QByteArray &testo)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(testo);
    }

    static QByteArray leggi(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QStringList messiDaParte() const
    {
        return QDir(strCartellaDati).entryList({QStringLiteral("VestroRiv.mdb.recupero.*")}, QDir::Files);
    }
};

QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson();
}

} // namespace

TEST_F(EsitoConservatoGuasto, ADamagedKeptFileIsSetAsideToldAndNeverMovesAFile)
{
    ASSERT_TRUE(avvio().isEmpty()); // the first start makes the archive
    const QString archivio = PercorsoArchivio();
    const QString kept = FileEsitoRecupero(archivio);
    // A file of the user's outside the data folder, and a name beside the
    // archive that a recovery could have given the damaged file.
    const QString fuori = casa.file(QStringLiteral("documenti/contratto.odt"));
    QDir().mkpath(QFileInfo(fuori).absolutePath());
    scrivi(fuori, "il contratto");
    const QString accanto = archivio + QStringLiteral(".danneggiato-20250131-102205");
    const QJsonObject sano{
        {QStringLiteral("messoDaParte"), accanto},
        {QStringLiteral("righe"), 1200},
        {QStringLiteral("praticheConPerdite"),
         QJsonArray{QStringLiteral("127/2024: recuperati 831 movimenti su 850")}},
        {QStringLiteral("tabelleConPerdite"), QJsonArray{}},
        {QStringLiteral("rimesse"), QJsonObject{}},
        {QStringLiteral("copia"), QString()},
    };
    const auto con = [&](const char *campo, const QJsonValue &v) {
        QJsonObject o = sano;
        o.insert(QLatin1String(campo), v);
        return json(o);
    };

    const struct {
        const char *caso;
        std::function<void()> scriviFile;
        bool archivioAccanto; // the archive under the set-aside name, as a swap stopped half-way leaves it
    } casi[] = {
        {"cut short", [&] { scrivi(kept, json(sano).left(json(sano).size() / 2)); }, false},
        {"longer than any recovery writes",
         [&] {
             scrivi(kept, json(sano));
             QFile f(kept);
             ASSERT_TRUE(f.resize(qint64(3) << 30)); // sparse: no disk, but far past the limit
         },
         false},
        {"a count that is text", [&] { scrivi(kept, con("righe", QStringLiteral("molte"))); }, false},
        {"its copy outside the data folder", [&] { scrivi(kept, con("copia", fuori)); }, true},
        {"its copy up and out of the data folder",
         [&] {
             scrivi(kept, con("copia", strCartellaDati + QStringLiteral("/../../documenti/contratto.odt")));
         },
         true},
        {"its copy beside under a name no recovery gives",
         [&] {
             QFile::copy(fuori, strCartellaDati + QStringLiteral("/contratto.odt"));
             scrivi(kept, con("copia", strCartellaDati + QStringLiteral("/contratto.odt")));
         },
         true},
        {"the damaged file named outside",
         [&] {
             QJsonObject o = sano;
             o.insert(QStringLiteral("messoDaParte"), fuori);
             o.insert(QStringLiteral("copia"), strCartellaDati + QStringLiteral("/contratto.odt"));
             scrivi(kept, json(o));
         },
         false},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.caso);
        for (const QString &m : messiDaParte())
            QFile::remove(strCartellaDati + QLatin1Char('/') + m);
        ASSERT_NO_FATAL_FAILURE(c.scriviFile());
        const qint64 lungo = QFileInfo(kept).size();
        if (c.archivioAccanto) {
            ASSERT_TRUE(QFile::rename(archivio, accanto));
        }

        // With the archive set aside, the start asks whether to make a new
        // one: the user says No, and the start ends there.
        QStringList detto;
        ASSERT_NO_THROW(detto = avvio(!c.archivioAccanto));
        EXPECT_EQ(detto.contains(QStringLiteral("(annullato)")), c.archivioAccanto) << detto.join('|').toStdString();

        // A size is told as every figure is, with its thousands.
        if (lungo == qint64(3) << 30) {
            EXPECT_TRUE(detto.join('|').contains(QStringLiteral("è lungo 3.221.225.472 byte")))
                << detto.join('|').toStdString();
        }
        // Nothing outside the data folder moved, nor the user's file beside it.
        EXPECT_EQ(leggi(fuori), "il contratto");
        if (QFile::exists(strCartellaDati + QStringLiteral("/contratto.odt"))) {
            EXPECT_EQ(leggi(strCartellaDati + QStringLiteral("/contratto.odt")), "il contratto");
        }
        if (c.archivioAccanto) {
            // The file set aside stays where it is, and nothing took its place.
            EXPECT_FALSE(QFile::exists(archivio));
            ASSERT_TRUE(QFile::rename(accanto, archivio));
        }
        EXPECT_TRUE(QFile::exists(archivio));
        // The kept file is set aside as it was, and named.
        EXPECT_FALSE(QFile::exists(kept));
        const QStringList messi = messiDaParte();
        ASSERT_EQ(messi.size(), 1) << messi.join(' ').toStdString();
        EXPECT_TRUE(messi[0].startsWith(QLatin1String("VestroRiv.mdb.recupero.danneggiato-")))
            << messi[0].toStdString();
        EXPECT_EQ(QFileInfo(strCartellaDati + QLatin1Char('/') + messi[0]).size(), lungo);
        const QString tutto = detto.join('|');
        EXPECT_TRUE(tutto.contains(QDir::toNativeSeparators(kept))) << tutto.toStdString();
        EXPECT_TRUE(tutto.contains(QStringLiteral("è danneggiato"))) << tutto.toStdString();
        EXPECT_TRUE(tutto.contains(QDir::toNativeSeparators(strCartellaDati + QLatin1Char('/') + messi[0])))
            << tutto.toStdString();
        // Believed in nothing: no case is said to have lost rows.
        EXPECT_FALSE(tutto.contains(QStringLiteral("127/2024"))) << tutto.toStdString();
    }
    // A kept file that reads whole is still believed and told.
    for (const QString &m : messiDaParte())
        QFile::remove(strCartellaDati + QLatin1Char('/') + m);
    scrivi(kept, json(sano));
    const QStringList detto = avvio();
    ASSERT_EQ(detto.size(), 1);
    EXPECT_TRUE(detto[0].contains(QStringLiteral("127/2024"))) << detto[0].toStdString();
    EXPECT_FALSE(QFile::exists(kept));
}

// In a data folder that cannot be written the archive is opened read-only
// through a copy, and a damaged kept file cannot be set aside: it stays as
// it is, unread, and each start, and each loading again, tells it once,
// saying why it is still there.
// The administrator, who runs some test machines, ignores permissions: the
// trial of what can be written refuses the folder as the system refuses it
// to a user.
TEST_F(EsitoConservatoGuasto, InAReadOnlyDataFolderADamagedKeptFileIsToldOnceAtEachStart)
{
    ASSERT_TRUE(avvio().isEmpty()); // the first start makes the archive
    const QString kept = FileEsitoRecupero(PercorsoArchivio());
    const QByteArray guasto = QByteArray("{\"messoDaParte\": \"");
    scrivi(kept, guasto);
    const QString cartella = QFileInfo(strCartellaDati).absoluteFilePath();
    QFile::setPermissions(cartella, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const auto ripristina = qScopeGuard([&] {
        QFile::setPermissions(cartella, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    sys::impostaProvaScrittura([cartella](const QString &p) { return QFileInfo(p).absoluteFilePath() != cartella; });

    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        QStringList detto;
        QList<GuastoArchivio> domande;
        InterlocutoreAvvio io;
        io.informa = [&](const QString &t) { detto << t; };
        io.chiedi = [](const QString &) { return false; };
        io.scegliRimedio = [&](const DiagnosiArchivio &d) {
            domande << d.guasto;
            return RimedioArchivio::SolaLettura;
        };
        ASSERT_NO_THROW(CaricaDatiAvvio(1280, 1024, io));
        // Asked at the start; a loading again in the same run keeps the choice.
        EXPECT_EQ(domande, volta == 0 ? QList<GuastoArchivio>{GuastoArchivio::SolaLettura} : QList<GuastoArchivio>{});
        ASSERT_TRUE(dbArchivio && dbArchivio->isReadOnly());
        dbArchivio.reset();
        dbScal.reset();

        ASSERT_EQ(detto.filter(QDir::toNativeSeparators(kept)).size(), 1) << detto.join('|').toStdString();
        const QString parole = detto.filter(QDir::toNativeSeparators(kept)).value(0);
        EXPECT_TRUE(parole.contains(QStringLiteral("è danneggiato"))) << parole.toStdString();
        EXPECT_TRUE(parole.contains(QStringLiteral("Non si è potuto metterlo da parte")) &&
                    parole.contains(QStringLiteral("la cartella \"%1\" è di sola lettura")
                                        .arg(QDir::toNativeSeparators(cartella))))
            << parole.toStdString();
        EXPECT_FALSE(parole.contains(QStringLiteral("conservato come"))) << parole.toStdString();
        // Where it was, as it was, and nothing beside it.
        EXPECT_EQ(leggi(kept), guasto);
        EXPECT_TRUE(messiDaParte().isEmpty()) << messiDaParte().join(' ').toStdString();
    }
}
