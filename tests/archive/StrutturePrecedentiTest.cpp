// A copy of every layout of the archive that the start's upgrade knows, from
// the oldest (no band table, Yes/No rate kinds, single-precision amounts, none
// of the later fields) to today's, one change at a time in the order the
// upgrade makes them. Each holds every kind of case: a fixed rate, each rate
// family of the old integer codes, a case in lire with bands in lire, in euro
// and of no currency, amounts a single-precision field keeps with binary
// noise. Restored through the restore window into an empty archive, "Sì" to
// every question, it must give what the start gives when it brings the same
// file up: the same cases, movements and bands, field by field. The copy of
// the earlier Windows program (a Jet file) of the oldest layouts goes the
// same way. A few figures are checked by hand besides.

#include "FixtureCopieDanneggiate.h"

#include "casefile/record/CaricaPratica.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/AggiornaStrutturaArchivio.h"

#include <QFile>

#include <algorithm>
#include <functional>

using archivio::frmRestore;
using dao::JetType;
using dao::Variant;
using fixture::Conta;

namespace
{

bool is(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

void togli(dao::TableDef &t, std::initializer_list<const char *> campi)
{
    for (const char *c : campi)
        t.fields.erase(std::remove_if(t.fields.begin(), t.fields.end(),
                                      [c](const dao::FieldDef &f) { return is(f.name, c); }),
                       t.fields.end());
}

void cambiaTipo(dao::TableDef &t, std::initializer_list<const char *> campi, JetType tipo)
{
    for (auto &f : t.fields)
        for (const char *c : campi)
            if (is(f.name, c)) {
                f.type = tipo;
                f.size = 0;
                f.properties.clear();
                f.defaultValue = Variant();
            }
}

bool pratiche(const dao::TableDef &t)
{
    return is(t.name, "Dati") || is(t.name, "PraticheEsaurite");
}

// The changes of the upgrade to the case tables, in the order it makes them;
// each undoes itself on a table definition (false: the table is not there).
const QList<std::pair<const char *, std::function<bool(dao::TableDef &)>>> &cambi()
{
    static const QList<std::pair<const char *, std::function<bool(dao::TableDef &)>>> c = {
        {"senza Scaglioni", [](dao::TableDef &t) { return !is(t.name, "Scaglioni"); }},
        {"senza ImportoMinimoE",
         [](dao::TableDef &t) { return is(t.name, "Scaglioni") ? (togli(t, {"ImportoMinimoE"}), true) : true; }},
        {"senza ImportoMassimoE",
         [](dao::TableDef &t) { return is(t.name, "Scaglioni") ? (togli(t, {"ImportoMassimoE"}), true) : true; }},
        {"TassoFisso Sì/No",
         [](dao::TableDef &t) {
             if (pratiche(t))
                 cambiaTipo(t, {"TassoFisso", "TassoFisso_Deb"}, JetType::Boolean);
             return true;
         }},
        {"senza famiglia in codice",
         [](dao::TableDef &t) {
             if (pratiche(t))
                 togli(t, {"TassoDaUtilizzare_19_1_9", "TassoDaUtilizzare_19_1_9_Deb"});
             return true;
         }},
        {"importi in singola precisione",
         [](dao::TableDef &t) {
             if (pratiche(t))
                 cambiaTipo(t, {"Capitale", "Precetto", "CapitaleE", "PrecettoE"}, JetType::Single);
             return true;
         }},
        {"senza PrimoGiornoProduttivo",
         [](dao::TableDef &t) { return pratiche(t) ? (togli(t, {"PrimoGiornoProduttivo"}), true) : true; }},
        {"senza DecorrenzaGiornoSuccessivoCambio",
         [](dao::TableDef &t) {
             return pratiche(t) ? (togli(t, {"DecorrenzaGiornoSuccessivoCambio"}), true) : true;
         }},
        {"senza CalcoloTassoUsura",
         [](dao::TableDef &t) { return pratiche(t) ? (togli(t, {"CalcoloTassoUsura"}), true) : true; }},
        {"senza TassoUsura", [](dao::TableDef &t) { return pratiche(t) ? (togli(t, {"TassoUsura"}), true) : true; }},
        {"senza SanzioniEvasione",
         [](dao::TableDef &t) { return pratiche(t) ? (togli(t, {"SanzioniEvasione"}), true) : true; }},
        {"senza Rendistato", [](dao::TableDef &t) { return pratiche(t) ? (togli(t, {"Rendistato"}), true) : true; }},
        {"senza Rendimento_BOT",
         [](dao::TableDef &t) { return pratiche(t) ? (togli(t, {"Rendimento_BOT"}), true) : true; }},
        {"senza TassoMinimo dei movimenti",
         [](dao::TableDef &t) {
             if (is(t.name, "Scal") || is(t.name, "ScalTot"))
                 togli(t, {"TassoMinimo", "TassoMinimo_Deb"});
             return true;
         }},
        {"senza FineCapitalizzazione",
         [](dao::TableDef &t) { return pratiche(t) ? (togli(t, {"FineCapitalizzazione"}), true) : true; }},
    };
    return c;
}

// The layout in which the upgrade's first `fatti` changes are made and the
// others are not: 0 the oldest, cambi().size() today's.
QString nomeStruttura(int fatti)
{
    if (fatti == int(cambi().size()))
        return QStringLiteral("attuale");
    QStringList nomi;
    for (int i = fatti; i < int(cambi().size()); ++i)
        nomi << QString::fromUtf8(cambi()[i].first);
    return nomi.join(QStringLiteral(", "));
}

// The value a case's field holds, of the type the layout keeps it in.
struct Valori {
    const dao::TableDef &def;
    dao::Recordset &rs;
    void operator()(const char *campo, const Variant &v) const
    {
        const QString nome = QString::fromLatin1(campo);
        if (!def.hasField(nome))
            return;
        const JetType tipo = def.field(nome).type;
        if (tipo == JetType::Boolean && v.isNumeric() && !v.isNull())
            rs.SetField(nome, Variant(v.toLong() != 0));
        else if (tipo == JetType::Single && !v.isNull())
            rs.SetField(nome, Variant::single(float(v.toDouble())));
        else
            rs.SetField(nome, v);
    }
};

// A family field as the upgrade leaves it: the code, or empty for a code
// the old field never had.
Variant famigliaInCodice(int vecchio)
{
    const QString codice = CodiceFamigliaTassoVecchio(vecchio);
    return codice.isNull() ? Variant() : Variant(codice);
}

QString chiave(int numero)
{
    return ChiavePratica(numero, 2019, 1);
}

// The old integer family codes, each case one (and the debtor's the other way
// round); 13 is a code no release gave.
const int kFamiglie[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 255, 13};
constexpr int kPraticaTassoFisso = 1;
constexpr int kPraticaInLire = 2;
constexpr int kPrimaFamiglia = 3;
const int kPratiche = kPrimaFamiglia + int(std::size(kFamiglie)) - 1;

void inserisciPratiche(dao::Database &db)
{
    dao::TransactionGuard scrittura;
    const dao::TableDef dati = db.tableDef(QStringLiteral("Dati"));
    const dao::TableDef scalTot = db.tableDef(QStringLiteral("ScalTot"));
    auto rs = db.OpenRecordset(QStringLiteral("Dati"), dao::RecordsetType::Table);
    auto mov = db.OpenRecordset(QStringLiteral("ScalTot"), dao::RecordsetType::Table);
    for (int n = 1; n <= kPratiche; ++n) {
        const bool fisso = n == kPraticaTassoFisso, lire = n == kPraticaInLire;
        const int famiglia = n >= kPrimaFamiglia ? kFamiglie[n - kPrimaFamiglia] : 12;
        const int famigliaDeb = n >= kPrimaFamiglia ? kFamiglie[std::size(kFamiglie) - 1 - (n - kPrimaFamiglia)] : 255;
        rs->AddNew();
        const Valori metti{dati, *rs};
        metti("Anno", Variant::integer(2019));
        metti("Numero", Variant(qint64(n)));
        metti("ProgressivoPratica", Variant::integer(1));
        metti("Chiave", Variant(chiave(n)));
        metti("Creditore", Variant(QStringLiteral("Creditore %1").arg(n)));
        metti("Debitore", Variant(QStringLiteral("Debitore %1").arg(n)));
        metti("Causale", Variant(QStringLiteral("Fattura %1").arg(n)));
        metti("Euro", Variant(!lire));
        metti("UltimaModifica", Variant(QDateTime(QDate(2019, 5, n), QTime(10, n, 7))));
        // 1234.56 and 1500.10 are kept by a single with binary noise
        // (1234.56005859375, 1500.0999755859375).
        metti("Capitale", Variant(lire ? 10000000.0 : 0.0));
        metti("Precetto", Variant(lire ? 12000000.0 : 0.0));
        metti("CapitaleE", Variant(lire ? 0.0 : 1234.56 + n));
        metti("PrecettoE", Variant(lire ? 0.0 : 1500.10 + n));
        metti("DataInizio", Variant(QDate(2019, 1, 1)));
        metti("DataFine", Variant(QDate(2019, 12, 31)));
        metti("TipoCredito", Variant::byte(n % 4));
        metti("InteresseLegale", Variant(false));
        metti("TassoDaUtilizzare", Variant::integer(famiglia));
        metti("TassoDaUtilizzare_19_1_9", famigliaInCodice(famiglia));
        metti("TassoFisso", Variant::byte(fisso ? 1 : 0));
        metti("TassoConvenzionale", Variant::currency(fisso ? 5.0 : 0.0));
        metti("GiorniInAnno", Variant::integer(365));
        metti("TipoTasso", Variant::byte(lire ? 2 : 0));
        metti("TassoFisso_Deb", Variant::byte(n % 2));
        metti("TassoConvenzionale_Deb", Variant::currency(n % 2 ? 3.5 : 0.0));
        metti("TassoDaUtilizzare_Deb", Variant::integer(famigliaDeb));
        metti("TassoDaUtilizzare_19_1_9_Deb", famigliaInCodice(famigliaDeb));
        metti("PrimoGiornoProduttivo", Variant(n % 3 != 0));
        metti("DecorrenzaGiornoSuccessivoCambio", Variant(n % 2 == 0));
        metti("CalcoloTassoUsura", Variant(false));
        metti("TassoUsura", Variant::currency(n % 2 ? 0.0 : 7.25));
        metti("SanzioniEvasione", Variant(n == 4));
        metti("Rendistato", Variant(n == 5));
        metti("Rendimento_BOT", Variant(n == 6));
        metti("FineCapitalizzazione", n == 7 ? Variant(QDate(2019, 6, 30)) : Variant());
        metti("Movimenti", Variant::integer(2));
        rs->Update();
        for (int m = 0; m < 2; ++m) {
            mov->AddNew();
            const Valori movimento{scalTot, *mov};
            movimento("Chiave", Variant(chiave(n)));
            movimento("Data", Variant(QDate(2019, 3 + 4 * m, 1)));
            movimento("Causale", Variant(QStringLiteral("Acconto %1").arg(m + 1)));
            movimento("Tasso", Variant::single(fisso ? 5.0f : 2.5f));
            movimento("Anticipo", Variant(lire ? 1000000.0 * (m + 1) : 0.0));
            movimento("AnticipoE", Variant(lire ? 516.46 * (m + 1) : 100.25 * (m + 1)));
            movimento("TassoAuto", Variant(m == 0));
            movimento("ValutaOriginaria", Variant(QString::fromLatin1(lire ? "L" : "E")));
            movimento("TassoMinimo", Variant(false));
            movimento("TassoMinimo_Deb", Variant(false));
            mov->Update();
        }
    }
    if (db.hasTable(QStringLiteral("Scaglioni"))) {
        const dao::TableDef def = db.tableDef(QStringLiteral("Scaglioni"));
        auto sc = db.OpenRecordset(QStringLiteral("Scaglioni"), dao::RecordsetType::Table);
        // Lire, euro, and a band whose currency says neither.
        const struct {
            double minimo, massimo, tasso;
            const char *valuta;
        } bande[] = {{0, 10000000, 4.25, "L"}, {5000, 10000, 5.5, "E"}, {10000, 20000, 6.0, ""}};
        int id = 0;
        for (const auto &b : bande) {
            sc->AddNew();
            const Valori metti{def, *sc};
            metti("IDScaglione", Variant(qint64(++id)));
            metti("Chiave", Variant(chiave(kPraticaInLire)));
            metti("DataInizio", Variant(QDate(2019, 1, 1)));
            metti("DataFine", Variant(QDate(2019, 12, 31)));
            metti("ImportoMinimo", Variant::currency(b.minimo));
            metti("ImportoMassimo", Variant::currency(b.massimo));
            metti("ImportoMinimoE",
                  Variant::currency(is(QString::fromLatin1(b.valuta), "L") ? b.minimo / 1936.27 : b.minimo));
            metti("ImportoMassimoE",
                  Variant::currency(is(QString::fromLatin1(b.valuta), "L") ? b.massimo / 1936.27 : b.massimo));
            metti("Tasso", Variant::currency(b.tasso));
            metti("Valuta", *b.valuta ? Variant(QString::fromLatin1(b.valuta)) : Variant());
            metti("TassoDebitore", Variant(false));
            sc->Update();
        }
    }
    scrittura.commit();
}

// A whole archive of that layout at `percorso`, with the cases above.
void creaCopia(const QString &percorso, int fatti, const QString &scratch)
{
    {
        auto corrente = dao::Database::create(scratch, ChiaveDatabase());
        CreaTabelleArchivio(*corrente);
        auto db = dao::Database::create(percorso, ChiaveDatabase());
        for (const QString &n : corrente->TableNames()) {
            dao::TableDef t = corrente->tableDef(n);
            bool resta = true;
            for (int i = fatti; i < int(cambi().size()) && resta; ++i)
                resta = cambi()[i].second(t);
            if (!resta)
                continue;
            for (int i = 0; i < t.fields.size(); ++i)
                t.fields[i].ordinalPosition = i;
            db->createTable(t);
        }
        InserisciPreferenzeIniziali(*db);
        inserisciPratiche(*db);
        corrente->close();
        db->close();
    }
    QFile::remove(scratch);
}

class StrutturePrecedenti : public fixture::CopieDanneggiate
{
  protected:
    void SetUp() override
    {
        fixture::CopieDanneggiate::SetUp();
        risposta = QMessageBox::Yes;
        rispostaNumero = QMessageBox::Yes;
    }

    // The file brought up as the start brings up the archive.
    dao::DatabasePtr aggiornato(const QString &file, const QString &nome)
    {
        const QString percorso = dir.file(nome);
        QFile::remove(percorso);
        EXPECT_TRUE(QFile::copy(file, percorso));
        auto db = dao::Database::open(percorso, ChiaveDatabase());
        AggiornaStrutturaArchivio(*db);
        return db;
    }

    // The restore of the copy under `base` through the window, into the
    // emptied archive: it must end with nothing to name.
    void ripristina(const QString &base)
    {
        svuotaArchivio();
        const QStringList boxes = ripristinaDallaRicerca(base);
        EXPECT_EQ(boxes, QStringList{QStringLiteral("Il ripristino è stato eseguito con successo")})
            << boxes.join(QLatin1Char('\n')).toStdString();
    }

    // The restored archive against the upgraded file: every field of every
    // case, movement and band (the bands' numbers are the archive's own).
    void confronta(dao::Database &atteso, const std::string &struttura)
    {
        EXPECT_EQ(Conta(*dbArchivio, "Dati"), Conta(atteso, "Dati")) << struttura;
        EXPECT_EQ(Conta(*dbArchivio, "ScalTot"), Conta(atteso, "ScalTot")) << struttura;
        EXPECT_EQ(Conta(*dbArchivio, "Scaglioni"), Conta(atteso, "Scaglioni")) << struttura;
        EXPECT_EQ(fixture::DifferenzeTabella(atteso, *dbArchivio, QStringLiteral("Dati"), QStringLiteral("Chiave")),
                  QString())
            << struttura;
        EXPECT_EQ(fixture::DifferenzeTabella(atteso, *dbArchivio, QStringLiteral("ScalTot"),
                                             QStringLiteral("Chiave, Data")),
                  QString())
            << struttura;
        EXPECT_EQ(fixture::DifferenzeTabella(atteso, *dbArchivio, QStringLiteral("Scaglioni"),
                                             QStringLiteral("Chiave, DataInizio, ImportoMinimo"),
                                             {QStringLiteral("IDScaglione")}),
                  QString())
            << struttura;
        // The band written without a currency (10.000–20.000 at 6 %) takes
        // the one its bounds beside its euro bounds tell (the same figures:
        // euro) or, where the layout had no euro bounds, its case's (lire),
        // the same in the restore as in the upgrade.
        const auto valutaSenza = [&](dao::Database &db) {
            auto rs = db.OpenRecordset(QStringLiteral("SELECT Valuta FROM Scaglioni WHERE Tasso = 6"));
            return rs->eof() ? QStringLiteral("(nessuna)") : dao::nzString(rs->Fields(QStringLiteral("Valuta")));
        };
        EXPECT_EQ(valutaSenza(*dbArchivio), valutaSenza(atteso)) << struttura;
        // (A layout older than the bands has none.)
        EXPECT_NE(valutaSenza(*dbArchivio), QString()) << struttura;
    }

    // The case as the case window loads it from `db` to compute it.
    static RisposteInserimento comeLaFinestra(const dao::DatabasePtr &db, const QString &chiavePratica)
    {
        const dao::DatabasePtr archivio = dbArchivio;
        dbArchivio = db;
        RisposteInserimento r;
        CaricaPratica(QStringLiteral("Modifica"), chiavePratica, r);
        dbArchivio = archivio;
        return r;
    }

    // The fixed-rate case restored and brought up at start reads the same
    // in the case window: a fixed rate of 5 % on 1.235,56 euro, the first
    // day bearing interest (so 1.235,56 x 5 % x 365/365 = 61,78 over 2019).
    void stessaPraticaNellaFinestra(const dao::DatabasePtr &atteso, const std::string &struttura)
    {
        const RisposteInserimento ripristinata = comeLaFinestra(dbArchivio, chiave(kPraticaTassoFisso));
        const RisposteInserimento aggiornata = comeLaFinestra(atteso, chiave(kPraticaTassoFisso));
        for (const RisposteInserimento *r : {&ripristinata, &aggiornata}) {
            EXPECT_EQ(r->optValuta, 1) << struttura;
            EXPECT_EQ(r->optTassoVF, 1) << struttura;
            EXPECT_EQ(r->curTassoConvenzionale, 5.0) << struttura;
            EXPECT_EQ(r->txtCapitale, 1235.56) << struttura;
            EXPECT_EQ(r->txtDataInizio, QStringLiteral("01-01-2019")) << struttura;
            EXPECT_EQ(r->txtDataFine, QStringLiteral("31-12-2019")) << struttura;
            EXPECT_EQ(r->optProduttivo, 0) << struttura;
            EXPECT_EQ(r->intGiorniInAnno, 365) << struttura;
        }
    }

    Variant campo(const QString &tabella, const QString &nome, const QString &condizione)
    {
        auto rs = dbArchivio->OpenRecordset(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(nome, tabella, condizione), dao::RecordsetType::Snapshot);
        return rs->eof() ? Variant::empty() : rs->Fields(0);
    }

    // What a user reads of the restored cases, checked by hand.
    void controllaAMano(int fatti, const std::string &struttura)
    {
        const QString fisso = QStringLiteral("Numero = %1").arg(kPraticaTassoFisso);
        const QString lire = QStringLiteral("Numero = %1").arg(kPraticaInLire);
        // The fixed rate stays a fixed rate of 5 %, the debtor's Yes a 1.
        EXPECT_EQ(campo(QStringLiteral("Dati"), QStringLiteral("TassoFisso"), fisso).toLong(), 1) << struttura;
        EXPECT_EQ(campo(QStringLiteral("Dati"), QStringLiteral("TassoFisso_Deb"), fisso).toLong(), 1) << struttura;
        EXPECT_EQ(campo(QStringLiteral("Dati"), QStringLiteral("TassoFisso"), lire).toLong(), 0) << struttura;
        EXPECT_EQ(campo(QStringLiteral("Dati"), QStringLiteral("TassoConvenzionale"), fisso).toDouble(), 5.0)
            << struttura;
        // The amounts as they were typed: 1234.56 + 1 and 1500.10 + 1.
        EXPECT_EQ(campo(QStringLiteral("Dati"), QStringLiteral("CapitaleE"), fisso).toDouble(), 1235.56) << struttura;
        EXPECT_EQ(campo(QStringLiteral("Dati"), QStringLiteral("PrecettoE"), fisso).toDouble(), 1501.10) << struttura;
        EXPECT_EQ(campo(QStringLiteral("Dati"), QStringLiteral("Capitale"), lire).toDouble(), 10000000.0)
            << struttura;
        // Each old family code as its family: 6 EURIBOR, 12 LIBERO, 255
        // none, 13 nothing.
        const auto famiglia = [&](int codice, const char *campoFamiglia) {
            const int i = int(std::find(std::begin(kFamiglie), std::end(kFamiglie), codice) - std::begin(kFamiglie));
            return campo(QStringLiteral("Dati"), QString::fromLatin1(campoFamiglia),
                         QStringLiteral("Numero = %1").arg(kPrimaFamiglia + i));
        };
        EXPECT_EQ(famiglia(6, "TassoDaUtilizzare_19_1_9").toString(), QStringLiteral("EURIBOR")) << struttura;
        EXPECT_EQ(famiglia(0, "TassoDaUtilizzare_19_1_9").toString(), QStringLiteral("MORA7")) << struttura;
        EXPECT_EQ(famiglia(12, "TassoDaUtilizzare_19_1_9").toString(), QStringLiteral("LIBERO")) << struttura;
        EXPECT_EQ(famiglia(255, "TassoDaUtilizzare_19_1_9").toString(), QString()) << struttura;
        EXPECT_FALSE(famiglia(255, "TassoDaUtilizzare_19_1_9").isNull()) << struttura;
        EXPECT_TRUE(famiglia(13, "TassoDaUtilizzare_19_1_9").isNull()) << struttura;
        // The debtor's code of the case whose own is 13 is the first: 0.
        EXPECT_EQ(famiglia(13, "TassoDaUtilizzare_19_1_9_Deb").toString(), QStringLiteral("MORA7")) << struttura;
        // A band in lire: 10,000,000 / 1936.27 = 5164.568990... euro,
        // 5164.5690 to the fourth place.
        if (fatti > 0) {
            EXPECT_EQ(campo(QStringLiteral("Scaglioni"), QStringLiteral("ImportoMassimoE"),
                            QStringLiteral("Valuta = 'L'"))
                          .toDouble(),
                      5164.569)
                << struttura;
        }
        EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", {Variant(chiave(kPraticaTassoFisso))}), 2) << struttura;
    }
};

TEST_F(StrutturePrecedenti, OgniStrutturaComeLaPortaLAvvio)
{
    for (int fatti = 0; fatti <= int(cambi().size()); ++fatti) {
        const std::string struttura = nomeStruttura(fatti).toStdString();
        const QString base = dir.file(QStringLiteral("disco%1").arg(fatti));
        const QString copia = cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb");
        QDir().mkpath(cartellaCopie(base));
        creaCopia(copia, fatti, dir.file(QStringLiteral("corrente%1.mdb").arg(fatti)));
        auto atteso = aggiornato(copia, QStringLiteral("aggiornato%1.mdb").arg(fatti));
        ASSERT_EQ(Conta(*atteso, "Dati"), kPratiche) << struttura;

        ripristina(base);
        confronta(*atteso, struttura);
        controllaAMano(fatti, struttura);
        stessaPraticaNellaFinestra(atteso, struttura);
        atteso->close();
    }
}

// The Windows program's copies of the layouts before its rate kinds became
// codes: a Jet file of the same tables and rows, restored the same way.
TEST_F(StrutturePrecedenti, CopieJetDiStrutturePrecedenti)
{
    const QStringList tabelle = QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|'));
    for (int fatti : {0, 3, 5}) {
        const std::string struttura = nomeStruttura(fatti).toStdString();
        const QString sorgente = dir.file(QStringLiteral("sorgente%1.mdb").arg(fatti));
        creaCopia(sorgente, fatti, dir.file(QStringLiteral("corrente%1.mdb").arg(fatti)));
        const QString base = dir.file(QStringLiteral("jet%1").arg(fatti));
        {
            auto db = dao::Database::open(sorgente, ChiaveDatabase());
            QStringList presenti;
            for (const QString &t : tabelle)
                if (db->hasTable(t))
                    presenti << t;
            ASSERT_TRUE(fixture::ScriviBackupJet(*db, cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb"), presenti));
            db->close();
        }
        auto atteso = aggiornato(sorgente, QStringLiteral("aggiornatojet%1.mdb").arg(fatti));

        ripristina(base);
        confronta(*atteso, struttura);
        controllaAMano(fatti, struttura);
        atteso->close();
    }
}

} // namespace

// The oldest copy restored, one of its cases then moved to another number
// (as a restore gives one whose number was taken), and the same copy
// restored again: the case is known under its new number, read as the
// upgrade reads it (a fixed rate of Yes is the code 1, an amount of the
// single 1235.56005859375 is 1235.56), and does not come in twice.
TEST_F(StrutturePrecedenti, CopiaRipristinataDueVolte)
{
    const QString base = dir.file(QStringLiteral("disco"));
    QDir().mkpath(cartellaCopie(base));
    creaCopia(cartellaCopie(base) + QStringLiteral("/VestroRiv.mdb"), 0, dir.file(QStringLiteral("corrente.mdb")));
    ripristina(base);
    ASSERT_EQ(Conta(*dbArchivio, "Dati"), kPratiche);
    const QString nuova = ChiavePratica(50, 2019, 1);
    for (const char *t : {"Dati", "ScalTot", "RaccoltaInformazioni"})
        dbArchivio->Execute(QStringLiteral("UPDATE %1 SET Chiave = ? WHERE Chiave = ?").arg(QLatin1String(t)),
                            {Variant(nuova), Variant(chiave(kPraticaTassoFisso))});
    dbArchivio->Execute(QStringLiteral("UPDATE Dati SET Numero = 50 WHERE Chiave = ?"), {Variant(nuova)});

    const QStringList boxes = ripristinaDallaRicerca(base);
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), kPratiche);
    EXPECT_EQ(Conta(*dbArchivio, "ScalTot"), 2 * kPratiche);
    ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("già presente nell'archivio con un altro numero")))
        << boxes[0].toStdString();
}
