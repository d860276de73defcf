// Shows one calculator or table printout in its preview window, to look at
// it on a display (not a test). Argument: rivalutazione (default), usura,
// euribor or indici.

#include "common/globals/Globals.h"
#include "printouts/calcolatori/StampeCalcolatori.h"
#include "printouts/tabelle/StampeTabelle.h"
#include "printouts/ui/ReportStampa.h"

#include "common/ui/TastoInvio.h"

#include <QApplication>
#include <QTemporaryDir>

#include "platform/sys/Settings.h"

using namespace stampe;

namespace
{

// Fixed sample figures, already formatted as text, so the layout can be viewed without running a
// calculation. They agree with one another, as a real result would: a change to the sum, the dates
// or a rate means working out the dependent texts again.
DatiStampaRivalutazione rivalutazione()
{
    DatiStampaRivalutazione s;
    s.dataInizio = QStringLiteral("15-01-1995");
    s.dataFine = QStringLiteral("15-01-2000");
    // The same sum in both currencies: 10,000,000 / 1936.27 = 5164.57.
    s.somma = 10000000;
    s.sommaE = 5164.57;
    s.didascaliaIndice = QStringLiteral("C&osto della vita (famiglie operai ed impiegati: FOI)");
    s.txtIndiceInizio = QStringLiteral("110,7");
    s.lblPeriodoInizio = QStringLiteral("(GEN 1995)");
    s.txtIndiceFine = QStringLiteral("110,5");
    s.lblPeriodoFine = QStringLiteral("(GEN 2000)");
    // 110.5 / 110.7 x 1.141 = 1.1389; taken as 1.139 it gives the 13.9% and the 11,390,000 below.
    s.txtCoeffCorrezione = QStringLiteral("1,141000");
    s.txtRivalutazione = QStringLiteral("1.390.000");
    s.txtRivalutazioneE = QStringLiteral("717,88");
    s.txtSommaRivalutata = QStringLiteral("11.390.000");
    s.txtSommaRivalutataE = QStringLiteral("5.882,44");
    // Three quarters of the revaluation: 13.9% x 0.75 = 10.425%, or 1,042,500 on ten million.
    s.txtRivalutazioneEquoCanone = QStringLiteral("11.042.500");
    s.txtRivalutazioneEquoCanoneE = QStringLiteral("5.702,98");
    s.txtIntLegSuCapitale = QStringLiteral("3.221.918");
    s.txtIntLegSuCapitaleE = QStringLiteral("1.663,98");
    s.txtSommaCapitaleInteressi = QStringLiteral("13.221.918");
    s.txtSommaCapitaleInteressiE = QStringLiteral("6.828,55");
    s.lblPercRivalutazione = QStringLiteral("(+13,9%)");
    s.lblPercEC = QStringLiteral("(+10,425%)");
    s.lblPercInt = QStringLiteral("(+32,2192%)");
    // The periods add up to the 32.2192% above: 10% x 716/365 = 19.6164, 5% x 730/365 = 10 and
    // 2.5% x 380/365 = 2.6027. The first period leaves out its starting day, while the later ones
    // count both ends.
    s.periodi = {{QStringLiteral("15-01-1995"), QStringLiteral("31-12-1996"), QStringLiteral("10,0000"),
                  QStringLiteral("716")},
                 {QStringLiteral("01-01-1997"), QStringLiteral("31-12-1998"), QStringLiteral("5,0000"),
                  QStringLiteral("730")},
                 {QStringLiteral("01-01-1999"), QStringLiteral("15-01-2000"), QStringLiteral("2,5000"),
                  QStringLiteral("380")}};
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallaInvioSulPulsante(app);
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    // Removed when main returns, so it outlasts the preview, which runs inside the return
    // statements below.
    QTemporaryDir dir;
    strCartellaProgramma = dir.path();
    sys::setSettingsFile(dir.filePath(QStringLiteral("impostazioni.ini")));
    strNomeProdotto = QStringLiteral("Vestro Zuzovirez");
    const QString quale = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("rivalutazione");

    if (quale == QLatin1String("usura")) {
        // Seven cells a row, in the order of the usury grid: key, period from, period to,
        // category, amount range, average rate, threshold rate. Row 3 holds "10,300" and
        // "15,4286"; arg() writes a decimal point, hence the replacement by a comma.
        RigheGriglia righe;
        for (int i = 0; i < 40; ++i)
            righe << QStringList{QString::number(i),
                                 QStringLiteral("01-04-2010"),
                                 QStringLiteral("30-06-2010"),
                                 QStringLiteral("Aperture di credito in conto corrente"),
                                 i % 2 ? QStringLiteral("oltre €. 5.000,00")
                                       : QStringLiteral("fino a €. 5.000,00"),
                                 QStringLiteral("%1").arg(10 + i / 10.0, 0, 'f', 3).replace('.', ','),
                                 QStringLiteral("%1").arg(15 + i / 7.0, 0, 'f', 4).replace('.', ',')};
        return MostraReport(QStringLiteral("StampaTassiUsura"),
                            [righe](print::Document &doc, AnteprimaStampa &) {
                                // Two empty dates ask for the whole archive, with the period
                                // columns and without the period line.
                                CorpoStampaUsura(doc, QString(), QString(), righe);
                            });
    }
    if (quale == QLatin1String("euribor")) {
        RigheGriglia righe;
        for (int i = 0; i < 60; ++i) {
            QStringList r{QDate(2005, 1, 3).addDays(i).toString(QStringLiteral("dd-MM-yyyy"))};
            // Fifteen rates follow the date, which makes sixteen cells. The third rate stays empty
            // to show a column without fixings; row 10 has 2 + 0.010 + 0.04 = 2.050 at k = 4.
            for (int k = 0; k < 15; ++k)
                r << (k == 2 ? QString() : QStringLiteral("%1").arg(2 + i / 1000.0 + k / 100.0, 0, 'f', 3));
            righe << r;
        }
        return MostraReport(QStringLiteral("StampaEuribor"),
                            [righe](print::Document &doc, AnteprimaStampa &) {
                                CorpoStampaEuribor(doc, QStringLiteral("2005"), righe);
                            });
    }
    return MostraReport(QStringLiteral("StampaRivalutazione"), [](print::Document &doc, AnteprimaStampa &) {
        CorpoStampaRivalutazione(doc, rivalutazione(), QStringLiteral("€"), 1);
    });
}
