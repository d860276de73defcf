// The start's recovery of an archive that lost pages in more than one place
// at once: two or three leaves of the movements, a page above many of them
// with a leaf further on, a narrow leaf that stayed sound between two lost
// ones, the index of the cases with some of their leaves, and a few sets
// drawn at random. The recovered archive holds exactly the rows, under their
// row ids, that a plain read of the damaged file reaches, each row by its
// own id through the engine.

#include "startup/avvio/ArchivioGuasto.h"

#include "common/core/UtentiCollegati.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "platform/dao/FileCheck.h"
#include "platform/dao/Recordset.h"
#include "platform/sys/Cartelle.h"
#include "platform/sys/Settings.h"
#include "startup/avvio/Avvio.h"
#include "startup/costanti/Costanti.h"
#include "startup/schema/Schema.h"
#include "support/PagineTabella.h"
#include "support/TempDir.h"
#include "CasaDiProva.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using dao::Variant;

namespace
{

class RecuperoPiuPaginePerse : public CasaDiProva
{
  public:
    void TearDown() override
    {
        chiudi();
        CasaDiProva::TearDown();
    }

    // The program's archive of 60 cases of 2024 with 30 movements each
    // (1.800 movements, three pages deep), as the case window writes them;
    // two movements of case 20 with a description as long as the field
    // takes, of characters of three bytes each, so that one of them is alone
    // on its page. `pratiche` cases in place of 60.
    static void archivio(int pratiche = 60)
    {
        QDir().mkpath(strCartellaDati);
        auto db = dao::Database::create(PercorsoArchivio(), ChiaveDatabase());
        CreaTabelleArchivio(*db);
        InserisciPreferenzeIniziali(*db);
        dao::TransactionGuard tx;
        for (int p = 1; p <= pratiche; ++p) {
            const QString k = QStringLiteral("%1%2%3")
                                  .arg(p, 7, 10, QLatin1Char('0'))
                                  .arg(2024)
                                  .arg(1, 4, 10, QLatin1Char('0'));
            db->Execute(
                "INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Creditore, Euro, CapitaleE, "
                "PrecettoE, Movimenti) VALUES (2024, ?, 1, ?, 'Rossi', True, 1000, 1200, 30)",
                {Variant(p), Variant(k)});
            for (int m = 0; m < 30; ++m)
                db->Execute(
                    "INSERT INTO ScalTot (Data, AnticipoE, Chiave, Causale) VALUES (?, ?, ?, ?)",
                    {Variant(QDate(2020, 1, 1).addDays(m)), Variant(10.0 * m), Variant(k),
                     Variant(p == 20 && m < 2
                                 ? QString(255, QChar(0x20AC))
                                 : QStringLiteral("Acconto numero %1 della pratica %2").arg(m).arg(p))});
        }
        tx.commit();
        db->close();
        SaveSetting("Preferenze", "Database", QDir::toNativeSeparators(strCartellaDati));
    }

    // The row ids of a table of the open archive.
    static QList<qint64> righe(const QString &tabella)
    {
        QList<qint64> r;
        for (auto rs = dbArchivio->OpenRecordset(
                 QStringLiteral("SELECT rowid AS R FROM %1 ORDER BY rowid").arg(tabella),
                 dao::RecordsetType::Snapshot);
             !rs->eof(); rs->MoveNext())
            r << qint64(rs->Fields(QStringLiteral("R")).toLong());
        return r;
    }

    // The start, the recovery chosen: the row ids of the cases and of the
    // movements it kept, each compared with those a plain read of the file
    // as it is now reaches.
    void recuperaEConfronta(const QList<qint64> &righeDati, const QList<qint64> &righeMovimenti)
    {
        const QString chiave = ChiaveDatabase();
        const QList<qint64> casi = LetturaDiretta(PercorsoArchivio(), chiave, QStringLiteral("Dati"),
                                                  QStringLiteral("Chiave"), righeDati)
                                       .keys();
        const QList<qint64> movimenti = LetturaDiretta(PercorsoArchivio(), chiave, QStringLiteral("ScalTot"),
                                                       QStringLiteral("Chiave"), righeMovimenti)
                                            .keys();
        InterlocutoreAvvio io;
        int domande = 0;
        io.scegliRimedio = [&domande](const DiagnosiArchivio &) {
            ++domande;
            return RimedioArchivio::Recupera;
        };
        io.informa = [](const QString &) {};
        CaricaDatiAvvio(1280, 1024, io);
        EXPECT_EQ(domande, 1);
        ASSERT_TRUE(dbArchivio);
        EXPECT_EQ(righe(QStringLiteral("Dati")), casi);
        EXPECT_EQ(righe(QStringLiteral("ScalTot")), movimenti);
        chiudi();
    }

    // The archive closed, and the damaged file set aside by the recovery gone.
    void chiudi()
    {
        dbArchivio.reset();
        dbScal.reset();
        TogliUtenteCollegato();
        if (!strCartellaDati.isEmpty())
            for (const QString &f :
                 QDir(strCartellaDati).entryList({strNomeDatabase + QStringLiteral(".*-2*")}, QDir::Files))
                QFile::remove(strCartellaDati + QStringLiteral("/") + f);
    }

    static QByteArray byte(const QString &percorso)
    {
        QFile f(percorso);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    static void scrivi(const QString &percorso, const QByteArray &b)
    {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }

};

} // namespace

// The sets by name: each recovery keeps exactly what a plain read reaches.
TEST_F(RecuperoPiuPaginePerse, OgniRigaCheSiLeggeRestaDovunqueSianoLePaginePerse)
{
    archivio();
    const QString chiave = ChiaveDatabase();
    const QByteArray buono = byte(PercorsoArchivio());
    const int lato = dao::checkFile(PercorsoArchivio(), chiave).pageSize;
    const QList<qint64> righeDati = RigheDellaTabella(PercorsoArchivio(), chiave, QStringLiteral("Dati"));
    const QList<qint64> righeMovimenti =
        RigheDellaTabella(PercorsoArchivio(), chiave, QStringLiteral("ScalTot"));
    ASSERT_EQ(righeMovimenti.size(), 1800);
    const QList<PaginePerseInsieme> insiemi = PiuPaginePerse(PercorsoArchivio(), chiave);
    ASSERT_EQ(insiemi.size(), 7) << "an archive three pages deep, with a leaf of one movement";
    ASSERT_EQ(byte(PercorsoArchivio()), buono);
    for (const PaginePerseInsieme &i : insiemi) {
        SCOPED_TRACE(i.nome.toStdString());
        scrivi(PercorsoArchivio(), buono);
        RovinaPagine(PercorsoArchivio(), i.guasti, lato);
        recuperaEConfronta(righeDati, righeMovimenti);
    }
}

// A few sets of pages of the cases, their index and their movements drawn
// at random from a fixed seed.
TEST_F(RecuperoPiuPaginePerse, ACaso)
{
    archivio();
    const QString chiave = ChiaveDatabase();
    const QByteArray buono = byte(PercorsoArchivio());
    const int lato = dao::checkFile(PercorsoArchivio(), chiave).pageSize;
    const QList<qint64> righeDati = RigheDellaTabella(PercorsoArchivio(), chiave, QStringLiteral("Dati"));
    const QList<qint64> righeMovimenti =
        RigheDellaTabella(PercorsoArchivio(), chiave, QStringLiteral("ScalTot"));
    const QList<qint64> pagine = PagineDeiCasi(PercorsoArchivio(), chiave);
    ASSERT_GT(pagine.size(), 140);
    ASSERT_EQ(byte(PercorsoArchivio()), buono);
    for (const QList<Guasto> &guasti : GuastiACaso(pagine, 4, 16, 2)) {
        QString nome = QStringLiteral("pages");
        for (const Guasto &g : guasti)
            nome += QStringLiteral(" %1%2").arg(g.pagina).arg(g.azzerata ? "" : "*");
        SCOPED_TRACE(nome.toStdString());
        scrivi(PercorsoArchivio(), buono);
        RovinaPagine(PercorsoArchivio(), guasti, lato);
        recuperaEConfronta(righeDati, righeMovimenti);
    }
}

// An archive whose movements' row ids lie 50 apart, as many saves of its
// cases leave them, that lost the last page above the leaves of its
// movements but one leaf, and the three pages above the leaves before it:
// the recovery keeps the rows of the sound leaf with all else that a plain
// read reaches.
TEST_F(RecuperoPiuPaginePerse, UnFoglioSanoTraPaginePerseLontaneResta)
{
    // Cases enough that the last page above the leaves of the movements
    // holds three leaves at least.
    constexpr int kPratiche = 145;
    archivio(kPratiche);
    const QString chiave = ChiaveDatabase();
    DistanziaRighe(PercorsoArchivio(), chiave, QStringLiteral("ScalTot"), 50);
    const QList<qint64> righeDati = RigheDellaTabella(PercorsoArchivio(), chiave, QStringLiteral("Dati"));
    const QList<qint64> righeMovimenti =
        RigheDellaTabella(PercorsoArchivio(), chiave, QStringLiteral("ScalTot"));
    ASSERT_EQ(righeMovimenti.size(), kPratiche * 30);
    ASSERT_EQ(righeMovimenti.last(), kPratiche * 30 * 50);
    const FoglioSanoTraPerse f = FoglioSanoTraPagineLontane(PercorsoArchivio(), chiave, QStringLiteral("ScalTot"),
                                                           QStringLiteral("Causale"));
    ASSERT_FALSE(f.guasti.isEmpty()) << "movements three pages deep";
    RovinaPagine(PercorsoArchivio(), f.guasti, dao::checkFile(PercorsoArchivio(), chiave).pageSize);
    const QMap<qint64, QString> lette = LetturaDiretta(PercorsoArchivio(), chiave, QStringLiteral("ScalTot"),
                                                       QStringLiteral("Chiave"), {f.sano.prima, f.sano.ultima});
    ASSERT_EQ(lette.size(), 2) << "a plain read reaches the sound leaf";
    recuperaEConfronta(righeDati, righeMovimenti);
}
