// The start's recovery of a damaged archive weighs every case against the
// count of movements its last save stored: a case that holds fewer is named
// whether or not a page of movements was lost near it, and with how many of
// how many only where the archive's counts add up. Each archive is made as
// the case window writes it, damaged on a real file, and what it still holds
// is worked out by a plain read of the damaged file.

#include "startup/avvio/ArchivioGuasto.h"
#include "startup/registro/PerditePratiche.h"

#include "casefile/management/elenco/CancellazionePratiche.h"
#include "common/core/UtentiCollegati.h"
#include "common/dbhelpers/ChiaviPratiche.h"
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
#include <numeric>

using dao::Variant;

// Texts in test failures as text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

QString chiave(int numero)
{
    return QStringLiteral("%1%2%3")
        .arg(numero, 7, 10, QLatin1Char('0'))
        .arg(2024)
        .arg(1, 4, 10, QLatin1Char('0'));
}

class RecuperoConteggi : public CasaDiProva
{
  public:
    // The archive with cases 1..`pratiche` of 2024, of `movimenti`
    // movements each, every case with its count as the case window saves it.
    void archivio(int pratiche, int movimenti)
    {
        QDir().mkpath(strCartellaDati);
        QFile::remove(PercorsoArchivio());
        auto db = dao::Database::create(PercorsoArchivio(), ChiaveDatabase());
        CreaTabelleArchivio(*db);
        InserisciPreferenzeIniziali(*db);
        dao::TransactionGuard tx;
        for (int p = 1; p <= pratiche; ++p) {
            db->Execute(
                "INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Creditore, Euro, CapitaleE, "
                "PrecettoE, Movimenti) VALUES (2024, ?, 1, ?, 'Rossi', True, 1000, 1200, ?)",
                {Variant(p), Variant(chiave(p)), Variant::integer(qint16(movimenti))});
            for (int m = 0; m < movimenti; ++m)
                db->Execute("INSERT INTO ScalTot (Data, AnticipoE, Chiave, Causale) VALUES (?, ?, ?, ?)",
                            {Variant(QDate(2020, 1, 1).addDays(m)), Variant(10.0 * (m + 1)),
                             Variant(chiave(p)),
                             Variant(QStringLiteral("Acconto numero %1 della pratica %2").arg(m).arg(p))});
        }
        tx.commit();
        db->close();
        SaveSetting("Preferenze", "Database", QDir::toNativeSeparators(strCartellaDati));
    }

    void esegui(const QString &sql, const dao::Params &parametri = {})
    {
        auto db = dao::Database::open(PercorsoArchivio(), ChiaveDatabase());
        db->Execute(sql, parametri);
        db->close();
    }

    // Cases 1..12 of 2024 as the case window saves them, case 7 of a hundred
    // movements and the others of six; then the counts `conti` (case ->
    // count) stored in place of theirs.
    void archivioConUnaGrande(const QMap<int, qint64> &conti)
    {
        QDir().mkpath(strCartellaDati);
        QFile::remove(PercorsoArchivio());
        auto db = dao::Database::create(PercorsoArchivio(), ChiaveDatabase());
        CreaTabelleArchivio(*db);
        InserisciPreferenzeIniziali(*db);
        dao::TransactionGuard tx;
        for (int p = 1; p <= 12; ++p) {
            const int movimenti = p == 7 ? 100 : 6;
            db->Execute(
                "INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Creditore, Euro, CapitaleE, "
                "PrecettoE, Movimenti) VALUES (2024, ?, 1, ?, 'Rossi', True, 1000, 1200, ?)",
                {Variant(p), Variant(chiave(p)), Variant(qint64(conti.value(p, movimenti)))});
            for (int m = 0; m < movimenti; ++m)
                db->Execute("INSERT INTO ScalTot (Data, AnticipoE, Chiave, Causale) VALUES (?, ?, ?, ?)",
                            {Variant(QDate(2020, 1, 1).addDays(m)), Variant(10.0 * (m + 1)),
                             Variant(chiave(p)),
                             Variant(QStringLiteral("Acconto numero %1 della pratica %2").arg(m).arg(p))});
        }
        tx.commit();
        db->close();
        SaveSetting("Preferenze", "Database", QDir::toNativeSeparators(strCartellaDati));
    }

    // Case `numero`'s count and movements in the archive the start opened.
    static std::pair<qint64, long> pratica(int numero)
    {
        auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT Movimenti FROM Dati WHERE Numero = ?"),
                                            dao::RecordsetType::Snapshot, {Variant(numero)});
        const qint64 conto = rs->eof() ? -1 : dao::nzLong(rs->Fields(0));
        return {conto,
                ContaRecord(dbArchivio, "ScalTot", QStringLiteral("Chiave = ?"), {Variant(chiave(numero))})};
    }

    // The movements of each case that a plain read of the archive reaches.
    QMap<int, int> movimentiLetti(const QList<qint64> &righe)
    {
        QMap<int, int> letti;
        for (const QString &k : LetturaDiretta(PercorsoArchivio(), ChiaveDatabase(),
                                               QStringLiteral("ScalTot"), QStringLiteral("Chiave"), righe))
            ++letti[k.left(7).toInt()];
        return letti;
    }

    // The recovery chosen at the start; the lines that name a case in what
    // the user is told after it.
    QStringList recupera()
    {
        QStringList domande, informazioni;
        InterlocutoreAvvio io;
        io.scegliRimedio = [&](const DiagnosiArchivio &d) {
            domande << d.descrizione;
            return RimedioArchivio::Recupera;
        };
        io.informa = [&](const QString &t) { informazioni << t; };
        CaricaDatiAvvio(1280, 1024, io);
        EXPECT_EQ(domande.size(), 1);
        EXPECT_EQ(informazioni.size(), 1);
        QStringList nominate;
        for (const QString &riga : informazioni.value(0).split(QLatin1Char('\n')))
            if (riga.startsWith(QStringLiteral("• pratica ")))
                nominate << riga;
        return nominate;
    }

};

} // namespace

// Two movements of case 4 carry the key of case 5 (12 movements each, so
// saved), and the last page of the cases is lost: the recovery names case 4
// with the ten of its twelve it has, besides the cases whose row was lost.
// Case 5, which holds fourteen where its count says twelve, is named too,
// with the case short of as many whose movements it may hold.
TEST_F(RecuperoConteggi, UnaPraticaConMenoMovimentiDelSuoContoENominata)
{
    archivio(30, 12);
    esegui(QStringLiteral("UPDATE ScalTot SET Chiave = ? WHERE Chiave = ? AND AnticipoE > 105"),
           {Variant(chiave(5)), Variant(chiave(4))});
    const QList<qint64> righe =
        RigheDellaTabella(PercorsoArchivio(), ChiaveDatabase(), QStringLiteral("Dati"));
    const FogliTabella dati = FogliDellaTabella(PercorsoArchivio(), ChiaveDatabase(), QStringLiteral("Dati"),
                                                QStringLiteral("Creditore"));
    ASSERT_GT(dati.ultimo, 0);
    AzzeraPagina(PercorsoArchivio(), dati.ultimo, dati.lato);
    const QMap<qint64, QString> lette = LetturaDiretta(
        PercorsoArchivio(), ChiaveDatabase(), QStringLiteral("Dati"), QStringLiteral("Numero"), righe);
    QStringList attese{QStringLiteral("• pratica 4/2024: recuperati 10 movimenti su 12"),
                       QStringLiteral("• pratica 5/2024: ha 14 movimenti, ma ne conta 12: alcuni di essi sono forse "
                                      "della pratica 4/2024")};
    for (int p = 1; p <= 30; ++p)
        if (!lette.values().contains(QString::number(p)))
            attese << QStringLiteral("• pratica %1/2024: i dati della pratica non si sono potuti leggere")
                          .arg(p);
    ASSERT_GE(attese.size(), 3) << "the last page of cases held one at least";
    ASSERT_FALSE(
        attese.contains(QStringLiteral("• pratica 4/2024: i dati della pratica non si sono potuti leggere")));
    EXPECT_EQ(recupera(), attese);
    ASSERT_TRUE(dbArchivio);
    EXPECT_EQ(ContaRecord(dbArchivio, "ScalTot"), 360);
}

// A page of movements lost across the end of one case (of thirty movements)
// and the start of the next, whose counts are wrong: the first counts twenty,
// fewer than it still holds, the second one more than it holds, though it had
// thirty. Both are named, neither with the figure its count gives.
TEST_F(RecuperoConteggi, ConteggiSbagliatiNonDannoCifreFalse)
{
    archivio(12, 30);
    const QList<qint64> righe =
        RigheDellaTabella(PercorsoArchivio(), ChiaveDatabase(), QStringLiteral("ScalTot"));
    const FoglioACavallo foglio =
        FoglioTraDueGruppi(PercorsoArchivio(), ChiaveDatabase(), QStringLiteral("ScalTot"),
                           QStringLiteral("Causale"), QStringLiteral("Chiave"));
    const qint64 pagina = foglio.pagina;
    const int prima = foglio.prima.left(7).toInt();
    ASSERT_GT(pagina, 0);
    ASSERT_EQ(foglio.dopo, chiave(prima + 1));
    const int lato = dao::checkFile(PercorsoArchivio(), ChiaveDatabase()).pageSize;
    const QByteArray sano = [] {
        QFile f(PercorsoArchivio());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    AzzeraPagina(PercorsoArchivio(), pagina, lato);
    const QMap<int, int> letti = movimentiLetti(righe);
    {
        QFile f(PercorsoArchivio());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(sano);
    }
    ASSERT_GT(letti.value(prima), 20);
    ASSERT_LT(letti.value(prima + 1), 29);
    esegui(QStringLiteral("UPDATE Dati SET Movimenti = 20 WHERE Numero = ?"), {Variant(prima)});
    esegui(QStringLiteral("UPDATE Dati SET Movimenti = ? WHERE Numero = ?"),
           {Variant::integer(qint16(letti.value(prima + 1) + 1)), Variant(prima + 1)});
    AzzeraPagina(PercorsoArchivio(), pagina, lato);

    EXPECT_EQ(
        recupera(),
        (QStringList{
            QStringLiteral("• pratica %1/2024: recuperati %2 movimenti, altri non si sono potuti leggere")
                .arg(prima)
                .arg(letti.value(prima)),
            QStringLiteral("• pratica %1/2024: recuperati %2 movimenti, altri non si sono potuti leggere")
                .arg(prima + 1)
                .arg(letti.value(prima + 1))}));
}

// The cases named from a copy of five cases of five movements each (row ids
// 1 to 25, case k the ids 5k-4 to 5k), some rows gone as a lost page leaves
// them (their ids missing), with the stretches the reader reported and the
// counts the cases state (0: none kept). A figure is given where the counts
// add up to the rows held and lost, and it is always the case's own count.
TEST(PerditePerPratica, LaCifraSoloDoveIConteggiTornano)
{
    const auto riga = [](int p, const char *resto) {
        return QStringLiteral("pratica %1/2024: ").arg(p) + QString::fromUtf8(resto);
    };
    const struct Caso {
        const char *nome;
        QList<int> conti;    // of cases 1 to 5
        QList<qint64> perse; // row ids lost
        QList<dao::LostRows> tratti;
        qint64 guasta; // a row whose key was garbled, 0 none
        QStringList attese;
        bool movimentiPersi;
    } casi[] = {
        {"the counts add up",
         {5, 5, 5, 5, 5},
         {9, 10, 11},
         {{QStringLiteral("ScalTot"), 8, 12, 3}},
         0,
         {riga(2, "recuperati 3 movimenti su 5"), riga(3, "recuperati 4 movimenti su 5")},
         true},
        {"the stretch counted by its gap",
         {5, 5, 5, 5, 5},
         {9, 10, 11},
         {{QStringLiteral("ScalTot"), 8, 12, -1}},
         0,
         {riga(2, "recuperati 3 movimenti su 5"), riga(3, "recuperati 4 movimenti su 5")},
         true},
        {"one count wrong",
         {5, 5, 4, 5, 5},
         {9, 10, 11},
         {{QStringLiteral("ScalTot"), 8, 12, 3}},
         0,
         {riga(2, "recuperati 3 movimenti, altri non si sono potuti leggere"),
          riga(3, "recuperati 4 movimenti, altri non si sono potuti leggere")},
         true},
        {"a whole case lost between two",
         {5, 5, 5, 5, 5},
         {11, 12, 13, 14, 15},
         {{QStringLiteral("ScalTot"), 10, 16, 5}},
         0,
         {riga(3, "nessuno dei suoi 5 movimenti si è potuto leggere")},
         true},
        {"a case without its rows, no stretch, one case without a count",
         {0, 5, 5, 5, 5},
         {16, 17, 18, 19, 20},
         {},
         0,
         {riga(4, "nessuno dei suoi movimenti si è potuto leggere")},
         false},
        {"no counts, the stretch within one case",
         {0, 0, 0, 0, 0},
         {7, 8},
         {{QStringLiteral("ScalTot"), 6, 9, -1}},
         0,
         {riga(2, "recuperati 3 movimenti, altri non si sono potuti leggere")},
         true},
        {"a key garbled",
         {5, 5, 5, 5, 5},
         {},
         {},
         13,
         {riga(3, "recuperati 4 movimenti su 5; tra i suoi c'è un movimento con una chiave guasta")},
         false},
    };
    TempDir cartella;
    int n = 0;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        auto db =
            dao::Database::create(cartella.file(QStringLiteral("copia%1.mdb").arg(++n)), ChiaveDatabase());
        db->createTable(DefinizioneTabella(QStringLiteral("Dati")));
        db->createTable(DefinizioneTabella(QStringLiteral("ScalTot")));
        dao::TransactionGuard scrittura;
        for (int p = 1; p <= 5; ++p) {
            db->Execute("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Movimenti) VALUES "
                        "(2024, ?, 1, ?, ?)",
                        {Variant(p), Variant(chiave(p)), Variant::integer(qint16(c.conti[p - 1]))});
            for (int m = 0; m < 5; ++m)
                db->Execute("INSERT INTO ScalTot (Chiave, AnticipoE) VALUES (?, ?)",
                            {Variant(chiave(p)), Variant(10.0 * (m + 1))});
        }
        for (const qint64 r : c.perse)
            db->Execute("DELETE * FROM ScalTot WHERE rowid = ?", {Variant(r)});
        if (c.guasta)
            db->Execute("UPDATE ScalTot SET Chiave = '000#003202400!1' WHERE rowid = ?", {Variant(c.guasta)});
        scrittura.commit();
        const PerditePratiche esito = PerditePerPratica(*db, c.tratti);
        QStringList nominate;
        for (const PerditaPratica &p : esito.pratiche)
            nominate << p.testo();
        EXPECT_EQ(nominate, c.attese);
        EXPECT_EQ(esito.movimentiPersi, c.movimentiPersi);
        db->close();
    }
}

// An archive of an earlier release (every count at 0) of 150 cases of thirty
// movements that lost the page above the leaves of its middle movements:
// the recovery names every case of which a plain read reaches no movement,
// and every case it reaches only some of; a case that holds all thirty is
// named only beside the stretch lost, never as one that lacks them all.
TEST_F(RecuperoConteggi, SenzaConteggiOgniPraticaRimastaSenzaMovimentiENominata)
{
    archivio(150, 30);
    esegui(QStringLiteral("UPDATE Dati SET Movimenti = 0"));
    const QList<qint64> righe =
        RigheDellaTabella(PercorsoArchivio(), ChiaveDatabase(), QStringLiteral("ScalTot"));
    const qint64 sopra = PaginaSopraIlFoglio(PercorsoArchivio(), ChiaveDatabase(), QStringLiteral("ScalTot"),
                                             QStringLiteral("Causale"), righe[righe.size() / 2]);
    ASSERT_GT(sopra, 0) << "movements three pages deep";
    AzzeraPagina(PercorsoArchivio(), sopra, dao::checkFile(PercorsoArchivio(), ChiaveDatabase()).pageSize);
    const QMap<int, int> letti = movimentiLetti(righe);
    int vuote = 0;
    for (int p = 1; p <= 150; ++p)
        vuote += letti.value(p) == 0;
    ASSERT_GE(vuote, 20) << "a page above the leaves of many cases";

    QMap<int, QString> nominate;
    for (const QString &r : recupera()) {
        const QString numero = r.section(QLatin1Char(' '), 2, 2);
        ASSERT_TRUE(numero.endsWith(QStringLiteral("/2024:"))) << r.toStdString();
        nominate.insert(numero.chopped(6).toInt(), r.section(QStringLiteral(": "), 1));
    }
    int interiNominati = 0;
    for (int p = 1; p <= 150; ++p) {
        SCOPED_TRACE(p);
        const int n = letti.value(p);
        if (n == 0)
            EXPECT_EQ(nominate.value(p), QStringLiteral("nessuno dei suoi movimenti si è potuto leggere"));
        else if (n < 30)
            EXPECT_EQ(nominate.value(p),
                      QStringLiteral("recuperati %1 movimenti, altri non si sono potuti leggere").arg(n));
        else if (nominate.contains(p))
            ++interiNominati;
    }
    EXPECT_LE(interiNominati, 2);
    ASSERT_TRUE(dbArchivio);
    EXPECT_EQ(ContaRecord(dbArchivio, "ScalTot"), std::accumulate(letti.cbegin(), letti.cend(), 0));
}

// An archive whose counts of movements a disk damaged, recovered at the
// start: a count turned up (6 stored as 2.054), to a negative figure, below
// the movements its case holds (6 as 2), to 0 (no count kept), with only the
// preferences' page lost besides; and counts raised beside a lost page of
// case 7's movements, past what it held or within it. A count the rows
// contradict is named on its case's line, and the case keeps its movements
// and takes the count they give; one the lost page could account for is
// named as movements lost, and keeps its count.
TEST_F(RecuperoConteggi, UnContoDanneggiatoENominatoELaPraticaContaISuoiMovimenti)
{
    const auto danneggiato = [](int numero, const char *letto) {
        return QStringLiteral(
                   "• pratica %1/2024: il conto dei suoi movimenti era danneggiato (vi si leggeva %2): "
                   "ora conta i suoi 6 movimenti")
            .arg(numero)
            .arg(QLatin1String(letto));
    };
    struct Danno {
        int numero;
        qint64 conto;
        QString nominata; // "" where the case is not named
        qint64 dopo;      // its count after the recovery
    };
    const struct Caso {
        const char *nome;
        bool paginaPersa; // a page of case 7's movements, else the preferences' page
        QList<Danno> danni;
        QString grande; // what is said of case 7
    } casi[] = {
        {"every page of the cases read",
         false,
         {{8, 2054, danneggiato(8, "2.054"), 6},
          {9, -2147483642, danneggiato(9, "-2.147.483.642"), 6},
          {10, 2, danneggiato(10, "2"), 6}},
         QString()},
        {"a page of case 7's movements lost",
         true,
         {{8, 2054, danneggiato(8, "2.054"), 6},
          {9, 14,
           QStringLiteral("• pratica 9/2024: recuperati 6 movimenti, altri non si sono potuti leggere"), 14},
          {11, 0, QString(), 0}},
         // Case 11 keeps no count: the counts cannot add up to a figure.
         QStringLiteral("• pratica 7/2024: recuperati %1 movimenti, altri non si sono potuti leggere")},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        QMap<int, qint64> conti;
        for (const Danno &d : c.danni)
            conti.insert(d.numero, d.conto);
        archivioConUnaGrande(conti);
        const int lato = dao::checkFile(PercorsoArchivio(), ChiaveDatabase()).pageSize;
        int persi = 0;
        if (c.paginaPersa) {
            const Foglio foglio =
                FoglioDentroAlGruppo(PercorsoArchivio(), ChiaveDatabase(), QStringLiteral("ScalTot"),
                                     QStringLiteral("Causale"), QStringLiteral("Chiave"), chiave(7));
            ASSERT_GT(foglio.pagina, 0);
            AzzeraPagina(PercorsoArchivio(), foglio.pagina, lato);
            persi = foglio.righe;
            // More than the count raised within it, fewer than the one raised past it.
            ASSERT_TRUE(persi >= 8 && persi < 2048) << persi;
        } else {
            const qint64 preferenze =
                PrimaPagina(PercorsoArchivio(), ChiaveDatabase(), QStringLiteral("Preferenze"));
            ASSERT_GT(preferenze, 1);
            AzzeraPagina(PercorsoArchivio(), preferenze, lato);
        }

        QStringList attese;
        if (!c.grande.isEmpty())
            attese << c.grande.arg(100 - persi);
        for (const Danno &d : c.danni)
            if (!d.nominata.isEmpty())
                attese << d.nominata;
        EXPECT_EQ(recupera(), attese);
        ASSERT_TRUE(dbArchivio);
        for (const Danno &d : c.danni) {
            SCOPED_TRACE(d.numero);
            EXPECT_EQ(pratica(d.numero), std::make_pair(d.dopo, 6L));
        }
        EXPECT_EQ(pratica(7), std::make_pair(qint64(100), long(100 - persi)));
        dbArchivio.reset();
        dbScal.reset();
        TogliUtenteCollegato();
    }
}

// The start's recovery weighs an archive by the same ledger as a restore
// weighs a copy: a band whose key a disk turned into the key of no case
// (3/2024 read 3/2025) and a movement whose key it emptied are named, each
// with the cases it may be of; nothing else is. Six cases of four
// movements and two bands each.
TEST_F(RecuperoConteggi, LeRigheSenzaPraticaSiNominanoConLePraticheCuiPossonoEssere)
{
    archivio(6, 4);
    {
        auto db = dao::Database::open(PercorsoArchivio(), ChiaveDatabase());
        dao::TransactionGuard tx;
        int id = 0;
        for (int p = 1; p <= 6; ++p)
            for (int b = 0; b < 2; ++b)
                db->Execute("INSERT INTO Scaglioni (IDScaglione, Chiave, ImportoMinimoE, ImportoMassimoE, Tasso, "
                            "Valuta, TassoDebitore) VALUES (?, ?, ?, ?, 4.25, 'E', False)",
                            {Variant(qint64(++id)), Variant(chiave(p)), Variant(1000.0 * b), Variant(1000.0 * (b + 1))});
        tx.commit();
        db->close();
    }
    esegui("UPDATE Scaglioni SET Chiave = '000000320250001' WHERE IDScaglione = 6");
    esegui("UPDATE ScalTot SET Chiave = '' WHERE rowid = (SELECT Min(rowid) FROM ScalTot WHERE Chiave = ?) + 1",
           {Variant(chiave(5))});

    const EsitoRecupero esito = RecuperaArchivio(PercorsoArchivio(), ChiaveDatabase());
    QStringList righe = esito.praticheConPerdite;
    righe.sort();
    // In the order of their texts.
    EXPECT_EQ(righe.join(QLatin1Char('\n')).toStdString(),
              (QStringList{
                  QStringLiteral("pratica 3/2024: recuperato 1 scaglione; può essere suo anche lo scaglione con la chiave "
                                 "della pratica 3/2025 (tabella Scaglioni)"),
                  QStringLiteral("pratica 3/2025: non c'è una pratica con questo numero, ma 1 scaglione ha la sua chiave "
                                 "(forse cambiata da un guasto): non è legato a nessuna pratica"),
                  QStringLiteral("pratica 4/2024: recuperati 2 scaglioni; può essere suo anche lo scaglione con la "
                                 "chiave della pratica 3/2025 (tabella Scaglioni)"),
                  QStringLiteral("pratica 5/2024: recuperati 3 movimenti su 4; tra i suoi c'è un movimento con una "
                                 "chiave guasta")})
                  .join(QLatin1Char('\n'))
                  .toStdString());
}

// An archive that lived: thirty cases of thirty movements each, 3/2024 and
// 4/2024 closed through "Elimina pratiche esaurite" (their movements stay
// under their keys), then a new 3/2024 typed under the closed one's number
// (the closed one moves aside under a key of the closed cases' own), and a
// page of movements lost across two cases. The recovery names the cases
// whose movements were on that page, and no other: the closed cases' rows,
// which the archive's own table of closed cases vouches for, are no case's
// to name, and their key no damaged one.
TEST_F(RecuperoConteggi, LePraticheChiuseNonSonoUnGuastoDelRecupero)
{
    archivio(30, 30);
    {
        auto db = dao::Database::open(PercorsoArchivio(), ChiaveDatabase());
        gestione::ChiudiPratiche(*db, {gestione::ParteChiave{3, 2024, 1}, gestione::ParteChiave{4, 2024, 1}});
        dao::TransactionGuard tx;
        LiberaChiave(*db, chiave(3));
        db->Execute("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Creditore, Euro, CapitaleE, "
                    "PrecettoE, Movimenti) VALUES (2024, 3, 1, ?, 'Bianchi', True, 1000, 1200, 5)",
                    {Variant(chiave(3))});
        for (int m = 0; m < 5; ++m)
            db->Execute("INSERT INTO ScalTot (Data, AnticipoE, Chiave, Causale) VALUES (?, ?, ?, ?)",
                        {Variant(QDate(2021, 1, 1).addDays(m)), Variant(10.0 * (m + 1)), Variant(chiave(3)),
                         Variant(QStringLiteral("Acconto numero %1 della nuova pratica 3").arg(m))});
        tx.commit();
        EXPECT_EQ(ContaRecord(*db, QStringLiteral("PraticheEsaurite"), QStringLiteral("Chiave = ?"),
                              {Variant(ChiaveEsaurita(1))}),
                  1);
        db->close();
    }
    // A leaf that holds the end of one case's movements and the start of
    // the next's, past the closed cases' (15/2024 and 16/2024, or the two
    // cases after them).
    const QList<qint64> righe = RigheDellaTabella(PercorsoArchivio(), ChiaveDatabase(), QStringLiteral("ScalTot"));
    const QList<Foglio> fogli =
        MappaDeiFogli(PercorsoArchivio(), ChiaveDatabase(), QStringLiteral("ScalTot"), QStringLiteral("Causale"));
    ASSERT_FALSE(fogli.isEmpty());
    const auto foglio = std::find_if(fogli.cbegin(), fogli.cend(), [&](const Foglio &f) {
        for (int p = 15; p < 29; ++p)
            if (f.prima <= righe.value(p * 30 - 1) && righe.value(p * 30) <= f.ultima)
                return f.ultima - f.prima < 30;
        return false;
    });
    ASSERT_NE(foglio, fogli.cend());
    const QMap<int, int> prima = movimentiLetti(righe);
    AzzeraPagina(PercorsoArchivio(), foglio->pagina, FogliDellaTabella(PercorsoArchivio(), ChiaveDatabase(),
                                                                      QStringLiteral("ScalTot"), QStringLiteral("Causale"))
                                                         .lato);
    const QMap<int, int> dopo = movimentiLetti(righe);
    QStringList attese;
    for (int p = 1; p <= 30; ++p)
        if (prima.value(p) != dopo.value(p))
            attese << QStringLiteral("• pratica %1/2024: recuperati %2 movimenti su 30").arg(p).arg(dopo.value(p));
    ASSERT_EQ(attese.size(), 2) << attese.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(recupera(), attese);
    ASSERT_TRUE(dbArchivio);
    // The closed cases keep their rows under their keys.
    EXPECT_EQ(ContaRecord(dbArchivio, "ScalTot", QStringLiteral("Chiave = ?"), {Variant(ChiaveEsaurita(1))}), 30);
    EXPECT_EQ(ContaRecord(dbArchivio, "ScalTot", QStringLiteral("Chiave = ?"), {Variant(chiave(4))}), 30);
}
