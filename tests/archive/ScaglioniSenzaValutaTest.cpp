// Bands whose currency (Scaglioni.Valuta) a copy or an archive lost. A
// restore (the Windows program's Jet 3 and Jet 4 copies, into an empty
// archive and over one holding the cases) and the start's upgrade of an
// archive both give such a band the currency its bounds tell beside its euro
// bounds, failing them its case's (Dati.Euro); where nothing tells, the band
// is left without one and the restore names its case. The euro bounds, the
// only figures a computation reads of a band, never change.

#include "GiudiceRipristino.h"

#include "common/dbhelpers/DbHelpers.h"
#include "startup/upgrade/AggiornaStrutturaArchivio.h"

using dao::Variant;
using fixture::Conta;
using jetwriter::Versione;

namespace
{

constexpr int kPratiche = 6;

// A band of case n/2020 (one to a case) that lost its currency, its bounds
// as below, and its case's currency; `attesa` the currency it must take.
struct Banda {
    int pratica;
    Variant massimo;     // ImportoMassimo (ImportoMinimo 0, ImportoMassimoE 1.000)
    Variant euroPratica; // Dati.Euro
    const char *attesa;
};

// 1: bounds 0–1.000 beside euro bounds 0–1.000: euro, over a case in lire.
// 2: bounds 0–1.936.270 beside 0–1.000: lire (1.936.270 / 1936,27 = 1.000),
//    over a case in euro.
// 3, 4: no upper bound (nothing told by the bounds): the case's, lire and euro.
const Banda kBande[] = {
    {1, Variant(1000.0), Variant(false), "E"},
    {2, Variant(1936270.0), Variant(true), "L"},
    {3, Variant(), Variant(false), "L"},
    {4, Variant(), Variant(true), "E"},
};

// 5/2020: a band whose bounds tell two currencies (1.000 beside 1.000: euro;
// 3.872.540 beside 2.000: lire, 3.872.540 / 1936,27 = 2.000), so that
// nothing tells which, whatever its case's.
constexpr int kPraticaIgnota = 5;

void togliValute(dao::Database &db)
{
    db.Execute(QStringLiteral("UPDATE Dati SET Precetto = Capitale, PrecettoE = CapitaleE"));
    db.Execute(
        QStringLiteral("UPDATE Scaglioni SET Valuta = Null, ImportoMinimo = 1000, ImportoMinimoE = 1000, "
                       "ImportoMassimo = 3872540, ImportoMassimoE = 2000 WHERE Chiave = ?"),
        {Variant(ChiavePratica(kPraticaIgnota, 2020, 1))});
    for (const Banda &b : kBande) {
        const Variant chiave(ChiavePratica(b.pratica, 2020, 1));
        db.Execute(QStringLiteral("UPDATE Scaglioni SET Valuta = Null, ImportoMassimo = ? WHERE Chiave = ?"),
                   {b.massimo, chiave});
        db.Execute(QStringLiteral("UPDATE Dati SET Euro = ? WHERE Chiave = ?"), {b.euroPratica, chiave});
    }
}

QString valutaDi(dao::Database &db, int numero)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Valuta FROM Scaglioni WHERE Chiave = ?"),
                               dao::RecordsetType::Snapshot, {Variant(ChiavePratica(numero, 2020, 1))});
    return rs->eof() ? QStringLiteral("(nessuno scaglione)")
                     : dao::nzString(rs->Fields(QStringLiteral("Valuta")));
}

// The euro bounds of every band, as a computation reads them.
QStringList limitiEuro(dao::Database &db)
{
    QStringList l;
    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT Chiave, ImportoMinimoE, ImportoMassimoE FROM Scaglioni ORDER BY Chiave"),
        dao::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->MoveNext())
        l << QStringLiteral("%1 %2-%3")
                 .arg(dao::nzString(rs->Fields(QStringLiteral("Chiave"))))
                 .arg(dao::nzDouble(rs->Fields(QStringLiteral("ImportoMinimoE"))))
                 .arg(dao::nzDouble(rs->Fields(QStringLiteral("ImportoMassimoE"))));
    return l;
}

class ScaglioniSenzaValuta : public fixture::CopieDanneggiate
{
  protected:
    QStringList errori;
};

} // namespace

// A Windows program's copy whose bands 1–5 lost their currency: 1–4 take
// the one their bounds or their case tell, both Jet versions, into an empty
// archive and over the cases; 5, which nothing tells, is named.
TEST_F(ScaglioniSenzaValuta, UnaCopiaJetDaAlloScaglioneLaValutaCheDiconoIImportiOLaPraticaONominaLaPratica)
{
    m_sorgente = fixture::CreaArchivio(dir.file(QStringLiteral("windows.db")));
    inserisciPratiche(*m_sorgente, kPratiche, 2);
    togliValute(*m_sorgente);
    const QStringList euroPrima = limitiEuro(*m_sorgente);
    for (const Versione v : {Versione::Jet3, Versione::Jet4})
        for (const bool sopra : {false, true}) {
            SCOPED_TRACE(
                (fixture::NomeVersione(v) + (sopra ? QStringLiteral(" sopra") : QStringLiteral(" vuoto")))
                    .toStdString());
            const QString base = dir.file(QStringLiteral("copia") + fixture::NomeVersione(v));
            const QString copia = scriviCopiaJet(base, v, kPratiche, 2);
            svuotaArchivio();
            if (sopra) {
                inserisciPratiche(*dbArchivio, kPratiche, 2);
                dbArchivio->Execute(QStringLiteral("UPDATE Dati SET UltimaModifica = #01/01/2018 09:00:00#"));
            }
            errori.clear();
            const QString messaggio = fixture::RipristinaComeLaFinestra(copia, errori);
            EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
            ASSERT_EQ(Conta(*dbArchivio, "Scaglioni"), kPratiche) << messaggio.toStdString();
            for (const Banda &b : kBande)
                EXPECT_EQ(valutaDi(*dbArchivio, b.pratica), QLatin1String(b.attesa))
                    << b.pratica << "/2020\n"
                    << messaggio.toStdString();
            EXPECT_EQ(valutaDi(*dbArchivio, 6), QStringLiteral("E"));
            // The band nothing tells the currency of keeps none, and its case
            // is named on its line; no other case is.
            EXPECT_EQ(valutaDi(*dbArchivio, kPraticaIgnota), QString());
            EXPECT_TRUE(fixture::NominataSuUnaRiga(messaggio, QStringLiteral("5/2020")))
                << messaggio.toStdString();
            EXPECT_TRUE(messaggio.contains(QStringLiteral(
                "pratica 5/2020: uno scaglione non indica la valuta dei suoi importi, lasciata vuota "
                "(tabella Scaglioni, campo Valuta)")))
                << messaggio.toStdString();
            EXPECT_EQ(messaggio.count(QStringLiteral("valuta")), 1) << messaggio.toStdString();
            EXPECT_FALSE(messaggio.contains(QStringLiteral("con successo"))) << messaggio.toStdString();
            EXPECT_EQ(limitiEuro(*dbArchivio), euroPrima);
        }
}

// The start's upgrade of an archive holding the same bands: the same
// currencies as the restore gives, the band nothing tells left without one,
// and the euro bounds as they were.
TEST_F(ScaglioniSenzaValuta, LAggiornamentoDellArchivioDaLaStessaValutaDelRipristino)
{
    auto db = fixture::CreaArchivio(dir.file(QStringLiteral("vecchio.db")));
    inserisciPratiche(*db, kPratiche, 2);
    togliValute(*db);
    const QStringList euroPrima = limitiEuro(*db);
    AggiornaStrutturaArchivio(*db);
    for (const Banda &b : kBande)
        EXPECT_EQ(valutaDi(*db, b.pratica), QLatin1String(b.attesa)) << b.pratica << "/2020";
    EXPECT_EQ(valutaDi(*db, kPraticaIgnota), QString());
    EXPECT_EQ(valutaDi(*db, 6), QStringLiteral("E"));
    EXPECT_EQ(limitiEuro(*db), euroPrima);
    db->close();
}
