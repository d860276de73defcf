// Two cases under one key, as an archive of an earlier release may hold
// them: read by its number each is its own case, and no road writes into
// the rows of the key while both carry it: a changed header, a copy, a
// deletion and a closing of either are refused, naming both, in words, and
// nothing changes; the header confirmed as it stands opens either.

#include "Archivio.h"

#include "casefile/management/elenco/CancellazionePratiche.h"
#include "casefile/management/elenco/TestataPratica.h"
#include "platform/dao/DaoError.h"

#include <functional>

using namespace gestione;
using dao::Variant;

namespace
{

class ChiaveCondivisaTest : public ArchivioProva
{
  protected:
    void SetUp() override
    {
        ArchivioProva::SetUp();
        if (db->indexHealth(QStringLiteral("Dati"), QStringLiteral("Chiave")) != dao::IndexHealth::Absent)
            db->Execute(QStringLiteral("DROP INDEX Chiave ON Dati;"));
        k4 = pratica(4, 2024, 1, QStringLiteral("Bianchi"), QStringLiteral("Neri"), QStringLiteral("Fornitura"));
        // 3/2024 in lire, under 4/2024's key.
        pratica(3, 2024, 1, QStringLiteral("Rossi"), QStringLiteral("Verdi"), QStringLiteral("Affitto"));
        db->Execute(QStringLiteral("UPDATE Dati SET Chiave = ?, Euro = False WHERE Numero = 3;"), {Variant(k4)});
        movimento(k4, QDate(2024, 3, 1), 100);
        movimento(k4, QDate(2024, 4, 1), -10);
        scaglione(1, k4, 2);
        informazione(k4, 0, QStringLiteral("uno"));
    }
    QString k4;
    const QString k3 = QStringLiteral("000000320240001");
};

} // namespace

TEST_F(ChiaveCondivisaTest, EachEntryReadsItsOwnCase)
{
    const auto tre = LeggiTestata(*db, k3);
    ASSERT_TRUE(tre.has_value());
    EXPECT_EQ(tre->Numero, 3);
    EXPECT_EQ(tre->Creditore, QStringLiteral("Rossi"));
    EXPECT_FALSE(tre->Euro);
    const auto quattro = LeggiTestata(*db, k4);
    ASSERT_TRUE(quattro.has_value());
    EXPECT_EQ(quattro->Numero, 4);
    EXPECT_EQ(quattro->Creditore, QStringLiteral("Bianchi"));
    EXPECT_TRUE(quattro->Euro);
}

TEST_F(ChiaveCondivisaTest, EveryWriteOfEitherIsRefusedNamingBoth)
{
    const QDateTime ora(QDate(2025, 5, 6), QTime(7, 8));
    struct Strada {
        const char *nome;
        const char *cosa; // what the message says could not be done
        std::function<void(dao::Database &, const QString &, int)> esegui;
    };
    const Strada strade[] = {
        {"testata", "non si possono modificare",
         [&](dao::Database &d, const QString &k, int) {
             auto t = LeggiTestata(d, k);
             ASSERT_TRUE(t.has_value());
             t->Creditore = QStringLiteral("Ribattuto");
             AggiornaTestata(d, k, *t, ora);
         }},
        {"duplica", "non si può duplicare",
         [&](dao::Database &d, const QString &k, int) {
             DatiTestata nuova;
             nuova.Numero = 9;
             nuova.Anno = 2024;
             DuplicaPratica(d, k, nuova, ora);
         }},
        {"cancella", "non si può cancellare",
         [](dao::Database &d, const QString &, int n) { CancellaPratiche(d, {{n, 2024, 1}}); }},
        {"chiudi", "non si può chiudere",
         [](dao::Database &d, const QString &, int n) { ChiudiPratiche(d, {{n, 2024, 1}}); }},
    };
    for (const Strada &s : strade) {
        for (const int n : {3, 4}) {
            SCOPED_TRACE(std::string(s.nome) + " " + std::to_string(n));
            const QStringList prima = fotografia();
            const QString altra = n == 3 ? QStringLiteral("4/2024") : QStringLiteral("3/2024");
            try {
                s.esegui(*db, n == 3 ? k3 : k4, n);
                ADD_FAILURE() << "written";
            } catch (const dao::DaoError &e) {
                EXPECT_TRUE(e.description().contains(QStringLiteral("pratica %1/2024 %2").arg(n).arg(QString::fromUtf8(s.cosa))))
                    << e.description().toStdString();
                EXPECT_TRUE(e.description().contains(QStringLiteral("ha la stessa chiave della pratica ") + altra))
                    << e.description().toStdString();
            }
            EXPECT_EQ(fotografia(), prima);
        }
    }
}

TEST_F(ChiaveCondivisaTest, TheHeaderConfirmedAsItStandsOpensEither)
{
    const QStringList prima = fotografia();
    for (const QString &k : {k3, k4}) {
        const auto t = LeggiTestata(*db, k);
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(AggiornaTestata(*db, k, *t, QDateTime(QDate(2025, 5, 6), QTime(7, 8))), EsitoScrittura::Scritta);
    }
    EXPECT_EQ(fotografia(), prima);
}
