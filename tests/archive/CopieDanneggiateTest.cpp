// Damaged backup copies through the restore window, as a user meets them on
// an old disk: a copy of ours with a bad page in its cases, a copy of the
// Windows program whose page lists more rows than it holds, and a copy that
// lost some of its movements; a whole archive used as a copy, damaged where
// no restore reads. The search lists each with the cases that can
// be read and what it lacks; the restore brings in what reads, or refuses a
// copy of which nothing reads, and names every loss by its case.

#include "FixtureCopieDanneggiate.h"

#include "archive/backup/ComandoBackup.h"
#include "archive/ui/frmRestore.h"
#include "casefile/record/RecordPratica.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "common/ui/clsDIALOGS.h"
#include "platform/dao/FileCheck.h"
#include "platform/dao/Recordset.h"
#include "startup/upgrade/DatiForniti.h"
#include "support/PagineTabella.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

using archivio::frmRestore;
using dao::Variant;
using fixture::Conta;
using fixture::Pratica;

namespace
{

using fixture::CopieDanneggiate;
using fixture::leggi;
using fixture::PaginaJet;
using fixture::pagineDellaTabella;
using fixture::scrivi;

// Pages (1-based) that differ between two versions of one encrypted file:
// the engine writes every page it changes with a new IV, so these are the
// pages a change wrote.
QList<qint64> pagineDiverse(const QByteArray &a, const QByteArray &b, int pagina)
{
    QList<qint64> diverse;
    for (qint64 p = 0; p * pagina < std::min(a.size(), b.size()); ++p)
        if (a.mid(p * pagina, pagina) != b.mid(p * pagina, pagina))
            diverse << p + 1;
    return diverse;
}

} // namespace

// A copy of ours of 1.050 cases, one page of its table of cases gone bad on
// the disk (the page that holds case 600 with its neighbours). The search
// lists it with the cases that read and says how many of the 1.050 are lost;
// the restore asks, brings in the others whole, and names each lost case by
// the number its movements still carry: exactly the cases the archive lacks
// after it, a run around 600.
TEST_F(CopieDanneggiate, NostraCopiaConUnaPaginaDellePraticheGuasta)
{
    inserisciPratiche(*dbArchivio, 1050);
    const QString base = dir.file(QStringLiteral("disco"));
    QDir().mkpath(base);
    const QString cartella = fixture::SalvaArchivio(base);
    ASSERT_EQ(cartella, cartellaCopie(base));
    const QString copia = cartella + QStringLiteral("/VestroRiv.mdb");
    svuotaArchivio();
    dbArchivio->Execute(QStringLiteral("DELETE * FROM Salvataggi"));

    // The page of case 600: the one a change of that case alone writes (with
    // the file's first page, which counts the changes).
    const dao::FileCheck sana = dao::checkFile(copia, ChiaveDatabase());
    ASSERT_EQ(sana.state, dao::FileState::Sound);
    const QByteArray buona = leggi(copia);
    const QString prova = dir.file(QStringLiteral("prova.mdb"));
    scrivi(prova, buona);
    {
        auto db = dao::Database::open(prova, ChiaveDatabase());
        db->Execute(QStringLiteral("UPDATE Dati SET Creditore = 'Verdi' WHERE Numero = 600"));
        db->close();
    }
    const QList<qint64> scritte = pagineDiverse(buona, leggi(prova), sana.pageSize);
    ASSERT_EQ(scritte.size(), 2);
    ASSERT_EQ(scritte[0], 1);
    const qint64 pagina = scritte[1];
    QByteArray rovinata = buona;
    rovinata.replace(int((pagina - 1) * sana.pageSize + 100), 64, QByteArray(64, '\x5A'));
    scrivi(copia, rovinata);

    frmRestore f;
    f.show();
    cerca(f, base);
    ASSERT_EQ(caselle.size(), 1) << caselle.join(QLatin1Char('\n')).toStdString();
    const QRegularExpression avviso(
        QStringLiteral("^La seguente copia è danneggiata: è elencata con le sole pratiche che si possono leggere, e il "
                       "ripristino chiederà conferma:\n\n(.*)\n\\(la tabella Dati è danneggiata: (\\d+) pratiche su "
                       "1\\.050 non si possono leggere\\)$"));
    const auto m = avviso.match(caselle[0]);
    ASSERT_TRUE(m.hasMatch()) << caselle[0].toStdString();
    EXPECT_EQ(m.captured(1), QDir::toNativeSeparators(copia));
    const int perse = m.captured(2).toInt();
    EXPECT_GE(perse, 1);
    EXPECT_LT(perse, 100) << "one page of cases";
    ASSERT_EQ(f.grdSalvataggi()->rowCount(), 1);
    EXPECT_EQ(f.grdSalvataggi()->item(0, 3)->text(), QString::number(1050 - perse));
    const QString danno = QStringLiteral("la tabella Dati è danneggiata: %1 pratiche su 1.050 non si possono leggere").arg(perse);

    caselle.clear();
    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    ASSERT_EQ(caselle.size(), 2) << caselle.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(caselle[0], QStringLiteral("La copia non si può leggere per intero: ") + danno +
                              QStringLiteral(".\n\nSi vuole ripristinare comunque ciò che si può leggere? Quello che "
                                             "non si può leggere non verrà ripristinato."));
    QList<int> nominate;
    EXPECT_EQ(lineeSenzaDati(caselle[1], &nominate),
              (QStringList{QStringLiteral("Il ripristino è stato eseguito in parte"), QString(),
                           QStringLiteral("Non è stato ripristinato ciò che della copia non si può leggere:"),
                           QStringLiteral("- ") + danno}));
    EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), 1050 - perse);
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot"), 2 * (1050 - perse));
    // The cases named are those the archive lacks: one page, a run of numbers.
    QList<int> mancanti;
    for (int i = 1; i <= 1050; ++i)
        if (Conta(*dbArchivio, "Dati", "Numero = ?", {Variant(qint64(i))}) == 0)
            mancanti << i;
    EXPECT_EQ(nominate, mancanti);
    EXPECT_TRUE(mancanti.contains(600));
    EXPECT_EQ(mancanti.value(0) + perse - 1, mancanti.value(perse - 1));
}

// A copy of ours of 60 cases of 5 movements each, one leaf page of its cases
// or of its movements lost to the disk: the first, the second, one in the
// middle, the last. The search lists the cases a plain read of the damaged
// file reaches, row by row, and says how many of the 60 are lost; the
// restore, answered Sì, brings in every such case with every movement of it
// that such a read reaches, wherever the page lay.
TEST_F(CopieDanneggiate, NostraCopiaConUnaPaginaPersaInOgniPosizione)
{
    inserisciPratiche(*dbArchivio, 60, 5);
    const QString base = dir.file(QStringLiteral("disco"));
    QDir().mkpath(base);
    const QString copia = fixture::SalvaArchivio(base) + QStringLiteral("/VestroRiv.mdb");
    const QByteArray buona = leggi(copia);
    const QList<qint64> righeDati = RigheDellaTabella(copia, ChiaveDatabase(), QStringLiteral("Dati"));
    const QList<qint64> righeMovimenti = RigheDellaTabella(copia, ChiaveDatabase(), QStringLiteral("ScalTot"));
    ASSERT_EQ(righeDati.size(), 60);
    ASSERT_EQ(righeMovimenti.size(), 300);
    const FogliTabella dati = FogliDellaTabella(copia, ChiaveDatabase(), QStringLiteral("Dati"), QStringLiteral("Causale"));
    const FogliTabella movimenti =
        FogliDellaTabella(copia, ChiaveDatabase(), QStringLiteral("ScalTot"), QStringLiteral("Causale"));
    ASSERT_GT(dati.primo, 0) << "the cases over four pages at least";
    ASSERT_GT(movimenti.primo, 0) << "the movements over four pages at least";
    ASSERT_EQ(leggi(copia), buona);

    const QList<PaginaPersa> posizioni = PaginePerse(dati, movimenti);
    for (const auto &p : posizioni) {
        SCOPED_TRACE(p.nome);
        scrivi(copia, buona);
        AzzeraPagina(copia, p.pagina, dati.lato);
        // What a plain read of the damaged file reaches: the cases by key,
        // and the movements of each.
        const QMap<qint64, QString> casiLetti =
            LetturaDiretta(copia, ChiaveDatabase(), QStringLiteral("Dati"), QStringLiteral("Chiave"), righeDati);
        const QMap<qint64, QString> movimentiLetti =
            LetturaDiretta(copia, ChiaveDatabase(), QStringLiteral("ScalTot"), QStringLiteral("Chiave"), righeMovimenti);
        const QStringList chiavi = [&] {
            QStringList c = casiLetti.values();
            c.sort();
            return c;
        }();
        QMap<QString, int> attesi;
        for (const QString &k : movimentiLetti)
            if (chiavi.contains(k))
                ++attesi[k];
        const qint64 casiPersi = 60 - casiLetti.size(), movimentiPersi = 300 - movimentiLetti.size();
        ASSERT_EQ(p.casi ? movimentiPersi : casiPersi, 0);
        ASSERT_GT(p.casi ? casiPersi : movimentiPersi, 0);
        ASSERT_LT(p.casi ? casiPersi : movimentiPersi, 30) << "one page";
        // The index of the movements by their case counts them: the loss is told in rows.
        const QString danno =
            !p.casi ? (movimentiPersi == 1
                           ? QStringLiteral("la tabella ScalTot è danneggiata: 1 riga su 300 non si può leggere")
                           : QStringLiteral("la tabella ScalTot è danneggiata: %1 righe su 300 non si possono leggere")
                                 .arg(movimentiPersi))
            : casiPersi == 1 ? QStringLiteral("la tabella Dati è danneggiata: 1 pratica su 60 non si può leggere")
                             : QStringLiteral("la tabella Dati è danneggiata: %1 pratiche su 60 non si possono leggere")
                                   .arg(casiPersi);

        svuotaArchivio();
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Salvataggi"));
        caselle.clear();
        frmRestore f;
        f.show();
        cerca(f, base);
        ASSERT_EQ(caselle.size(), 1) << caselle.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(caselle[0].startsWith(QStringLiteral("La seguente copia è danneggiata: ")))
            << caselle[0].toStdString();
        EXPECT_TRUE(caselle[0].endsWith(QStringLiteral("\n(") + danno + QLatin1Char(')'))) << caselle[0].toStdString();
        ASSERT_EQ(f.grdSalvataggi()->rowCount(), 1);
        EXPECT_EQ(f.grdSalvataggi()->item(0, 3)->text(), QString::number(casiLetti.size()));

        caselle.clear();
        f.grdSalvataggi()->selectRow(0);
        QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
        ASSERT_EQ(caselle.size(), 2) << caselle.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(caselle[0].startsWith(QStringLiteral("La copia non si può leggere per intero: ") + danno))
            << caselle[0].toStdString();
        EXPECT_TRUE(caselle[1].startsWith(QStringLiteral("Il ripristino è stato eseguito in parte")))
            << caselle[1].toStdString();
        EXPECT_TRUE(caselle[1].contains(QStringLiteral("\n- ") + danno)) << caselle[1].toStdString();
        EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();

        QStringList ripristinate;
        for (auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT Chiave FROM Dati ORDER BY Chiave"),
                                                 dao::RecordsetType::Snapshot);
             !rs->eof(); rs->MoveNext())
            ripristinate << dao::nzString(rs->Fields(QStringLiteral("Chiave")));
        EXPECT_EQ(ripristinate, chiavi);
        QMap<QString, int> ripristinati;
        for (auto rs = dbArchivio->OpenRecordset(
                 QStringLiteral("SELECT Chiave, Count(*) AS N FROM ScalTot GROUP BY Chiave"), dao::RecordsetType::Snapshot);
             !rs->eof(); rs->MoveNext())
            ripristinati.insert(dao::nzString(rs->Fields(QStringLiteral("Chiave"))),
                                int(rs->Fields(QStringLiteral("N")).toLong()));
        EXPECT_EQ(ripristinati, attesi);
    }
}

// A copy of ours whose table of cases cannot be read at all (its first page,
// from which all the others hang, gone bad), and one whose first bytes
// changed. Neither is listed by the search, each with its reason; the first,
// already in the catalogue, is refused by the restore without a question,
// and the archive stays as it was.
TEST_F(CopieDanneggiate, NostraCopiaSenzaPraticheLeggibili)
{
    inserisciPratiche(*dbArchivio, 1050);
    const QString base = dir.file(QStringLiteral("disco"));
    QDir().mkpath(base);
    ASSERT_FALSE(fixture::SalvaArchivio(base).isEmpty());
    const QString copia = cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb");
    const dao::FileCheck sana = dao::checkFile(copia, ChiaveDatabase());
    qint64 radice = 0;
    {
        auto db = dao::Database::open(copia, ChiaveDatabase());
        radice = db->OpenRecordset(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND "
                                                  "name = 'Dati'"))
                     ->Fields(0)
                     .toLong();
        db->close();
    }
    ASSERT_GT(radice, 1);
    const QByteArray buona = leggi(copia);
    QByteArray rovinata = buona;
    rovinata.replace(int((radice - 1) * sana.pageSize + 100), 64, QByteArray(64, '\x5A'));
    scrivi(copia, rovinata);
    // Another copy, its first bytes changed.
    const QString altra = cartellaCopie(dir.file(QStringLiteral("altro disco"))) + QStringLiteral("/VestroRiv.mdb");
    QByteArray testa = buona;
    testa.replace(4, 8, QByteArray(8, '\x11'));
    scrivi(altra, testa);
    svuotaArchivio();
    const QString prima = fixture::Istantanea(*dbArchivio);
    const QString nessuna = QStringLiteral("la tabella Dati è danneggiata: nessuna delle 1.050 pratiche si può leggere");

    frmRestore f;
    f.show();
    ASSERT_EQ(f.grdSalvataggi()->rowCount(), 1);
    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    EXPECT_EQ(caselle, QStringList{QStringLiteral("Il ripristino non è stato eseguito: la copia non si può leggere: ") +
                                   nessuna});
    EXPECT_EQ(fixture::Istantanea(*dbArchivio), prima);

    // Out of the catalogue, then found again: neither is listed.
    dbArchivio->Execute(QStringLiteral("DELETE * FROM Salvataggi"));
    caselle.clear();
    frmRestore g;
    g.show();
    cerca(g, dir.path());
    ASSERT_EQ(caselle.size(), 1);
    EXPECT_EQ(caselle[0], QStringLiteral("Le seguenti copie sono state trovate ma non possono essere ripristinate:\n\n") +
                              QDir::toNativeSeparators(altra) +
                              QStringLiteral("\n(il file è danneggiato o protetto da un'altra chiave)\n\n") +
                              QDir::toNativeSeparators(copia) + QStringLiteral("\n(") + nessuna + QLatin1Char(')'));
    EXPECT_EQ(g.grdSalvataggi()->rowCount(), 0);
    EXPECT_EQ(Conta(*dbArchivio, "Salvataggi"), 0);
}

// A copy of the Windows program (Jet 3 and Jet 4) of 40 cases, one page of
// its cases listing one row more than it holds: the place it adds points at
// the page's own head, or into its free space (a row of nothing). Neither is
// a case, nor a row: the search lists the 40 and names a place that holds no
// row; the restore asks, brings in the 40 without an error box, and names
// the damage again.
TEST_F(CopieDanneggiate, PaginaJetCheContaUnaRigaInPiu)
{
    const QString tabellaDanneggiata = QStringLiteral("la tabella Dati è danneggiata: ");
    struct Caso {
        jetwriter::Versione versione;
        bool nelloSpazioLibero;
        QString danno;
    };
    const QString tutte = QStringLiteral("; le 40 pratiche si leggono tutte");
    const Caso casi[] = {
        {jetwriter::Versione::Jet3, false, tabellaDanneggiata + QStringLiteral("una sua pagina elenca una riga che non c'è") + tutte},
        {jetwriter::Versione::Jet4, false, tabellaDanneggiata + QStringLiteral("una sua pagina elenca una riga che non c'è") + tutte},
        {jetwriter::Versione::Jet3, true, tabellaDanneggiata + QStringLiteral("una sua pagina elenca una riga che non c'è") + tutte},
        {jetwriter::Versione::Jet4, true, tabellaDanneggiata + QStringLiteral("una sua pagina elenca una riga che non c'è") + tutte},
    };
    auto sorgente = fixture::CreaArchivio(dir.file(QStringLiteral("windows.db")));
    inserisciPratiche(*sorgente, 40);
    const QStringList tabelle = QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|'));
    int n = 0;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.danno.toStdString() + (c.versione == jetwriter::Versione::Jet3 ? " jet3" : " jet4"));
        const QString base = dir.file(QStringLiteral("disco%1").arg(++n));
        const QString copia = cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb");
        ASSERT_TRUE(fixture::ScriviBackupJet(*sorgente, copia, tabelle, 0, c.versione));
        QByteArray byte = leggi(copia);
        const QList<PaginaJet> pagine = pagineDellaTabella(byte, c.versione, 40);
        ASSERT_GE(pagine.size(), 3);
        // The second page of cases: its count of rows raised by one; the
        // place of the added row is the next two bytes of its list.
        const int dimensione = jetwriter::DimensionePagina(c.versione);
        const qint64 conteggio = pagine[1].pagina * dimensione + (c.versione == jetwriter::Versione::Jet3 ? 8 : 12);
        const int righe = pagine[1].righe;
        byte[conteggio] = char(righe + 1);
        const qint64 posto = conteggio + 2 + 2 * righe;
        ASSERT_EQ(byte.mid(posto, 2), QByteArray(2, '\0')) << "the free space follows the list";
        if (c.nelloSpazioLibero) {
            // 30 bytes of the free space below the lowest row.
            const int ultima = (quint8(byte[posto - 2]) | quint8(byte[posto - 1]) << 8) & 0x1FFF;
            byte[posto] = char((ultima - 30) & 0xff);
            byte[posto + 1] = char((ultima - 30) >> 8);
        }
        scrivi(copia, byte);
        svuotaArchivio();
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Salvataggi"));
        caselle.clear();
        errori.clear();

        frmRestore f;
        f.show();
        cerca(f, base);
        EXPECT_EQ(caselle, QStringList{QStringLiteral("La seguente copia è danneggiata: è elencata con le sole pratiche "
                                                      "che si possono leggere, e il ripristino chiederà conferma:\n\n") +
                                       QDir::toNativeSeparators(copia) + QStringLiteral("\n(") + c.danno +
                                       QLatin1Char(')')});
        ASSERT_EQ(f.grdSalvataggi()->rowCount(), 1);
        EXPECT_EQ(f.grdSalvataggi()->item(0, 3)->text(), QStringLiteral("40"));

        caselle.clear();
        f.grdSalvataggi()->selectRow(0);
        QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
        EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(caselle, (QStringList{QStringLiteral("La copia non si può leggere per intero: ") + c.danno +
                                            QStringLiteral(".\n\nSi vuole ripristinare comunque ciò che si può "
                                                           "leggere? Quello che non si può leggere non verrà "
                                                           "ripristinato."),
                                        QStringLiteral("Il ripristino è stato eseguito in parte\n\nNon è stato "
                                                       "ripristinato ciò che della copia non si può leggere:\n- ") +
                                            c.danno}));
        EXPECT_EQ(Conta(*dbArchivio, "Dati"), 40);
        EXPECT_EQ(Conta(*dbArchivio, "Dati", "Numero BETWEEN 1 AND 40 AND Anno = 2020"), 40);
        EXPECT_EQ(Conta(*dbArchivio, "ScalTot"), 80);
    }
}

// A copy of the Windows program that lost a page of its cases and a page of
// its movements (both zeroed by a bad sector): case 7 holds 100 movements,
// and the lost page of movements lies within them. The restore names the
// cases: each case whose row was lost, by the number its movements carry,
// and case 7 with the movements it came in with, out of how many; the
// numbers are counted here from the pages' own counts of rows. A case 7 the
// archive keeps is not named (it lacks nothing); one that comes in under a
// new number is named by the number it has now.
TEST_F(CopieDanneggiate, RipristinoParzialeNominaLePratiche)
{
    auto sorgente = fixture::CreaArchivio(dir.file(QStringLiteral("windows.db")));
    {
        dao::TransactionGuard scrittura;
        for (int i = 1; i <= 40; ++i) {
            Pratica p;
            p.numero = i;
            p.chiave = ChiavePratica(i, 2020, 1);
            p.ultimaModifica = QDateTime(QDate(2019, 1, 1), QTime(9, 0)).addDays(i);
            p.movimenti = i == 7 ? 100 : 2;
            fixture::InserisciPratica(*sorgente, p);
        }
        scrittura.commit();
    }
    const QStringList tabelle = QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|'));
    const QString base = dir.file(QStringLiteral("disco"));
    const QString cartella = cartellaCopie(base);
    const QString copia = cartella + QStringLiteral("/VestroRiv.mdb");
    ASSERT_TRUE(fixture::ScriviBackupJet(*sorgente, copia, tabelle));
    QByteArray byte = leggi(copia);
    const int dimensione = 2048;

    // Movements are written case by case: case 7's are rows 13 to 112 of
    // the 178. The lost page is one that holds only rows of case 7.
    const QList<PaginaJet> movimenti = pagineDellaTabella(byte, jetwriter::Versione::Jet3, 178);
    ASSERT_GE(movimenti.size(), 4);
    int primaRiga = 1, persi = 0;
    qint64 paginaMovimenti = 0;
    for (const PaginaJet &p : movimenti) {
        if (primaRiga >= 13 && primaRiga + p.righe - 1 <= 112) {
            paginaMovimenti = p.pagina;
            persi = p.righe;
            break;
        }
        primaRiga += p.righe;
    }
    ASSERT_GT(persi, 0) << "a page within case 7's movements";
    // Cases are written in their order: the last page holds the last ones.
    const QList<PaginaJet> pratiche = pagineDellaTabella(byte, jetwriter::Versione::Jet3, 40);
    ASSERT_GE(pratiche.size(), 3);
    const int perse = pratiche.last().righe;
    ASSERT_LT(perse, 40 - 7);
    byte.replace(paginaMovimenti * dimensione, dimensione, QByteArray(dimensione, '\0'));
    byte.replace(pratiche.last().pagina * dimensione, dimensione, QByteArray(dimensione, '\0'));
    scrivi(copia, byte);

    const QString dannoDati = QStringLiteral("la tabella Dati è danneggiata: %1 pratiche su 40 non si possono leggere").arg(perse);
    const QString dannoMovimenti = QStringLiteral("la tabella ScalTot è danneggiata: %1 righe su 178 non si possono leggere").arg(persi);
    QStringList senzaDati;
    for (int i = 41 - perse; i <= 40; ++i)
        senzaDati << QStringLiteral("- pratica %1/2020: i dati della pratica non si sono potuti leggere").arg(i);
    const QString mancanti = QStringLiteral("recuperati %1 movimenti su 100").arg(100 - persi);

    frmRestore f;
    f.show();
    cerca(f, base);
    ASSERT_EQ(caselle.size(), 1);
    EXPECT_TRUE(caselle[0].endsWith(QStringLiteral("\n(") + dannoDati + QStringLiteral("; ") + dannoMovimenti +
                                    QLatin1Char(')')))
        << caselle[0].toStdString();
    ASSERT_EQ(f.grdSalvataggi()->rowCount(), 1);
    EXPECT_EQ(f.grdSalvataggi()->item(0, 3)->text(), QString::number(40 - perse));

    // Into an empty archive: every case that reads comes in.
    caselle.clear();
    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    ASSERT_EQ(caselle.size(), 2);
    EXPECT_EQ(caselle[0], QStringLiteral("La copia non si può leggere per intero: ") + dannoDati + QStringLiteral("; ") +
                              dannoMovimenti +
                              QStringLiteral(".\n\nSi vuole ripristinare comunque ciò che si può leggere? Quello che "
                                             "non si può leggere non verrà ripristinato."));
    EXPECT_EQ(caselle[1], QStringLiteral("Il ripristino è stato eseguito in parte\n\nNon è stato ripristinato ciò che "
                                         "della copia non si può leggere:\n- ") +
                              dannoDati + QStringLiteral("\n- ") + dannoMovimenti + QStringLiteral("\n- pratica 7/2020: ") +
                              mancanti + QLatin1Char('\n') + senzaDati.join(QLatin1Char('\n')));
    EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), 40 - perse);
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(ChiavePratica(7, 2020, 1))}), 100 - persi);

    // Again: the archive keeps its case 7 as it is, and lacks nothing of it.
    caselle.clear();
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    ASSERT_EQ(caselle.size(), 2);
    EXPECT_FALSE(caselle[1].contains(QStringLiteral("pratica 7/2020: recuperati"))) << caselle[1].toStdString();
    EXPECT_TRUE(caselle[1].contains(senzaDati.join(QLatin1Char('\n')))) << caselle[1].toStdString();

    // Another case 7 in the archive: the copy's comes in as 41/2020 (37 to
    // 40 are the copy's lost cases, known by their movements), and is named
    // so.
    for (const char *t : {"Dati", "ScalTot", "Scaglioni", "RaccoltaInformazioni"})
        dbArchivio->Execute(QStringLiteral("DELETE * FROM %1 WHERE Chiave = ?").arg(QLatin1String(t)),
                            {Variant(ChiavePratica(7, 2020, 1))});
    Pratica altra;
    altra.numero = 7;
    altra.chiave = ChiavePratica(7, 2020, 1);
    altra.creditore = QStringLiteral("Verdi");
    altra.ultimaModifica = QDateTime(QDate(2024, 1, 1), QTime(9, 0));
    fixture::InserisciPratica(*dbArchivio, altra);
    caselle.clear();
    rispostaNumero = QMessageBox::Yes;
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    ASSERT_EQ(domande.size(), 1);
    EXPECT_TRUE(domande[0].endsWith(QStringLiteral("con il numero 41/2020?"))) << domande[0].toStdString();
    ASSERT_EQ(caselle.size(), 2);
    EXPECT_TRUE(caselle[1].contains(QStringLiteral("\n- pratica 41/2020: ") + mancanti + QLatin1Char('\n')))
        << caselle[1].toStdString();
    EXPECT_FALSE(caselle[1].contains(QStringLiteral("pratica 7/2020: recuperati"))) << caselle[1].toStdString();
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(ChiavePratica(41, 2020, 1))}), 100 - persi);
}

// A whole archive of a new installation (the supplied reference rows, 300
// cases) put where the search looks for copies, one page of its supplied
// Euribor rates gone bad. A restore never reads those rates (every archive
// holds them): the search lists the copy with its 300 cases and no damage,
// and the restore asks nothing and names no loss.
TEST_F(CopieDanneggiate, ArchivioInteroConTassiFornitiGuasti)
{
    AggiungiDatiFornitiMancanti(*dbArchivio);
    const QString base = dir.file(QStringLiteral("disco"));
    const QString copia = cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb");
    QDir().mkpath(cartellaCopie(base));
    {
        auto intero = fixture::CreaArchivio(copia, ChiaveDatabase());
        AggiungiDatiFornitiMancanti(*intero);
        inserisciPratiche(*intero, 300);
        ASSERT_GT(Conta(*intero, "Tas_Euribor360"), 1000);
        intero->close();
    }
    // The page of a rate in the middle of the table: the one a change of it
    // writes (with the file's first page).
    const dao::FileCheck sana = dao::checkFile(copia, ChiaveDatabase());
    const QByteArray buona = leggi(copia);
    const QString prova = dir.file(QStringLiteral("prova.mdb"));
    scrivi(prova, buona);
    {
        auto db = dao::Database::open(prova, ChiaveDatabase());
        db->Execute(QStringLiteral("UPDATE Tas_Euribor360 SET [1mese] = 9.5 WHERE rowid = 1000"));
        db->close();
    }
    const QList<qint64> scritte = pagineDiverse(buona, leggi(prova), sana.pageSize);
    ASSERT_EQ(scritte.size(), 2);
    QByteArray rovinata = buona;
    rovinata.replace(int((scritte[1] - 1) * sana.pageSize + 100), 64, QByteArray(64, '\x5A'));
    scrivi(copia, rovinata);
    ASSERT_EQ(dao::checkFile(copia, ChiaveDatabase()).state, dao::FileState::Damaged);
    svuotaArchivio();

    frmRestore f;
    f.show();
    cerca(f, base);
    EXPECT_TRUE(caselle.isEmpty()) << caselle.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(f.grdSalvataggi()->rowCount(), 1);
    EXPECT_EQ(f.grdSalvataggi()->item(0, 3)->text(), QStringLiteral("300"));

    f.grdSalvataggi()->selectRow(0);
    QTest::mouseClick(f.cmdMenu(0), Qt::LeftButton);
    EXPECT_EQ(caselle, QStringList{QStringLiteral("Il ripristino è stato eseguito con successo")});
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), 300);
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot"), 600);
}
