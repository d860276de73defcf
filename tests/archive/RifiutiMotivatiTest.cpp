// Copies that the engine alone would refuse with a bare error, or for a
// wrong reason, through the search and the restore window as a user meets
// them: a copy of ours whose page of rows was written without the pages of
// its index (every page passes its check), and a copy with a stray journal
// beside it. Each is read by what it holds, and whatever the restore does
// not take is named in words, with the table it lies in.

#include "FixtureCopieDanneggiate.h"

#include "platform/dao/FileCheck.h"
#include "support/PagineTabella.h"

using archivio::frmRestore;
using dao::Variant;
using fixture::Conta;
using fixture::leggi;
using fixture::Pratica;
using fixture::scrivi;

namespace
{

constexpr int kPratiche = 40;
constexpr int kMovimenti = 3;

// Pages (1-based) that differ between two states of one encrypted file: the
// engine writes every page it changes under a new IV.
QList<qint64> pagineDiverse(const QByteArray &a, const QByteArray &b, int lato)
{
    QList<qint64> diverse;
    for (qint64 p = 0; p * lato < std::min(a.size(), b.size()); ++p)
        if (a.mid(p * lato, lato) != b.mid(p * lato, lato))
            diverse << p + 1;
    return diverse;
}

class RifiutiMotivati : public fixture::CopieDanneggiate
{
  protected:
    // Cases 1..40/2020, "Cliente n", each with three movements and one
    // band, changed on 2019-01-01 plus n days (`anni` years earlier).
    static void scriviPratiche(dao::Database &db, int anni)
    {
        dao::TransactionGuard scrittura;
        for (int n = 1; n <= kPratiche; ++n) {
            Pratica p;
            p.numero = n;
            p.chiave = ChiavePratica(n, 2020, 1);
            p.creditore = QStringLiteral("Cliente %1").arg(n);
            p.ultimaModifica = QDateTime(QDate(2019 - anni, 1, 1), QTime(9, 0)).addDays(n);
            p.movimenti = kMovimenti;
            fixture::InserisciPratica(db, p);
        }
        scrittura.commit();
    }

    // The copy of the 40 cases under `base`.
    QString scriviCopia(const QString &base)
    {
        svuotaArchivio();
        scriviPratiche(*dbArchivio, 0);
        QDir().mkpath(base);
        const QString cartella = fixture::SalvaArchivio(base);
        EXPECT_EQ(cartella, cartellaCopie(base));
        return cartella + QStringLiteral("/VestroRiv.mdb");
    }

    // The state the copy `copia` would reach by `cambio`, run through the
    // engine on a copy of it, and the pages that wrote.
    QByteArray statoDopo(const QString &copia, const QString &cambio, const dao::Params &parametri)
    {
        const QString prova = dir.file(QStringLiteral("prova.mdb"));
        QFile::remove(prova);
        scrivi(prova, leggi(copia));
        auto db = dao::Database::open(prova, ChiaveDatabase());
        for (const QString &s : cambio.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            db->Execute(s.trimmed(), parametri);
        db->close();
        return leggi(prova);
    }
};

} // namespace

// A page of a table of the copy written again without the pages of its
// index, as a write cut short leaves it: every page passes its check, and
// the rows on that page say one thing while the table's index says another
// (a case renumbered, two cases that swapped their numbers, a band moved
// to another case). The search lists the copy as damaged, naming the table;
// the restore, into an empty archive and over the same cases older, asks as
// for any damaged copy, shows no engine error, takes every case its rows
// hold with the number its row carries, and names the table in its closing
// message.
TEST_F(RifiutiMotivati, UnaPaginaScrittaSenzaIlSuoIndice)
{
    const QString k5 = ChiavePratica(5, 2020, 1), k6 = ChiavePratica(6, 2020, 1), k20 = ChiavePratica(20, 2020, 1),
                  k21 = ChiavePratica(21, 2020, 1), k41 = ChiavePratica(41, 2020, 1), k99 = ChiavePratica(99, 2020, 1);
    struct Caso {
        QString nome, tabella;
        // The change the page holds, and a change of a column no index
        // holds in the same rows (it writes their pages alone).
        QStringList cambio, marca;
    };
    const auto numero = [](int da, int a, const QString &chiave) {
        return QStringLiteral("UPDATE Dati SET Numero = %1, Chiave = '%2' WHERE Numero = %3").arg(a).arg(chiave).arg(da);
    };
    const Caso casi[] = {
        {QStringLiteral("una pratica rinumerata"), QStringLiteral("Dati"), {numero(20, 41, k41)},
         {QStringLiteral("UPDATE Dati SET Creditore = 'X' WHERE Numero = 20")}},
        {QStringLiteral("due pratiche che si sono scambiate il numero"), QStringLiteral("Dati"),
         {numero(20, 99, k99), numero(21, 20, k20), numero(99, 21, k21)},
         {QStringLiteral("UPDATE Dati SET Creditore = 'X' WHERE Numero = 20 OR Numero = 21")}},
        {QStringLiteral("una fascia passata a un'altra pratica"), QStringLiteral("Scaglioni"),
         {QStringLiteral("UPDATE Scaglioni SET Chiave = '%1' WHERE Chiave = '%2'").arg(k6, k5)},
         {QStringLiteral("UPDATE Scaglioni SET Tasso = 7 WHERE Chiave = '%1'").arg(k5)}},
    };
    int n = 0;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome.toStdString());
        const QString base = dir.file(QStringLiteral("disco%1").arg(++n));
        const QString copia = scriviCopia(base);
        const dao::FileCheck sana = dao::checkFile(copia, ChiaveDatabase());
        ASSERT_EQ(sana.state, dao::FileState::Sound);
        const QByteArray buona = leggi(copia);
        const QByteArray cambiata = statoDopo(copia, c.cambio.join(QLatin1Char(';')), {});
        QList<qint64> fogli = pagineDiverse(buona, statoDopo(copia, c.marca.join(QLatin1Char(';')), {}), sana.pageSize);
        ASSERT_EQ(fogli.value(0), 1);
        fogli.removeFirst();
        ASSERT_FALSE(fogli.isEmpty());
        const QList<qint64> scritte = pagineDiverse(buona, cambiata, sana.pageSize);
        // The change wrote the rows' pages and pages of the index besides.
        for (const qint64 f : std::as_const(fogli))
            ASSERT_TRUE(scritte.contains(f)) << f;
        ASSERT_GT(scritte.size(), fogli.size() + 1);
        QByteArray rovinata = buona;
        for (const qint64 f : std::as_const(fogli))
            rovinata.replace((f - 1) * sana.pageSize, sana.pageSize, cambiata.mid((f - 1) * sana.pageSize, sana.pageSize));
        scrivi(copia, rovinata);
        ASSERT_EQ(dao::checkFile(copia, ChiaveDatabase()).state, dao::FileState::Sound);

        // The cases the copy's rows hold, each read by its row id: number
        // and creditor.
        const QList<qint64> righe = RigheDellaTabella(copia, ChiaveDatabase(), QStringLiteral("Dati"));
        const QMap<qint64, QString> numeri =
            LetturaDiretta(copia, ChiaveDatabase(), QStringLiteral("Dati"), QStringLiteral("Numero"), righe);
        const QMap<qint64, QString> creditori =
            LetturaDiretta(copia, ChiaveDatabase(), QStringLiteral("Dati"), QStringLiteral("Creditore"), righe);
        ASSERT_EQ(numeri.size(), kPratiche);
        QStringList attese;
        for (const qint64 r : righe)
            attese << numeri.value(r) + QLatin1Char(' ') + creditori.value(r);
        attese.sort();

        // A case given another number and key alone leaves its movements
        // and its band under a key no case carries: named with their tables.
        const QString danno =
            QStringLiteral("la tabella %1 è danneggiata: le sue righe non corrispondono al suo indice").arg(c.tabella) +
            (c.tabella == QLatin1String("Dati") ? QStringLiteral("; le 40 pratiche si leggono tutte") : QString()) +
            (&c == casi ? QStringLiteral("; la tabella ScalTot è danneggiata: 3 movimenti hanno la chiave di nessuna "
                                         "pratica della copia, e non si può ripristinare; la tabella Scaglioni è "
                                         "danneggiata: uno scaglione ha la chiave di nessuna pratica della copia, e "
                                         "non si può ripristinare")
                        : QString());
        for (const bool sopra : {false, true}) {
            SCOPED_TRACE(sopra ? "over the same cases older" : "into an empty archive");
            svuotaArchivio();
            if (sopra)
                scriviPratiche(*dbArchivio, 1);
            dbArchivio->Execute(QStringLiteral("DELETE * FROM Salvataggi"));
            caselle.clear();
            errori.clear();
            frmRestore f;
            f.show();
            cerca(f, base);
            EXPECT_EQ(caselle, QStringList{fixture::avvisoRicerca(copia, danno)});
            ASSERT_EQ(f.grdSalvataggi()->rowCount(), 1);
            EXPECT_EQ(f.grdSalvataggi()->item(0, 3)->text(), QString::number(kPratiche));
            caselle.clear();
            f.grdSalvataggi()->selectRow(0);
            QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
            EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
            ASSERT_EQ(caselle.size(), 2) << caselle.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(caselle[0], fixture::domandaDanno(danno));
            EXPECT_TRUE(caselle[1].startsWith(QStringLiteral("Il ripristino è stato eseguito in parte\n")))
                << caselle[1].toStdString();
            // Each table's damage on a line of its own.
            for (const QString &parte : danno.split(QStringLiteral("; la tabella ")))
                EXPECT_TRUE(caselle[1].contains(
                    QStringLiteral("\n- ") + (parte.startsWith(QLatin1String("la tabella ")) ? QString() : QStringLiteral("la tabella ")) + parte))
                    << caselle[1].toStdString();
            // Every case the rows hold, under the number its row carries.
            QStringList trovate;
            for (auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT Numero, Creditore FROM Dati"),
                                                     dao::RecordsetType::Snapshot);
                 !rs->eof(); rs->MoveNext())
                if (dao::nzString(rs->Fields(1)).startsWith(QLatin1String("Cliente")) || !sopra)
                    trovate << rs->Fields(0).toString() + QLatin1Char(' ') + dao::nzString(rs->Fields(1));
            trovate.sort();
            // Over the archive's cases, a case of the copy under a number
            // the archive gives another creditor is left out and named.
            for (const QString &a : std::as_const(attese))
                EXPECT_TRUE(trovate.contains(a) ||
                            (sopra && caselle[1].contains(QStringLiteral("\n- %1/2020 ").arg(a.section(QLatin1Char(' '), 0, 0)))))
                    << a.toStdString() << caselle[1].toStdString();
            if (!sopra) {
                EXPECT_EQ(trovate, attese);
            }
            // One case to a key, every untouched case with its movements.
            EXPECT_EQ(Conta(*dbArchivio, "Dati", "Chiave IN (SELECT Chiave FROM Dati GROUP BY Chiave HAVING "
                                                  "Count(*) > 1)"),
                      0);
            for (int p = 1; p <= kPratiche; ++p) {
                if (p != 20 && p != 21) {
                    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(ChiavePratica(p, 2020, 1))}),
                              kMovimenti)
                        << p;
                }
            }
        }
    }
}

// A journal beside the copy ("VestroRiv.mdb-journal"), as a write to the
// file that never finished leaves it, or as it came along from another
// disk. The restore never writes a copy, so it never plays the journal
// back: the copy is read as it is, its 40 cases come in, and nothing calls
// it read-only. The copy and the journal stay as they were.
TEST_F(RifiutiMotivati, UnGiornaleAccantoAllaCopiaNonLaRifiuta)
{
    const QString base = dir.file(QStringLiteral("disco"));
    const QString copia = scriviCopia(base);
    // The journal's head as the engine writes it, then bytes of no page.
    const QByteArray giornale =
        QByteArray::fromHex("d9d505f920a163d7" "00000001" "12345678" "00000000" "00000200" "00001000") +
        QByteArray(4096, '\x5A');
    scrivi(copia + QStringLiteral("-journal"), giornale);
    const QByteArray prima = leggi(copia);
    svuotaArchivio();
    dbArchivio->Execute(QStringLiteral("DELETE * FROM Salvataggi"));
    caselle.clear();
    frmRestore f;
    f.show();
    cerca(f, base);
    EXPECT_EQ(caselle, QStringList());
    ASSERT_EQ(f.grdSalvataggi()->rowCount(), 1);
    EXPECT_EQ(f.grdSalvataggi()->item(0, 3)->text(), QString::number(kPratiche));
    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(caselle, QStringList{QStringLiteral("Il ripristino è stato eseguito con successo")});
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), kPratiche);
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot"), kPratiche * kMovimenti);
    EXPECT_EQ(leggi(copia), prima);
    EXPECT_EQ(leggi(copia + QStringLiteral("-journal")), giornale);
}

// The same damaged copy restored again and again into the same empty
// archive, as a user who restores it once more, in another session of the
// program: the keys of five cases changed by the disk into keys no case has,
// each case's row counting five movements where it holds three, and a leaf
// of movements lost. Each of the five comes in under its own key and is
// named short of two movements; the closing message is the same word for
// word every time, whatever order the program's tables of keys keep that
// session (each session draws its own).
TEST_F(RifiutiMotivati, LaStessaCopiaHaSempreLeStesseParole)
{
    const QString base = dir.file(QStringLiteral("disco"));
    const QString copia = scriviCopia(base);
    const QString chiave = ChiaveDatabase();
    const QList<int> cambiate{2, 4, 6, 8, 10};
    {
        auto db = dao::Database::open(copia, chiave);
        // A disk changes a row without asking the index of the keys.
        db->Execute(QStringLiteral("DROP INDEX Chiave ON Dati"));
        for (const int n : cambiate)
            db->Execute(QStringLiteral("UPDATE Dati SET Chiave = ?, Movimenti = 5 WHERE Numero = ?"),
                        {Variant(ChiavePratica(50 + n, 2020, 1)), Variant(qint64(n))});
        db->close();
    }
    const QList<Foglio> fogli = MappaDeiFogli(copia, chiave, QStringLiteral("ScalTot"), QStringLiteral("Causale"));
    ASSERT_GE(fogli.size(), 2);
    AzzeraPagina(copia, fogli.last().pagina, dao::checkFile(copia, chiave).pageSize);

    QStringList prima;
    for (int volta = 0; volta < 4; ++volta) {
        SCOPED_TRACE(volta);
        if (volta == 0)
            QHashSeed::setDeterministicGlobalSeed();
        else
            QHashSeed::resetRandomGlobalSeed();
        svuotaArchivio();
        const QStringList caselle = ripristinaDallaRicerca(base);
        ASSERT_EQ(caselle.size(), 2) << caselle.join(QLatin1Char('\n')).toStdString();
        if (volta == 0) {
            prima = caselle;
            for (const int n : cambiate) {
                EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(ChiavePratica(n, 2020, 1))}),
                          kMovimenti)
                    << n;
                EXPECT_TRUE((caselle[1] + QLatin1Char('\n'))
                                .contains(QStringLiteral("\n- pratica %1/2020: recuperati 3 movimenti su 5\n").arg(n)))
                    << n << caselle[1].toStdString();
            }
        }
        EXPECT_EQ(caselle, prima);
    }
    QHashSeed::resetRandomGlobalSeed();
}
