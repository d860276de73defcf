/*
 * Maps the index options of the two calculators to ISTAT series, checks the dates of a period and
 * finds its indices and coefficients. The option tables are built from the series catalogue during
 * static initialisation, and the devaluation's are derived from the revaluation's by leaving out
 * the "no revaluation" place. For a computation, LeggiIndiciPeriodo fills the figures of an
 * IndiciCalcolo, and ScriviTestiIndici then turns them into the texts of the result window. Where
 * the scala mobile ends, the lookups and the names both move on to the cost of living.
 */
#include "calculators/common/IndiciPeriodo.h"

#include "common/core/LimiteDate.h"

#include "casefile/computation/Indici.h"
#include "casefile/computation/Numeri.h"
#include "common/core/Format.h"
#include "common/globals/Globals.h"
#include "startup/costanti/Costanti.h"
#include "startup/costanti/SerieIndici.h"

#include <algorithm>

namespace calcolatori
{

namespace
{

const QChar CR(u'\r');

// The series a span from `inizio` starts on: it revalues the months after
// that day, so from the scala mobile's last day on it reads the cost of
// living.
CodiceSerie serieDal(CodiceSerie serie, const QDate &inizio)
{
    return SerieDelPeriodo(serie, inizio, inizio);
}

QString periodo(const IndiceIstat &i)
{
    return QStringLiteral("(") + i.strMese + QStringLiteral(" ") + QString::number(i.intAnno) +
           QStringLiteral(")");
}

} // namespace

std::optional<CodiceSerie> SerieOpzioneRivalutazione(PosizioneOpzione opzione)
{
    // "No revaluation" has no entry in the catalogue, so its place falls through to the empty
    // result, as does a place beyond the list.
    for (const SerieIndice &s : CatalogoIndici())
        if (s.opzione == Posizione(opzione))
            return s.codice;
    return std::nullopt;
}

PosizioneOpzione OpzioneRivalutazioneDi(CodiceSerie serie)
{
    return PosizioneOpzione{SerieIndiceDi(serie).opzione};
}

// The devaluation lists the revaluation's series without "no revaluation":
// the places after it move up by one.
std::optional<CodiceSerie> SerieOpzioneDevalutazione(PosizioneOpzione opzione)
{
    const int p = Posizione(opzione);
    if (p < 0)
        return std::nullopt;
    // Places 0 to 6 are the same in both lists. Devaluation place 7 is revaluation option 8,
    // because option 7 there is "no revaluation".
    return SerieOpzioneRivalutazione(
        PosizioneOpzione{p < Posizione(OpzioneNessunaRivalutazione) ? p : p + 1});
}

PosizioneOpzione OpzioneDevalutazioneDi(CodiceSerie serie)
{
    const int p = Posizione(OpzioneRivalutazioneDi(serie));
    // The inverse of SerieOpzioneDevalutazione: option 8 becomes place 7, and option 6 stays 6. A
    // series never sits on option 7 itself, so two series cannot land on the same place.
    return PosizioneOpzione{p < Posizione(OpzioneNessunaRivalutazione) ? p : p - 1};
}

namespace
{

QList<const SerieIndice *> perOrdineOpzione()
{
    // The list holds pointers into the catalogue, not copies. The sort is not stable, so the
    // series need distinct ordineOpzione values for their order to be fixed.
    QList<const SerieIndice *> o;
    for (const SerieIndice &s : CatalogoIndici())
        o << &s;
    std::sort(o.begin(), o.end(),
              [](const SerieIndice *a, const SerieIndice *b) { return a->ordineOpzione < b->ordineOpzione; });
    return o;
}

} // namespace

QList<PosizioneOpzione> OrdineOpzioniRivalutazione()
{
    QList<PosizioneOpzione> o;
    for (const SerieIndice *s : perOrdineOpzione())
        o << PosizioneOpzione{s->opzione};
    // "No revaluation" is not in the catalogue and is added by hand, last on the window although
    // its option number is 7.
    return o << OpzioneNessunaRivalutazione;
}

QList<PosizioneOpzione> OrdineOpzioniDevalutazione()
{
    QList<PosizioneOpzione> o;
    for (const SerieIndice *s : perOrdineOpzione())
        o << OpzioneDevalutazioneDi(s->codice);
    return o;
}

namespace
{

template <class T, size_t N> std::array<T, N - 1> senzaNessunaRivalutazione(const std::array<T, N> &opzioni)
{
    // Places are written only from catalogue entries, so the series must cover places 0 to N - 2
    // without a gap. The lookup goes by series, not by copying a range, which keeps the two lists
    // in step if option numbers move.
    std::array<T, N - 1> r;
    for (const SerieIndice &s : CatalogoIndici())
        r[size_t(Posizione(OpzioneDevalutazioneDi(s.codice)))] = opzioni[size_t(s.opzione)];
    return r;
}

} // namespace

const std::array<QString, NumeroOpzioniRivalutazione> arrOpzioniIndiceRivalutazione = [] {
    // The array is filled by option number, not in catalogue order, since the windows index it
    // with the option. The place of "no revaluation" is left empty by the loop and gets its
    // caption afterwards.
    std::array<QString, NumeroOpzioniRivalutazione> o;
    for (const SerieIndice &s : CatalogoIndici())
        o[size_t(s.opzione)] = OpzioneSerieIndice(s.codice);
    o[size_t(Posizione(OpzioneNessunaRivalutazione))] = QStringLiteral("&Nessun calcolo di rivalutazione monetaria");
    return o;
}();

const std::array<QDate, NumeroOpzioniRivalutazione> arrInizioOpzioniIndiceRivalutazione = [] {
    // A place the loop does not touch keeps an invalid QDate, which OpzioniIndiceDisponibili reads
    // as no limit; that is how "no revaluation" stays available.
    std::array<QDate, NumeroOpzioniRivalutazione> d;
    for (const SerieIndice &s : CatalogoIndici())
        d[size_t(s.opzione)] = InizioSerieIndice(Valore(s.codice));
    return d;
}();

// Defined after the revaluation's captions, in this file, so that they are
// built first.
const std::array<QString, NumeroSerieIndici> arrOpzioniIndiceDevalutazione =
    senzaNessunaRivalutazione(arrOpzioniIndiceRivalutazione);

std::array<bool, NumeroOpzioniRivalutazione> OpzioniIndiceDisponibili(const QDate &inizio, const QDate &fine)
{
    std::array<bool, NumeroOpzioniRivalutazione> r{};
    for (size_t i = 0; i < r.size(); ++i) {
        const QDate &d = arrInizioOpzioniIndiceRivalutazione[i];
        // Both dates must reach the first date of the series. A missing date compares as earlier
        // than a real one, so options with a limit stay off until the whole period is typed.
        r[i] = !d.isValid() || (inizio >= d && fine >= d);
    }
    return r;
}

std::array<bool, NumeroSerieIndici> OpzioniIndiceDevalutazioneDisponibili(const QDate &inizio, const QDate &fine)
{
    return senzaNessunaRivalutazione(OpzioniIndiceDisponibili(inizio, fine));
}

QDate DataPeriodo(const QString &testo)
{
    QDate d;
    // The parsed value is used only when LeggiData succeeds, so callers can rely on isValid()
    // alone to tell a missing or unreadable date.
    return LeggiData(testo, &d) ? d : QDate();
}

QString SenzaAcceleratore(const QString &caption)
{
    QString s = caption;
    return s.remove(QLatin1Char('&'));
}

std::optional<AvvisoDatePeriodo> ControllaDatePeriodo(const QString &dataInizio, const QString &dataFine)
{
    // The first check that fails decides the message and the field to go back to. A start that is
    // both beyond the limit and after the end is thus reported for the limit, which is the
    // likelier slip.
    const QDate inizio = DataPeriodo(dataInizio);
    const QDate fine = DataPeriodo(dataFine);
    // A date after the last one a computation runs to, as in a case: a slip
    // of the keys, named before anything it would also put out of order.
    if (const QString oltre = MessaggioDataOltreIlLimite(inizio); !oltre.isEmpty())
        return AvvisoDatePeriodo{oltre, 0};
    if (const QString oltre = MessaggioDataOltreIlLimite(fine); !oltre.isEmpty())
        return AvvisoDatePeriodo{oltre, 1};
    // Order can be judged only with both dates present. An empty date passes here and in the check
    // against the first index.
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
    // The start is looked at first, so it is the one named when both dates are too early. Since 0
    // is a real answer here, callers must test whether the optional holds a value, not the value
    // itself.
    if (const QDate i = DataPeriodo(dataInizio); i.isValid() && i < dtInizioIndici)
        return 0;
    if (const QDate f = DataPeriodo(dataFine); f.isValid() && f < dtInizioIndici)
        return 1;
    return std::nullopt;
}

bool NotaScalaMobile(std::optional<CodiceSerie> serie, const QString &dataInizio, const QString &dataFine)
{
    const QDate inizio = DataPeriodo(dataInizio);
    // An empty option ("no revaluation") or a missing start gives no note, and the series is
    // dereferenced only after that test.
    return serie && inizio.isValid() && PassaAlCostoVita(Valore(*serie), inizio, DataPeriodo(dataFine));
}

QString TestoNotaScalaMobile()
{
    return QStringLiteral("N.B.: Fino al 31 dicembre 1997 la rivalutazione è calcolata con gli indici "
                          "della \"scala mobile\"; dal 1° gennaio 1998 (L. 449/97) è calcolata "
                          "automaticamente con i diversi indici del \"costo della vita\" "
                          "(la rivalutazione indicata è quella complessiva)");
}

QString NomeIndiceUsato(const QString &didascalia, std::optional<CodiceSerie> serie, const QString &dataInizio,
                        const QString &dataFine)
{
    if (serie == CodiceSerie::ScalaMobile) {
        const QDate inizio = DataPeriodo(dataInizio);
        const QDate fine = DataPeriodo(dataFine);
        // The series that follows is looked up for the day after the scala mobile ends, 1 January
        // 1998, so the name comes from the catalogue's rules and not from a fixed code.
        const CodiceSerie dopo = SerieInVigore(*serie, FineScalaMobile().addDays(1));
        const QString foi = NomeSerieIndice(dopo);
        // This test must come before the next one, because a period that starts after the change
        // also ends after it. A start in 2000 gives the cost-of-living name alone; 1995 to 2005
        // gives both names joined by "dal 01/01/1998"; 1990 to 1995 falls through to the plain
        // caption.
        if (inizio.isValid() && serieDal(*serie, inizio) != *serie)
            return foi;
        if (inizio.isValid() && fine.isValid() && SerieInVigore(*serie, fine) != *serie)
            return SenzaAcceleratore(didascalia) + QStringLiteral(" e ") + foi + QStringLiteral(" dal ") +
                   FineScalaMobile().addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
    }
    return SenzaAcceleratore(didascalia);
}

QString TestoIndiceMancante(CodiceSerie serie, const QString &alla)
{
    return QStringLiteral("L'indice \"%1\" non è disponibile al %2").arg(NomeSerieIndice(serie), alla);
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
    // The warning quotes the month and value of the end index actually read, which stands in for
    // the month asked for.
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

QString IndiceConPeriodo(const QString &txtIndice, const QString &lblPeriodo)
{
    return lblPeriodo.isEmpty() ? txtIndice : txtIndice + QLatin1Char(' ') + lblPeriodo;
}

void ScriviTestiIndici(IndiciCalcolo &c, int arrotondamentoISTAT)
{
    // The cast assigns only the TestiIndici part of `c`, leaving its indices and coefficients
    // untouched. Those must already be filled by LeggiIndiciPeriodo, as the texts are made from
    // them.
    static_cast<TestiIndici &>(c) =
        ScriviTestiIndici(c.indiceInizio, c.indiceFine, c.coefficienteCorrezione, arrotondamentoISTAT);
}

int LeggiIndiciPeriodo(IndiciCalcolo &c, CodiceSerie serie, const QString &dataInizio, const QString &dataFine,
                       const QDate &oggi)
{
    // Nothing below names this object, yet it is the one place where `oggi` enters the lookup. It
    // has to be created before the first index is read and live until the coefficients are done.
    CacheIndiciIstat indici(oggi.isValid() ? oggi : QDate::currentDate());
    const QDate inizio = DataPeriodo(dataInizio);
    const QDate fine = DataPeriodo(dataFine);
    // The series in force at the start rules the computation, and the end index is then looked up
    // in the series that `k` has become by the end date. For the scala mobile from 1995 to 2005
    // the start comes from its own table and the end from the cost of living.
    const CodiceSerie k = serieDal(serie, inizio);
    c.indiceInizio = UltimoIndiceDisponibile(dataInizio, TabellaSerie(k));
    c.indiceFine = UltimoIndiceDisponibile(dataFine, TabellaSerie(SerieInVigore(k, fine)));
    // A value of 0 marks a start index that was not found. The check stands before the
    // coefficients because they divide by that index; by then `c` already holds the two indices,
    // so after the exception its contents are not a result.
    if (c.indiceInizio.dblValore == 0)
        throw ErroreCalcolo(ErrDatiMancanti, TestoIndiceMancante(k, dataInizio));
    c.coefficienteCorrezione = CoefficienteDiCorrezione(dataInizio, dataFine, Valore(k));
    c.coefficienteRivalutazione = CoefficienteRivalutazione(dataInizio, dataFine, Valore(k));
    // This is the code of `k`, which differs from the series asked for when the start lies past
    // the end of the scala mobile. Later steps must go by the returned code.
    return Valore(k);
}

} // namespace calcolatori
