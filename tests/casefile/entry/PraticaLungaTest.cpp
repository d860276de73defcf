// A case of many movements asks of the archive what a case of a few does:
// one commit (one flush of the archive to the disk) for a computation,
// whatever its rows, and one reading of the case's rates for the rates of
// every row the movements tab shows. Commits and statements are counted,
// never timed: the times are the benchmark's.

#include "FinestraPratica.h"
#include "platform/dao/Conteggi.h"
#include "platform/grid/SpreadGrid.h"

namespace
{

class PraticaLunga : public FinestraPratica
{
  protected:
    // 10.000,00 euro at the legal rate from 01-01-2010 to 31-12-2020, walked
    // to the end and on to the movements tab.
    static void legale(DatiPratica &w, Utente &u)
    {
        u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012010"), QStringLiteral("31122020"));
        u.finoA(35);
        ASSERT_EQ(u.passo(), 35);
        w.cmdTab[1]->click();
        ASSERT_EQ(w.schedaCorrente(), 1);
    }
    // Payments of 10,00 to interest on rows 2 to `righe` + 1, one every ten
    // days from 11-01-2010, as the grid writes them.
    static void pagamenti(Utente &u, int righe)
    {
        for (int i = 0; i < righe; ++i)
            u.movimento(i + 2, {QDate(2010, 1, 1).addDays(10 * (i + 1)).toString(QStringLiteral("dd-MM-yyyy")),
                                QStringLiteral("Pagamento"), QStringLiteral("Euro"), QStringLiteral("-10,00"),
                                QStringLiteral("ad Interessi"), QStringLiteral("2,500"), QString(),
                                QStringLiteral("Acconto %1").arg(i + 1)});
    }
    static dao::Conteggi durante(const std::function<void()> &passo)
    {
        const dao::Conteggi prima = dao::conteggi();
        passo();
        return dao::conteggi() - prima;
    }
};

// Both roads to a computation: the compute button of the movements tab and
// the results tab.
struct Strada {
    const char *nome;
    std::function<void(DatiPratica &)> calcola;
    quint64 commit; // whatever the rows
};

const Strada strade[] = {
    {"compute button", [](DatiPratica &w) { w.cmdMenu_Nuovo[11]->click(); }, 1},
    // Leaving the movements tab stores the grid's rows first, on their own.
    {"results tab", [](DatiPratica &w) { w.cmdTab[2]->click(); }, 2},
};

} // namespace

TEST_F(PraticaLunga, AComputationCommitsOnceWhateverItsMovements)
{
    for (const Strada &s : strade) {
        SCOPED_TRACE(s.nome);
        nuovaPraticaVuota();
        ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
            ASSERT_NO_FATAL_FAILURE(legale(w, u));
            for (int righe : {1, 60}) {
                SCOPED_TRACE(righe);
                if (w.schedaCorrente() != 1)
                    w.cmdTab[1]->click();
                pagamenti(u, righe);
                const dao::Conteggi c = durante([&] { s.calcola(w); });
                ASSERT_TRUE(w.ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
                EXPECT_EQ(w.schedaCorrente(), 2);
                // The statement, its rates and the final row, written in one transaction.
                EXPECT_EQ(c.commit, s.commit);
            }
        }));
    }
}

TEST_F(PraticaLunga, TheMovementsTabReadsTheCasesRatesOnceWhateverItsMovements)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        ASSERT_NO_FATAL_FAILURE(legale(w, u));
        quint64 istruzioni[2] = {};
        const int righe[2] = {1, 60};
        for (int k = 0; k < 2; ++k) {
            pagamenti(u, righe[k]);
            w.cmdMenu_Nuovo[11]->click();
            ASSERT_TRUE(w.ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            const dao::Conteggi c = durante([&] { w.cmdTab[1]->click(); });
            ASSERT_EQ(w.schedaCorrente(), 1);
            istruzioni[k] = c.istruzioni;
            EXPECT_EQ(c.commit, 0u); // showing the movements writes nothing
            // Every row shows the legal rate of its date, not the 2,500
            // typed: 1,000 % in 2010, 1,500 % in 2011.
            SpreadGrid &g = *w.griglia();
            EXPECT_EQ(g.text(2, 6), QStringLiteral("1,000"));
            if (righe[k] == 60) {
                EXPECT_EQ(g.text(38, 1), QStringLiteral("06-01-2011"));
                EXPECT_EQ(g.text(38, 6), QStringLiteral("1,500"));
            }
        }
        EXPECT_EQ(istruzioni[1], istruzioni[0]);
    }));
}
