// Cases whose count of movements (Movimenti of their row) a disk damaged in
// a copy: a bit turned up (6 stored as 2.054), turned to a negative figure,
// turned down below the movements the case holds (6 as 2), or to 0 (the
// count an earlier release never kept); and counts raised beside a page of
// movements the copy lost. Twelve cases of six movements, case 7 of a
// hundred. Each copy (of ours, and of the Windows program, Jet 3 and Jet 4)
// goes through the search and the restore window, into an empty archive and
// over one that holds the cases in an earlier state. A count the copy's rows
// contradict is named on the case's line and the case comes in with every
// movement and the count they give; never "con successo". A raised count
// the lost page could account for cannot be told from movements lost: the
// case is named so, keeps its count, and the archive keeps its own over it.

#include "FixtureCopieDanneggiate.h"

#include "startup/avvio/ArchivioGuasto.h"
#include "support/PagineTabella.h"

using dao::Params;
using dao::Variant;
using fixture::Conta;
using fixture::kNellaCopia;
using fixture::kNellArchivio;
using fixture::Pratica;

namespace
{

constexpr int kPratiche = 12, kMovimenti = 6, kGrande = 7, kMovimentiGrande = 100;
constexpr int kRighe = (kPratiche - 1) * kMovimenti + kMovimentiGrande;

class ContiDanneggiati : public fixture::CopieDanneggiate
{
  protected:
    // The cases into `db` as the case window saves them (each count with its
    // rows), last changed on the days after `modifica`.
    static void pratiche(dao::Database &db, const QDateTime &modifica)
    {
        dao::TransactionGuard scrittura;
        for (int i = 1; i <= kPratiche; ++i) {
            Pratica p;
            p.numero = i;
            p.chiave = ChiavePratica(i, 2020, 1);
            p.ultimaModifica = modifica.addDays(i);
            p.movimenti = i == kGrande ? kMovimentiGrande : kMovimenti;
            fixture::InserisciPratica(db, p);
        }
        scrittura.commit();
    }

    static long movimenti(int n)
    {
        return Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(ChiavePratica(n, 2020, 1))});
    }

    // Case `n` in the archive: its count, and whether it holds the copy's state.
    static std::pair<qint64, bool> pratica(int n)
    {
        auto rs = dbArchivio->OpenRecordset(
            QStringLiteral("SELECT Movimenti, UltimaModifica FROM Dati WHERE Numero = ?"),
            dao::RecordsetType::Snapshot, {Variant(qint64(n))});
        if (rs->eof())
            return {-1, false};
        return {dao::nzLong(rs->Fields(0)), rs->Fields(1).toDateTime() == kNellaCopia.addDays(n)};
    }
};

// The data page of a Jet copy that holds movements of case 7 alone (rows 37
// to 136 of the table, written case by case), and how many.
std::pair<qint64, int> paginaDellaGrande(const QByteArray &byte, jetwriter::Versione versione)
{
    const int inizio = (kGrande - 1) * kMovimenti + 1, fine = inizio + kMovimentiGrande - 1;
    int prima = 1;
    for (const fixture::PaginaJet &p : fixture::pagineDellaTabella(byte, versione, kRighe)) {
        if (prima > inizio && prima + p.righe - 1 < fine)
            return {p.pagina, p.righe};
        prima += p.righe;
    }
    return {0, 0};
}

} // namespace

TEST_F(ContiDanneggiati, IlContoDanneggiatoENominatoELaPraticaEntraConQuelloDeiSuoiMovimenti)
{
    enum class Copia { Nostra, Jet3, Jet4 };
    const struct {
        const char *nome;
        Copia copia;
    } copie[] = {{"ours", Copia::Nostra}, {"Jet 3", Copia::Jet3}, {"Jet 4", Copia::Jet4}};
    const auto danneggiato = [](int numero, const char *letto) {
        return QStringLiteral(
                   "- pratica %1/2020: il conto dei suoi movimenti era danneggiato (vi si leggeva %2): ora "
                   "conta i suoi 6 movimenti")
            .arg(numero)
            .arg(QLatin1String(letto));
    };
    struct Danno {
        const char *nome;
        int numero;   // the case
        qint64 conto; // its count in the copy
        // What the closing message says of it into an empty archive and over
        // the archive ("" where it is not named), and the count it has after
        // either.
        QString nominata, sopra;
        qint64 dopo, dopoSopra;
    };
    const struct Caso {
        const char *nome;
        bool paginaPersa; // a page of case 7's movements lost
        QList<Danno> danni;
    } casi[] = {
        {"every page read",
         false,
         {
             // 6 with bit 11 turned.
             {"flipped up", 8, 2054, danneggiato(8, "2.054"), danneggiato(8, "2.054"), kMovimenti,
              kMovimenti},
             // 6 with the sign bit of a 32-bit count turned.
             {"flipped negative", 9, -2147483642, danneggiato(9, "-2.147.483.642"),
              danneggiato(9, "-2.147.483.642"), kMovimenti, kMovimenti},
             // 6 with bit 2 turned: no other case lacks a movement it could hold.
             {"flipped below its movements", 10, 2, danneggiato(10, "2"), danneggiato(10, "2"), kMovimenti,
              kMovimenti},
         }},
        {"a page of case 7's movements lost",
         true,
         {
             // Past any movement the lost page could have held of it.
             {"flipped up past the lost page", 8, 2054, danneggiato(8, "2.054"), danneggiato(8, "2.054"),
              kMovimenti, kMovimenti},
             // 6 with bit 3 turned: eight more than it holds, which the lost
             // page could have held. The archive keeps its own; into an
             // empty archive the case counts the movements it came in with.
             {"flipped up within the lost page", 9, 14,
              QStringLiteral("- pratica 9/2020: recuperati 6 movimenti, altri non si sono potuti leggere"),
              QStringLiteral(
                  "- 9/2020: la copia ne ha perso dei movimenti, l'archivio la tiene com'era (modificata il "
                  "%1, nella copia il %2)")
                  .arg(fixture::data(kNellArchivio.addDays(9)), fixture::data(kNellaCopia.addDays(9))),
              kMovimenti, kMovimenti},
             // A case without a count says nothing of itself: it is not
             // named, and counts the movements it came in with. (Beside the
             // others above it would leave what a case may have lost to
             // case 10 unbounded.)
             {"flipped to 0, no count kept", 11, 0, QString(), QString(), kMovimenti, kMovimenti},
         }},
    };
    auto windows = fixture::CreaArchivio(dir.file(QStringLiteral("windows.db")));
    const QStringList tabelle = QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|'));
    const QString scriviConto = QStringLiteral("UPDATE Dati SET Movimenti = ? WHERE Numero = ?");
    int n = 0;
    for (const auto &c : copie) {
        for (const Caso &k : casi) {
            SCOPED_TRACE(std::string(c.nome) + ", " + k.nome);
            const QString base = dir.file(QStringLiteral("disco%1").arg(++n));
            const QString copia = cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb");
            dao::Database &sorgente = c.copia == Copia::Nostra ? *dbArchivio : *windows;
            for (const char *t : {"Dati", "ScalTot", "Scaglioni", "RaccoltaInformazioni"})
                sorgente.Execute(QStringLiteral("DELETE * FROM %1").arg(QLatin1String(t)));
            pratiche(sorgente, kNellaCopia);
            for (const Danno &d : k.danni)
                sorgente.Execute(scriviConto, Params{Variant(d.conto), Variant(qint64(d.numero))});
            int persi = 0;
            if (c.copia == Copia::Nostra) {
                QDir().mkpath(base);
                ASSERT_EQ(fixture::SalvaArchivio(base), cartellaCopie(base));
                if (k.paginaPersa) {
                    const Foglio foglio = FoglioDentroAlGruppo(
                        copia, ChiaveDatabase(), QStringLiteral("ScalTot"), QStringLiteral("Causale"),
                        QStringLiteral("Chiave"), ChiavePratica(kGrande, 2020, 1));
                    ASSERT_GT(foglio.pagina, 0);
                    AzzeraPagina(copia, foglio.pagina, dao::checkFile(copia, ChiaveDatabase()).pageSize);
                    persi = foglio.righe;
                }
            } else {
                const auto versione =
                    c.copia == Copia::Jet3 ? jetwriter::Versione::Jet3 : jetwriter::Versione::Jet4;
                ASSERT_TRUE(fixture::ScriviBackupJet(*windows, copia, tabelle, 0, versione));
                if (k.paginaPersa) {
                    QByteArray byte = fixture::leggi(copia);
                    const auto [pagina, righe] = paginaDellaGrande(byte, versione);
                    ASSERT_GT(pagina, 0);
                    const int lato = jetwriter::DimensionePagina(versione);
                    byte.replace(pagina * lato, lato, QByteArray(lato, '\0'));
                    fixture::scrivi(copia, byte);
                    persi = righe;
                }
            }
            // More than the count raised within it, fewer than the one raised past it.
            if (k.paginaPersa) {
                ASSERT_TRUE(persi >= 8 && persi < 2048) << persi;
            }

            // The copy found once by the search, restored twice from the window.
            dbArchivio->Execute(QStringLiteral("DELETE * FROM Salvataggi"));
            archivio::frmRestore f;
            f.show();
            cerca(f, base);
            ASSERT_EQ(f.grdSalvataggi()->rowCount(), 1);
            for (const bool sopra : {false, true}) {
                SCOPED_TRACE(sopra ? "over the archive" : "into an empty archive");
                svuotaArchivio();
                if (sopra)
                    pratiche(*dbArchivio, kNellArchivio);
                caselle.clear();
                errori.clear();
                f.grdSalvataggi()->selectRow(0);
                QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
                EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
                ASSERT_FALSE(caselle.isEmpty());
                const QString &fine = caselle.last();
                EXPECT_TRUE(fine.startsWith(QStringLiteral("Il ripristino è stato eseguito in parte")))
                    << fine.toStdString();
                EXPECT_EQ(Conta(*dbArchivio, "Dati"), kPratiche);
                if (!sopra) {
                    EXPECT_EQ(movimenti(kGrande), kMovimentiGrande - persi);
                }
                for (const Danno &d : k.danni) {
                    SCOPED_TRACE(d.nome);
                    QStringList righe;
                    for (const QString &r : fine.split(QLatin1Char('\n')))
                        if (r.contains(QStringLiteral(" %1/2020:").arg(d.numero)))
                            righe << r;
                    const QString attesa = sopra ? d.sopra : d.nominata;
                    EXPECT_EQ(righe, attesa.isEmpty() ? QStringList() : QStringList{attesa})
                        << fine.toStdString();
                    // Every movement of the copy's case, or the archive's own six.
                    EXPECT_EQ(movimenti(d.numero), kMovimenti);
                    const auto [conto, dellaCopia] = pratica(d.numero);
                    EXPECT_EQ(conto, sopra ? d.dopoSopra : d.dopo);
                    EXPECT_EQ(
                        dellaCopia,
                        !(sopra && d.sopra.startsWith(QStringLiteral("- %1/2020: la copia").arg(d.numero))));
                }
            }
        }
    }
}

// A bit of 1/2020's count turned (6 read 518): what 1/2020 lacks or holds of
// another case its count no longer tells. Beside it, one movement whose key
// a disk turned:
// - 1/2020's into 3/2020's key: 3/2020 holds one movement more than its
//   count. One turned key explains that as well as one turned bit of its
//   count: the copy holds no witness of which, so 3/2020 is named as a case
//   that may hold 1/2020's movement, and 1/2020 as one that may have given
//   it;
// - 1/2020's into 1/2120's, a key no case carries: 1/2020 is named as a
//   case whose movements may lie under it;
// - 3/2020's into 1/2020's key: 3/2020 is short of one, which 1/2020 may
//   hold; each is named with the other.
// Over the archive no case so named replaces the archive's. Ours, Jet 3 and
// Jet 4, both roads; the start's recovery of such an archive names the same.
TEST_F(ContiDanneggiati, UnMovimentoSottoUnAltraChiaveAccantoAUnContoDanneggiatoNominaChiLoTiene)
{
    enum class Copia { Nostra, Jet3, Jet4 };
    const struct {
        const char *nome;
        int da;                       // the case whose movement it is
        QString chiave;               // the key the movement came to carry
        QHash<int, QString> nominate; // the cases named, each with what its line names
    } casi[] = {
        {"1/2020's under 3/2020's key", 1, ChiavePratica(3, 2020, 1), {{1, "3/2020"}, {3, "1/2020"}}},
        {"1/2020's under a key of no case", 1, ChiavePratica(1, 2120, 1), {{1, "1/2120"}}},
        {"3/2020's under 1/2020's key", 3, ChiavePratica(1, 2020, 1), {{1, "3/2020"}, {3, "1/2020"}}},
    };
    auto windows = fixture::CreaArchivio(dir.file(QStringLiteral("windows.db")));
    const QStringList tabelle = QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|'));
    int n = 0;
    for (const auto &caso : casi)
        for (const Copia c : {Copia::Nostra, Copia::Jet3, Copia::Jet4}) {
            SCOPED_TRACE(std::string(caso.nome) + ", " +
                         (c == Copia::Nostra ? "ours" : (c == Copia::Jet3 ? "Jet 3" : "Jet 4")));
            const QString base = dir.file(QStringLiteral("altrui%1").arg(++n));
            const QString copia = cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb");
            dao::Database &sorgente = c == Copia::Nostra ? *dbArchivio : *windows;
            for (const char *t : {"Dati", "ScalTot", "Scaglioni", "RaccoltaInformazioni"})
                sorgente.Execute(QStringLiteral("DELETE * FROM %1").arg(QLatin1String(t)));
            pratiche(sorgente, kNellaCopia);
            sorgente.Execute(QStringLiteral("UPDATE ScalTot SET Chiave = ? WHERE rowid = (SELECT Min(rowid) FROM "
                                            "ScalTot WHERE Chiave = ?)"),
                             Params{Variant(caso.chiave), Variant(ChiavePratica(caso.da, 2020, 1))});
            sorgente.Execute(QStringLiteral("UPDATE Dati SET Movimenti = 518 WHERE Numero = 1"));
            if (c == Copia::Nostra) {
                QDir().mkpath(base);
                ASSERT_EQ(fixture::SalvaArchivio(base), cartellaCopie(base));
                // The start's recovery of an archive such as this copy
                // judges the counts through the same ledger.
                const QString archivioGuasto = dir.file(QStringLiteral("recupero%1/VestroRiv.mdb").arg(n));
                QDir().mkpath(QFileInfo(archivioGuasto).path());
                fixture::scrivi(archivioGuasto, fixture::leggi(copia));
                const EsitoRecupero esito = RecuperaArchivio(archivioGuasto, ChiaveDatabase());
                for (auto it = caso.nominate.cbegin(); it != caso.nominate.cend(); ++it) {
                    const int numero = it.key();
                    const auto riga = std::find_if(
                        esito.praticheConPerdite.cbegin(), esito.praticheConPerdite.cend(), [&](const QString &r) {
                            return r.startsWith(QStringLiteral("pratica %1/2020:").arg(numero));
                        });
                    ASSERT_NE(riga, esito.praticheConPerdite.cend())
                        << numero << "\n" << esito.praticheConPerdite.join(QLatin1Char('\n')).toStdString();
                    EXPECT_TRUE(riga->contains(it.value())) << riga->toStdString();
                }
            } else {
                ASSERT_TRUE(fixture::ScriviBackupJet(*windows, copia, tabelle, 0,
                                                     c == Copia::Jet3 ? jetwriter::Versione::Jet3
                                                                      : jetwriter::Versione::Jet4));
            }
            for (const bool sopra : {false, true}) {
                SCOPED_TRACE(sopra ? "over the archive" : "into an empty archive");
                svuotaArchivio();
                if (sopra)
                    pratiche(*dbArchivio, kNellArchivio);
                const QStringList finestre = ripristinaDallaRicerca(base);
                ASSERT_FALSE(finestre.isEmpty());
                const QString &fine = finestre.last();
                EXPECT_TRUE(fine.startsWith(QStringLiteral("Il ripristino è stato eseguito in parte")))
                    << fine.toStdString();
                for (auto it = caso.nominate.cbegin(); it != caso.nominate.cend(); ++it) {
                    const int numero = it.key();
                    SCOPED_TRACE(numero);
                    QStringList righe;
                    for (const QString &r : fine.split(QLatin1Char('\n')))
                        if (r.startsWith(QStringLiteral("- %1/2020:").arg(numero)) ||
                            r.startsWith(QStringLiteral("- pratica %1/2020:").arg(numero)))
                            righe << r;
                    ASSERT_EQ(righe.size(), 1) << fine.toStdString();
                    if (sopra) {
                        EXPECT_FALSE(pratica(numero).second) << fine.toStdString();
                        EXPECT_EQ(movimenti(numero), kMovimenti);
                    } else {
                        // Each names the other, or the key of no case.
                        EXPECT_TRUE(righe.first().contains(it.value())) << fine.toStdString();
                    }
                }
                if (!sopra) {
                    EXPECT_EQ(movimenti(caso.da), kMovimenti - 1);
                }
                // Every other case comes in as the copy holds it.
                EXPECT_TRUE(pratica(2).second);
                EXPECT_EQ(movimenti(2), kMovimenti);
            }
        }
}
