#include "calculators/devaluation/DevalutazioneRapida.h"
#include "common/core/ArrotondamentoIstat.h"

#include "calculators/revaluation/RivalutazioneRapida.h"
#include "casefile/computation/Indici.h"
#include "casefile/computation/Numeri.h"
#include "common/core/Format.h"
#include "startup/costanti/Costanti.h"
#include "startup/costanti/SerieIndici.h"

namespace calcolatori
{

namespace
{

const QDate cambioScalaMobile(1997, 12, 31);

QDate data(const QString &testo)
{
    QDate d;
    return LeggiData(testo, &d) ? d : QDate();
}

} // namespace

const std::array<QString, 10> arrOpzioniIndiceDevalutazione = {
    QStringLiteral("c.d. c&osto della vita (famiglie operai ed impiegati: FOI)"),
    QStringLiteral("Indici scala &mobile-sindacali (fino al 31/12/1997)"),
    QStringLiteral("Pre&zzi al consumo - (Intera Collettività Nazionale: NIC)"),
    NomeSerieIndice(3),
    NomeSerieIndice(4),
    QStringLiteral("c.d. costo della vita (famiglie operai ed impiegati: FOI) Prov. Bolzano"),
    QStringLiteral("Costo delle costruzioni residenziali Prov. Bolzano"),
    NomeSerieIndice(7),
    NomeSerieIndice(8),
    NomeSerieIndice(9),
};

// Option k computes on index k.
const std::array<QDate, 10> arrInizioOpzioniIndiceDevalutazione = {
    InizioSerieIndice(0), InizioSerieIndice(1), InizioSerieIndice(2), InizioSerieIndice(3), InizioSerieIndice(4),
    InizioSerieIndice(5), InizioSerieIndice(6), InizioSerieIndice(7), InizioSerieIndice(8), InizioSerieIndice(9),
};

std::array<bool, 10> OpzioniIndiceDevalutazioneDisponibili(const QDate &inizio, const QDate &fine)
{
    std::array<bool, 10> r{};
    for (size_t i = 0; i < r.size(); ++i) {
        const QDate &d = arrInizioOpzioniIndiceDevalutazione[i];
        r[i] = !d.isValid() || (inizio >= d && fine >= d);
    }
    return r;
}

std::optional<AvvisoCampiDevalutazione> ControllaCampiDevalutazione(const DatiDevalutazione &d)
{
    const bool manca1 = !data(d.dataInizio).isValid();
    const bool manca2 = !data(d.dataFine).isValid();
    const bool manca3 = d.somma == 0;
    AvvisoCampiDevalutazione a;
    if (!manca1 && !manca2 && data(d.dataInizio) > data(d.dataFine)) {
        a.messaggio = TestoDataInizialeSuccessiva();
        a.campo = CampoDevalutazione::DataInizio;
        return a;
    }
    if (const auto campo = DataAnterioreAgliIndici(d.dataInizio, d.dataFine)) {
        a.messaggio = TestoAvvisoDateRivalutazione();
        a.campo = *campo == 0 ? CampoDevalutazione::DataInizio : CampoDevalutazione::DataFine;
        return a;
    }
    if (!manca1 && !manca2 && !manca3)
        return std::nullopt;
    a.messaggio =
        QStringLiteral("I campi sottoindicati sono obbligatori:\r-- Data alla quale devalutare il credito\r"
                       "-- Data del credito a valori attuali\r-- Somma da devalutare");
    a.campo = manca1   ? CampoDevalutazione::DataInizio
              : manca2 ? CampoDevalutazione::DataFine
                       : CampoDevalutazione::Somma;
    return a;
}

QString TestoDateDevalutazioneInvertite()
{
    return QStringLiteral(
        "La data alla quale \"devalutare\" il credito\rnon può essere successiva alla data del\r"
        "credito a \"valori attuali\"");
}

bool NotaScalaMobileDevalutazione(const DatiDevalutazione &d)
{
    return d.opzioneIndice == 1 && data(d.dataInizio) < cambioScalaMobile &&
           data(d.dataFine) > cambioScalaMobile;
}

CalcoloDevalutazione CalcolaDevalutazione(const DatiDevalutazione &d, int arrotondamentoISTAT)
{
    CalcoloDevalutazione c;
    const QDate inizio = data(d.dataInizio);
    const QDate fine = data(d.dataFine);
    int k = d.opzioneIndice;
    if (k == 1 && inizio >= cambioScalaMobile)
        k = 0;
    c.codiceIndice = k;
    const QString tabella = arrTabelleIndici[size_t(k)];
    c.indiceInizio = UltimoIndiceDisponibile(d.dataInizio, tabella);
    const bool versoFoi = d.opzioneIndice == 1 && fine > cambioScalaMobile;
    c.indiceFine = UltimoIndiceDisponibile(d.dataFine, versoFoi ? arrTabelleIndici[0] : tabella);
    if (c.indiceInizio.dblValore == 0)
        throw ErroreCalcolo(ErrDatiMancanti, TestoIndiceMancante(arrOpzioniIndiceDevalutazione[size_t(k)],
                                                                 d.dataInizio));
    c.coefficienteCorrezione = CoefficienteDiCorrezione(d.dataInizio, d.dataFine, k);
    c.coefficienteRivalutazione = CoefficienteRivalutazione(d.dataInizio, d.dataFine, k);
    c.valoreDevalutato =
        c.coefficienteRivalutazione > 0 ? RoundHalfAwayFromZero(d.somma / c.coefficienteRivalutazione, 0) : 0;

    const TestiIndici t =
        ScriviTestiIndici(c.indiceInizio, c.indiceFine, c.coefficienteCorrezione, arrotondamentoISTAT);
    c.lblIndiceNonCorretto = t.lblIndiceNonCorretto;
    c.txtIndiceInizio = t.txtIndiceInizio;
    c.lblPeriodoInizio = t.lblPeriodoInizio;
    c.txtIndiceFine = t.txtIndiceFine;
    c.lblPeriodoFine = t.lblPeriodoFine;
    c.txtCoeffCorrezione = t.txtCoeffCorrezione;
    c.lblCapitaleAttuale = QStringLiteral("Capitale attuale alla data del ") + d.dataFine;
    c.txtValoreAttuale = Format(d.somma, QStringLiteral("#,##0"));
    c.lblValoreDevalutato = QStringLiteral("Valore \"devalutato\" alla data del ") + d.dataInizio;
    c.txtValoreDevalutato = Format(c.valoreDevalutato, QStringLiteral("#,##0"));
    c.lblPercDevalutazione = QStringLiteral("(- ") +
                             Format(100 - c.valoreDevalutato * 100 / d.somma, QStringLiteral("##0.0000")) +
                             QStringLiteral("%)");
    return c;
}

QString NomeIndiceDevalutazione(const DatiDevalutazione &d)
{
    return NomeIndiceUsato(arrOpzioniIndiceDevalutazione, d.opzioneIndice, d.dataInizio, d.dataFine);
}

RiepilogoDevalutazione RiepilogaDevalutazione(const DatiDevalutazione &d, const QString &simboloEuro)
{
    RiepilogoDevalutazione r;
    r.lblDataInizio = d.dataInizio;
    r.lblDataFine = d.dataFine;
    r.lblSomma = TestoSommaRiepilogo(simboloEuro, d.sommaE, d.somma);
    r.lblIndice = NomeIndiceDevalutazione(d);
    return r;
}

QString NotaRisultatoDevalutazione()
{
    return QStringLiteral(
        "N.B.: Per calcolare gli interessi sulla somma \"via via rivalutata\" (anno per anno o mese "
        "per mese: Cass. S.U. 1712/95), utilizzare la procedura \"Calcolo completo\"");
}

QString TestoMotivazioneDevalutazione(const DatiDevalutazione &d, const FigureDevalutazione &f,
                                      const QString &simboloEuro, int arrotondamentoISTAT)
{
    QString perc = f.lblPercDevalutazione;
    perc.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    const QString indice = NomeIndiceDevalutazione(d);
    return QStringLiteral("DEVALUTAZIONE\r\n\r\n") + QStringLiteral("La somma di ") + simboloEuro +
           QStringLiteral(". ") + Format(d.sommaE, QStringLiteral("#,##0.00")) +
           QStringLiteral(" a valori attuali ") + QStringLiteral("(") + d.dataFine +
           QStringLiteral(") in base agli indici ISTAT ") + indice + QStringLiteral(" ") +
           QStringLiteral("va devalutata alla data del ") + d.dataInizio +
           QStringLiteral(" in percentuale del ") + perc + QStringLiteral(" ") +
           QStringLiteral("ed ammonta ad ") + simboloEuro + QStringLiteral(". ") +
           Format(f.txtValoreDevalutatoE, QStringLiteral("#,##0.00")) +
           QStringLiteral(" (indice iniziale = ") + f.txtIndiceInizio +
           QStringLiteral(" - indice finale = ") + f.txtIndiceFine + QStringLiteral(" - ") +
           QStringLiteral("coefficiente di raccordo = ") + f.txtCoeffCorrezione + QStringLiteral(" [") +
           FraseArrotondamentoISTAT(arrotondamentoISTAT) + QStringLiteral("]).\r\n\r\n");
}

} // namespace calcolatori
