// The restore from a current backup: the merge rule, the round trip
// backup -> catalogue -> restore, and a failure that leaves the archive as
// it was.

#include "Fixture.h"
#include "FixtureJet.h"

#include "archive/backup/Backup.h"
#include "archive/backup/ComandoBackup.h"
#include "archive/restore/Catalogo.h"
#include "archive/restore/Ripristino.h"
#include "casefile/record/RecordPratica.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "common/globals/StatoProgramma.h"
#include "startup/schema/Schema.h"

#include <QFile>

using archivio::EsitoRipristino;
using dao::Params;
using dao::Variant;
using fixture::Conta;
using fixture::Pratica;
using jetwriter::Colonna;
using jetwriter::Riga;
using jetwriter::Tabella;
using jetwriter::Tipo;

namespace
{

class Ripristino : public fixture::ArchivioTest
{
  protected:
    archivio::Interlocutore interlocutore()
    {
        archivio::Interlocutore io;
        io.riprova = [this](int n, const QString &d) {
            errori << QStringLiteral("%1 %2").arg(n).arg(d);
            return riprova ? riprova() : false;
        };
        io.attenzione = [this](const QString &t) { avvisi << t; };
        io.informazione = [this](const QString &t) { informazioni << t; };
        return io;
    }

    // A backup copy made by the backup command's Backup object; returns its folder.
    QString salva() { return fixture::SalvaArchivio(dir.path()); }

    QStringList errori, avvisi, informazioni;
    std::function<bool()> riprova;
};

// Each case its own, as in an office: the capital differs from case to case.
Pratica pratica(long numero, const QDateTime &ultima, const QString &creditore = QStringLiteral("Rossi"))
{
    Pratica p;
    p.numero = numero;
    p.capitale = 1000.0 + numero;
    p.chiave = QStringLiteral("K%1").arg(numero);
    p.ultimaModifica = ultima;
    p.creditore = creditore;
    return p;
}

} // namespace

// Which backup case is added, replaces the archive's copy or stays out.
TEST_F(Ripristino, RegolaDiUnione)
{
    const QDateTime t0(QDate(2022, 6, 1), QTime(10, 0, 0));
    const QDateTime dataFile = t0.addDays(30);
    auto b = fixture::CreaArchivio(dir.file(QStringLiteral("b.mdb")));
    struct Caso {
        long numero;
        QDateTime archivio; // invalid: Null; numero < 0: not in the archive
        QDateTime backup;   // invalid: Null
        const char *esito;  // "=" unchanged, "S" replace, "A" add
    };
    const Caso casi[] = {
        {1, t0, t0, "="},                     // same moment
        {2, t0, t0.addSecs(1), "S"},          // one second later
        {3, t0, t0.addSecs(-60), "="},        // earlier
        {4, QDateTime(), t0.addDays(9), "="}, // archive case without a date: never replaced
        {5, t0, QDateTime(), "S"},            // backup without a date: the file's date, later
        {6, t0.addDays(60), QDateTime(), "="},
        {7, QDateTime(), QDateTime(), "A"}, // only in the backup
    };
    for (const Caso &c : casi) {
        if (c.numero != 7)
            fixture::InserisciPratica(*dbArchivio, pratica(c.numero, c.archivio));
        fixture::InserisciPratica(*b, pratica(c.numero, c.backup));
    }
    // The backup's cases are read in key order; the archive's key order is the same.
    const auto elenchi = archivio::ClassificaPratiche(*dbArchivio, *b, dataFile);
    QStringList sostituire, aggiungere;
    for (const Caso &c : casi) {
        if (QLatin1String(c.esito) == QLatin1String("S"))
            sostituire << QStringLiteral("K%1").arg(c.numero);
        if (QLatin1String(c.esito) == QLatin1String("A"))
            aggiungere << QStringLiteral("K%1").arg(c.numero);
    }
    EXPECT_EQ(elenchi.daSostituire, sostituire);
    EXPECT_EQ(elenchi.daAggiungere, aggiungere);

    // A case that needs the backup's own date when there is none: error 13.
    try {
        archivio::ClassificaPratiche(*dbArchivio, *b, std::nullopt);
        ADD_FAILURE();
    } catch (const dao::DaoError &e) {
        EXPECT_EQ(e.number(), dao::err::TypeMismatch);
    }
}

// The cases of the backup the archive keeps are named with their reason;
// those whose number the archive gives to another case are asked about, in
// the backup's order, each offered the next free number of its year (past
// the archive's and the backup's own numbers; a number refused is offered
// again); "Sì a tutte" and "No a tutte" answer the rest.
TEST_F(Ripristino, PraticheNonRipristinateEConflitti)
{
    const QDateTime t0(QDate(2022, 6, 1), QTime(10, 0, 0));
    auto b = fixture::CreaArchivio(dir.file(QStringLiteral("b.mdb")));
    struct Caso {
        long numero;
        int anno;
        QDateTime archivio; // invalid: Null; no creditor: not in the archive
        const char *creditoreArchivio;
        QDateTime backup;
        const char *creditoreBackup; // none: not in the backup
    };
    const Caso casi[] = {
        {8, 2019, t0.addDays(1), "Verdi", t0, "Rossi"},      // another case, the archive's newer
        {1, 2020, t0, "Rossi", t0, "ROSSI "},                // the same state (letter case, spaces aside)
        {2, 2020, t0.addDays(2), "Rossi", t0, "Rossi"},      // the archive's newer
        {3, 2020, QDateTime(), "Rossi", t0, "Rossi"},        // the archive's undated
        {4, 2020, t0.addDays(3), "Verdi", t0, "Rossi"},      // another case, the archive's newer
        {5, 2020, QDateTime(), "Verdi", t0, "Rossi"},        // another case, the archive's undated
        {6, 2020, t0, "Verdi", t0.addDays(1), "Rossi"},      // another case, the backup's later: never replaced
        {10, 2020, t0.addDays(-1), "Verdi", QDateTime(), "Rossi"}, // another case, the backup's undated (its file's date)
        {11, 2020, t0.addDays(-1), "Rossi", t0, "Rossi"},    // the backup's later: the case as it was edited
        {7, 2020, QDateTime(), nullptr, t0, "Rossi"},        // only in the backup
        {9, 2020, QDateTime(), nullptr, t0, "Rossi"},        // only in the backup
        {12, 2020, t0, "Bianchi", QDateTime(), nullptr},     // only in the archive
    };
    for (const Caso &c : casi) {
        auto p = [&](const QDateTime &quando, const char *creditore) {
            Pratica x = pratica(c.numero, quando, QString::fromLatin1(creditore));
            x.anno = c.anno;
            return x;
        };
        if (c.creditoreArchivio)
            fixture::InserisciPratica(*dbArchivio, p(c.archivio, c.creditoreArchivio));
        if (c.creditoreBackup)
            fixture::InserisciPratica(*b, p(c.backup, c.creditoreBackup));
    }
    auto elenchi = archivio::ClassificaPratiche(*dbArchivio, *b, t0);
    EXPECT_EQ(elenchi.daSostituire, QStringList{QStringLiteral("K11")});
    EXPECT_EQ(elenchi.daAggiungere, (QStringList{QStringLiteral("K7"), QStringLiteral("K9")}));
    using Motivo = archivio::PraticaNonRipristinata::Motivo;
    ASSERT_EQ(elenchi.nonRipristinate.size(), 3);
    EXPECT_EQ(elenchi.nonRipristinate[0].copia.chiave, QStringLiteral("K1"));
    EXPECT_EQ(elenchi.nonRipristinate[0].motivo, Motivo::StessaVersione);
    EXPECT_EQ(elenchi.nonRipristinate[1].motivo, Motivo::VersionePiuRecente);
    EXPECT_EQ(elenchi.nonRipristinate[1].modificaArchivio, t0.addDays(2));
    EXPECT_EQ(elenchi.nonRipristinate[2].motivo, Motivo::SenzaData);
    ASSERT_EQ(elenchi.conflitti.size(), 5);
    EXPECT_EQ(elenchi.conflitti[0].copia.chiave, QStringLiteral("K8"));
    EXPECT_EQ(elenchi.conflitti[0].archivio.creditore, QStringLiteral("Verdi"));
    EXPECT_EQ(elenchi.conflitti[3].copia.chiave, QStringLiteral("K6"));
    EXPECT_EQ(elenchi.conflitti[4].copia.chiave, QStringLiteral("K10"));

    QStringList domande;
    QList<archivio::RispostaNuovoNumero> risposte = {archivio::RispostaNuovoNumero::Si,
                                                     archivio::RispostaNuovoNumero::No,
                                                     archivio::RispostaNuovoNumero::SiATutte};
    archivio::Interlocutore io;
    io.nuovoNumero = [&](const QString &d, bool) {
        domande << d;
        return risposte.takeFirst();
    };
    archivio::DecidiConflitti(*dbArchivio, *b, elenchi, io);
    ASSERT_EQ(domande.size(), 3);
    EXPECT_TRUE(domande[0].endsWith(QStringLiteral("con il numero 9/2019?"))) << domande[0].toStdString();
    // 12 is the archive's highest number of 2020: 13 is offered, refused, offered again.
    EXPECT_TRUE(domande[1].endsWith(QStringLiteral("con il numero 13/2020?"))) << domande[1].toStdString();
    EXPECT_TRUE(domande[2].endsWith(QStringLiteral("con il numero 13/2020?"))) << domande[2].toStdString();
    ASSERT_EQ(elenchi.daRinumerare.size(), 4);
    EXPECT_EQ(elenchi.daRinumerare[0].chiave, ChiavePratica(9, 2019, 1));
    EXPECT_EQ(elenchi.daRinumerare[1].copia.chiave, QStringLiteral("K5"));
    EXPECT_EQ(elenchi.daRinumerare[1].chiave, ChiavePratica(13, 2020, 1));
    EXPECT_EQ(elenchi.daRinumerare[2].copia.chiave, QStringLiteral("K6"));
    EXPECT_EQ(elenchi.daRinumerare[2].chiave, ChiavePratica(14, 2020, 1));
    EXPECT_EQ(elenchi.daRinumerare[3].copia.chiave, QStringLiteral("K10"));
    EXPECT_EQ(elenchi.daRinumerare[3].chiave, ChiavePratica(15, 2020, 1));
    EXPECT_TRUE(elenchi.conflitti.isEmpty());
    EXPECT_EQ(archivio::ResocontoRipristino(elenchi),
              QStringLiteral("Queste 4 pratiche della copia non sono state ripristinate:\r"
                             "- 2/2020: l'archivio ne contiene una versione più recente o uguale (modificata il "
                             "03/06/2022 10:00, nella copia il 01/06/2022 10:00)\r"
                             "- 3/2020: nell'archivio la pratica non ha la data dell'ultima modifica e non viene "
                             "sostituita\r"
                             "- 4/2020 (creditore Rossi, debitore Bianchi, causale Fattura): nell'archivio lo stesso "
                             "numero è della pratica 4/2020 (creditore Verdi, debitore Bianchi, causale Fattura), con "
                             "parti o causale diverse\r"
                             "- 1/2020: l'archivio la contiene già nello stesso stato\r\r"
                             "Ripristinate con un nuovo numero:\r"
                             "- 8/2019 con il numero 9/2019\r"
                             "- 5/2020 con il numero 13/2020\r"
                             "- 6/2020 con il numero 14/2020\r"
                             "- 10/2020 con il numero 15/2020"));

    // "No a tutte" at the first question: one question, three cases named.
    elenchi = archivio::ClassificaPratiche(*dbArchivio, *b, t0);
    domande.clear();
    risposte = {archivio::RispostaNuovoNumero::NoATutte};
    archivio::DecidiConflitti(*dbArchivio, *b, elenchi, io);
    EXPECT_EQ(domande.size(), 1);
    EXPECT_TRUE(elenchi.daRinumerare.isEmpty());
    EXPECT_EQ(elenchi.nonRipristinate.size(), 8);
    // Without anyone to ask: No.
    elenchi = archivio::ClassificaPratiche(*dbArchivio, *b, t0);
    archivio::DecidiConflitti(*dbArchivio, *b, elenchi, archivio::Interlocutore{});
    EXPECT_EQ(elenchi.nonRipristinate.size(), 8);
    // Every case of the backup came in: nothing to add to the closing message.
    EXPECT_TRUE(archivio::ResocontoRipristino(archivio::ElenchiPratiche{}).isEmpty());
}

// Past ten cases the closing message gives the reasons with their counts
// first, then each reason's cases under it (every reason, and the cases
// restored under a new number); up to ten, a case a line with its reason.
TEST(ResocontoRipristino, PiuDiDieciPraticheContateEPoiNominate)
{
    using archivio::PraticaDescritta;
    using Motivo = archivio::PraticaNonRipristinata::Motivo;
    const QDateTime archivio(QDate(2024, 5, 6), QTime(7, 8)), copia(QDate(2023, 1, 2), QTime(3, 4));
    auto pratica = [](qint32 numero, const QString &creditore = QString()) {
        PraticaDescritta p;
        p.numero = numero;
        p.anno = 2020;
        p.creditore = creditore;
        return p;
    };
    archivio::ElenchiPratiche elenchi;
    const struct {
        qint32 numero;
        Motivo motivo;
        qint32 altra; // the archive's case named
    } casi[] = {{1, Motivo::StessaVersione, 0},  {2, Motivo::GiaPresente, 61},     {3, Motivo::VersionePiuRecente, 0},
                {4, Motivo::ForseGiaPresente, 62}, {5, Motivo::NumeroOccupato, 5}, {6, Motivo::SenzaData, 0},
                {7, Motivo::StessaVersione, 0},  {8, Motivo::VersionePiuRecente, 0}, {9, Motivo::SenzaData, 0}};
    for (const auto &c : casi)
        elenchi.nonRipristinate << archivio::PraticaNonRipristinata{pratica(c.numero, QStringLiteral("Rossi")),
                                                                    c.motivo, pratica(c.altra, QStringLiteral("Verdi")),
                                                                    archivio, copia};
    EXPECT_EQ(archivio::ResocontoRipristino(elenchi),
              QStringLiteral(
                  "Queste 9 pratiche della copia non sono state ripristinate:\r"
                  "- 3/2020: l'archivio ne contiene una versione più recente o uguale (modificata il 06/05/2024 07:08, "
                  "nella copia il 02/01/2023 03:04)\r"
                  "- 8/2020: l'archivio ne contiene una versione più recente o uguale (modificata il 06/05/2024 07:08, "
                  "nella copia il 02/01/2023 03:04)\r"
                  "- 6/2020: nell'archivio la pratica non ha la data dell'ultima modifica e non viene sostituita\r"
                  "- 9/2020: nell'archivio la pratica non ha la data dell'ultima modifica e non viene sostituita\r"
                  "- 5/2020 (creditore Rossi): nell'archivio lo stesso numero è della pratica 5/2020 (creditore Verdi), "
                  "con parti o causale diverse\r"
                  "- 4/2020 (creditore Rossi): forse già presente come 62/2020, con le stesse parti (modificata il "
                  "06/05/2024 07:08, nella copia il 02/01/2023 03:04); il suo numero è di un'altra pratica\r"
                  "- 2/2020: già presente come 61/2020\r"
                  "- 1/2020, 7/2020: l'archivio le contiene già nello stesso stato"));

    for (qint32 n : {10, 11}) {
        archivio::PraticaRinumerata r;
        r.copia = pratica(n);
        r.numero = 60 + n;
        r.anno = 2020;
        elenchi.daRinumerare << r;
    }
    EXPECT_EQ(archivio::ResocontoRipristino(elenchi),
              QStringLiteral("Queste 9 pratiche della copia non sono state ripristinate:\r"
                             "- 2: l'archivio ne contiene una versione più recente o uguale\r"
                             "- 2: nell'archivio le pratiche non hanno la data dell'ultima modifica e non vengono "
                             "sostituite\r"
                             "- 1: nell'archivio lo stesso numero è di un'altra pratica, con parti o causale diverse\r"
                             "- 1: forse già presente con un altro numero, in un altro stato\r"
                             "- 1: già presente nell'archivio con un altro numero\r"
                             "- 2: l'archivio le contiene già nello stesso stato\r"
                             "Ripristinate con un nuovo numero: 2\r\r"
                             "L'archivio ne contiene una versione più recente o uguale (2):\r"
                             "- 3/2020: modificata il 06/05/2024 07:08, nella copia il 02/01/2023 03:04\r"
                             "- 8/2020: modificata il 06/05/2024 07:08, nella copia il 02/01/2023 03:04\r\r"
                             "Nell'archivio le pratiche non hanno la data dell'ultima modifica e non vengono sostituite "
                             "(2):\r"
                             "6/2020, 9/2020\r\r"
                             "Nell'archivio lo stesso numero è di un'altra pratica, con parti o causale diverse (1):\r"
                             "- 5/2020 (creditore Rossi): nell'archivio il numero è della pratica 5/2020 (creditore "
                             "Verdi)\r\r"
                             "Forse già presente con un altro numero, in un altro stato (1):\r"
                             "- 4/2020 (creditore Rossi): forse come 62/2020 (modificata il 06/05/2024 07:08, nella "
                             "copia il 02/01/2023 03:04)\r\r"
                             "Già presente nell'archivio con un altro numero (1):\r"
                             "- 2/2020: già presente come 61/2020\r\r"
                             "L'archivio le contiene già nello stesso stato (2):\r"
                             "1/2020, 7/2020\r\r"
                             "Ripristinate con un nuovo numero (2):\r"
                             "- 10/2020 con il numero 70/2020\r"
                             "- 11/2020 con il numero 71/2020"));
}

// The closing message of a copy read in part: its damage first; with many
// cases named, the losses too are counted first and named at the end.
TEST(ResocontoRipristino, MessaggioFinaleDiUnaCopiaLettaInParte)
{
    const QStringList danni = {QStringLiteral("la tabella ScalTot è danneggiata: 40 righe su 900 non si possono leggere")};
    archivio::ElenchiPratiche elenchi;
    archivio::PraticaNonRipristinata stessa;
    stessa.copia.numero = 1;
    stessa.copia.anno = 2024;
    elenchi.nonRipristinate << stessa;
    QStringList perdite;
    for (int n = 2; n <= 3; ++n)
        perdite << QStringLiteral("pratica %1/2024: recuperati 20 movimenti su 25").arg(n);

    EXPECT_EQ(archivio::MessaggioFinaleRipristino({}, {}, {}, {}), QStringLiteral("Il ripristino è stato eseguito con successo"));
    // Not one case came in, and none needed to: the restore was carried
    // out, and says what could not be read.
    EXPECT_EQ(archivio::MessaggioFinaleRipristino(danni, {}, elenchi, QStringLiteral("Riferimenti.")),
              QStringLiteral("Il ripristino è stato eseguito: non c'era nessuna pratica da ripristinare, l'archivio "
                             "contiene già tutte quelle che della copia si possono leggere\r\r"
                             "Non è stato ripristinato ciò che della copia non si può leggere:\r"
                             "- la tabella ScalTot è danneggiata: 40 righe su 900 non si possono leggere\r\r"
                             "Questa pratica della copia non è stata ripristinata:\r"
                             "- 1/2024: l'archivio la contiene già nello stesso stato\r\r"
                             "Riferimenti."));
    // Not one case came in, and one that was later in the copy could not:
    // the restore, undone, was not done.
    archivio::ElenchiPratiche persa;
    archivio::PraticaNonRipristinata tenuta = stessa;
    tenuta.motivo = archivio::PraticaNonRipristinata::Motivo::MovimentiPersi;
    persa.nonRipristinate << tenuta;
    EXPECT_EQ(archivio::MessaggioFinaleRipristino(danni, {}, persa, QStringLiteral("Riferimenti.")),
              QStringLiteral("Il ripristino non è stato eseguito: nessuna pratica della copia è stata ripristinata\r\r"
                             "Non è stato ripristinato ciò che della copia non si può leggere:\r"
                             "- la tabella ScalTot è danneggiata: 40 righe su 900 non si possono leggere\r\r"
                             "Questa pratica della copia non è stata ripristinata:\r"
                             "- 1/2024: la copia ne ha perso dei movimenti, l'archivio la tiene com'era (modificata il "
                             "senza data, nella copia il senza data)"));
    for (int n = 2; n <= 11; ++n)
        elenchi.daAggiungere << ChiavePratica(n, 2024, 1);
    EXPECT_EQ(archivio::MessaggioFinaleRipristino(danni, perdite, elenchi, QStringLiteral("Riferimenti.")),
              QStringLiteral("Il ripristino è stato eseguito in parte\r\r"
                             "Non è stato ripristinato ciò che della copia non si può leggere:\r"
                             "- la tabella ScalTot è danneggiata: 40 righe su 900 non si possono leggere\r"
                             "- pratica 2/2024: recuperati 20 movimenti su 25\r"
                             "- pratica 3/2024: recuperati 20 movimenti su 25\r\r"
                             "Questa pratica della copia non è stata ripristinata:\r"
                             "- 1/2024: l'archivio la contiene già nello stesso stato\r\r"
                             "Riferimenti."));

    for (int n = 4; n <= 11; ++n)
        perdite << QStringLiteral("pratica %1/2024: recuperati 20 movimenti su 25").arg(n);
    const QString testo = archivio::MessaggioFinaleRipristino(danni, perdite, elenchi, QStringLiteral("Riferimenti."));
    EXPECT_TRUE(testo.startsWith(
        QStringLiteral("Il ripristino è stato eseguito in parte\r\r"
                       "Non è stato ripristinato ciò che della copia non si può leggere:\r"
                       "- la tabella ScalTot è danneggiata: 40 righe su 900 non si possono leggere\r"
                       "- 10 pratiche hanno righe che non si sono potute leggere (sono elencate in fondo)\r\r"
                       "Questa pratica della copia non è stata ripristinata:\r"
                       "- 1: l'archivio la contiene già nello stesso stato\r\r"
                       "Riferimenti.\r\r"
                       "Pratiche con righe che non si sono potute leggere (10):\r"
                       "- pratica 2/2024: recuperati 20 movimenti su 25\r")))
        << testo.toStdString();
    EXPECT_TRUE(testo.endsWith(QStringLiteral("- pratica 11/2024: recuperati 20 movimenti su 25\r\r"
                                              "L'archivio la contiene già nello stesso stato (1):\r1/2024")))
        << testo.toStdString();
}

// backup -> catalogue row -> changes in the archive -> restore.
TEST_F(Ripristino, AndataERitorno)
{
    const QDateTime t1(QDate(2023, 2, 3), QTime(4, 5, 6));
    fixture::InserisciPratica(*dbArchivio, pratica(1, t1, QStringLiteral("Originale")));
    fixture::InserisciPratica(*dbArchivio, pratica(2, t1));
    const QString cartella = salva();
    EXPECT_EQ(Conta(*dbArchivio, "Salvataggi", "Percorso = ?", {Variant(cartella)}), 1);

    // After the copy: case 1 is changed but dated earlier than the copy's,
    // case 2 is deleted, case 3 is new; the preferences change.
    dbArchivio->Execute(
        QStringLiteral("UPDATE Dati SET Annotazioni = 'Cambiata', UltimaModifica = ? WHERE Chiave = 'K1'"),
        Params{Variant(t1.addDays(-1))});
    for (const char *t : {"Dati", "ScalTot", "Scaglioni", "RaccoltaInformazioni"})
        dbArchivio->Execute(QStringLiteral("DELETE * FROM %1 WHERE Chiave = 'K2'").arg(QLatin1String(t)));
    fixture::InserisciPratica(*dbArchivio, pratica(3, t1.addDays(5), QStringLiteral("Nuovo")));
    dbArchivio->Execute(QStringLiteral("UPDATE Preferenze SET SimboloEuro = 'EUR'"));
    strSimboloEuro = QStringLiteral("EUR");

    int applicate = 0;
    archivio::RegistraApplicazionePreferenze([&](bool) { ++applicate; });
    EXPECT_EQ(archivio::RipristinaDaSalvataggio(cartella, interlocutore()), EsitoRipristino::Eseguito);
    archivio::RegistraApplicazionePreferenze({});
    EXPECT_EQ(informazioni, QStringList{QStringLiteral("Il ripristino è stato eseguito con successo")});
    EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dao::Workspace::transactionLevel(), 0);

    auto leggi = [&](const QString &chiave, const char *campo) {
        return dbArchivio
            ->OpenRecordset(QStringLiteral("SELECT * FROM Dati WHERE Chiave = ?"),
                            dao::RecordsetType::Snapshot, {Variant(chiave)})
            ->Fields(QString::fromLatin1(campo));
    };
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), 3);
    EXPECT_EQ(leggi(QStringLiteral("K1"), "Creditore").toString(), QStringLiteral("Originale"));
    EXPECT_NE(dao::nzString(leggi(QStringLiteral("K1"), "Annotazioni")), QStringLiteral("Cambiata"));
    EXPECT_EQ(leggi(QStringLiteral("K1"), "UltimaModifica").toDateTime(), t1);
    EXPECT_EQ(leggi(QStringLiteral("K3"), "Creditore").toString(), QStringLiteral("Nuovo"));
    for (const char *k : {"K1", "K2", "K3"}) {
        const Params chiave{Variant(QString::fromLatin1(k))};
        EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", chiave), 2) << k;
        EXPECT_EQ(Conta(*dbArchivio, "Scaglioni", "Chiave = ?", chiave), 1) << k;
        EXPECT_EQ(Conta(*dbArchivio, "RaccoltaInformazioni", "Chiave = ?", chiave), 34)
            << k << ": texts rebuilt";
        EXPECT_FALSE(leggi(QString::fromLatin1(k), "CalcoloTassoUsura").toBool()) << k;
    }
    EXPECT_EQ(Conta(*dbArchivio, "Preferenze"), 1);
    EXPECT_EQ(LeggiPreferenza(QStringLiteral("SimboloEuro")).toString(), QStringLiteral("€"));
    EXPECT_EQ(strSimboloEuro, QStringLiteral("€"));
    EXPECT_EQ(applicate, 3) << "twice inside the restore, once from the archive after it";

    // A second restore from the same copy changes no case.
    const QString dopo = fixture::Istantanea(*dbArchivio);
    EXPECT_EQ(archivio::RipristinaDaSalvataggio(cartella, interlocutore()), EsitoRipristino::Eseguito);
    EXPECT_EQ(fixture::Istantanea(*dbArchivio), dopo);
}

// A merge operation that fails, then Cancel: the archive is exactly as it
// was, preferences included.
TEST_F(Ripristino, ErroreEAnnullaLascianoLArchivioComEra)
{
    fixture::InserisciPratica(*dbArchivio, pratica(1, QDateTime(QDate(2023, 1, 1), QTime(0, 0))));
    const QString cartella = salva();
    {
        auto b = ApriArchivio(cartella + QStringLiteral("/") + strNomeDatabase);
        b->Execute(QStringLiteral("UPDATE Preferenze SET SimboloEuro = 'X'"));
        b->Execute(QStringLiteral("DROP TABLE ScalTot")); // the movement merge fails
        b->close();
    }
    for (const char *t : {"Dati", "ScalTot", "Scaglioni", "RaccoltaInformazioni"})
        dbArchivio->Execute(QStringLiteral("DELETE * FROM %1").arg(QLatin1String(t)));
    fixture::InserisciPratica(*dbArchivio, pratica(9, QDateTime(QDate(2020, 1, 1), QTime(0, 0))));
    dbArchivio->Execute(QStringLiteral("UPDATE Preferenze SET ArrotondamentoISTAT = 0"));
    const QString prima = fixture::Istantanea(*dbArchivio);
    // Memory holds something else before: after Cancel it holds the archive's.
    strSimboloEuro = QStringLiteral("?");
    bytArrotondamentoISTAT = 7;
    QList<bool> applicate;
    archivio::RegistraApplicazionePreferenze([&](bool ancheInformazioni) { applicate << ancheInformazioni; });

    EXPECT_EQ(archivio::RipristinaDaSalvataggio(cartella, interlocutore()), EsitoRipristino::Annullato);
    archivio::RegistraApplicazionePreferenze({});
    EXPECT_EQ(strSimboloEuro, QStringLiteral("€"));
    EXPECT_EQ(bytArrotondamentoISTAT, 0);
    ASSERT_FALSE(applicate.isEmpty());
    EXPECT_TRUE(applicate.last()) << "the main window reads every check mark again";
    ASSERT_EQ(errori.size(), 1);
    EXPECT_TRUE(errori[0].contains(QStringLiteral("ScalTot"))) << errori[0].toStdString();
    EXPECT_EQ(avvisi, QStringList{QStringLiteral("Il ripristino non è stato eseguito")});
    EXPECT_TRUE(informazioni.isEmpty());
    EXPECT_EQ(dao::Workspace::transactionLevel(), 0);
    EXPECT_EQ(fixture::Istantanea(*dbArchivio), prima);

    // A folder without the backup file: the message, nothing else.
    avvisi.clear();
    EXPECT_EQ(archivio::RipristinaDaSalvataggio(dir.file(QStringLiteral("vuota")), interlocutore()),
              EsitoRipristino::FileMancante);
    ASSERT_EQ(avvisi.size(), 1);
    EXPECT_TRUE(avvisi[0].endsWith(QStringLiteral("non contiene alcun file di salvataggio")));
}

// Retry runs a failed step again from its start: what the failed attempt
// wrote is undone first, so rows are never stored twice.
TEST_F(Ripristino, RiprovaNonDuplicaLeRighe)
{
    dao::Workspace::BeginTrans();
    int tentativi = 0;
    riprova = [] { return true; };
    const auto io = interlocutore();
    const archivio::PassiRipristino passo(io);
    passo([&] {
        dbArchivio->Execute(
            QStringLiteral("INSERT INTO RaccoltaInformazioni (Chiave, Pannello) VALUES ('R', 0)"));
        if (++tentativi == 1)
            throw dao::DaoError(3022, QStringLiteral("duplicato"));
        dbArchivio->Execute(
            QStringLiteral("INSERT INTO RaccoltaInformazioni (Chiave, Pannello) VALUES ('R', 1)"));
    });
    dao::Workspace::CommitTrans();
    EXPECT_EQ(tentativi, 2);
    EXPECT_EQ(errori, QStringList{QStringLiteral("3022 duplicato")});
    EXPECT_EQ(Conta(*dbArchivio, "RaccoltaInformazioni", "Chiave = 'R'"), 2);
}

TEST_F(Ripristino, PreferenzePredefiniteQuandoIlBackupNonNeHa)
{
    auto b = fixture::CreaArchivio(dir.file(QStringLiteral("b.mdb")));
    b->Execute(QStringLiteral("DELETE * FROM Preferenze"));
    archivio::SostituisciPreferenze(*dbArchivio, *b);
    ASSERT_EQ(Conta(*dbArchivio, "Preferenze"), 1);
    EXPECT_EQ(LeggiPreferenza(QStringLiteral("SimboloEuro")).toString(), QStringLiteral("€"));
    EXPECT_EQ(LeggiPreferenza(QStringLiteral("Risoluzione")).toString(), QStringLiteral("1024x768"));
    EXPECT_EQ(LeggiPreferenza(QStringLiteral("UnitàBackup")).toString(), QStringLiteral("A:\\"));
    EXPECT_TRUE(LeggiPreferenza(QStringLiteral("MostraPulsantiAiuto")).toBool());
}

// A backup copy made by the earlier Windows program (a Jet file, told by its
// header) is found by the search, registered and restored by the same path
// as ours: every field of every merged row is the backup's.
// A backup of the earlier Windows program (Jet 3, as it wrote them), with a
// note of 20.004 characters: every field arrives, the note whole.
TEST_F(Ripristino, CopiaDelProgrammaPerWindows)
{
    const QString notaLunga = QStringLiteral("Nota sulla pratica è €. ").repeated(834).left(20004);
    ASSERT_EQ(notaLunga.size(), 20004);
    const QDateTime t1(QDate(2009, 5, 6), QTime(7, 8, 9));
    auto sorgente = fixture::CreaArchivio(dir.file(QStringLiteral("windows.db")));
    fixture::InserisciPratica(*sorgente, pratica(1, t1, QStringLiteral("Dal programma per Windows")));
    Pratica seconda = pratica(2, t1.addDays(3), QStringLiteral("Società Bianchi & C."));
    seconda.movimenti = 3;
    seconda.scaglioni = 2;
    fixture::InserisciPratica(*sorgente, seconda);
    sorgente->Execute(QStringLiteral("UPDATE Dati SET Annotazioni = ?, TassoDaUtilizzare_19_1_9 = 'BCE', "
                                     "TassoConvenzionale = 3.25, GiorniInAnno = 365 WHERE Chiave = 'K2'"),
                      Params{Variant(notaLunga)});
    sorgente->Execute(QStringLiteral("UPDATE Preferenze SET SimboloEuro = 'Euro', AllineaPulsantiInAlto = False, "
                                     "ArrotondamentoISTAT = 0"));
    const QString base = dir.file(QStringLiteral("vecchio pc"));
    const QString cartella = base + QStringLiteral("/") + QString::fromUtf8(archivio::kCartellaSalvataggi);
    ASSERT_TRUE(fixture::ScriviBackupJet(*sorgente, cartella + QStringLiteral("/VestroRiv.mdb"),
                                         QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|'))));
    // The archive holds case 1 in an older state and case 9 of its own.
    Pratica superata = pratica(1, t1.addDays(-1), QStringLiteral("Dal programma per Windows"));
    superata.capitale = 1.0;
    fixture::InserisciPratica(*dbArchivio, superata);
    fixture::InserisciPratica(*dbArchivio, pratica(9, t1));

    const QStringList trovate = archivio::CercaCopieSalvate(dir.path());
    ASSERT_EQ(trovate, QStringList{base});
    const auto registrazione = archivio::RegistraCopieTrovate(*dbArchivio, trovate);
    EXPECT_EQ(registrazione.registrate, 1);
    EXPECT_TRUE(registrazione.illeggibili.isEmpty());
    EXPECT_EQ(Conta(*dbArchivio, "Salvataggi", "Percorso = ? AND Pratiche = 2", {Variant(cartella)}), 1);

    // The work copy goes to the temporary folder, and with the restore.
    {
        const SpazioTemporaneo temporaneo(dir.file(QStringLiteral("tmp")));
        EXPECT_EQ(archivio::RipristinaDaSalvataggio(cartella, interlocutore()), EsitoRipristino::Eseguito)
            << errori.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(QDir(dir.file(QStringLiteral("tmp"))).isEmpty());
    }
    EXPECT_TRUE(errori.isEmpty());
    const QString soloBackup = QStringLiteral("Chiave <> 'K9'");
    EXPECT_EQ(fixture::DifferenzeTabella(*sorgente, *dbArchivio, QStringLiteral("Dati"),
                                         QStringLiteral("Anno, Numero, ProgressivoPratica"),
                                         {QStringLiteral("CalcoloTassoUsura")}, soloBackup)
                  .toStdString(),
              "");
    EXPECT_EQ(fixture::DifferenzeTabella(*sorgente, *dbArchivio, QStringLiteral("ScalTot"),
                                         QStringLiteral("Chiave, Data"), {}, soloBackup)
                  .toStdString(),
              "");
    EXPECT_EQ(fixture::DifferenzeTabella(*sorgente, *dbArchivio, QStringLiteral("Scaglioni"),
                                         QStringLiteral("Chiave, ImportoMinimo"), {QStringLiteral("IDScaglione")},
                                         soloBackup)
                  .toStdString(),
              "");
    EXPECT_EQ(fixture::DifferenzeTabella(*sorgente, *dbArchivio, QStringLiteral("Preferenze"),
                                         QStringLiteral("SimboloEuro"))
                  .toStdString(),
              "");
    EXPECT_EQ(strSimboloEuro, QStringLiteral("Euro"));
    EXPECT_EQ(bytArrotondamentoISTAT, 0);
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), 3);
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = 'K9'"), 2) << "the archive's own case stays";
    EXPECT_EQ(dao::nzString(dbArchivio->OpenRecordset(QStringLiteral("SELECT Annotazioni FROM Dati WHERE Chiave = 'K2'"))
                                ->Fields(0))
                  .size(),
              20004);
}

// An older layout of the earlier program's backups: no UltimaModifica, no
// debtor side, fewer movement fields, and the tiered rates in the legacy
// TassiDebitori. The fields of later releases come in as the start's upgrade
// fills them, other missing fields take their type's default; band 0 becomes a
// band in euro with the case's dates; bands 1 and 2 are dropped.
TEST_F(Ripristino, VecchiaStrutturaConTassiDebitori)
{
    Tabella dati{QStringLiteral("Dati"),
                 {{QStringLiteral("Anno"), Tipo::Intero},
                  {QStringLiteral("Numero"), Tipo::Lungo},
                  {QStringLiteral("ProgressivoPratica"), Tipo::Intero},
                  {QStringLiteral("Chiave"), Tipo::Testo, 15},
                  {QStringLiteral("Creditore"), Tipo::Testo, 50},
                  {QStringLiteral("Euro"), Tipo::SiNo},
                  {QStringLiteral("Capitale"), Tipo::Doppio},
                  {QStringLiteral("CapitaleE"), Tipo::Doppio},
                  {QStringLiteral("DataInizio"), Tipo::DataOra},
                  {QStringLiteral("DataFine"), Tipo::DataOra},
                  {QStringLiteral("TassoDaUtilizzare"), Tipo::Byte},
                  {QStringLiteral("Annotazioni"), Tipo::Memo}},
                 {Riga{2007, 4, 1, QStringLiteral("K4"), QStringLiteral("Verdi"), false, 9681350.0, 5000.0,
                       QDate(2005, 1, 1), QDate(2007, 12, 31), 3, QStringLiteral("Scoperto di conto")}}};
    Tabella tassi{QStringLiteral("TassiDebitori"), {{QStringLiteral("Chiave"), Tipo::Testo, 15}}, {}};
    Riga legacy{QStringLiteral("K4")};
    // Three bands: 0-2582.28 at 12.5%, then 13.25%, then 14%.
    const double bande[9] = {0, 2582.28, 12.5, 2582.29, 10329.14, 13.25, 10329.15, 99999, 14};
    for (int b = 0; b < 3; ++b)
        for (const char *c : {"ScopertoDa_", "ScopertoFinoA_", "TassoDebitore_"}) {
            tassi.colonne << Colonna{QString::fromLatin1(c) + QString::number(b), Tipo::Valuta};
            legacy << bande[tassi.colonne.size() - 2];
        }
    tassi.righe << legacy;
    Tabella scaltot{QStringLiteral("ScalTot"),
                    {{QStringLiteral("Tasso"), Tipo::Singolo},
                     {QStringLiteral("Data"), Tipo::DataOra},
                     {QStringLiteral("Anticipo"), Tipo::Doppio},
                     {QStringLiteral("AnticipoE"), Tipo::Doppio},
                     {QStringLiteral("Chiave"), Tipo::Testo, 15},
                     {QStringLiteral("Causale"), Tipo::Testo, 255},
                     {QStringLiteral("TassoAuto"), Tipo::SiNo},
                     {QStringLiteral("ValutaOriginaria"), Tipo::Testo, 1}},
                    {Riga{3.5, QDate(2006, 2, 1), 1936270.0, 1000.0, QStringLiteral("K4"),
                          QStringLiteral("Versamento"), true, QStringLiteral("L")}}};
    Tabella testi{QStringLiteral("RaccoltaInformazioni"),
                  {{QStringLiteral("Chiave"), Tipo::Testo, 15},
                   {QStringLiteral("Pannello"), Tipo::Intero},
                   {QStringLiteral("Valore"), Tipo::Testo, 255}},
                  {Riga{QStringLiteral("K4"), 0, QStringLiteral("Verdi")}}};
    Tabella preferenze{QStringLiteral("Preferenze"),
                       {{QStringLiteral("SimboloEuro"), Tipo::Testo, 10},
                        {QStringLiteral("MemorizzaFinestre"), Tipo::SiNo}},
                       {Riga{QStringLiteral("EUR"), false}}};
    // The fields not written above, which every layout has, are empty.
    fixture::CompletaStruttura(dati);
    fixture::CompletaStruttura(scaltot);
    const QString cartella = dir.file(QStringLiteral("vecchia/") + QString::fromUtf8(archivio::kCartellaSalvataggi));
    QDir().mkpath(cartella);
    ASSERT_TRUE(jetwriter::ScriviJet4(cartella + QStringLiteral("/VestroRiv.mdb"),
                                      {dati, tassi, scaltot, testi, preferenze}));

    const QDateTime inizio = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_EQ(archivio::RipristinaDaSalvataggio(cartella, interlocutore()), EsitoRipristino::Eseguito)
        << errori.join(QLatin1Char('\n')).toStdString();
    bMemorizzaFinestre = true;

    auto riga = [&](const QString &sql) {
        auto rs = dbArchivio->OpenRecordset(sql, dao::RecordsetType::Snapshot);
        EXPECT_FALSE(rs->eof()) << sql.toStdString();
        return rs;
    };
    auto d = riga(QStringLiteral("SELECT * FROM Dati WHERE Chiave = 'K4'"));
    EXPECT_EQ(d->Fields("Anno").toInt(), 2007);
    EXPECT_EQ(d->Fields("Numero").toLong(), 4);
    EXPECT_EQ(d->Fields("Creditore").toString(), QStringLiteral("Verdi"));
    EXPECT_FALSE(d->Fields("Euro").toBool());
    EXPECT_EQ(d->Fields("Capitale").toDouble(), 9681350.0);
    EXPECT_EQ(d->Fields("CapitaleE").toDouble(), 5000.0);
    EXPECT_EQ(d->Fields("DataInizio").toDate(), QDate(2005, 1, 1));
    EXPECT_EQ(d->Fields("DataFine").toDate(), QDate(2007, 12, 31));
    EXPECT_EQ(d->Fields("TassoDaUtilizzare").toInt(), 3);
    EXPECT_EQ(d->Fields("Annotazioni").toString(), QStringLiteral("Scoperto di conto"));
    EXPECT_GE(d->Fields("UltimaModifica").toDateTime(), inizio) << "the moment of the merge";
    // The fields of later releases as the start's upgrade fills them.
    for (const char *c : {"Rendistato", "Rendimento_BOT", "CalcoloTassoUsura"})
        EXPECT_FALSE(d->Fields(QString::fromLatin1(c)).toBool()) << c;
    for (const char *c : {"PrimoGiornoProduttivo", "DecorrenzaGiornoSuccessivoCambio"})
        EXPECT_TRUE(d->Fields(QString::fromLatin1(c)).toBool()) << c;
    EXPECT_EQ(d->Fields("TassoUsura").toDouble(), 0.0);
    EXPECT_EQ(dao::nzString(d->Fields("TassoDaUtilizzare_19_1_9")), QStringLiteral("PRIM"));

    auto b = riga(QStringLiteral("SELECT * FROM Scaglioni WHERE Chiave = 'K4'"));
    EXPECT_EQ(Conta(*dbArchivio, "Scaglioni", "Chiave = 'K4'"), 1) << "band 0 only";
    EXPECT_EQ(b->Fields("DataInizio").toDate(), QDate(2005, 1, 1));
    EXPECT_EQ(b->Fields("DataFine").toDate(), QDate(2007, 12, 31));
    EXPECT_EQ(b->Fields("ImportoMinimo").toDouble(), 0.0);
    EXPECT_EQ(b->Fields("ImportoMassimo").toDouble(), 2582.28);
    EXPECT_EQ(b->Fields("ImportoMinimoE").toDouble(), 0.0);
    EXPECT_EQ(b->Fields("ImportoMassimoE").toDouble(), 2582.28);
    EXPECT_EQ(b->Fields("Tasso").toDouble(), 12.5);
    EXPECT_EQ(b->Fields("Valuta").toString(), QStringLiteral("E"));
    EXPECT_FALSE(b->Fields("TassoDebitore").toBool());

    auto m = riga(QStringLiteral("SELECT * FROM ScalTot WHERE Chiave = 'K4'"));
    EXPECT_EQ(m->Fields("Tasso").toDouble(), 3.5);
    EXPECT_EQ(m->Fields("Data").toDate(), QDate(2006, 2, 1));
    EXPECT_EQ(m->Fields("Anticipo").toDouble(), 1936270.0);
    EXPECT_EQ(m->Fields("AnticipoE").toDouble(), 1000.0);
    EXPECT_EQ(m->Fields("Causale").toString(), QStringLiteral("Versamento"));
    EXPECT_TRUE(m->Fields("TassoAuto").toBool());
    EXPECT_EQ(m->Fields("ValutaOriginaria").toString(), QStringLiteral("L"));
    EXPECT_EQ(m->Fields("Tasso_Deb").toDouble(), 0.0);
    EXPECT_EQ(m->Fields("TassoSoglia").toDouble(), 0.0);
    for (const char *c : {"ImputazioneACapitale", "TassoDebitore", "Accessorio", "TassoMinimo", "TassoMinimo_Deb"})
        EXPECT_FALSE(m->Fields(QString::fromLatin1(c)).toBool()) << c;

    EXPECT_EQ(LeggiPreferenza(QStringLiteral("SimboloEuro")).toString(), QStringLiteral("EUR"));
    EXPECT_EQ(strSimboloEuro, QStringLiteral("EUR"));
}

// Two backups into one folder: the catalogue row of the older copy follows
// it to its numbered name, so each row restores its own copy.
TEST_F(Ripristino, DueCopieNellaStessaCartella)
{
    const QDateTime t(QDate(2024, 4, 5), QTime(6, 7, 8));
    fixture::InserisciPratica(*dbArchivio, pratica(1, t, QStringLiteral("Prima copia")));
    const QString cartella = salva();
    dbArchivio->Execute(QStringLiteral("UPDATE Dati SET Creditore = 'Seconda copia'"));
    EXPECT_EQ(salva(), cartella);
    QStringList percorsi;
    for (auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT Percorso FROM Salvataggi ORDER BY IDBackup"));
         !rs->eof(); rs->MoveNext())
        percorsi << rs->Fields("Percorso").toString();
    EXPECT_EQ(percorsi, (QStringList{cartella + QStringLiteral("/VestroRiv1.mdb"), cartella}));

    auto creditoreDopo = [&](const QString &percorso) {
        for (const char *t : {"Dati", "ScalTot", "Scaglioni", "RaccoltaInformazioni"})
            dbArchivio->Execute(QStringLiteral("DELETE * FROM %1").arg(QLatin1String(t)));
        EXPECT_EQ(archivio::RipristinaDaSalvataggio(percorso, interlocutore()), EsitoRipristino::Eseguito);
        return dbArchivio->OpenRecordset(QStringLiteral("SELECT Creditore FROM Dati"))->Fields("Creditore").toString();
    };
    EXPECT_EQ(creditoreDopo(percorsi[0]), QStringLiteral("Prima copia"));
    EXPECT_EQ(creditoreDopo(percorsi[1]), QStringLiteral("Seconda copia"));
}

// The cases left out for a value the archive does not take, and those the
// copy holds under the key of an earlier case, past ten: counted first, then
// named under their reason, each with its field and where it lies (never its
// value), or with the case taken in its place.
TEST(ResocontoRipristino, ValoriNonAccettatiEPraticheDoppieOltreDieci)
{
    using archivio::PraticaNonRipristinata;
    using archivio::ValoreNonAccettato;
    using dao::FieldFit;
    using dao::JetType;
    auto pratica = [](qint32 numero) {
        archivio::PraticaDescritta p;
        p.numero = numero;
        p.anno = 2020;
        p.creditore = QStringLiteral("Rossi");
        return p;
    };
    archivio::ElenchiPratiche elenchi;
    const ValoreNonAccettato valori[] = {
        {QStringLiteral("Dati"), QStringLiteral("Movimenti"), FieldFit::OutOfRange, JetType::Integer},
        {QStringLiteral("ScalTot"), QStringLiteral("AnticipoE"), FieldFit::NotConvertible, JetType::Double},
        {QStringLiteral("Scaglioni"), QStringLiteral("Tasso"), FieldFit::NotConvertible, JetType::Currency},
        {QStringLiteral("Dati"), QStringLiteral("UltimaModifica"), FieldFit::NotConvertible, JetType::Date},
        {QStringLiteral("Dati"), QStringLiteral("Euro"), FieldFit::NotConvertible, JetType::Boolean},
        {QStringLiteral("TassiDebitori"), QStringLiteral("ScopertoDa_0"), FieldFit::NotConvertible, JetType::Currency},
        {QStringLiteral("Dati"), QStringLiteral("Anno"), FieldFit::OutOfRange, JetType::Integer},
    };
    for (int i = 0; i < 7; ++i) {
        PraticaNonRipristinata n{pratica(i + 1), PraticaNonRipristinata::Motivo::ValoreNonAccettato, {}, {}, {}};
        n.valore = valori[i];
        elenchi.nonRipristinate << n;
    }
    elenchi.nonRipristinate.last().copia.numeroNellaCopia = QStringLiteral("7/99999");
    for (const auto &[numero, presa] : {std::pair{8, 8}, std::pair{9, 2}, std::pair{10, 10}, std::pair{11, 3}}) {
        PraticaNonRipristinata n{pratica(numero), PraticaNonRipristinata::Motivo::ChiaveDoppia, {}, {}, {}};
        n.presa = pratica(presa);
        elenchi.nonRipristinate << n;
    }
    // The cases taken in their place came in.
    elenchi.daAggiungere << ChiavePratica(2, 2020, 1) << ChiavePratica(3, 2020, 1);
    EXPECT_EQ(archivio::MessaggioFinaleRipristino({}, {}, elenchi, {}),
              QStringLiteral("Il ripristino è stato eseguito in parte\r\r"
                             "Queste 11 pratiche della copia non sono state ripristinate:\r"
                             "- 7: con un valore che l'archivio non accetta\r"
                             "- 4: la copia contiene prima altre pratiche con gli stessi numeri o le stesse chiavi, "
                             "prese al loro posto\r\r"
                             "Con un valore che l'archivio non accetta (7):\r"
                             "- 1/2020: il campo Movimenti ha un valore fuori dai limiti che l'archivio accetta\r"
                             "- 2/2020: il campo AnticipoE di un movimento non contiene un numero\r"
                             "- 3/2020: il campo Tasso di uno scaglione non contiene un numero\r"
                             "- 4/2020: il campo UltimaModifica non contiene una data\r"
                             "- 5/2020: il campo Euro non contiene un valore Sì/No\r"
                             "- 6/2020: il campo ScopertoDa_0 di uno scaglione non contiene un numero\r"
                             "- 7/99999: il campo Anno ha un valore fuori dai limiti che l'archivio accetta\r\r"
                             "La copia contiene prima altre pratiche con gli stessi numeri o le stesse chiavi, prese "
                             "al loro posto (4):\r"
                             "- 8/2020: con lo stesso numero\r"
                             "- 9/2020: con la chiave della pratica 2/2020\r"
                             "- 10/2020: con lo stesso numero\r"
                             "- 11/2020: con la chiave della pratica 3/2020"));
}

// A case of the copy brought in under a new number, over an archive that
// holds the movements of a case whose own row a disk lost (the start's
// recovery named it and kept them, and a closed case holds another key): the
// new number is one whose key nothing of the archive holds, so those rows
// are neither taken over by the case brought in nor dropped.
TEST_F(Ripristino, UnNuovoNumeroNonPrendeIMovimentiDiUnaPraticaPersaNeDiUnaChiusa)
{
    const QDateTime t1(QDate(2023, 2, 3), QTime(4, 5, 6));
    for (int n = 1; n <= 4; ++n) {
        Pratica p = pratica(n, t1);
        p.chiave = ChiavePratica(n, 2020, 1);
        fixture::InserisciPratica(*dbArchivio, p);
    }
    const QString cartella = salva();
    // After the copy: 4/2020 now holds another case; the rows of a lost
    // 5/2020, and a closed 6/2020 with its own.
    dbArchivio->Execute(QStringLiteral("UPDATE Dati SET Creditore = 'Nuovo titolare' WHERE Numero = 4"));
    const QString k5 = ChiavePratica(5, 2020, 1), k6 = ChiavePratica(6, 2020, 1);
    for (int m = 0; m < 12; ++m)
        dbArchivio->Execute(QStringLiteral("INSERT INTO ScalTot (Chiave, Data, Causale) VALUES (?, ?, 'Della persa')"),
                            Params{Variant(k5), Variant(QDate(2020, 1, 1).addDays(m))});
    dbArchivio->Execute(QStringLiteral("INSERT INTO PraticheEsaurite (Anno, Numero, ProgressivoPratica, Chiave, "
                                       "Creditore) VALUES (2020, 6, 1, ?, 'Chiusa')"),
                        Params{Variant(k6)});
    for (int m = 0; m < 3; ++m)
        dbArchivio->Execute(QStringLiteral("INSERT INTO ScalTot (Chiave, Data, Causale) VALUES (?, ?, 'Della chiusa')"),
                            Params{Variant(k6), Variant(QDate(2020, 2, 1).addDays(m))});

    archivio::Interlocutore io = interlocutore();
    QStringList domande;
    io.nuovoNumero = [&](const QString &d, bool) {
        domande << d;
        return archivio::RispostaNuovoNumero::Si;
    };
    EXPECT_EQ(archivio::RipristinaDaSalvataggio(cartella, io), EsitoRipristino::Eseguito);

    ASSERT_EQ(domande.size(), 1);
    EXPECT_TRUE(domande[0].endsWith(QStringLiteral("con il numero 7/2020?"))) << domande[0].toStdString();
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ? AND Causale = 'Della persa'", {Variant(k5)}), 12);
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(k5)}), 12);
    EXPECT_EQ(Conta(*dbArchivio, "PraticheEsaurite", "Chiave = ? AND Creditore = 'Chiusa'", {Variant(k6)}), 1);
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(k6)}), 3);
    const QString k7 = ChiavePratica(7, 2020, 1);
    EXPECT_EQ(Conta(*dbArchivio, "Dati", "Numero = 7 AND Chiave = ? AND Creditore = 'Rossi'", {Variant(k7)}), 1);
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(k7)}), 2);
    EXPECT_EQ(Conta(*dbArchivio, "Dati", "Numero = 4 AND Creditore = 'Nuovo titolare'"), 1);
}
