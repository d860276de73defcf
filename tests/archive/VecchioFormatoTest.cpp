// The restore from old-format backups on removable media: the version rule,
// the piece names, and whole restores from a backup split over eleven media
// (the test swaps the "medium" in a folder that stands for the drive).

#include "Fixture.h"
#include "FixtureJet.h"
#include "support/JetWriter.h"

#include "archive/oldformat/VecchioFormato.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "common/globals/StatoProgramma.h"
#include "startup/schema/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using archivio::EsitoRipristino;
using dao::Params;
using dao::Variant;
using fixture::Conta;
using fixture::Pratica;

// A version is judged by its leading number: 19 and 18 are taken, 20 is not. "1.18" is refused
// although 18 stands in it, and so is an empty version. The second answer, through the pointer, is
// true for generation 18 alone.
TEST(VecchioFormatoRegole, VersioniAmmesse)
{
    struct Caso {
        const char *versione;
        bool ammessa;
        bool diciotto;
    };
    const Caso casi[] = {{"19", true, false},    {"19.2.7", true, false}, {"18.0", true, true},
                         {"20.0", false, false}, {"1.18", false, false},  {"", false, false}};
    for (const Caso &c : casi) {
        // Declared anew for each case, so that the true left by "18.0" cannot pass for the answer
        // to "20.0", the case after it.
        bool g18 = false;
        EXPECT_EQ(archivio::VersioneRipristinabile(QString::fromLatin1(c.versione), &g18), c.ammessa)
            << c.versione;
        EXPECT_EQ(g18, c.diciotto) << c.versione;
    }
}

// The piece names follow strNomeDatabase, so the test sets it before it asks for them. Dates are
// read day first, with or without a time.
TEST(VecchioFormatoRegole, PezziEData)
{
    TempDir d;
    strNomeDatabase = QStringLiteral("VestroRiv.mdb");
    // A single piece carries no number. With three media the number goes after the extension, so
    // the third piece, at index 2, ends in "mdb3".
    EXPECT_EQ(archivio::ElencoPezzi(d.path(), 1), QStringList{d.file(QStringLiteral("BkpVestroRiv.mdb"))});
    EXPECT_EQ(archivio::ElencoPezzi(d.path(), 3).value(2), d.file(QStringLiteral("BkpVestroRiv.mdb3")));
    // The file is left empty: that it exists is enough for ElencoPezzi to name it in place of
    // BkpVestroRiv.mdb.
    QFile f(d.file(QStringLiteral("BackupPratiche.mdb")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(archivio::ElencoPezzi(d.path(), 1), QStringList{d.file(QStringLiteral("BackupPratiche.mdb"))});

    EXPECT_EQ(archivio::LeggiDataSalvataggio(QStringLiteral("15/03/2008 10:30:00")),
              QDateTime(QDate(2008, 3, 15), QTime(10, 30)));
    // Without a time the date counts from midnight, and day and month may have one digit. A text
    // that is no date gives an invalid QDateTime, as the next check shows.
    EXPECT_EQ(archivio::LeggiDataSalvataggio(QStringLiteral("5/3/2008")),
              QDateTime(QDate(2008, 3, 5), QTime(0, 0)));
    EXPECT_FALSE(archivio::LeggiDataSalvataggio(QStringLiteral("ieri")).isValid());
}

namespace
{

// The same moment that inserisci writes as text in Backup.info. K1 and K2 are dated a day before
// and a day after it, so changing one of the two places alone would upset which case the merge
// replaces.
const QDateTime kDataInfo(QDate(2008, 3, 15), QTime(10, 30, 0));
// Eleven media, so that the join has to put pieces 10 and 11 after piece 9.
constexpr int kSupporti = 11;

// The folder unita plays the drive and pezzi holds what is on the media. A test sets unitaScelta
// and annullaAlSupporto, then runs the restore with interlocutore(), whose answers change the
// medium in the folder and note every text shown. The tests then compare those lists and the
// archive.
class VecchioFormato : public fixture::ArchivioTest
{
  protected:
    void SetUp() override
    {
        fixture::ArchivioTest::SetUp();
        unita = dir.file(QStringLiteral("unita"));
        QDir().mkpath(unita);
        // In the archive: K1, the backup's case, changed before the backup
        // was made; K2, another case under the backup's number, after it.
        Pratica p;
        p.chiave = QStringLiteral("K1");
        p.numero = 1;
        p.creditore = QStringLiteral("Backup");
        p.capitale = 1.0;
        p.ultimaModifica = kDataInfo.addDays(-1);
        fixture::InserisciPratica(*dbArchivio, p);
        // The same p is used again: what is not set here, such as the number of movements, is for
        // K2 as it was for K1.
        p.creditore = QStringLiteral("Archivio");
        p.capitale = 1000.0;
        p.chiave = QStringLiteral("K2");
        p.numero = 2;
        // Later than the backup's date, so the merge has to keep this case although the backup
        // holds a K2 as well.
        p.ultimaModifica = kDataInfo.addDays(1);
        fixture::InserisciPratica(*dbArchivio, p);
        costruisciBackup();
    }

    // A backup database of the earlier Windows program, as its media hold it:
    // a Jet file of an older layout, no UltimaModifica, legacy bands.
    void costruisciBackup(bool conMovimenti = true)
    {
        using jetwriter::Riga;
        using jetwriter::Tipo;
        jetwriter::Tabella dati{QStringLiteral("Dati"),
                                {{QStringLiteral("Anno"), Tipo::Intero},
                                 {QStringLiteral("Numero"), Tipo::Lungo},
                                 {QStringLiteral("ProgressivoPratica"), Tipo::Intero},
                                 {QStringLiteral("Chiave"), Tipo::Testo, 15},
                                 {QStringLiteral("Creditore"), Tipo::Testo, 50},
                                 {QStringLiteral("Capitale"), Tipo::Doppio},
                                 {QStringLiteral("DataInizio"), Tipo::DataOra},
                                 {QStringLiteral("DataFine"), Tipo::DataOra}},
                                {}};
        jetwriter::Tabella scaltot{QStringLiteral("ScalTot"),
                                   {{QStringLiteral("Tasso"), Tipo::Singolo},
                                    {QStringLiteral("Data"), Tipo::DataOra},
                                    {QStringLiteral("Anticipo"), Tipo::Doppio},
                                    {QStringLiteral("AnticipoE"), Tipo::Doppio},
                                    {QStringLiteral("Chiave"), Tipo::Testo, 15},
                                    {QStringLiteral("Causale"), Tipo::Testo, 255},
                                    {QStringLiteral("TassoAuto"), Tipo::SiNo},
                                    {QStringLiteral("ValutaOriginaria"), Tipo::Testo, 1}},
                                   {}};
        // The older layout keeps a band in numbered columns of one row per case, with no dates.
        // The merge has to turn it into a row of Scaglioni.
        jetwriter::Tabella tassi{QStringLiteral("TassiDebitori"),
                                 {{QStringLiteral("Chiave"), Tipo::Testo, 15},
                                  {QStringLiteral("ScopertoDa_0"), Tipo::Valuta},
                                  {QStringLiteral("ScopertoFinoA_0"), Tipo::Valuta},
                                  {QStringLiteral("TassoDebitore_0"), Tipo::Valuta}},
                                 {}};
        // Left without rows: the texts found for K5 after the restore are therefore not copied
        // from here.
        jetwriter::Tabella testi{QStringLiteral("RaccoltaInformazioni"),
                                 {{QStringLiteral("Chiave"), Tipo::Testo, 15},
                                  {QStringLiteral("Pannello"), Tipo::Intero},
                                  {QStringLiteral("Valore"), Tipo::Testo, 255}},
                                 {}};
        jetwriter::Tabella preferenze{QStringLiteral("Preferenze"),
                                      {{QStringLiteral("SimboloEuro"), Tipo::Testo, 10},
                                       {QStringLiteral("MemorizzaFinestre"), Tipo::SiNo}},
                                      {Riga{QStringLiteral("Eur"), false}}};
        // One case for each outcome of the merge: K1 is replaced, K2 is kept as the archive has
        // it, K5 is not in the archive and is added.
        for (int n : {1, 2, 5}) {
            const QString k = QStringLiteral("K%1").arg(n);
            dati.righe << Riga{2020, n, 1, k, QStringLiteral("Backup"), 100.0, QDate(2005, 1, 1), QDate(2007, 12, 31)};
            scaltot.righe << Riga{3.0, QDate(2005, 2, 1), 193627.0, 100.0, k, QStringLiteral("Rata"), false,
                                  QStringLiteral("L")};
            tassi.righe << Riga{k, 0.0, 5000.0, 12.0};
        }
        // The fields not written above, which every layout has, are empty.
        fixture::CompletaStruttura(dati);
        fixture::CompletaStruttura(scaltot);
        const QString file = dir.file(QStringLiteral("vecchio.mdb"));
        // ScalTot is joined to the list only on request. Left out, the table is missing from the
        // file, not merely empty, and that is what makes the merge fail in
        // ErroreNellUnioneAnnullaTutto.
        QList<jetwriter::Tabella> tabelle{dati, tassi, testi, preferenze};
        if (conMovimenti)
            tabelle << scaltot;
        ASSERT_TRUE(jetwriter::ScriviJet3(file, tabelle));
        dividi(file);
    }

    // Cuts the backup file into one piece per medium.
    void dividi(const QString &file)
    {
        // SetUp has already cut one backup. When a test builds another, the old pieces would
        // otherwise stay in front and be the ones put in the drive.
        pezzi.clear();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray tutto = f.readAll();
        // The one added makes up for the division rounding down, so that eleven pieces cover the
        // whole file. Of 1100 bytes each piece takes 101: ten make 1010 and the last holds the
        // remaining 90, as mid stops at the end.
        const qsizetype parte = tutto.size() / kSupporti + 1;
        for (int k = 0; k < kSupporti; ++k)
            pezzi << tutto.mid(k * parte, parte);
    }

    // Puts medium k of the backup in the drive (0: empty drive).
    void inserisci(int k, const QString &versione = QStringLiteral("19.2.7"))
    {
        // A medium takes the place of the one before, so nothing of that may remain. The folder
        // itself goes too and has to be made again before anything is written in it.
        QDir(unita).removeRecursively();
        QDir().mkpath(unita);
        if (k == 0)
            return;
        QFile info(unita + QStringLiteral("/Backup.info"));
        ASSERT_TRUE(info.open(QIODevice::WriteOnly | QIODevice::Text));
        // arg fills the lowest numbered marker first, whatever its place in the text: k goes to
        // %1, the version to %2, the count to %3. Medium 3 thus reads "Numero supporti: 11" and
        // "Supporto: 3".
        info.write(QStringLiteral("Data salvataggio: 15/03/2008 10:30:00\nNumero supporti: %3\nSupporto: %1\n"
                                  "Versione: %2\n")
                       .arg(k)
                       .arg(versione)
                       .arg(kSupporti)
                       .toLatin1());
        info.close();
        QFile pezzo(unita + QStringLiteral("/BkpVestroRiv.mdb%1").arg(k));
        ASSERT_TRUE(pezzo.open(QIODevice::WriteOnly));
        // Media count from 1 and the list from 0, so k must lie between 1 and 11. The file is
        // closed, and so written out, when the function returns.
        pezzo.write(pezzi[k - 1]);
    }

    // The answers stand in for the user's. They hold a pointer to the fixture, so a test may
    // change unitaScelta or annullaAlSupporto between restores, and may replace a single answer in
    // the object it gets.
    archivio::InterlocutoreVecchioFormato interlocutore()
    {
        archivio::InterlocutoreVecchioFormato io;
        io.scegliUnita = [this] { return unitaScelta; };
        // False stands for Cancel, so a restore with no drive chosen ends after one question
        // instead of asking again.
        io.riprovaAnnulla = [this](const QString &t) {
            domande << t;
            return false;
        };
        io.okAnnulla = [this](const QString &t) {
            domande << t;
            // The medium wanted is known only from the question's text. The phrase searched for is
            // 15 characters long, so what follows it up to the next space is the number: "il
            // supporto n. 10 " gives 10. Questions without the phrase leave the drive as it is and
            // get OK.
            const int pos = t.indexOf(QStringLiteral("il supporto n. "));
            if (pos >= 0) {
                const int k = t.mid(pos + 15).section(QLatin1Char(' '), 0, 0).toInt();
                // Tested before the medium is put in, so a cancelled request leaves the previous
                // one in the drive. Media start from 1, so the value 0 cancels none.
                if (k == annullaAlSupporto)
                    return false;
                inserisci(k == 1 ? 2 : k); // medium 1 is asked with medium 2 still in the drive
            }
            return true;
        };
        // Completes the mistake made on purpose above: medium 2 is found when 1 is asked for, the
        // warning comes, and medium 1 is in the drive by the time the warning is closed.
        io.attenzione = [this](const QString &t) {
            avvisi << t;
            if (t.startsWith(QStringLiteral("Questo non è il supporto n. 1")))
                inserisci(1);
        };
        io.informazione = [this](const QString &t) { informazioni << t; };
        // Notes the error's number and description, then declines to try again; a lasting error
        // would otherwise be met over and over.
        io.riprova = [this](int n, const QString &d) {
            errori << QStringLiteral("%1 %2").arg(n).arg(d);
            return false;
        };
        return io;
    }

    // unitaScelta stays empty until a test sets it, which stands for no drive chosen.
    QString unita, unitaScelta;
    QList<QByteArray> pezzi;
    int annullaAlSupporto = 0;
    QStringList domande, avvisi, informazioni, errori;
};

// One field of a case, read by key. The row must exist, as the field is taken without looking at
// eof first.
Variant dato(const QString &chiave, const char *campo)
{
    return dbArchivio
        ->OpenRecordset(QStringLiteral("SELECT * FROM Dati WHERE Chiave = ?"), dao::RecordsetType::Snapshot,
                        {Variant(chiave)})
        ->Fields(QString::fromLatin1(campo));
}

} // namespace

// The whole path in one run: the wrong medium, eleven pieces joined, the merge, the fields
// converted from the older layout, the preferences, and the files left in the work folder.
TEST_F(VecchioFormato, RipristinoDaUndiciSupporti)
{
    unitaScelta = unita + QStringLiteral("/");
    // The second taken off leaves room for a stored time that has lost its fraction, which would
    // otherwise seem earlier than the start.
    const QDateTime inizio = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_EQ(archivio::RipristinaVecchiSalvataggi(interlocutore()), EsitoRipristino::Eseguito)
        << errori.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errori.isEmpty());
    // K2 is kept (below); its creditor differs, so it is named as another case under its number.
    EXPECT_EQ(informazioni,
              QStringList{QStringLiteral("Il ripristino è stato eseguito con successo\r\r"
                                         "Questa pratica della copia non è stata ripristinata:\r"
                                         "- 2/2020 (creditore Backup): nell'archivio lo stesso numero è della pratica "
                                         "2/2020 (creditore Archivio, debitore Bianchi, causale Fattura), con parti o "
                                         "causale diverse")});
    // A single warning: media 2 to 11 were each accepted at the first request.
    EXPECT_EQ(avvisi, QStringList{QStringLiteral(
                          "Questo non è il supporto n. 1\rInserire il supporto corretto e riprovare")});
    EXPECT_TRUE(
        domande.contains(QStringLiteral("Il salvataggio sull'unità ") + unitaScelta +
                         QStringLiteral(" risulta effettuato\ralle ore 10:30 del giorno 15-03-2008")));
    ASSERT_TRUE(dbArchivio && dbArchivio->isOpen());
    // The merge's transaction must be over by now; one left open would also hold whatever is
    // written afterwards.
    EXPECT_EQ(dao::Workspace::transactionLevel(), 0);

    // K1 older in the archive than the backup's date: replaced, dated with
    // the merge (the backup has no UltimaModifica). K2 newer: unchanged. K5 added.
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), 3);
    // The archive's K1 had a capital of 1, the backup's has 100, so this value shows which of the
    // two rows is there.
    EXPECT_EQ(dato(QStringLiteral("K1"), "Capitale").toDouble(), 100.0);
    EXPECT_GE(dato(QStringLiteral("K1"), "UltimaModifica").toDateTime(), inizio);
    EXPECT_TRUE(dato(QStringLiteral("K1"), "Rendistato").toBool()) << "the old-format merge keeps it";
    EXPECT_EQ(dato(QStringLiteral("K2"), "Creditore").toString(), QStringLiteral("Archivio"));
    EXPECT_EQ(dato(QStringLiteral("K5"), "Creditore").toString(), QStringLiteral("Backup"));
    // An added case has no earlier row to keep the value from, unlike K1 just above.
    EXPECT_FALSE(dato(QStringLiteral("K5"), "Rendistato").toBool());
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = 'K5'"), 1);
    // Replaced, not added to: K1 had two movements in the archive, as K2 still has, and now has
    // the backup's single one.
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = 'K1'"), 1);
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = 'K2'"), 2);
    // The backup's band columns 0, 5000 and 12 have become this row's limits and rate.
    EXPECT_EQ(Conta(*dbArchivio, "Scaglioni", "Chiave = 'K5' AND Tasso = 12 AND ImportoMassimoE = 5000"), 1);
    // Every field the Jet backup holds for the added case, read back from the archive.
    EXPECT_EQ(dato(QStringLiteral("K5"), "Anno").toInt(), 2020);
    EXPECT_EQ(dato(QStringLiteral("K5"), "Numero").toLong(), 5);
    EXPECT_EQ(dato(QStringLiteral("K5"), "ProgressivoPratica").toInt(), 1);
    EXPECT_EQ(dato(QStringLiteral("K5"), "Capitale").toDouble(), 100.0);
    EXPECT_EQ(dato(QStringLiteral("K5"), "DataInizio").toDate(), QDate(2005, 1, 1));
    EXPECT_EQ(dato(QStringLiteral("K5"), "DataFine").toDate(), QDate(2007, 12, 31));
    {
        auto m = dbArchivio->OpenRecordset(QStringLiteral("SELECT * FROM ScalTot WHERE Chiave = 'K5'"));
        EXPECT_EQ(m->Fields("Tasso").toDouble(), 3.0);
        EXPECT_EQ(m->Fields("Data").toDate(), QDate(2005, 2, 1));
        EXPECT_EQ(m->Fields("Anticipo").toDouble(), 193627.0);
        EXPECT_EQ(m->Fields("AnticipoE").toDouble(), 100.0);
        EXPECT_EQ(m->Fields("Causale").toString(), QStringLiteral("Rata"));
        EXPECT_FALSE(m->Fields("TassoAuto").toBool());
        EXPECT_EQ(m->Fields("ValutaOriginaria").toString(), QStringLiteral("L"));
        EXPECT_EQ(m->Fields("Tasso_Deb").toDouble(), 0.0);
        auto b = dbArchivio->OpenRecordset(QStringLiteral("SELECT * FROM Scaglioni WHERE Chiave = 'K5'"));
        // TassiDebitori holds no dates, so the band takes those of its case, from DataInizio to
        // DataFine.
        EXPECT_EQ(b->Fields("DataInizio").toDate(), QDate(2005, 1, 1));
        EXPECT_EQ(b->Fields("DataFine").toDate(), QDate(2007, 12, 31));
        EXPECT_EQ(b->Fields("ImportoMinimo").toDouble(), 0.0);
        EXPECT_EQ(b->Fields("ImportoMassimo").toDouble(), 5000.0);
        EXPECT_EQ(b->Fields("ImportoMinimoE").toDouble(), 0.0);
        EXPECT_EQ(b->Fields("Valuta").toString(), QStringLiteral("E"));
        EXPECT_FALSE(b->Fields("TassoDebitore").toBool());
    }
    EXPECT_EQ(Conta(*dbArchivio, "RaccoltaInformazioni", "Chiave = 'K5'"), 34);
    EXPECT_EQ(LeggiPreferenza(QStringLiteral("SimboloEuro")).toString(), QStringLiteral("Eur"));
    // The restored preferences must reach the running program's globals too, not just the table.
    EXPECT_EQ(strSimboloEuro, QStringLiteral("Eur"));
    EXPECT_FALSE(bMemorizzaFinestre);
    // The restore has set this global to false. It outlives the test, so it is put back for those
    // that run after it in the same process.
    bMemorizzaFinestre = true;

    // What a successful restore leaves behind: the archive as it was before and the joined backup.
    // The folder of the single pieces must be gone.
    const QString lavoro = archivio::CartellaLavoroBackup();
    EXPECT_TRUE(QFileInfo::exists(lavoro + QStringLiteral("/VestroRiv prima del ripristino.mdb")));
    EXPECT_TRUE(QFileInfo::exists(lavoro + QStringLiteral("/BkpVestroRiv.mdb")));
    EXPECT_FALSE(QFileInfo::exists(lavoro + QStringLiteral("/Splitted Files of BkpVestroRiv.mdb")));
}

// Four restores that end without a merge, one after the other on the same archive. One snapshot,
// taken first and compared last, covers them all.
TEST_F(VecchioFormato, RinunceERifiuti)
{
    const QString prima = fixture::Istantanea(*dbArchivio);

    // No drive, then Cancel: the archive is never closed.
    const dao::Database *aperto = dbArchivio.get();
    EXPECT_EQ(archivio::RipristinaVecchiSalvataggi(interlocutore()), EsitoRipristino::Annullato);
    EXPECT_EQ(dbArchivio.get(), aperto);
    EXPECT_EQ(domande, QStringList{QStringLiteral(
                           "E' necessario indicare l'unità contenente\ril salvataggio da ripristinare")});

    // Cancel at the request for medium 3: the piece folder goes, no message.
    unitaScelta = unita;
    annullaAlSupporto = 3;
    // Emptied so that the count below is of this restore alone. Media 1 and 2 are read before the
    // Cancel, which explains the one warning.
    avvisi.clear();
    EXPECT_EQ(archivio::RipristinaVecchiSalvataggi(interlocutore()), EsitoRipristino::Annullato);
    EXPECT_EQ(avvisi.size(), 1) << "only the wrong-medium warning";
    EXPECT_FALSE(QFileInfo::exists(archivio::CartellaLavoroBackup() +
                                   QStringLiteral("/Splitted Files of BkpVestroRiv.mdb")));
    ASSERT_TRUE(dbArchivio && dbArchivio->isOpen());

    // A version of another generation, and a medium of the earliest one.
    annullaAlSupporto = 0;
    for (int caso = 0; caso < 2; ++caso) {
        avvisi.clear();
        auto io = interlocutore();
        // Replaces the answer that reads the medium's number: whatever is asked, the same
        // unsuitable medium goes in. It refers to the loop's own caso, which is sound because io
        // lasts no longer than the round.
        io.okAnnulla = [&](const QString &) {
            if (caso == 0) {
                inserisci(1, QStringLiteral("20.0"));
            } else {
                // Empties the drive, so that this medium has no Backup.info and is known only by
                // the name of its database, here an empty file.
                inserisci(0);
                QFile f(unita + QStringLiteral("/BackupPratiche.mdb"));
                EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            }
            return true;
        };
        EXPECT_EQ(archivio::RipristinaVecchiSalvataggi(io), EsitoRipristino::Annullato);
        EXPECT_EQ(avvisi,
                  QStringList{QStringLiteral("E' possibile ripristinare SOLO un salvataggio\r"
                                             "effettuato con la versione precedente o con\rquella attuale")});
        ASSERT_TRUE(dbArchivio && dbArchivio->isOpen());
    }
    EXPECT_EQ(fixture::Istantanea(*dbArchivio), prima);
}

// A failure after the merge has begun, then Cancel: the archive as before.
TEST_F(VecchioFormato, ErroreNellUnioneAnnullaTutto)
{
    unitaScelta = unita;
    // The backup lacks ScalTot: the movement copy of the first replaced
    // case fails after its Dati row has been written.
    const QString prima = fixture::Istantanea(*dbArchivio);
    // Cuts the pieces again from a file without ScalTot, in place of those SetUp made.
    costruisciBackup(false);
    EXPECT_EQ(archivio::RipristinaVecchiSalvataggi(interlocutore()), EsitoRipristino::Annullato);
    ASSERT_EQ(errori.size(), 1);
    // Only the last warning is compared, because the one about the wrong medium comes before it.
    EXPECT_EQ(avvisi.last(), QStringLiteral("Il ripristino non è stato eseguito"));
    ASSERT_TRUE(dbArchivio && dbArchivio->isOpen());
    EXPECT_EQ(dao::Workspace::transactionLevel(), 0);
    EXPECT_EQ(fixture::Istantanea(*dbArchivio), prima);
}

// A piece folder left by an earlier failed join stops the next restore on
// the error path; Cancel removes it and the restore after that works.
TEST_F(VecchioFormato, CartellaDeiPezziRimastaDaUnErrore)
{
    unitaScelta = unita;
    const QString pezziRimasti =
        archivio::CartellaLavoroBackup() + QStringLiteral("/Splitted Files of BkpVestroRiv.mdb");
    ASSERT_TRUE(QDir().mkpath(pezziRimasti));
    EXPECT_EQ(archivio::RipristinaVecchiSalvataggi(interlocutore()), EsitoRipristino::Annullato);
    EXPECT_EQ(errori.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(pezziRimasti));
    ASSERT_TRUE(dbArchivio && dbArchivio->isOpen());

    // The lists keep growing from one restore to the next; without this the first one's error
    // would fail the check on the second.
    errori.clear();
    avvisi.clear();
    EXPECT_EQ(archivio::RipristinaVecchiSalvataggi(interlocutore()), EsitoRipristino::Eseguito);
    EXPECT_TRUE(errori.isEmpty());
}

// One medium of generation 18: the piece is taken under the work copy's name
// whatever it is called, and the merge runs from it.
TEST_F(VecchioFormato, UnSoloSupportoDellaGenerazioneDiciotto)
{
    unitaScelta = unita;
    // The eleven pieces put together again give the whole file, which here fits on one medium.
    QByteArray tutto;
    for (const QByteArray &p : std::as_const(pezzi))
        tutto += p;
    auto io = interlocutore();
    io.okAnnulla = [&](const QString &t) {
        domande << t;
        if (t.contains(QStringLiteral("il supporto n. 1"))) {
            // Only clears the drive: inserisci(1) would write a numbered piece and state eleven
            // media, neither of which suits a backup on one.
            inserisci(0);
            QFile info(unita + QStringLiteral("/Backup.info"));
            EXPECT_TRUE(info.open(QIODevice::WriteOnly | QIODevice::Text));
            // The labels are shorter than those inserisci writes, while the order of the four
            // lines is the same. The restore has to read both forms.
            info.write("Data: 15/03/2008 10:30:00\nSupporti: 1\nSupporto: 1\nVersione: 18.0\n");
            info.close();
            QFile db(unita + QStringLiteral("/BkpVestroRiv.mdb"));
            EXPECT_TRUE(db.open(QIODevice::WriteOnly));
            db.write(tutto);
        }
        return true;
    };
    // The work folder is made by the restore that first needs it, not by the start.
    ASSERT_TRUE(QDir(archivio::CartellaLavoroBackup()).removeRecursively());
    EXPECT_EQ(archivio::RipristinaVecchiSalvataggi(io), EsitoRipristino::Eseguito)
        << errori.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(archivio::CartellaLavoroBackup() + QStringLiteral("/BkpVestroRiv.mdb")));
    // The same three cases as from eleven media: K1 and K2, already there, and K5 added.
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), 3);
}
