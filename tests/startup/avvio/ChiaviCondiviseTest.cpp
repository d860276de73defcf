// An archive of an earlier release that holds two cases under one key: the
// start names the two cases and the key and which of them owns the
// movements that carry it, and gives the other a key of its own when the
// user wants it, losing nothing; otherwise nothing changes, and the question
// comes again at the next start.

#include "startup/avvio/Avvio.h"
#include "casefile/management/RaccoltaInformazioni.h"
#include "common/dbhelpers/ChiavePratica.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "platform/sys/Cartelle.h"
#include "startup/schema/Schema.h"
#include "CasaDiProva.h"

#include <gtest/gtest.h>

using dao::Variant;

namespace
{

class ChiaviCondiviseAllAvvio : public CasaDiProva
{
  protected:
    void SetUp() override
    {
        CasaDiProva::SetUp();
        RegistraRicostruzioneTestiPratiche([] { RicostruisciRaccoltaInformazioni(); });
    }
    void TearDown() override
    {
        RegistraRicostruzioneTestiPratiche({});
        dbArchivio.reset();
        CasaDiProva::TearDown();
    }

    static long conta(const QString &sql, const dao::Params &p = {})
    {
        auto rs = dbArchivio->OpenRecordset(sql, dao::RecordsetType::Snapshot, p);
        return long(dao::nzLong(rs->Fields(0)));
    }
};

} // namespace

TEST_F(ChiaviCondiviseAllAvvio, DueCasiSottoUnaChiaveSiNominanoESiSeparanoSeLUtenteVuole)
{
    const QString k3 = ChiavePratica(3, 2020, 1), k4 = ChiavePratica(4, 2020, 1);
    for (const bool separa : {false, true}) {
        SCOPED_TRACE(separa ? "separate" : "lasciate");
        // The archive as the earlier release left it: no index of the keys,
        // 3/2020 under the key of 4/2020, and the two movements of that key.
        const auto nuovo = [](const QString &) { return true; };
        CaricaDatiAvvio(1280, 1024, nuovo);
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Dati;"));
        dbArchivio->Execute(QStringLiteral("DROP INDEX Chiave ON Dati;"));
        for (const int n : {3, 4})
            dbArchivio->Execute(QStringLiteral("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Capitale, "
                                               "Precetto, Creditore) VALUES (2020, ?, 1, ?, 1000, 1000, ?);"),
                                {Variant(n), Variant(k4), Variant(QStringLiteral("Creditore della %1").arg(n))});
        for (const char *c : {"Acconto", "Saldo"})
            dbArchivio->Execute(QStringLiteral("INSERT INTO ScalTot (Chiave, Causale) VALUES (?, ?);"),
                                {Variant(k4), Variant(QString::fromLatin1(c))});
        dbArchivio.reset();

        QStringList domande, avvisi;
        InterlocutoreAvvio io;
        io.conferma = nuovo;
        io.chiedi = [&](const QString &d) {
            domande << d;
            return separa;
        };
        io.informa = [&](const QString &t) { avvisi << t; };
        for (int avvio = 0; avvio < 2; ++avvio) {
            CaricaDatiAvvio(1280, 1024, io);
            dbArchivio.reset();
        }
        CaricaDatiAvvio(1280, 1024, nuovo);

        // Asked at every start until the cases are apart.
        ASSERT_EQ(domande.size(), separa ? 1 : 2);
        EXPECT_TRUE(domande[0].contains(QStringLiteral("le pratiche 4/2020 e 3/2020 hanno la stessa chiave (%1): i "
                                                       "movimenti con quella chiave sono della pratica 4/2020, la "
                                                       "cui chiave è fatta del suo numero")
                                            .arg(k4)))
            << domande[0].toStdString();
        EXPECT_TRUE(domande[0].contains(QStringLiteral("dare alla pratica 3/2020 la chiave del suo numero")))
            << domande[0].toStdString();
        EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Dati;")), 2);
        EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM ScalTot WHERE Chiave = ?;"), {Variant(k4)}), 2);
        EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Dati WHERE Numero = 4 AND Chiave = ?;"), {Variant(k4)}),
                  1);
        EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Dati WHERE Numero = 3 AND Chiave = ?;"),
                        {Variant(separa ? k3 : k4)}),
                  1);
        EXPECT_EQ(dbArchivio->indexHealth(QStringLiteral("Dati"), QStringLiteral("Chiave")),
                  separa ? dao::IndexHealth::Sound : dao::IndexHealth::Absent);
        if (separa) {
            EXPECT_TRUE(avvisi.contains(QStringLiteral("Ora ogni pratica ha la sua chiave:\n• pratica 3/2020: aveva "
                                                       "la stessa chiave della pratica 4/2020, che tiene i movimenti "
                                                       "con quella chiave; ora ha la chiave del suo numero")))
                << avvisi.join(QLatin1Char('\n')).toStdString();
        }
        dbArchivio.reset();
        QFile::remove(PercorsoArchivio());
    }
}
