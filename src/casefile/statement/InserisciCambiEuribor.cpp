#include "casefile/statement/CostruisciScalare.h"
#include "casefile/computation/Euribor.h"
#include "casefile/statement/ScalareInterno.h"
#include "tables/logica/TassoMinimo.h"

#include <algorithm>
#include <optional>

namespace statement {

using namespace detail;

namespace {

void cambiEuribor(ContestoScalare &ctx, bool debitore)
{
    const LatoTasso &lato = debitore ? ctx.debitore : ctx.creditore;
    const OpzioniEuriborScalare &o = lato.OpzioniEuribor;
    const QString &freq = o.Frequenza;
    if (freq != FREQ_PRIMO_GIORNO && freq != FREQ_ULTIMO_GIORNO && freq != FREQ_MEDIA_MENSILE
        && freq != FREQ_TRIMESTRALE)
        return;

    const int primoAnno = dataInizio(ctx).year();
    const int ultimoAnno = dataFine(ctx).year();

    const std::optional<QDate> ultimaData = ::UltimaDataEuribor360();
    if (!ultimaData) {
        aggiungiAvviso(ctx, QStringLiteral("La tabella dei tassi Euribor non contiene alcuna quotazione: "
                                           "le variazioni del tasso Euribor%1 non sono state inserite.")
                                .arg(debitore ? QStringLiteral(" debitore") : QString()));
        return;
    }
    const TabellaEuribor tabella(o.Giorni, o.Colonna);
    const QDate primaDataUtile(1998, 12, 30);
    const float punti = lato.sngVariazioneTasso;
    const float minimo = lato.sngTassoMinimo;

    const QStringList campi = debitore
        ? QStringList{QStringLiteral("Tasso_Deb"), QStringLiteral("Data"), QStringLiteral("Causale"),
                      QStringLiteral("TassoAuto"), QStringLiteral("TassoDebitore")}
        : QStringList{QStringLiteral("Tasso"), QStringLiteral("Data"), QStringLiteral("Causale"),
                      QStringLiteral("TassoAuto")};
    const QString testoTasso = debitore ? QStringLiteral("tasso Euribor debitore a ")
                                        : QStringLiteral("tasso Euribor a ");
    const QString testoMedia = debitore ? QStringLiteral(" Tasso Euribor debitore a ")
                                        : QStringLiteral(" Tasso Euribor a ");

    QList<MeseSenzaFixing> mesiSostituiti;
    // The rows written, each with whether the floor (0 without one) ran in
    // place of a quotation below zero, or of one the points pulled down to
    // it: the months those rows rule in the case are named in one warning.
    enum class AlMinimo { No, SottoZero, ConPunti };
    struct RigaScritta {
        QDate data;
        AlMinimo minimo;
    };
    QList<RigaScritta> scritte;
    std::optional<float> ultimoTasso; // the rate of the latest row written
    QList<QDate> mesiSenzaQuotazione;
    const int passo = freq == FREQ_TRIMESTRALE ? 3 : 1;
    // The rows cover whole years and the trim keeps the case period; the
    // warnings name only the months whose rate the case uses.
    const QDate inizioCaso = dataInizio(ctx);
    const QDate fineCaso = dataFine(ctx);
    auto nelPeriodo = [&](const QDate &primo) {
        return primo <= fineCaso && primo.addMonths(passo) > inizioCaso;
    };
    for (int anno = primoAnno; anno <= ultimoAnno; ++anno) {
        for (int mese = 1; mese <= 12; mese += passo) {
            const QDate primo(anno, mese, 1);
            if (primo < primaDataUtile)
                continue;
            // The months after the latest fixing take it, by the rule of
            // every month without its own fixing (the latest earlier one),
            // the rule the rate at the start date follows too. The first of
            // them gets its row when it lies in the case and its rate is not
            // the one already running; the later ones would only repeat it.
            const bool dopoUltima = primo > *ultimaData;
            const bool ripete = primo.addMonths(-passo) > *ultimaData;
            const QuotazioneEuribor q = QuotazioneDelMese(tabella, anno, mese, freq);
            if (ripete) {
                if (q.valore && nelPeriodo(primo))
                    mesiSostituiti << MeseSenzaFixing{primo, q.giornoFixing, q.motivo};
                continue;
            }
            if (!q.valore) {
                if (nelPeriodo(primo))
                    mesiSenzaQuotazione << primo;
                continue;
            }
            if (q.mancante && nelPeriodo(primo))
                mesiSostituiti << MeseSenzaFixing{primo, q.giornoFixing, q.motivo};

            QString causale;
            if (freq == FREQ_MEDIA_MENSILE) {
                causale = QStringLiteral("Decorre ") + freq + QLatin1Char(' ') + nomeMeseMaiuscolo(mese)
                          + QLatin1Char(' ') + QString::number(anno) + testoMedia + o.Colonna
                          + QStringLiteral(" dal ") + ggmmaaaa(q.giornoRilevazione);
            } else {
                causale = QStringLiteral("Decorre ") + testoTasso + o.Colonna + QStringLiteral(" dal ")
                          + ggmmaaaa(q.giornoRilevazione);
            }
            // A quotation that, with the points, falls to the side's floor
            // (to 0 without one) runs at the floor, as any family's rate does.
            const tabelle::TassoConMinimo applicato =
                tabelle::TassoConPuntiEMinimo(*q.valore, double(punti), double(minimo));
            const float tasso = float(applicato.tasso);
            if (applicato.minimo)
                causale = causaleTassoMinimo(float(*q.valore), debitore, minimo, punti);
            if (dopoUltima && (!nelPeriodo(primo) || (ultimoTasso && *ultimoTasso == tasso)))
                continue;
            ultimoTasso = tasso;
            const QDate dataRiga = freq == FREQ_ULTIMO_GIORNO ? q.giornoRilevazione
                                                             : q.giornoRilevazione.addDays(-1);
            scritte << RigaScritta{dataRiga, !applicato.minimo ? AlMinimo::No
                                             : *q.valore < 0   ? AlMinimo::SottoZero
                                                               : AlMinimo::ConPunti};
            dao::Params valori{dao::Variant::single(tasso), dao::Variant(dataRiga), dao::Variant(causale),
                               dao::Variant(true)};
            if (debitore)
                valori << dao::Variant(true);
            if (applicato.minimo) {
                // Marked, the computation keeps a floor of 0 rather than
                // carrying the rate of the row before.
                inserisciInScal(QStringList(campi) << campoTassoMinimo(debitore), valori << dao::Variant(true));
            } else {
                inserisciInScal(campi, valori);
            }
        }
    }

    if (!mesiSostituiti.isEmpty())
        aggiungiAvviso(ctx, AvvisoEuriborMancante(o, mesiSostituiti, debitore));
    // A row rules from the day after its date to the date of the next one
    // (the last to the case's end); the months of the case it rules at the
    // floor are those named.
    QList<QDate> mesiSottoZero, mesiConPunti;
    for (qsizetype i = 0; i < scritte.size(); ++i) {
        if (scritte[i].minimo == AlMinimo::No)
            continue;
        QList<QDate> &mesi = scritte[i].minimo == AlMinimo::SottoZero ? mesiSottoZero : mesiConPunti;
        const QDate dal = std::max(scritte[i].data.addDays(1), inizioCaso);
        const QDate al = std::min(i + 1 < scritte.size() ? scritte[i + 1].data : fineCaso, fineCaso);
        if (dal > al)
            continue;
        for (QDate m(dal.year(), dal.month(), 1); m <= al; m = m.addMonths(1))
            mesi << m;
    }
    if (!mesiSottoZero.isEmpty() || !mesiConPunti.isEmpty())
        aggiungiAvviso(ctx, [&](FormaTasso forma) {
            return AvvisoEuriborSottoZero(o, mesiSottoZero, mesiConPunti, debitore, double(minimo),
                                          double(punti), forma);
        });
    if (!mesiSenzaQuotazione.isEmpty()) {
        QStringList nomi;
        for (const QDate &m : mesiSenzaQuotazione)
            nomi << QStringLiteral("%1 %2").arg(nomeMese(m.month())).arg(m.year());
        aggiungiAvviso(ctx, QStringLiteral("Tasso Euribor%1 a %2: nessuna quotazione disponibile per i mesi %3, "
                                           "che non hanno una variazione di tasso.")
                                .arg(debitore ? QStringLiteral(" debitore") : QString(), o.Colonna,
                                     nomi.join(QStringLiteral(", "))));
    }
}

} // namespace

void InserisciCambiEuribor(ContestoScalare &ctx)
{
    cambiEuribor(ctx, false);
}

void InserisciCambiEuriborDebitore(ContestoScalare &ctx)
{
    cambiEuribor(ctx, true);
}

} // namespace statement
