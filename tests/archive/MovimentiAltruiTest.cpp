// A movement whose key a disk changed into another case's: the copy reads
// whole, but case 21 holds one movement more than its own count, and case
// 23 one less (its key "0000023..." differs from "0000021..." by one bit).
// Case 21 runs from 01/01/2019 to 31/12/2020, case 23 from 01/01/2021 to
// 31/12/2021: the movement of 01/03/2021 under 21's key lies outside 21's
// dates, within 23's. Each copy (of ours, rewritten in its page by the
// engine; of the Windows program, Jet 3 and Jet 4) goes through the search
// and the restore window, into an empty archive and over one that holds
// the cases in an earlier state.

#include "FixtureCopieDanneggiate.h"

using dao::Variant;
using fixture::Conta;
using fixture::data;
using fixture::kNellArchivio;
using fixture::kNellaCopia;
using fixture::Pratica;

namespace
{

constexpr int kPratiche = 24;
constexpr int kMovimenti = 2; // of each case but 23
constexpr int kPresa = 21, kDerubata = 23;

class MovimentiAltrui : public fixture::CopieDanneggiate
{
  protected:
    // The cases into `db`, last changed on the days after `modifica`: 23 of
    // 2021 with three movements, the others of 2019-2020 with two.
    static void pratiche(dao::Database &db, const QDateTime &modifica)
    {
        dao::TransactionGuard scrittura;
        for (int i = 1; i <= kPratiche; ++i) {
            Pratica p;
            p.numero = i;
            p.chiave = ChiavePratica(i, 2020, 1);
            p.ultimaModifica = modifica.addDays(i);
            p.movimenti = i == kDerubata ? 3 : kMovimenti;
            fixture::InserisciPratica(db, p);
        }
        const Variant k(ChiavePratica(kDerubata, 2020, 1));
        db.Execute(QStringLiteral("UPDATE Dati SET DataInizio = #01/01/2021#, DataFine = #12/31/2021# WHERE Chiave = ?"),
                   {k});
        db.Execute(QStringLiteral("UPDATE ScalTot SET Data = DateAdd('yyyy', 2, Data) WHERE Chiave = ?"), {k});
        scrittura.commit();
    }

    // The disk's change: 23's movement of 01/03/2021 under 21's key.
    static void cambiaChiave(dao::Database &db)
    {
        db.Execute(QStringLiteral("UPDATE ScalTot SET Chiave = ? WHERE Chiave = ? AND Data = #03/01/2021#"),
                   {Variant(ChiavePratica(kPresa, 2020, 1)), Variant(ChiavePratica(kDerubata, 2020, 1))});
    }

    static long movimenti(int n)
    {
        return Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(ChiavePratica(n, 2020, 1))});
    }
};

} // namespace

// Into an empty archive every case comes in as the copy holds it (nothing is
// lost: 21 with three movements, 23 with two), and the closing message names
// both: 21 with its count and the movement that is not its own, dated outside
// its case, and the case it was taken from; 23 short of one. Over the archive
// that holds the cases in an earlier state, 21 stays as it was, named with
// why, and 23 too (its copy lost a movement); every other case is replaced.
TEST_F(MovimentiAltrui, UnaPraticaConPiuMovimentiDelSuoContoENominata)
{
    enum class Copia { Nostra, Jet3, Jet4 };
    const struct {
        const char *nome;
        Copia copia;
    } casi[] = {{"ours, rewritten in its page", Copia::Nostra},
                {"Jet 3", Copia::Jet3},
                {"Jet 4", Copia::Jet4}};
    int n = 0;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const QString base = dir.file(QStringLiteral("disco%1").arg(++n));
        if (c.copia == Copia::Nostra) {
            svuotaArchivio();
            pratiche(*dbArchivio, kNellaCopia);
            cambiaChiave(*dbArchivio);
            QDir().mkpath(base);
            ASSERT_EQ(fixture::SalvaArchivio(base), cartellaCopie(base));
        } else {
            auto windows = fixture::CreaArchivio(dir.file(QStringLiteral("windows%1.db").arg(n)));
            pratiche(*windows, kNellaCopia);
            cambiaChiave(*windows);
            ASSERT_TRUE(fixture::ScriviBackupJet(
                *windows, cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb"),
                QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|')), 0,
                c.copia == Copia::Jet3 ? jetwriter::Versione::Jet3 : jetwriter::Versione::Jet4));
            windows->close();
        }
        const QString presa = QStringLiteral("pratica 21/2020: ha 3 movimenti, ma ne conta 2: il movimento del "
                                             "01/03/2021, fuori delle sue date, è forse della pratica 23/2020");
        const QString derubata = QStringLiteral("pratica 23/2020: recuperati 2 movimenti su 3");

        svuotaArchivio();
        EXPECT_EQ(ripristinaDallaRicerca(base),
                  QStringList{QStringLiteral("Il ripristino è stato eseguito in parte\n\nNon è stato ripristinato "
                                             "ciò che della copia non si può leggere:\n- ") +
                              presa + QStringLiteral("\n- ") + derubata});
        EXPECT_EQ(Conta(*dbArchivio, "Dati"), kPratiche);
        EXPECT_EQ(Conta(*dbArchivio, "ScalTot"), (kPratiche - 1) * kMovimenti + 3);
        EXPECT_EQ(movimenti(kPresa), 3);
        EXPECT_EQ(movimenti(kDerubata), 2);

        svuotaArchivio();
        pratiche(*dbArchivio, kNellArchivio);
        EXPECT_EQ(
            ripristinaDallaRicerca(base),
            QStringList{QStringLiteral(
                            "Il ripristino è stato eseguito in parte\n\nQueste 2 pratiche della copia non sono state "
                            "ripristinate:\n- 23/2020: la copia ne ha perso dei movimenti, l'archivio la tiene "
                            "com'era (modificata il %1, nella copia il %2)\n- 21/2020: nella copia 3 movimenti, ma "
                            "ne conta 2, e alcuni sono di un'altra pratica: l'archivio la tiene com'era (modificata "
                            "il %3, nella copia il %4)")
                            .arg(data(kNellArchivio.addDays(kDerubata)), data(kNellaCopia.addDays(kDerubata)),
                                 data(kNellArchivio.addDays(kPresa)), data(kNellaCopia.addDays(kPresa)))});
        // The archive's own 21 and 23, each with its own movements.
        EXPECT_EQ(movimenti(kPresa), 2);
        EXPECT_EQ(movimenti(kDerubata), 3);
        EXPECT_EQ(Conta(*dbArchivio, "Dati", "UltimaModifica < #01/01/2023#"), 2);
    }
}
