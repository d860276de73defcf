/*
 * Turns the fields of a quick revaluation into checks, figures and ready Italian texts, without
 * touching a window. The expected order is the required-field check, then the late-payment and
 * scala mobile notices, then the computation, which relies on valid dates and a sum other than
 * zero. The computation takes index values and a coefficient, derives a rounded percentage,
 * applies it to the sum, adds the interest separately on the original sum and formats the results.
 * The summary and the explanatory text are built from the same input; the latter also takes the
 * window's finished figures instead of computing them again. The number of the interest option
 * ties together the captions, the points, the computation and the wording.
 */
#include "calculators/revaluation/RivalutazioneRapida.h"
#include "common/core/ArrotondamentoIstat.h"

#include "calculators/common/Euro.h"
#include "casefile/computation/Indici.h"
#include "casefile/computation/Numeri.h"
#include "common/core/Format.h"
#include "common/core/TestoTasso.h"
#include "common/core/Valori.h"
#include "common/globals/Globals.h"
#include "startup/costanti/Costanti.h"

namespace calcolatori
{

namespace
{

QString numero(double v)
{
    return calcolo::TestoNumeroRegionale(v);
}

// Builds a neutral index of value 1 for a computation without a series, so that the result still
// shows a year and month for each date. The date must be valid: month() is 0 for an invalid QDate,
// and the subtraction would then point outside the table of month names.
IndiceIstat indiceDaData(const QDate &d)
{
    IndiceIstat i;
    i.dblValore = 1;
    i.intAnno = d.year();
    i.strMese = ColonneMesiIndice()[size_t(d.month() - 1)];
    i.bAggiornato = true;
    return i;
}

// The points of the late-payment options (2: +7, 3: +9, 4: +8); 0 for the others.
int puntiOpzione(int opzioneInteressi)
{
    switch (opzioneInteressi) {
    case 2: return 7;
    case 3: return 9;
    case 4: return 8;
    default: return 0;
    }
}

} // namespace

double TassoConvenzionale(const QString &testo)
{
    // Rounding here, at the one place that reads the rate, keeps the interest and the printed rate
    // in step: 3.33336 becomes 3.3334 for both.
    return RoundHalfAwayFromZero(ValoreCampo(testo), 4);
}

QString TestoTassoConvenzionale(const QString &testo)
{
    return TestoTassoStampato(TassoConvenzionale(testo));
}

// The position of each caption is the value of opzioneInteressi. A change of order or a new entry
// must also be made in puntiOpzione and in the switches of the computation, the summary and the
// explanatory text.
const std::array<QString, 5> arrOpzioniInteressiRivalutazione = {
    QStringLiteral("Legale"),
    QStringLiteral("Convenzionale"),
    QStringLiteral("mora commerc.\r\n(D.Lgs 231/02) +7 punti"),
    QStringLiteral("mora commerc.\r\n(D.Lgs 231/02) +9 punti"),
    QStringLiteral("mora commerc.\r\n(D.Lgs 192/2012) +8 punti"),
};

// Checks the dates first and returns their specific message at once; only then does it look for
// missing fields. The message for missing fields always lists all four, while the focus goes to
// the first one missing in the order of the list.
std::optional<AvvisoCampi> ControllaCampiRivalutazione(const DatiRivalutazione &d)
{
    AvvisoCampi a;
    if (const auto date = ControllaDatePeriodo(d.dataInizio, d.dataFine)) {
        a.messaggio = date->messaggio;
        a.campo = date->data == 0 ? CampoRivalutazione::DataInizio : CampoRivalutazione::DataFine;
        return a;
    }
    const bool manca1 = !DataPeriodo(d.dataInizio).isValid();
    const bool manca2 = !DataPeriodo(d.dataFine).isValid();
    // A sum of zero counts as not given. The computation depends on this, since it divides the
    // interest by the sum to get a percentage.
    const bool manca3 = d.somma == 0;
    // The rate is required only with the conventional option; with the other options the field may
    // stay empty.
    const bool manca4 = d.opzioneInteressi == 1 && ValoreCampo(d.tassoConvenzionale) == 0;
    if (!manca1 && !manca2 && !manca3 && !manca4)
        return std::nullopt;
    a.messaggio = QStringLiteral(
        "I campi sottoindicati sono obbligatori:\r-- Data da cui far decorrere il calcolo\r-- Data finale\r"
        "-- Somma da rivalutare\r-- Tasso di interesse convenzionale");
    a.campo = manca1   ? CampoRivalutazione::DataInizio
              : manca2 ? CampoRivalutazione::DataFine
              : manca3 ? CampoRivalutazione::Somma
                       : CampoRivalutazione::TassoConvenzionale;
    return a;
}

// The legal and conventional options pass 0 points. The test looks at the start date alone, not at
// the end of the period.
AvvisoMora AvvisoMoraRivalutazione(const DatiRivalutazione &d)
{
    return tabelle::AvvisoMoraDellaData(puntiOpzione(d.opzioneInteressi), DataPeriodo(d.dataInizio));
}

QString TestoAvvisoMora(AvvisoMora avviso, int opzioneInteressi)
{
    return tabelle::TestoAvvisoMora(avviso, puntiOpzione(opzioneInteressi), true);
}

bool NotaScalaMobileRivalutazione(const DatiRivalutazione &d)
{
    return NotaScalaMobile(SerieOpzioneRivalutazione(d.opzioneIndice), d.dataInizio, d.dataFine);
}

double VariazionePercentuale(double coefficiente, int arrotondamentoISTAT)
{
    // A coefficient of 1.0537 gives 5.37, rounded to 5.4, or kept as 5.37 with method 0. A
    // coefficient of 0.98 would give -2 and is raised to 0, so a fall in prices does not reduce
    // the sum.
    double x = coefficiente * 100 - 100;
    if (x < 0)
        x = 0;
    return RoundHalfAwayFromZero(x, arrotondamentoISTAT != 0 ? 1 : 4);
}

double VariazioneSettantacinquePerCento(double indiceInizio, double indiceFine, double coefficienteCorrezione,
                                        int arrotondamentoISTAT)
{
    // Works from the two index values, not from the finished revaluation coefficient, so the
    // starting index must not be 0. From 102.5 to 110.3 the ratio is 1.07610; with a correction
    // coefficient of 1 the change is 7.61, rounded to 7.6, and three quarters of it are 5.7.
    // Method 0 keeps 7.61 and gives 5.7075.
    const double r = RoundHalfAwayFromZero(indiceFine / indiceInizio, 5);
    double x = r * coefficienteCorrezione * 100 - 100;
    if (x < 0)
        x = 0;
    // The variation is rounded as the whole one is (one decimal, four with
    // the former method); three quarters of it are then exact at two more.
    const int decimali = arrotondamentoISTAT != 0 ? 1 : 4;
    x = RoundHalfAwayFromZero(x, decimali);
    return RoundHalfAwayFromZero(x / 100 * 75, decimali + 2);
}

// Fills one result in steps that build on each other: indexes, percentages, amounts, interest,
// then texts. The texts must come last because they format the values set before them.
CalcoloRivalutazione CalcolaRivalutazioneRapida(const DatiRivalutazione &d, int arrotondamentoISTAT)
{
    CalcoloRivalutazione c;
    const QDate inizio = DataPeriodo(d.dataInizio);
    const QDate fine = DataPeriodo(d.dataFine);
    // With a series, the call fills the index part of the result and returns the series code.
    // Without one, the code stays -1, both indexes are the neutral ones and the revaluation is
    // marked grey.
    if (const auto serie = SerieOpzioneRivalutazione(d.opzioneIndice)) {
        c.codiceIndice = LeggiIndiciPeriodo(c, *serie, d.dataInizio, d.dataFine, d.oggi);
    } else {
        c.indiceInizio = indiceDaData(inizio);
        c.indiceFine = indiceDaData(fine);
        c.rivalutazioneGrigia = true;
    }

    const double a = d.somma;
    c.percentuale = VariazionePercentuale(c.coefficienteRivalutazione, arrotondamentoISTAT);
    c.percentuale75 = VariazioneSettantacinquePerCento(c.indiceInizio.dblValore, c.indiceFine.dblValore,
                                                       c.coefficienteCorrezione, arrotondamentoISTAT);
    // The amounts come from the percentage already rounded and are themselves rounded to whole
    // units, so they agree with the percentage on show. A sum of 1,000,000 at 5.4 gives 54,000 and
    // a total of 1,054,000; the unrounded 5.37 would give 53,700.
    c.rivalutazione75 = RoundHalfAwayFromZero(a / 100 * c.percentuale75, 0);
    c.sommaRivalutata75 = a + c.rivalutazione75;
    c.rivalutazione = RoundHalfAwayFromZero(a / 100 * c.percentuale, 0);
    c.sommaRivalutata = a + c.rivalutazione;

    // The capital and the rate as typed: a single would lose units of a
    // capital past 16.777.216 and the fourth decimal of a rate.
    const double capitale = a;
    switch (d.opzioneInteressi) {
    case 1:
        c.periodi = InteresseSemplice(d.dataInizio, d.dataFine, capitale, TassoConvenzionale(d.tassoConvenzionale),
                                      d.primoGiornoProduttivo);
        break;
    case 2:
    case 3:
    case 4:
        // These points repeat the mapping in puntiOpzione, which the notices use. The two must
        // change together, or the notice would speak of a different rate from the one applied.
        c.periodi = CalcolaInteressiTassoMora(d.dataInizio, d.dataFine, capitale,
                                              d.opzioneInteressi == 2   ? 7
                                              : d.opzioneInteressi == 3 ? 9
                                                                        : 8,
                                              d.primoGiornoProduttivo);
        break;
    // Option 0 lands here, and so does a number outside the known options, which is therefore
    // computed at the legal rate.
    default:
        c.periodi = CalcolaInteressiTassoLegale(d.dataInizio, d.dataFine, capitale, d.primoGiornoProduttivo);
        break;
    }
    c.interessi = c.periodi.interessi;
    const bool convenzionale = d.opzioneInteressi == 1;
    // The summary sets the same two captions with the same conditions; a change of wording belongs
    // in both places.
    c.lblIntSuCapitalePuro = convenzionale ? QStringLiteral("Interessi convenzionali sul capitale")
                                           : QStringLiteral("Interessi sul capitale");
    c.lblSommaCapitaleInteressi = convenzionale
                                      ? QStringLiteral("Capitale + interessi convenzionali maturati")
                                      : QStringLiteral("Capitale + interessi maturati");

    ScriviTestiIndici(c, arrotondamentoISTAT);
    c.txtRivalutazione = Format(c.rivalutazione, QStringLiteral("#,##0"));
    c.lblPercRivalutazione = QStringLiteral("(+") + numero(c.percentuale) + QStringLiteral("%)");
    c.txtSommaRivalutata = Format(c.sommaRivalutata, QStringLiteral("#,##0"));
    // The 75% figures are computed for each series but shown only for this one. With no series the
    // code is -1, so the field is left empty and marked grey.
    if (c.codiceIndice == Valore(CodiceSerie::CostoVita)) {
        // This field holds the whole revalued amount, the sum plus 75% of the change, whereas
        // txtRivalutazione holds only the increase.
        c.txtRivalutazioneEquoCanone = Format(c.sommaRivalutata75, QStringLiteral("#,##0"));
        c.lblPercEC = QStringLiteral("(+") + numero(c.percentuale75) + QStringLiteral("%)");
    } else {
        c.equoCanoneGrigio = true;
    }
    c.txtIntLegSuCapitale = Format(c.interessi, QStringLiteral("#,##0"));
    // Interest as a share of the original sum: 50,000 on 1,000,000 is 5 per cent, written with
    // four decimals.
    c.lblPercInt = QStringLiteral("(+") + Format(c.interessi / a * 100, QStringLiteral("##0.0000")) +
                   QStringLiteral("%)");
    c.txtSommaCapitaleInteressi = Format(a + c.interessi, QStringLiteral("#,##0"));

    // The first two entries of the list are passed over, so a list of two entries or fewer gives
    // no rows. The filter affects the table only: the total interest was taken from the periods'
    // own result above.
    for (int i = 2; i < c.periodi.periodi.size(); ++i) {
        // A period of no days (an end date on the eve of a new rate) bears nothing.
        const PeriodoInteressi &p = c.periodi.periodi.at(i);
        if (p.tasso > 0 && p.giorni != 0)
            c.righeTassi << Format(p.inizio, QStringLiteral("dd-mm-yyyy")) + QLatin1Char('\t') +
                                Format(p.fine, QStringLiteral("dd-mm-yyyy")) + QLatin1Char('\t') +
                                TestoTassoStampato(p.tasso) +
                                QLatin1Char('\t') +
                                FormattaValore(double(p.giorni), QStringLiteral("###,##0"));
    }
    return c;
}

QString NomeIndiceRivalutazione(const DatiRivalutazione &d)
{
    // The cast turns a negative position into a very large number, so the single comparison below
    // catches both ends of the range and returns an empty name.
    const size_t opzione = size_t(Posizione(d.opzioneIndice));
    if (opzione >= arrOpzioniIndiceRivalutazione.size())
        return QString();
    return NomeIndiceUsato(arrOpzioniIndiceRivalutazione[opzione], SerieOpzioneRivalutazione(d.opzioneIndice),
                           d.dataInizio, d.dataFine);
}

RiepilogoRivalutazione RiepilogaRivalutazione(const DatiRivalutazione &d, const QString &simboloEuro)
{
    RiepilogoRivalutazione r;
    // Assigns only the base part of the summary, which leaves the interest captions of the derived
    // type to be set below.
    static_cast<RiepilogoPeriodo &>(r) =
        RiepilogaPeriodo(d.dataInizio, d.dataFine, d.sommaE, d.somma, NomeIndiceRivalutazione(d), simboloEuro);
    // Default captions for all the options; only the conventional case replaces them. An unknown
    // option keeps them and leaves lblInteresse empty.
    r.lblIntSuCapitalePuro = QStringLiteral("Interessi sul capitale");
    r.lblSommaCapitaleInteressi = QStringLiteral("Capitale + interessi maturati");
    switch (d.opzioneInteressi) {
    case 0:
        r.lblInteresse = QStringLiteral("Legale");
        break;
    case 1:
        r.lblInteresse =
            QStringLiteral("Convenzionale al ") + TestoTassoConvenzionale(d.tassoConvenzionale) + QStringLiteral("%");
        r.lblIntSuCapitalePuro = QStringLiteral("Interessi convenzionali sul capitale");
        r.lblSommaCapitaleInteressi = QStringLiteral("Capitale + interessi convenzionali maturati");
        break;
    case 2:
        r.lblInteresse = QStringLiteral("Mora commerciale (D.Lgs. 231/2002) + 7 punti");
        break;
    case 3:
        r.lblInteresse = QStringLiteral("Mora commerciale (D.Lgs. 231/2002) + 9 punti");
        break;
    case 4:
        r.lblInteresse = QStringLiteral("Mora commerciale (D.Lgs. 192/2012) + 8 punti");
        break;
    default:
        break;
    }
    return r;
}

QString NotaRisultatoRivalutazione()
{
    return QStringLiteral("N.B.: Utilizzare la procedura \"calcolo completo\"\r"
                          "1) per imputazione di eventuali pagamenti;\r"
                          "2) per maturazione di nuovi capitali;\r"
                          "3) per calcolare interessi sulle somme via via rivalutate (S.Un. 1712/95);\r"
                          "4) per applicare tassi o indici ISTAT speciali.");
}

// Builds the text from figures already formatted for the window, so that the clipboard cannot
// differ from the screen through a second rounding. Only the sum, the dates, the rate and the
// index name come from the input data.
QString TestoMotivazioneRivalutazione(const DatiRivalutazione &d, const FigureRivalutazione &f,
                                      const QString &simboloEuro, int arrotondamentoISTAT)
{
    // t names the rate inside the interest sentence and k explains where it comes from.
    QString t, k;
    switch (d.opzioneInteressi) {
    case 0:
        t = QStringLiteral("legale");
        k = QStringLiteral("considerando i tassi legali pubblicati con D.M. e succedutisi nel periodo");
        break;
    case 1:
        t = QStringLiteral("convenzionale");
        k = QStringLiteral("considerando il tasso convenuto del ") + TestoTassoConvenzionale(d.tassoConvenzionale) +
            QStringLiteral("% annuo");
        break;
    case 2:
        t = QStringLiteral("di mora commerciale (d.lgs. 231/2002) + 7 punti");
        break;
    case 3:
        t = QStringLiteral("di mora commerciale (d.lgs. 231/2002) + 9 punti");
        break;
    case 4:
        t = QStringLiteral("di mora commerciale (d.lgs. 192/2012) + 8 punti");
        break;
    default:
        break;
    }
    // The three late-payment options share one explanation, so it is set once here and not in each
    // case.
    if (d.opzioneInteressi >= 2 && d.opzioneInteressi <= 4)
        k = QStringLiteral("considerando i tassi pubblicati semestralmente dalla BCE");

    const auto importo = [](const QString &testo) { return Format(testo, QStringLiteral("#,##0.00")); };
    // The percentage labels are made with brackets for the window, as in "(+5,4%)"; inside a
    // sentence only "+5,4%" is wanted.
    const auto senzaParentesi = [](QString s) { return s.remove(QLatin1Char('(')).remove(QLatin1Char(')')); };
    const QString &e = simboloEuro;
    const QString s = Format(d.sommaE, QStringLiteral("#,##0.00"));
    const QString n = NomeIndiceRivalutazione(d);
    const QString &d1 = d.dataInizio;
    const QString &d2 = d.dataFine;
    const QString p = senzaParentesi(f.lblPercRivalutazione);

    // Each entry is one line of the text, and empty strings make the blank lines. Since + binds
    // tighter than <<, a long chain of + is a single entry; a << placed inside it would split the
    // sentence and change the number of lines.
    QStringList righe;
    righe << QStringLiteral("RIVALUTAZIONE") << QString();
    righe << QStringLiteral("Sulla somma capitale di ") + e + QStringLiteral(" ") + s +
                 QStringLiteral(" va calcolata la ") +
                 QStringLiteral("rivalutazione monetaria secondo gli indici ISTAT ") + n +
                 QStringLiteral(" ") + QStringLiteral("dal ") + d1 + QStringLiteral(" al ") + d2 +
                 QStringLiteral("; tale rivalutazione è pari ad ") + e + QStringLiteral(" ") +
                 importo(f.txtRivalutazioneE) + QStringLiteral(" corrispondente in percentuale al ") + p +
                 QStringLiteral(" ") + QStringLiteral("della somma capitale (indice iniziale = ") +
                 IndiceConPeriodo(f.txtIndiceInizio, f.lblPeriodoInizio) +
                 QStringLiteral(" - indice finale = ") + IndiceConPeriodo(f.txtIndiceFine, f.lblPeriodoFine) +
                 QStringLiteral(" - ") + QStringLiteral("coefficiente di raccordo = ") +
                 f.txtCoeffCorrezione + QStringLiteral(" [") + FraseArrotondamentoISTAT(arrotondamentoISTAT) +
                 QStringLiteral("]).");
    righe << QString();
    righe << QStringLiteral(
                 "In totale la somma capitale e la rivalutazione maturata ammontano, alla data del ") +
                 d2 + QStringLiteral(", ad ") + e + QStringLiteral(" ") + importo(f.txtSommaRivalutataE) +
                 QStringLiteral(".");
    righe << QString() << QString() << QString();
    righe << QStringLiteral("INTERESSI") << QString();
    righe << QStringLiteral("Sulla somma capitale di ") + e + QStringLiteral(" ") + s +
                 QStringLiteral(" vanno calcolati ") + QStringLiteral("gli interessi al tasso ") + t +
                 QStringLiteral(" dal ") + d1 + QStringLiteral(" al ") + d2 + QStringLiteral(". ") +
                 QStringLiteral("Tali interessi, ") + k + QStringLiteral(", ") +
                 QStringLiteral("ammontano ad ") + e + QStringLiteral(" ") + importo(f.txtIntLegSuCapitaleE) +
                 QStringLiteral(".");
    righe << QString();
    righe << QStringLiteral("In totale la somma capitale e gli interessi maturati alla data del ") + d2 +
                 QStringLiteral(" ") + QStringLiteral("sono pari a complessivi ") + e + QStringLiteral(" ") +
                 importo(f.txtSommaCapitaleInteressiE) + QStringLiteral(".");
    righe << QString() << QString() << QString();
    righe << QStringLiteral("EQUO CANONE NON ABITATIVO") << QString();
    righe << QStringLiteral(
                 "La disciplina dell'articolo 32 della legge n. 392/1978 prevede che l'aggiornamento "
                 "ISTAT dev'essere ") +
                 QStringLiteral(
                     "previsto con apposita clausola e non può operare in misura superiore al 75% della "
                     "variazione ISTAT.");
    righe << QString();
    righe
        << QStringLiteral(
               "Sulla base della pubblicazione dei dati ISTAT sulla \"Gazzetta Ufficiale\" la variazione ") +
               QStringLiteral("percentuale della data ") + d1 + QStringLiteral(" rispetto al ") + d2 +
               QStringLiteral(" risulta ") + QStringLiteral("complessivamente (per l'intero) pari al ") + p +
               QStringLiteral(".");
    // The percentage here is the reduced one from lblPercEC, while the sentence before quotes the
    // full change in p. The closing amount is the revalued rent as a total, not the increase.
    righe << QStringLiteral("Il canone di locazione (uso non abitativo) che alla data del ") + d1 +
                 QStringLiteral(" ") + QStringLiteral("era di ") + e + QStringLiteral(" ") + s +
                 QStringLiteral(" viene rivalutato nella misura ") +
                 QStringLiteral(
                     "ridotta del 75% della intera variazione ISTAT intervenuta. Di conseguenza il canone "
                     "base viene rivalutato ") +
                 QStringLiteral("del ") + senzaParentesi(f.lblPercEC) +
                 QStringLiteral(" (il 75% dell'intera variazione "
                                "ISTAT) ed in termini ") +
                 QStringLiteral("monetari il canone rivalutato è pari a complessivi ") + e +
                 QStringLiteral(" ") + importo(f.txtRivalutazioneEquoCanoneE) + QStringLiteral(".");
    QString testo;
    // The line ending is added after every entry, the last included; joining the list with a
    // separator would leave the final line without one.
    for (const QString &r : righe)
        testo += r + QStringLiteral("\r\n");
    return testo;
}

} // namespace calcolatori
