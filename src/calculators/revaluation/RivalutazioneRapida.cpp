#include "calculators/revaluation/RivalutazioneRapida.h"
#include "common/core/ArrotondamentoIstat.h"

#include "calculators/common/Euro.h"
#include "casefile/computation/Indici.h"
#include "casefile/computation/Numeri.h"
#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/core/Valori.h"
#include "common/globals/Globals.h"
#include "startup/costanti/Costanti.h"
#include "startup/costanti/SerieIndici.h"

namespace calcolatori
{

namespace
{

const QChar CR(u'\r');
const QDate cambioScalaMobile(1997, 12, 31);
const char *const mesi[12] = {"GEN", "FEB", "MAR", "APR", "MAG", "GIU",
                              "LUG", "AGO", "SET", "OTT", "NOV", "DIC"};

QDate data(const QString &testo)
{
    QDate d;
    return LeggiData(testo, &d) ? d : QDate();
}

bool vuota(const QString &testo)
{
    return DataVuota(testo) || !data(testo).isValid();
}

QString numero(double v)
{
    return calcolo::TestoNumeroRegionale(v);
}

QString periodo(const IndiceIstat &i)
{
    return QStringLiteral("(") + i.strMese + QStringLiteral(" ") + QString::number(i.intAnno) +
           QStringLiteral(")");
}

IndiceIstat indiceDaData(const QDate &d)
{
    IndiceIstat i;
    i.dblValore = 1;
    i.intAnno = d.year();
    i.strMese = QString::fromLatin1(mesi[d.month() - 1]);
    i.bAggiornato = true;
    return i;
}

const QString regolaNormativa192 =
    QStringLiteral("REGOLA NORMATIVA\r"
                   "DECRETO LEGISLATIVO 9 novembre 2012, n. 192\r"
                   "Art. 3\r"
                   "Disposizioni finali\r"
                   "1. Le disposizioni di cui al presente decreto legislativo si applicano alle\r"
                   "transazioni commerciali concluse a decorrere dal 1° gennaio 2013.\r"
                   "... omissis ...");

} // namespace

const std::array<QString, 11> arrOpzioniIndiceRivalutazione = {
    QStringLiteral("c.d. c&osto della vita (famiglie operai ed impiegati: FOI)"),
    QStringLiteral("Indici scala &mobile-sindacali (fino al 31/12/1997)"),
    QStringLiteral("Pre&zzi al consumo - (Intera Collettività Nazionale: NIC)"),
    NomeSerieIndice(3),
    NomeSerieIndice(4),
    QStringLiteral("c.d. costo della vita (famiglie operai ed impiegati: FOI) Prov. Bolzano"),
    QStringLiteral("Costo delle costruzioni residenziali Prov. Bolzano"),
    QStringLiteral("&Nessun calcolo di rivalutazione monetaria"),
    NomeSerieIndice(7),
    NomeSerieIndice(8),
    NomeSerieIndice(9),
};

// Option k computes on index k up to 6 and on index k - 1 after "Nessun
// calcolo" (7).
const std::array<QDate, 11> arrInizioOpzioniIndiceRivalutazione = {
    InizioSerieIndice(0), InizioSerieIndice(1), InizioSerieIndice(2), InizioSerieIndice(3),
    InizioSerieIndice(4), InizioSerieIndice(5), InizioSerieIndice(6), QDate(),
    InizioSerieIndice(7), InizioSerieIndice(8), InizioSerieIndice(9),
};

const std::array<QString, 5> arrOpzioniInteressiRivalutazione = {
    QStringLiteral("Legale"),
    QStringLiteral("Convenzionale"),
    QStringLiteral("mora commerc.\r\n(D.Lgs 231/02) +7 punti"),
    QStringLiteral("mora commerc.\r\n(D.Lgs 231/02) +9 punti"),
    QStringLiteral("mora commerc.\r\n(D.Lgs 192/2012) +8 punti"),
};

std::array<bool, 11> OpzioniIndiceDisponibili(const QDate &inizio, const QDate &fine)
{
    std::array<bool, 11> r{};
    for (size_t i = 0; i < r.size(); ++i) {
        const QDate &d = arrInizioOpzioniIndiceRivalutazione[i];
        r[i] = !d.isValid() || (inizio >= d && fine >= d);
    }
    return r;
}

QString SenzaAcceleratore(const QString &caption)
{
    QString s = caption;
    return s.remove(QLatin1Char('&'));
}

std::optional<AvvisoCampi> ControllaCampiRivalutazione(const DatiRivalutazione &d)
{
    const bool manca1 = vuota(d.dataInizio);
    const bool manca2 = vuota(d.dataFine);
    const bool manca3 = d.somma == 0;
    const bool manca4 = d.opzioneInteressi == 1 && ValoreCampo(d.tassoConvenzionale) == 0;
    AvvisoCampi a;
    if (!manca1 && !manca2 && data(d.dataInizio) > data(d.dataFine)) {
        a.messaggio = TestoDataInizialeSuccessiva();
        a.campo = CampoRivalutazione::DataInizio;
        return a;
    }
    // "Calcola" checks the dates as leaving them does: a date typed and never
    // left, or one before the indexes, is refused here too.
    if (const auto campo = DataAnterioreAgliIndici(d.dataInizio, d.dataFine)) {
        a.messaggio = TestoAvvisoDateRivalutazione();
        a.campo = *campo == 0 ? CampoRivalutazione::DataInizio : CampoRivalutazione::DataFine;
        return a;
    }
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

std::optional<int> DataAnterioreAgliIndici(const QString &dataInizio, const QString &dataFine)
{
    if (const QDate i = data(dataInizio); i.isValid() && i < dtInizioIndici)
        return 0;
    if (const QDate f = data(dataFine); f.isValid() && f < dtInizioIndici)
        return 1;
    return std::nullopt;
}

QString TestoIndiceMancante(const QString &didascaliaIndice, const QString &alla)
{
    return QStringLiteral("L'indice \"%1\" non è disponibile al %2").arg(SenzaAcceleratore(didascaliaIndice), alla);
}

QString TestoDataInizialeSuccessiva()
{
    return QStringLiteral("La data iniziale non può essere\rsuccessiva alla data finale");
}

AvvisoMora AvvisoMoraRivalutazione(const DatiRivalutazione &d)
{
    const QDate inizio = data(d.dataInizio);
    if (!inizio.isValid())
        return AvvisoMora::Nessuno;
    const bool dl231 = d.opzioneInteressi == 2 || d.opzioneInteressi == 3;
    if (dl231 && inizio < QDate(2002, 8, 8))
        return AvvisoMora::Anteriore231;
    if (dl231 && inizio >= QDate(2013, 1, 1))
        return AvvisoMora::Successivo192;
    if (d.opzioneInteressi == 4 && inizio < QDate(2013, 1, 1))
        return AvvisoMora::Anteriore192;
    return AvvisoMora::Nessuno;
}

QString TestoAvvisoMora(AvvisoMora avviso, int opzioneInteressi)
{
    switch (avviso) {
    case AvvisoMora::Nessuno:
        return QString();
    case AvvisoMora::Anteriore231:
        return QStringLiteral("La data di decorrenza iniziale impostata dall'utente non è\r"
                              "giuridicamente compatibile con il calcolo della mora\r"
                              "commerciale.\r"
                              "Infatti l'art. 11 del d.lg. 9 ottobre 2002, n. 231 (G.U.\r"
                              "23 ottobre 2002, n. 249) esclude la applicabilità del tasso\r"
                              "di mora commerciale per le obbligazioni anteriori al giorno\r"
                              "8 agosto 2002.\r"
                              "Si consiglia di impostare nuovamente gli elementi del calcolo.\r"
                              "\r"
                              "REGOLA NORMATIVA\r"
                              "Art. 11, d.lg. 231/2002\r"
                              "Norme transitorie finali. - 1. Le disposizioni del presente\r"
                              "decreto non si applicano ai contratti conclusi prima dell'8\r"
                              "agosto 2002.\r"
                              "2. Sono fatte salve le vigenti disposizioni del codice civile e\r"
                              "delle leggi speciali che contengono una disciplina più\r"
                              "favorevole per il creditore.\r"
                              "... omissis ...");
    case AvvisoMora::Successivo192:
        return QStringLiteral("L'utente ha inserito una data di decorrenza successiva al 31-12-2012,\r"
                              "ma ha scelto il tasso di mora di ") +
               (opzioneInteressi == 2 ? QStringLiteral("+7") : QStringLiteral("+9")) +
               QStringLiteral(" punti percentuali che è\r"
                              "ricollegato alla utilizzazione del tasso previsto dal D.Lgs 231/2002\r"
                              "e non a quella successiva del D.Lgs 192/2012 (+8 punti).\r"
                              "Controllare la correttezza giuridica della scelta compiuta.\r"
                              "\r") +
               regolaNormativa192;
    case AvvisoMora::Anteriore192:
        return QStringLiteral("L'utente ha inserito una data di decorrenza anteriore al 1-1-2013,\r"
                              "ma ha scelto il tasso di mora di +8 punti percentuali che è\r"
                              "ricollegato alla utilizzazione del tasso previsto dal D.Lgs 192/2012.\r"
                              "Controllare la correttezza giuridica della scelta compiuta.\r"
                              "\r") +
               regolaNormativa192;
    }
    return QString();
}

QStringList PulsantiAvvisoMora(AvvisoMora avviso)
{
    if (avviso == AvvisoMora::Anteriore231)
        return {QStringLiteral("Prosegui")};
    return {QStringLiteral("Conferma e Prosegui"), QStringLiteral("Riproponi la selezione")};
}

bool NotaScalaMobileRivalutazione(const DatiRivalutazione &d)
{
    return d.opzioneIndice == 1 && data(d.dataInizio) < cambioScalaMobile &&
           data(d.dataFine) > cambioScalaMobile;
}

QString TestoNotaScalaMobile()
{
    return QStringLiteral("N.B.: Fino al 31 dicembre 1997 la rivalutazione è calcolata con gli indici "
                          "della \"scala mobile\"; dal 1° gennaio 1998 (L. 449/97) è calcolata "
                          "automaticamente con i diversi indici del \"costo della vita\" "
                          "(la rivalutazione indicata è quella complessiva)");
}

double VariazionePercentuale(double coefficiente, int arrotondamentoISTAT)
{
    double x = coefficiente * 100 - 100;
    if (x < 0)
        x = 0;
    return RoundHalfAwayFromZero(x, arrotondamentoISTAT != 0 ? 1 : 4);
}

double VariazioneSettantacinquePerCento(double indiceInizio, double indiceFine, double coefficienteCorrezione,
                                        int arrotondamentoISTAT)
{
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

QString NomeIndiceUsato(std::span<const QString> didascalie, int opzione, const QString &dataInizio,
                        const QString &dataFine)
{
    if (opzione < 0 || opzione >= int(didascalie.size()))
        return QString();
    const QString &didascalia = didascalie[size_t(opzione)];
    if (opzione == 1) {
        const QDate inizio = data(dataInizio);
        const QDate fine = data(dataFine);
        const QString foi = SenzaAcceleratore(arrOpzioniIndiceRivalutazione[0]);
        if (inizio.isValid() && inizio >= cambioScalaMobile)
            return foi;
        if (inizio.isValid() && fine.isValid() && fine > cambioScalaMobile)
            return SenzaAcceleratore(didascalia) + QStringLiteral(" e ") + foi + QStringLiteral(" dal 01/01/1998");
    }
    return SenzaAcceleratore(didascalia);
}

TestiIndici ScriviTestiIndici(const IndiceIstat &inizio, const IndiceIstat &fine, double coefficienteCorrezione,
                              int arrotondamentoISTAT)
{
    TestiIndici t;
    if (!fine.bAggiornato)
        t.lblIndiceNonCorretto = QStringLiteral("ATTENZIONE") + CR +
                                 QStringLiteral("E' necessario aggiornare gli indici ISTAT") + CR +
                                 QStringLiteral("(ultimo indice disponibile: ") + fine.strMese +
                                 QStringLiteral(" ") + QString::number(fine.intAnno) + QStringLiteral(" = ") +
                                 numero(fine.dblValore) + QStringLiteral(")");
    t.txtIndiceInizio = numero(inizio.dblValore);
    t.lblPeriodoInizio = periodo(inizio);
    t.txtIndiceFine = numero(fine.dblValore);
    t.lblPeriodoFine = periodo(fine);
    t.txtCoeffCorrezione =
        Format(coefficienteCorrezione,
               arrotondamentoISTAT == 0 ? QStringLiteral("##0.0000") : QStringLiteral("##0.000000"));
    return t;
}

CalcoloRivalutazione CalcolaRivalutazioneRapida(const DatiRivalutazione &d, int arrotondamentoISTAT)
{
    CalcoloRivalutazione c;
    const QDate inizio = data(d.dataInizio);
    const QDate fine = data(d.dataFine);
    int k = d.opzioneIndice;
    if (k == 1 && inizio >= cambioScalaMobile)
        k = 0;

    if (k == OpzioneNessunaRivalutazione) {
        c.indiceInizio = indiceDaData(inizio);
        c.indiceFine = indiceDaData(fine);
        c.rivalutazioneGrigia = true;
    } else {
        const int codice = k <= 6 ? k : k - 1;
        c.codiceIndice = codice;
        const QString tabella = arrTabelleIndici[size_t(codice)];
        c.indiceInizio = UltimoIndiceDisponibile(d.dataInizio, tabella);
        const bool versoFoi = d.opzioneIndice == 1 && k == 1 && fine > cambioScalaMobile;
        c.indiceFine = UltimoIndiceDisponibile(d.dataFine, versoFoi ? arrTabelleIndici[0] : tabella);
        if (c.indiceInizio.dblValore == 0)
            throw ErroreCalcolo(ErrDatiMancanti, TestoIndiceMancante(arrOpzioniIndiceRivalutazione[size_t(k)],
                                                                     d.dataInizio));
        c.coefficienteCorrezione = CoefficienteDiCorrezione(d.dataInizio, d.dataFine, codice);
        c.coefficienteRivalutazione = CoefficienteRivalutazione(d.dataInizio, d.dataFine, codice);
    }

    const double a = d.somma;
    c.percentuale = VariazionePercentuale(c.coefficienteRivalutazione, arrotondamentoISTAT);
    c.percentuale75 = VariazioneSettantacinquePerCento(c.indiceInizio.dblValore, c.indiceFine.dblValore,
                                                       c.coefficienteCorrezione, arrotondamentoISTAT);
    c.rivalutazione75 = RoundHalfAwayFromZero(a / 100 * c.percentuale75, 0);
    c.sommaRivalutata75 = a + c.rivalutazione75;
    c.rivalutazione = RoundHalfAwayFromZero(a / 100 * c.percentuale, 0);
    c.sommaRivalutata = a + c.rivalutazione;

    const double capitale = double(float(a));
    switch (d.opzioneInteressi) {
    case 1:
        c.periodi =
            InteresseSemplice(d.dataInizio, d.dataFine, capitale,
                              double(float(ValoreCampo(d.tassoConvenzionale))), d.primoGiornoProduttivo);
        break;
    case 2:
    case 3:
    case 4:
        c.periodi = CalcolaInteressiTassoMora(d.dataInizio, d.dataFine, capitale,
                                              d.opzioneInteressi == 2   ? 7
                                              : d.opzioneInteressi == 3 ? 9
                                                                        : 8,
                                              d.primoGiornoProduttivo);
        break;
    default:
        c.periodi = CalcolaInteressiTassoLegale(d.dataInizio, d.dataFine, capitale, d.primoGiornoProduttivo);
        break;
    }
    c.interessi = c.periodi.interessi;
    const bool convenzionale = d.opzioneInteressi == 1;
    c.lblIntSuCapitalePuro = convenzionale ? QStringLiteral("Interessi convenzionali sul capitale")
                                           : QStringLiteral("Interessi sul capitale");
    c.lblSommaCapitaleInteressi = convenzionale
                                      ? QStringLiteral("Capitale + interessi convenzionali maturati")
                                      : QStringLiteral("Capitale + interessi maturati");

    const TestiIndici t =
        ScriviTestiIndici(c.indiceInizio, c.indiceFine, c.coefficienteCorrezione, arrotondamentoISTAT);
    c.lblIndiceNonCorretto = t.lblIndiceNonCorretto;
    c.txtIndiceInizio = t.txtIndiceInizio;
    c.lblPeriodoInizio = t.lblPeriodoInizio;
    c.txtIndiceFine = t.txtIndiceFine;
    c.lblPeriodoFine = t.lblPeriodoFine;
    c.txtCoeffCorrezione = t.txtCoeffCorrezione;
    c.txtRivalutazione = Format(c.rivalutazione, QStringLiteral("#,##0"));
    c.lblPercRivalutazione = QStringLiteral("(+") + numero(c.percentuale) + QStringLiteral("%)");
    c.txtSommaRivalutata = Format(c.sommaRivalutata, QStringLiteral("#,##0"));
    if (c.codiceIndice == 0) {
        c.txtRivalutazioneEquoCanone = Format(c.sommaRivalutata75, QStringLiteral("#,##0"));
        c.lblPercEC = QStringLiteral("(+") + numero(c.percentuale75) + QStringLiteral("%)");
    } else {
        c.equoCanoneGrigio = true;
    }
    c.txtIntLegSuCapitale = Format(c.interessi, QStringLiteral("#,##0"));
    c.lblPercInt = QStringLiteral("(+") + Format(c.interessi / a * 100, QStringLiteral("##0.0000")) +
                   QStringLiteral("%)");
    c.txtSommaCapitaleInteressi = Format(a + c.interessi, QStringLiteral("#,##0"));

    for (int i = 2; i < c.periodi.periodi.size(); ++i) {
        // A period of no days (an end date on the eve of a new rate) bears nothing.
        const PeriodoInteressi &p = c.periodi.periodi.at(i);
        if (p.tasso > 0 && p.giorni != 0)
            c.righeTassi << Format(p.inizio, QStringLiteral("dd-mm-yyyy")) + QLatin1Char('\t') +
                                Format(p.fine, QStringLiteral("dd-mm-yyyy")) + QLatin1Char('\t') +
                                FormattaValore(double(p.tasso), QStringLiteral("##0.0000")) +
                                QLatin1Char('\t') +
                                FormattaValore(double(p.giorni), QStringLiteral("###,##0"));
    }
    return c;
}

QString NomeIndiceRivalutazione(const DatiRivalutazione &d)
{
    return NomeIndiceUsato(arrOpzioniIndiceRivalutazione, d.opzioneIndice, d.dataInizio, d.dataFine);
}

QString TestoSommaRiepilogo(const QString &simboloEuro, double euro, double lire)
{
    return simboloEuro + QStringLiteral(". ") + Format(euro, QStringLiteral("#,##0.00")) + QStringLiteral(" (L. ") +
           Format(lire, QStringLiteral("#,##0")) + QStringLiteral(")");
}

RiepilogoRivalutazione RiepilogaRivalutazione(const DatiRivalutazione &d, const QString &simboloEuro)
{
    RiepilogoRivalutazione r;
    r.lblDataInizio = d.dataInizio;
    r.lblDataFine = d.dataFine;
    r.lblSomma = TestoSommaRiepilogo(simboloEuro, d.sommaE, d.somma);
    r.lblIndice = NomeIndiceRivalutazione(d);
    r.lblIntSuCapitalePuro = QStringLiteral("Interessi sul capitale");
    r.lblSommaCapitaleInteressi = QStringLiteral("Capitale + interessi maturati");
    switch (d.opzioneInteressi) {
    case 0:
        r.lblInteresse = QStringLiteral("Legale");
        break;
    case 1:
        r.lblInteresse = QStringLiteral("Convenzionale al ") +
                         Format(ValoreCampo(d.tassoConvenzionale), QStringLiteral("##0.0000")) +
                         QStringLiteral("%");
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

QString TestoMotivazioneRivalutazione(const DatiRivalutazione &d, const FigureRivalutazione &f,
                                      const QString &simboloEuro, int arrotondamentoISTAT)
{
    QString t, k;
    switch (d.opzioneInteressi) {
    case 0:
        t = QStringLiteral("legale");
        k = QStringLiteral("considerando i tassi legali pubblicati con D.M. e succedutisi nel periodo");
        break;
    case 1:
        t = QStringLiteral("convenzionale");
        k = QStringLiteral("considerando il tasso convenuto del ") +
            Format(ValoreCampo(d.tassoConvenzionale), QStringLiteral("##0.00")) + QStringLiteral("% annuo");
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
    if (d.opzioneInteressi >= 2 && d.opzioneInteressi <= 4)
        k = QStringLiteral("considerando i tassi pubblicati semestralmente dalla BCE");

    const auto importo = [](const QString &testo) { return Format(testo, QStringLiteral("#,##0.00")); };
    const auto senzaParentesi = [](QString s) { return s.remove(QLatin1Char('(')).remove(QLatin1Char(')')); };
    const QString &e = simboloEuro;
    const QString s = Format(d.sommaE, QStringLiteral("#,##0.00"));
    const QString n = NomeIndiceRivalutazione(d);
    const QString &d1 = d.dataInizio;
    const QString &d2 = d.dataFine;
    const QString p = senzaParentesi(f.lblPercRivalutazione);

    QStringList righe;
    righe << QStringLiteral("RIVALUTAZIONE") << QString();
    righe << QStringLiteral("Sulla somma capitale di ") + e + QStringLiteral(" ") + s +
                 QStringLiteral(" va calcolata la ") +
                 QStringLiteral("rivalutazione monetaria secondo gli indici ISTAT ") + n +
                 QStringLiteral(" ") + QStringLiteral("dal ") + d1 + QStringLiteral(" al ") + d2 +
                 QStringLiteral("; tale rivalutazione è pari ad ") + e + QStringLiteral(" ") +
                 importo(f.txtRivalutazioneE) + QStringLiteral(" corrispondente in percentuale al ") + p +
                 QStringLiteral(" ") + QStringLiteral("della somma capitale (indice iniziale = ") +
                 f.txtIndiceInizio + QStringLiteral(" - indice finale = ") + f.txtIndiceFine +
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
    for (const QString &r : righe)
        testo += r + QStringLiteral("\r\n");
    return testo;
}

} // namespace calcolatori
