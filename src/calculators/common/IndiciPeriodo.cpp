#include "calculators/common/IndiciPeriodo.h"

#include "common/core/LimiteDate.h"

#include "casefile/computation/Indici.h"
#include "casefile/computation/Numeri.h"
#include "common/core/Format.h"
#include "common/globals/Globals.h"
#include "startup/costanti/Costanti.h"
#include "startup/costanti/SerieIndici.h"

namespace calcolatori
{

namespace
{

const QChar CR(u'\r');
const QDate cambioScalaMobile(1997, 12, 31);

QString periodo(const IndiceIstat &i)
{
    return QStringLiteral("(") + i.strMese + QStringLiteral(" ") + QString::number(i.intAnno) +
           QStringLiteral(")");
}

// The revaluation's option of an index code: the codes run past option 7
// ("no revaluation"), which has none.
constexpr size_t opzioneRivalutazione(size_t codice)
{
    return codice < size_t(OpzioneNessunaRivalutazione) ? codice : codice + 1;
}

template <class T, size_t N> std::array<T, N - 1> senzaNessunaRivalutazione(const std::array<T, N> &opzioni)
{
    std::array<T, N - 1> r;
    for (size_t codice = 0; codice < r.size(); ++codice)
        r[codice] = opzioni[opzioneRivalutazione(codice)];
    return r;
}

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

// Defined after the revaluation's captions, in this file, so that they are
// built first.
const std::array<QString, 10> arrOpzioniIndiceDevalutazione =
    senzaNessunaRivalutazione(arrOpzioniIndiceRivalutazione);

std::array<bool, 11> OpzioniIndiceDisponibili(const QDate &inizio, const QDate &fine)
{
    std::array<bool, 11> r{};
    for (size_t i = 0; i < r.size(); ++i) {
        const QDate &d = arrInizioOpzioniIndiceRivalutazione[i];
        r[i] = !d.isValid() || (inizio >= d && fine >= d);
    }
    return r;
}

std::array<bool, 10> OpzioniIndiceDevalutazioneDisponibili(const QDate &inizio, const QDate &fine)
{
    return senzaNessunaRivalutazione(OpzioniIndiceDisponibili(inizio, fine));
}

QDate DataPeriodo(const QString &testo)
{
    QDate d;
    return LeggiData(testo, &d) ? d : QDate();
}

QString SenzaAcceleratore(const QString &caption)
{
    QString s = caption;
    return s.remove(QLatin1Char('&'));
}

std::optional<AvvisoDatePeriodo> ControllaDatePeriodo(const QString &dataInizio, const QString &dataFine)
{
    const QDate inizio = DataPeriodo(dataInizio);
    const QDate fine = DataPeriodo(dataFine);
    // A date after the last one a computation runs to, as in a case: a slip
    // of the keys, named before anything it would also put out of order.
    if (const QString oltre = MessaggioDataOltreIlLimite(inizio); !oltre.isEmpty())
        return AvvisoDatePeriodo{oltre, 0};
    if (const QString oltre = MessaggioDataOltreIlLimite(fine); !oltre.isEmpty())
        return AvvisoDatePeriodo{oltre, 1};
    if (inizio.isValid() && fine.isValid() && inizio > fine)
        return AvvisoDatePeriodo{TestoDataInizialeSuccessiva(), 0};
    // "Calcola" checks the dates as leaving them does: a date typed and never
    // left, or one before the indexes, is refused here too.
    if (const auto campo = DataAnterioreAgliIndici(dataInizio, dataFine))
        return AvvisoDatePeriodo{TestoAvvisoDateRivalutazione(), *campo};
    return std::nullopt;
}

QString TestoDataInizialeSuccessiva()
{
    return QStringLiteral("La data iniziale non può essere\rsuccessiva alla data finale");
}

std::optional<int> DataAnterioreAgliIndici(const QString &dataInizio, const QString &dataFine)
{
    if (const QDate i = DataPeriodo(dataInizio); i.isValid() && i < dtInizioIndici)
        return 0;
    if (const QDate f = DataPeriodo(dataFine); f.isValid() && f < dtInizioIndici)
        return 1;
    return std::nullopt;
}

bool NotaScalaMobile(int opzioneIndice, const QString &dataInizio, const QString &dataFine)
{
    return opzioneIndice == 1 && DataPeriodo(dataInizio) < cambioScalaMobile &&
           DataPeriodo(dataFine) > cambioScalaMobile;
}

QString TestoNotaScalaMobile()
{
    return QStringLiteral("N.B.: Fino al 31 dicembre 1997 la rivalutazione è calcolata con gli indici "
                          "della \"scala mobile\"; dal 1° gennaio 1998 (L. 449/97) è calcolata "
                          "automaticamente con i diversi indici del \"costo della vita\" "
                          "(la rivalutazione indicata è quella complessiva)");
}

QString NomeIndiceUsato(std::span<const QString> didascalie, int opzione, const QString &dataInizio,
                        const QString &dataFine)
{
    if (opzione < 0 || opzione >= int(didascalie.size()))
        return QString();
    const QString &didascalia = didascalie[size_t(opzione)];
    if (opzione == 1) {
        const QDate inizio = DataPeriodo(dataInizio);
        const QDate fine = DataPeriodo(dataFine);
        const QString foi = SenzaAcceleratore(arrOpzioniIndiceRivalutazione[0]);
        if (inizio.isValid() && inizio >= cambioScalaMobile)
            return foi;
        if (inizio.isValid() && fine.isValid() && fine > cambioScalaMobile)
            return SenzaAcceleratore(didascalia) + QStringLiteral(" e ") + foi + QStringLiteral(" dal 01/01/1998");
    }
    return SenzaAcceleratore(didascalia);
}

QString TestoIndiceMancante(const QString &didascaliaIndice, const QString &alla)
{
    return QStringLiteral("L'indice \"%1\" non è disponibile al %2").arg(SenzaAcceleratore(didascaliaIndice), alla);
}

QString TestoSommaRiepilogo(const QString &simboloEuro, double euro, double lire)
{
    return simboloEuro + QStringLiteral(". ") + Format(euro, QStringLiteral("#,##0.00")) + QStringLiteral(" (L. ") +
           Format(lire, QStringLiteral("#,##0")) + QStringLiteral(")");
}

RiepilogoPeriodo RiepilogaPeriodo(const QString &dataInizio, const QString &dataFine, double sommaE, double somma,
                                  const QString &indice, const QString &simboloEuro)
{
    return {dataInizio, dataFine, TestoSommaRiepilogo(simboloEuro, sommaE, somma), indice};
}

TestiIndici ScriviTestiIndici(const IndiceIstat &inizio, const IndiceIstat &fine, double coefficienteCorrezione,
                              int arrotondamentoISTAT)
{
    const auto numero = [](double v) { return calcolo::TestoNumeroRegionale(v); };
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

void ScriviTestiIndici(IndiciCalcolo &c, int arrotondamentoISTAT)
{
    static_cast<TestiIndici &>(c) =
        ScriviTestiIndici(c.indiceInizio, c.indiceFine, c.coefficienteCorrezione, arrotondamentoISTAT);
}

int LeggiIndiciPeriodo(IndiciCalcolo &c, int codice, const QString &dataInizio, const QString &dataFine)
{
    const QDate inizio = DataPeriodo(dataInizio);
    const QDate fine = DataPeriodo(dataFine);
    int k = codice;
    if (k == 1 && inizio >= cambioScalaMobile)
        k = 0;
    const QString tabella = arrTabelleIndici[size_t(k)];
    c.indiceInizio = UltimoIndiceDisponibile(dataInizio, tabella);
    const bool versoFoi = codice == 1 && fine > cambioScalaMobile;
    c.indiceFine = UltimoIndiceDisponibile(dataFine, versoFoi ? arrTabelleIndici[0] : tabella);
    if (c.indiceInizio.dblValore == 0)
        throw ErroreCalcolo(ErrDatiMancanti,
                            TestoIndiceMancante(arrOpzioniIndiceDevalutazione[size_t(k)], dataInizio));
    c.coefficienteCorrezione = CoefficienteDiCorrezione(dataInizio, dataFine, k);
    c.coefficienteRivalutazione = CoefficienteRivalutazione(dataInizio, dataFine, k);
    return k;
}

} // namespace calcolatori
