// The merge of one case from a backup: field copy with the type defaults,
// the fields each family leaves alone, band numbering and the legacy band
// conversion, and the error rule with the operation's name.

#include "Fixture.h"

#include "archive/restore/Unione.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"

using archivio::ErroreUnione;
using archivio::UnionePratiche;
using archivio::VarianteUnione;
using dao::Params;
using dao::Variant;
using fixture::Conta;
using fixture::Pratica;

namespace
{

const QString kChiave = QStringLiteral("2020000001001");

Variant campo(dao::Database &db, const QString &tabella, const QString &nome, const QString &chiave = kChiave)
{
    auto rs =
        db.OpenRecordset(QStringLiteral("SELECT * FROM ") + tabella + QStringLiteral(" WHERE Chiave = ?"),
                         dao::RecordsetType::Snapshot, Params{Variant(chiave)});
    return rs->Fields(nome);
}

// A backup of an older layout: Dati without many of today's fields and with
// one that today's layout lacks.
dao::DatabasePtr backupVecchio(const QString &path)
{
    auto b = dao::Database::create(path);
    b->Execute(QStringLiteral(
        "CREATE TABLE Dati (Anno INTEGER, Numero LONG, ProgressivoPratica INTEGER, Chiave TEXT(15), "
        "Creditore TEXT(50), Capitale DOUBLE, DataInizio DATETIME, TassoDaUtilizzare INTEGER, "
        "TassoFisso BYTE, CampoDismesso TEXT(10), Causale TEXT(100))"));
    b->Execute(QStringLiteral(
                   "INSERT INTO Dati VALUES (2020, 1, 1, ?, 'Verdi', 5000, #03/15/2018#, 5, 2, 'x', Null)"),
               Params{Variant(kChiave)});
    return b;
}

class Unione : public fixture::ArchivioTest
{
};

} // namespace

// A field a later release added comes in as the start's upgrade fills it;
// any other field the backup lacks takes the default of its type in the case
// database; the one only the backup has is dropped; a Null stays Null.
TEST_F(Unione, CampiMancantiPrendonoIlPredefinitoDelTipo)
{
    auto b = backupVecchio(dir.file(QStringLiteral("vecchio.mdb")));
    const QDateTime momento(QDate(2024, 5, 6), QTime(7, 8, 9, 500));
    for (auto variante : {VarianteUnione::Corrente, VarianteUnione::VecchioFormato}) {
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Dati"));
        UnionePratiche u(*dbArchivio, *b, variante);
        u.impostaMomentoUnione(momento);
        EXPECT_EQ(u.AggiungiDati(kChiave), kChiave);
        auto &db = *dbArchivio;
        EXPECT_EQ(campo(db, "Dati", "Creditore").toString(), QStringLiteral("Verdi"));
        EXPECT_EQ(campo(db, "Dati", "TassoDaUtilizzare").toInt(), 5);
        EXPECT_EQ(campo(db, "Dati", "TassoFisso").toInt(), 2);
        EXPECT_EQ(campo(db, "Dati", "DataInizio").toDate(), QDate(2018, 3, 15));
        EXPECT_TRUE(campo(db, "Dati", "Causale").isNull()) << "a Null of the backup stays Null";
        // Lacking in the backup: text Null, numbers 0, Yes/No False, dates Null.
        EXPECT_TRUE(campo(db, "Dati", "Debitore").isNull());
        // Added later: the family of the old code 5, as the upgrade gives it.
        EXPECT_EQ(campo(db, "Dati", "TassoDaUtilizzare_19_1_9").toString(), QStringLiteral("OOPP"));
        EXPECT_EQ(campo(db, "Dati", "TipoCredito").toInt(), 0);
        EXPECT_EQ(campo(db, "Dati", "CapitaleE").toDouble(), 0.0);
        EXPECT_EQ(campo(db, "Dati", "TassoConvenzionale").toDouble(), 0.0);
        EXPECT_FALSE(campo(db, "Dati", "MaggiorDanno").toBool());
        // The True that the start-up upgrade gives existing cases.
        EXPECT_TRUE(campo(db, "Dati", "PrimoGiornoProduttivo").toBool());
        EXPECT_TRUE(campo(db, "Dati", "DataFine").isNull());
        // Without UltimaModifica in the backup: the moment of the merge, to the second.
        EXPECT_EQ(campo(db, "Dati", "UltimaModifica").toDateTime(),
                  QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        // The four fields past the 60th: False / 0 in both families.
        EXPECT_FALSE(campo(db, "Dati", "Rendistato").toBool());
        EXPECT_FALSE(campo(db, "Dati", "CalcoloTassoUsura").toBool());
        EXPECT_FALSE(campo(db, "Dati", "Rendimento_BOT").toBool());
        EXPECT_EQ(campo(db, "Dati", "TassoUsura").toDouble(), 0.0);
    }
}

// AggiornaDati of a current backup copies every field (the civil sanctions of
// an evasion included); the old-format family keeps the archive's
// Rendistato, Rendimento_BOT, CalcoloTassoUsura and TassoUsura.
TEST_F(Unione, AggiornaDatiCampiOltreIlSessantesimo)
{
    struct Caso {
        VarianteUnione variante;
        bool rendistato;
        double tassoUsura;
    };
    const Caso casi[] = {{VarianteUnione::Corrente, false, 3.0}, {VarianteUnione::VecchioFormato, true, 7.5}};
    for (const Caso &c : casi) {
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Dati"));
        Pratica p;
        p.chiave = QStringLiteral("VECCHIA");
        fixture::InserisciPratica(*dbArchivio, p); // Rendistato True, TassoUsura 7.5
        TempDir d2;
        auto b = fixture::CreaArchivio(d2.file(QStringLiteral("b.mdb")));
        Pratica q;
        q.chiave = kChiave;
        q.creditore = QStringLiteral("Neri");
        q.ultimaModifica = QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5));
        fixture::InserisciPratica(*b, q);
        b->Execute(QStringLiteral("UPDATE Dati SET Rendistato = False, TassoUsura = 3, SanzioniEvasione = True"));

        UnionePratiche u(*dbArchivio, *b, c.variante);
        EXPECT_EQ(u.AggiornaDati(kChiave), QStringLiteral("VECCHIA")) << "the key the row held before";
        EXPECT_EQ(Conta(*dbArchivio, "Dati"), 1);
        EXPECT_EQ(campo(*dbArchivio, "Dati", "Creditore").toString(), QStringLiteral("Neri"));
        EXPECT_EQ(campo(*dbArchivio, "Dati", "UltimaModifica").toDateTime(), q.ultimaModifica);
        EXPECT_EQ(campo(*dbArchivio, "Dati", "Rendistato").toBool(), c.rendistato);
        EXPECT_DOUBLE_EQ(campo(*dbArchivio, "Dati", "TassoUsura").toDouble(), c.tassoUsura);
        EXPECT_EQ(campo(*dbArchivio, "Dati", "SanzioniEvasione").toBool(), c.variante == VarianteUnione::Corrente);
        b->close();
    }
}

TEST_F(Unione, ErroriPortanoIlNomeDellOperazione)
{
    Pratica p;
    p.chiave = kChiave;
    fixture::InserisciPratica(*dbArchivio, p);
    const QString prima = fixture::Istantanea(*dbArchivio);
    auto b = fixture::CreaArchivio(dir.file(QStringLiteral("b.mdb")));
    p.creditore = QStringLiteral("Altro");
    fixture::InserisciPratica(*b, p);
    b->Execute(QStringLiteral("DROP TABLE ScalTot"));
    UnionePratiche u(*dbArchivio, *b);

    struct Caso {
        std::function<void()> chiama;
        QString sorgente;
        int numero; // 0: any
    };
    const Caso casi[] = {
        {[&] { u.AggiungiDati(kChiave); }, QStringLiteral("AggiungiDati"), dao::err::DuplicateKey},
        {[&] { u.AggiornaDati(QStringLiteral("MANCA")); }, QStringLiteral("AggiornaDati"),
         dao::err::NoCurrentRecord},
        {[&] { u.AggiungiScalTot(kChiave); }, QStringLiteral("AggiungiScalTot"), 0},
        {[&] { u.AggiornaScalTot(kChiave); }, QStringLiteral("AggiornaScalTot"), 0},
    };
    for (const Caso &c : casi) {
        try {
            dao::TransactionGuard t; // the replace member deletes before it fails
            c.chiama();
            ADD_FAILURE() << "no error for " << c.sorgente.toStdString();
        } catch (const ErroreUnione &e) {
            EXPECT_EQ(e.sorgente(), c.sorgente);
            if (c.numero) {
                EXPECT_EQ(e.number(), c.numero);
            }
        }
    }
    EXPECT_EQ(fixture::Istantanea(*dbArchivio), prima) << "the failed add wrote nothing";

    // Without the guard, the replace member's deletion stays until the caller decides.
    EXPECT_THROW(u.AggiornaScalTot(kChiave), ErroreUnione);
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot"), 0);
}

TEST_F(Unione, ScaglioniPrendonoNumeriNuoviConsecutivi)
{
    dbArchivio->Execute(
        QStringLiteral("INSERT INTO Scaglioni (IDScaglione, Chiave, Valuta) VALUES (41, 'ALTRA', 'E')"));
    auto b = fixture::CreaArchivio(dir.file(QStringLiteral("b.mdb")));
    Pratica p;
    p.chiave = kChiave;
    p.scaglioni = 2;
    fixture::InserisciPratica(*b, p);
    // The backup's own numbers are never read.
    b->Execute(QStringLiteral("UPDATE Scaglioni SET IDScaglione = IDScaglione + 7"));
    UnionePratiche u(*dbArchivio, *b);
    u.AggiungiScaglioni(kChiave);
    auto rs = dbArchivio->OpenRecordset(
        QStringLiteral("SELECT * FROM Scaglioni WHERE Chiave = ? ORDER BY IDScaglione"),
        dao::RecordsetType::Snapshot, Params{Variant(kChiave)});
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->Fields("IDScaglione").toLong(), 42);
    EXPECT_DOUBLE_EQ(rs->Fields("ImportoMassimoE").toDouble(), 1000.0);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("IDScaglione").toLong(), 43);
    EXPECT_DOUBLE_EQ(rs->Fields("ImportoMassimoE").toDouble(), 2000.0);

    // Replace: the case's bands go first, so the numbers above 41 are free again.
    u.AggiornaScaglioni(kChiave);
    EXPECT_EQ(Conta(*dbArchivio, "Scaglioni", "Chiave = ?", {Variant(kChiave)}), 2);
    EXPECT_EQ(Conta(*dbArchivio, "Scaglioni", "IDScaglione IN (42, 43)"), 2);
    EXPECT_EQ(Conta(*dbArchivio, "Scaglioni", "Chiave = 'ALTRA'"), 1);
}

// A backup written before the euro bounds existed: they are filled from the
// bounds (lire / 1936.27, euro as they are), since the band lookup reads them.
TEST_F(Unione, LimitiInEuroDaScaglioniSenza)
{
    auto b = dao::Database::create(dir.file(QStringLiteral("v.mdb")));
    b->Execute(
        QStringLiteral("CREATE TABLE Scaglioni (IDScaglione LONG, Chiave TEXT(15), ImportoMinimo CURRENCY, "
                       "ImportoMassimo CURRENCY, Tasso CURRENCY, Valuta TEXT(1))"));
    b->Execute(QStringLiteral("INSERT INTO Scaglioni VALUES (1, ?, 0, 1936270, 6, 'L')"),
               Params{Variant(kChiave)});
    b->Execute(QStringLiteral("INSERT INTO Scaglioni VALUES (2, ?, 500, 900, 7, 'E')"),
               Params{Variant(kChiave)});
    for (auto variante : {VarianteUnione::Corrente, VarianteUnione::VecchioFormato}) {
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Scaglioni"));
        UnionePratiche u(*dbArchivio, *b, variante);
        u.AggiungiScaglioni(kChiave);
        auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT * FROM Scaglioni ORDER BY IDScaglione"));
        ASSERT_FALSE(rs->eof());
        // 1,936,270 lire / 1936.27 = 1,000 euro.
        EXPECT_DOUBLE_EQ(rs->Fields("ImportoMinimoE").toDouble(), 0.0);
        EXPECT_DOUBLE_EQ(rs->Fields("ImportoMassimoE").toDouble(), 1000.0);
        EXPECT_DOUBLE_EQ(rs->Fields("ImportoMassimo").toDouble(), 1936270.0);
        rs->MoveNext();
        EXPECT_DOUBLE_EQ(rs->Fields("ImportoMinimoE").toDouble(), 500.0);
        EXPECT_DOUBLE_EQ(rs->Fields("ImportoMassimoE").toDouble(), 900.0);
    }
}

// Band 0 of a legacy TassiDebitori row becomes one euro band over the case's
// period; bands 1 and 2 leave no trace. A backup with both tables is read
// through Scaglioni; one with neither leaves the case's bands alone.
TEST_F(Unione, ScaglioniDaTassiDebitori)
{
    auto b = backupVecchio(dir.file(QStringLiteral("vecchio.mdb")));
    b->Execute(QStringLiteral("ALTER TABLE Dati ADD COLUMN DataFine DATETIME"));
    b->Execute(QStringLiteral("UPDATE Dati SET DataFine = #12/31/2019#"));
    b->Execute(QStringLiteral(
        "CREATE TABLE TassiDebitori (Chiave TEXT(15), ScopertoDa_0 CURRENCY, ScopertoFinoA_0 CURRENCY, "
        "TassoDebitore_0 CURRENCY, ScopertoDa_1 CURRENCY, ScopertoFinoA_1 CURRENCY, "
        "TassoDebitore_1 CURRENCY, ScopertoDa_2 CURRENCY, ScopertoFinoA_2 CURRENCY, TassoDebitore_2 "
        "CURRENCY)"));
    b->Execute(
        QStringLiteral("INSERT INTO TassiDebitori VALUES (?, 0, 5000, 12, 5000, 9000, 14, 9000, 20000, 16)"),
        Params{Variant(kChiave)});

    Pratica p;
    p.chiave = kChiave;
    p.scaglioni = 2;
    fixture::InserisciPratica(*dbArchivio, p);
    UnionePratiche u(*dbArchivio, *b);
    u.AggiornaScaglioni(kChiave);
    ASSERT_EQ(Conta(*dbArchivio, "Scaglioni"), 1);
    auto &db = *dbArchivio;
    EXPECT_EQ(campo(db, "Scaglioni", "IDScaglione").toLong(), 1) << "the table was empty after the deletion";
    EXPECT_DOUBLE_EQ(campo(db, "Scaglioni", "ImportoMinimo").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(campo(db, "Scaglioni", "ImportoMinimoE").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(campo(db, "Scaglioni", "ImportoMassimo").toDouble(), 5000.0);
    EXPECT_DOUBLE_EQ(campo(db, "Scaglioni", "ImportoMassimoE").toDouble(), 5000.0);
    EXPECT_DOUBLE_EQ(campo(db, "Scaglioni", "Tasso").toDouble(), 12.0);
    EXPECT_EQ(campo(db, "Scaglioni", "Valuta").toString(), QStringLiteral("E"));
    EXPECT_FALSE(campo(db, "Scaglioni", "TassoDebitore").toBool());
    EXPECT_EQ(campo(db, "Scaglioni", "DataInizio").toDate(), QDate(2018, 3, 15));
    EXPECT_EQ(campo(db, "Scaglioni", "DataFine").toDate(), QDate(2019, 12, 31));

    // Both tables: only Scaglioni is read (here: no band for the key).
    b->Execute(QStringLiteral("CREATE TABLE Scaglioni (IDScaglione LONG, Chiave TEXT(15), Tasso CURRENCY)"));
    UnionePratiche entrambe(*dbArchivio, *b);
    entrambe.AggiungiScaglioni(kChiave);
    EXPECT_EQ(Conta(*dbArchivio, "Scaglioni"), 1);
    entrambe.AggiornaScaglioni(kChiave);
    EXPECT_EQ(Conta(*dbArchivio, "Scaglioni"), 0) << "replace with no band in the backup leaves none";

    // Neither table: nothing deleted, nothing added.
    fixture::InserisciPratica(*dbArchivio, [&] {
        Pratica q = p;
        q.numero = 2;
        q.chiave = QStringLiteral("K2");
        q.movimenti = 0;
        return q;
    }());
    b->Execute(QStringLiteral("DROP TABLE Scaglioni"));
    b->Execute(QStringLiteral("DROP TABLE TassiDebitori"));
    UnionePratiche senza(*dbArchivio, *b);
    senza.AggiornaScaglioni(QStringLiteral("K2"));
    EXPECT_EQ(Conta(*dbArchivio, "Scaglioni", "Chiave = 'K2'"), 2);
}

// Movements of an older ScalTot get 0 and False where the backup lacks the
// field; TassoMinimo flags come across only in the current-backup family.
TEST_F(Unione, MovimentiEDatiDiRiepilogo)
{
    auto b = dao::Database::create(dir.file(QStringLiteral("v.mdb")));
    b->Execute(QStringLiteral(
        "CREATE TABLE ScalTot (Tasso SINGLE, Data DATETIME, Anticipo DOUBLE, AnticipoE DOUBLE, "
        "Chiave TEXT(15), Causale TEXT(255), TassoAuto LOGICAL, ValutaOriginaria TEXT(1), "
        "TassoMinimo LOGICAL)"));
    b->Execute(QStringLiteral(
                   "INSERT INTO ScalTot VALUES (3.5, #01/31/2019#, 193627, 100, ?, 'Rata', True, 'L', True)"),
               Params{Variant(kChiave)});
    b->Execute(QStringLiteral(
        "CREATE TABLE RaccoltaInformazioni (Chiave TEXT(15), Pannello INTEGER, Valore TEXT(255))"));
    b->Execute(QStringLiteral("INSERT INTO RaccoltaInformazioni VALUES (?, 0, 'nuovo')"),
               Params{Variant(kChiave)});

    for (auto variante : {VarianteUnione::Corrente, VarianteUnione::VecchioFormato}) {
        dbArchivio->Execute(QStringLiteral("DELETE * FROM ScalTot"));
        UnionePratiche u(*dbArchivio, *b, variante);
        u.AggiungiScalTot(kChiave);
        u.AggiungiScalTot(QStringLiteral("NESSUNA")); // no row: nothing stored
        ASSERT_EQ(Conta(*dbArchivio, "ScalTot"), 1);
        auto &db = *dbArchivio;
        EXPECT_FLOAT_EQ(float(campo(db, "ScalTot", "Tasso").toDouble()), 3.5f);
        EXPECT_EQ(campo(db, "ScalTot", "Causale").toString(), QStringLiteral("Rata"));
        EXPECT_EQ(campo(db, "ScalTot", "ValutaOriginaria").toString(), QStringLiteral("L"));
        EXPECT_TRUE(campo(db, "ScalTot", "TassoAuto").toBool());
        EXPECT_EQ(campo(db, "ScalTot", "TassoSoglia").toDouble(), 0.0);
        EXPECT_EQ(campo(db, "ScalTot", "Tasso_Deb").toDouble(), 0.0);
        EXPECT_FALSE(campo(db, "ScalTot", "Accessorio").toBool());
        EXPECT_FALSE(campo(db, "ScalTot", "TassoMinimo_Deb").toBool());
        EXPECT_EQ(campo(db, "ScalTot", "TassoMinimo").toBool(), variante == VarianteUnione::Corrente);
    }

    Pratica p;
    p.chiave = kChiave;
    p.movimenti = 0;
    fixture::InserisciPratica(*dbArchivio, p); // two display texts
    UnionePratiche u(*dbArchivio, *b);
    u.AggiungiRaccoltaInformazioni(kChiave);
    EXPECT_EQ(Conta(*dbArchivio, "RaccoltaInformazioni"), 3) << "added beside the rows already there";
    u.AggiornaRaccoltaInformazioni(kChiave);
    EXPECT_EQ(Conta(*dbArchivio, "RaccoltaInformazioni"), 1);
    EXPECT_EQ(campo(*dbArchivio, "RaccoltaInformazioni", "Valore").toString(), QStringLiteral("nuovo"));
}
