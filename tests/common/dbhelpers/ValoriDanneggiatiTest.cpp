// The one judge of a figure of a case's tables that no box of the program
// takes: each kind of figure at its limit, just past it, and as a turned bit
// of its storage leaves it; a figure of a field no box types is never judged.

#include "common/dbhelpers/ValoriDanneggiati.h"

#include "common/core/LimiteDate.h"
#include "common/core/LimitiCampi.h"
#include "common/globals/Globals.h"

#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using dao::Variant;

namespace
{

struct Caso {
    const char *tabella;
    const char *campo;
    Variant valore;
    bool danneggiato;
};

} // namespace

TEST(ValoriDanneggiati, OgniGenereAlSuoLimite)
{
    const double lire = limiti::ImportoMassimo * LIRE_PER_EURO;
    const double tasso = limiti::TassoPratica().maximum;
    const double tassoScaglione = limiti::Tasso().maximum;
    const QDateTime ultima(UltimaDataDeiCalcoli(), QTime(23, 59, 59));
    const Caso casi[] = {
        // Amounts: twelve digits, in euro; the lire of the largest euro amount.
        {"ScalTot", "AnticipoE", Variant(limiti::ImportoMassimo), false},
        {"ScalTot", "AnticipoE", Variant(-limiti::ImportoMassimo), false},
        {"ScalTot", "AnticipoE", Variant(1000000000000.0), true},
        {"ScalTot", "AnticipoE", Variant(2.5 * std::pow(2.0, 512)), true},
        {"ScalTot", "AnticipoE", Variant(std::numeric_limits<double>::infinity()), true},
        {"ScalTot", "AnticipoE", Variant(std::numeric_limits<double>::quiet_NaN()), true},
        {"ScalTot", "Anticipo", Variant(lire), false},
        {"ScalTot", "Anticipo", Variant(lire * 2), true},
        {"Dati", "CapitaleE", Variant(limiti::ImportoMassimo), false},
        {"Dati", "PrecettoE", Variant(9000.0 * std::pow(2.0, 32)), true},
        {"Dati", "Capitale", Variant(lire), false},
        // Bands: thirteen digits.
        {"Scaglioni", "ImportoMassimoE", Variant::currency(limiti::ImportoMassimoScaglione), false},
        {"Scaglioni", "ImportoMassimoE", Variant::currency(limiti::ImportoMassimoScaglione + 1), true},
        // Rates: 999,9999 a movement and the case, as their boxes and cells
        // take them typed; 100 a band.
        {"ScalTot", "Tasso", Variant::single(150), false},
        {"ScalTot", "Tasso_Deb", Variant::single(122.5f), false},
        {"ScalTot", "Tasso", Variant::single(1000), true},
        {"ScalTot", "Tasso", Variant::single(float(tasso)), false},
        {"ScalTot", "Tasso", Variant(tasso + 0.01), true},
        {"Scaglioni", "Tasso", Variant::currency(tassoScaglione), false},
        {"Scaglioni", "Tasso", Variant::currency(tassoScaglione + 0.01), true},
        {"Scaglioni", "Tasso", Variant::currency(4.25 + std::pow(2.0, 40) / 10000), true},
        {"Dati", "TassoConvenzionale", Variant::currency(tasso), false},
        {"Dati", "TassoConvenzionale", Variant::currency(tasso + 0.0001), true},
        {"Dati", "VariazioneTasso_Deb", Variant::currency(1000), true},
        {"ScalTot", "TassoSoglia", Variant::currency(limiti::TassoMassimoPratica), false},
        {"Dati", "TassoUsura", Variant::currency(limiti::TassoMassimoPratica + 0.0001), true},
        // Below 0, where no box takes a sign: a turned sign bit. A movement's
        // amount keeps its sign (a payment is below 0).
        {"ScalTot", "Tasso", Variant::single(-2.01f), true},
        {"ScalTot", "Tasso_Deb", Variant(-0.0001), true},
        {"ScalTot", "Tasso", Variant::single(0), false},
        {"Dati", "CapitaleE", Variant::currency(-1001), true},
        {"Dati", "Capitale", Variant(-1938206.27), true},
        {"Dati", "TassoMinimo", Variant::currency(-4.25), true},
        {"Dati", "TassoUsura", Variant::currency(-7.5), true},
        {"ScalTot", "TassoSoglia", Variant::currency(-7.5), true},
        {"Scaglioni", "Tasso", Variant::currency(-4.25), true},
        {"Scaglioni", "ImportoMinimoE", Variant::currency(-1000), true},
        {"Scaglioni", "ImportoMassimo", Variant::currency(-1000), true},
        {"Scaglioni", "ImportoMinimoE", Variant::currency(0), false},
        {"ScalTot", "Anticipo", Variant(-lire), false},
        {"ScalTot", "Anticipo", Variant(-lire * 2), true},
        // Dates: any moment of the last usable day; not the day after.
        {"ScalTot", "Data", Variant(ultima), false},
        {"ScalTot", "Data", Variant(QDate(2100, 1, 1)), true},
        {"ScalTot", "Data", Variant::dateSerial(2 * 43525), true},
        {"Dati", "UltimaModifica", Variant(QDateTime(QDate(2150, 6, 1), QTime(9, 0))), true},
        {"Scaglioni", "DataFine", Variant(QDate(2099, 12, 31)), false},
        // Empty figures, and fields no box types that way.
        {"ScalTot", "AnticipoE", Variant(), false},
        {"Dati", "Movimenti", Variant(qint64(2147483647)), false},
        {"Dati", "Numero", Variant(qint64(99999999)), false},
        {"Scaglioni", "IDScaglione", Variant(qint64(1) << 40), false},
        {"RaccoltaInformazioni", "Valore", Variant(QStringLiteral("1e300")), false},
        // Texts: only one a reader could not read whole, a disk's zeros in
        // it; a key is the rule of the keys' to weigh, and a text typed is
        // never judged, whatever it holds.
        {"Dati", "Creditore", Variant(QStringLiteral("Cliente 1") + QChar(0x1A)), true},
        {"Dati", "Annotazioni", Variant(QString(QChar(0x1A))), true},
        {"ScalTot", "Causale", Variant(QStringLiteral("Pagam") + QChar(0x1A)), true},
        {"Scaglioni", "Valuta", Variant(QString(QChar(0x1A))), true},
        {"Dati", "Chiave", Variant(QStringLiteral("0000015") + QChar(0x1A)), false},
        {"Dati", "Creditore", Variant(QStringLiteral("Cliente 15")), false},
        {"Dati", "Annotazioni", Variant(QStringLiteral("riga 1\r\nriga 2\t999999999999999")), false},
        {"Dati", "Creditore", Variant(QStringLiteral("")), false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.tabella) + "." + c.campo + " = " +
                     (c.valore.isNull() ? std::string("Null") : c.valore.toString().toStdString()));
        EXPECT_EQ(ValoreDanneggiato(QLatin1String(c.tabella), QLatin1String(c.campo), c.valore),
                  c.danneggiato);
    }
}

// The words name the field, where it lies and both bounds of its box, never
// the figure.
TEST(ValoriDanneggiati, IlTestoNominaCampoELimite)
{
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    const auto massimo = [&](double m) { return italiano.toString(m, 'f', m == std::floor(m) ? 0 : 4); };
    const QString tasso = massimo(limiti::Tasso().maximum);
    const QString tassoPratica = massimo(limiti::TassoPratica().maximum);
    EXPECT_EQ(
        TestoValoreDanneggiato(QStringLiteral("ScalTot"), QStringLiteral("AnticipoE")),
        QStringLiteral("il campo AnticipoE di un movimento ha un valore danneggiato, fuori dai limiti che il "
                       "programma accetta (un importo, in più o in meno, fino a 999.999.999.999)"));
    EXPECT_EQ(
        TestoValoreDanneggiato(QStringLiteral("Scaglioni"), QStringLiteral("Tasso")),
        QStringLiteral("il campo Tasso di uno scaglione ha un valore danneggiato, fuori dai limiti che il "
                       "programma accetta (un tasso da 0 a %1)")
            .arg(tasso));
    EXPECT_EQ(
        TestoValoreDanneggiato(QStringLiteral("Dati"), QStringLiteral("TassoMinimo")),
        QStringLiteral("il campo TassoMinimo ha un valore danneggiato, fuori dai limiti che il programma "
                       "accetta (un tasso da 0 a %1)")
            .arg(tassoPratica));
    EXPECT_EQ(
        TestoValoreDanneggiato(QStringLiteral("Dati"), QStringLiteral("TassoUsura")),
        QStringLiteral("il campo TassoUsura ha un valore danneggiato, fuori dai limiti che il programma "
                       "accetta (un tasso da 0 a 999,9999)"));
    EXPECT_EQ(
        TestoValoreDanneggiato(QStringLiteral("Dati"), QStringLiteral("Capitale")),
        QStringLiteral("il campo Capitale ha un valore danneggiato, fuori dai limiti che il programma "
                       "accetta (un importo da 0 fino al controvalore in lire di 999.999.999.999 euro)"));
    EXPECT_EQ(TestoValoreDanneggiato(QStringLiteral("Dati"), QStringLiteral("DataFine")),
              QStringLiteral(
                  "il campo DataFine ha un valore danneggiato, fuori dai limiti che il programma accetta "
                  "(una data fino al 31/12/2099)"));
    EXPECT_EQ(TestoValoreDanneggiato(QStringLiteral("Scaglioni"), QStringLiteral("ImportoMinimo"),
                                     QStringLiteral("ScopertoDa_0")),
              QStringLiteral(
                  "il campo ScopertoDa_0 di uno scaglione ha un valore danneggiato, fuori dai limiti che "
                  "il programma accetta (un importo da 0 fino a 9.999.999.999.999,99)"));
    // A text has no bounds: it was read in part.
    EXPECT_EQ(TestoValoreSvuotato(QStringLiteral("ScalTot"), QStringLiteral("Causale")),
              QStringLiteral("il campo Causale di un movimento ha un testo danneggiato, che non si legge per intero, "
                             "lasciato vuoto"));
}
