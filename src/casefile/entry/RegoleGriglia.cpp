#include "casefile/entry/RegoleGriglia.h"

#include "casefile/computation/OrdineScal.h"
#include "casefile/entry/ServiziGuida.h"
#include "casefile/statement/CostruisciScalare.h"

#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/core/TestoTasso.h"
#include "common/core/Valori.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <cmath>

namespace entry
{

namespace
{
const QString CR = QStringLiteral("\r");
} // namespace

EsitoDataMovimento ControllaDataMovimento(const QString &data, const QString &inizio, const QString &fine)
{
    const DataLetta letta = LeggiDataCampo(data);
    if (letta.esito == EsitoData::Inesistente)
        return EsitoDataMovimento::Inesistente;
    if (!letta.valida())
        return EsitoDataMovimento::FormatoNonValido;
    const QDate d = letta.data;
    const QDate i = LeggiDataCampo(inizio).data;
    if (i.isValid() && i > d)
        return EsitoDataMovimento::PrimaDellInizio;
    const QDate f = LeggiDataCampo(fine).data;
    if (f.isValid() && f < d)
        return EsitoDataMovimento::DopoLaFine;
    return EsitoDataMovimento::Valida;
}

QString MessaggioDataAnteriore(const QString &inizio)
{
    return QStringLiteral("La data è anteriore a quella di decorrenza") + CR +
           QStringLiteral("del calcolo degli interessi (") + inizio + QStringLiteral(")");
}

QString DomandaDataFinale(const QString &data, const QString &fine)
{
    return QStringLiteral("E' stata indicata come data del movimento") + CR +
           QStringLiteral("contabile quella del ") + data + QStringLiteral(", che è") + CR +
           QStringLiteral("posteriore a quella indicata come \"data finale\"") + CR +
           QStringLiteral("nella scheda precedente (") + fine + QStringLiteral(").") + CR +
           QStringLiteral("Si vuole spostare in avanti la \"data finale\"?");
}

QString ValutaPerData(const QDate &data)
{
    return data < QDate(2002, 1, 1) ? testi_griglia::Lire : testi_griglia::Euro;
}

bool RigaInEuro(const QString &valuta)
{
    return valuta != testi_griglia::Lire;
}

QString ImportoConSegno(const QString &tipo, const QString &importo, bool euro)
{
    double v = 0;
    if (importo.trimmed().isEmpty() || !LeggiNumero(importo, &v))
        return importo;
    if (tipo == testi_griglia::Pagamento) {
        if (v > 0)
            v = -v;
    } else {
        v = std::abs(v);
    }
    return TestoImporto(v, euro);
}

AvvisiMovimento AvvisiPerMovimento(const QString &tipo, const QDate &data, int tipoCredito, const Membri &m)
{
    AvvisiMovimento a;
    if (tipo != testi_griglia::NuovoCapitale && tipo != testi_griglia::Accessorio)
        return a;
    const bool oltre =
        (data > QDate(1994, 12, 31) && tipoCredito == 2) || (data > QDate(1991, 12, 30) && m.bPrevid1);
    if (oltre) {
        a.lavoro = m.bLavoro1;
        a.previdenziale = m.bPrevid1;
    }
    return a;
}

QString TestoAvvisoMovimentoLavoro()
{
    return QStringLiteral(
               "Si è impostato un conteggio di un credito di lavoro con interessi e rivalutazione (ex "
               "art. 429 c.p.c.). Si sta inserendo ora un credito maturato dopo il 1° gennaio 1995.") +
           CR +
           QStringLiteral(
               "Per i crediti da lavoro subordinato maturati dal 1-1-1995 in poi, invece, si applica la "
               "regola del divieto di cumulo di interessi e rivalutazione (Legge 23 dicembre 1994 n. "
               "724 art. 22, 36^ comma.") +
           CR +
           QStringLiteral(
               "In tali casi, per tali crediti maturati dopo la data indicata, in pratica, per non "
               "calcolare il \"cumulo\", occorre impostare un separato conteggio rispetto al nuovo "
               "credito.") +
           CR +
           QStringLiteral(
               "Per proseguire così come già impostato (credito di lavoro con rivalutazione e "
               "interessi) fare click su OK e proseguire. I conteggi, però, non saranno corretti.");
}

QString TestoAvvisoMovimentoPrevidenziale()
{
    return QStringLiteral(
               "Per i crediti previdenziali e assistenziali maturati dal 31-12-1991 in poi si applica la "
               "regola giuridica del divieto di cumulo tra interessi e rivalutazione (legge 30 dicembre "
               "1991, n. 412 art. 16, 6° comma).") +
           CR +
           QStringLiteral(
               "In tali casi, per tali crediti maturati dopo la data indicata, in pratica, per non "
               "calcolare il \"cumulo\", occorre impostare un separato conteggio rispetto al credito "
               "originario.") +
           CR +
           QStringLiteral(
               "Per proseguire così come già impostato (credito previdenziale con rivalutazione) fare "
               "click su OK e proseguire. I conteggi, però, non saranno corretti.");
}

bool TassoBloccato(const LatoRisposte &l)
{
    return l.bytTassoFisso == 1 || l.bytTassoFisso == 2 || l.bInteresseLegale || l.bTas_Prim || l.bTas_Uffi ||
           l.bTas_INPS || l.bTas_OOPP || l.bTas_Mora || l.bTas_Euribor || l.bTas_Fondiario || l.bTas_Rimborsi;
}

QString TassoApplicato(const QString &riepilogoTipo, const QVariant &rispostaTipo, const LatoRisposte &l,
                       const QString &riepilogoFamiglia)
{
    if (riepilogoTipo == QLatin1String("Legale"))
        return riepilogoTipo;
    if (rispostaTipo.isValid() && rispostaTipo.toInt() == 2)
        return riepilogoTipo; // "Tasso di mora (D.Lgs. 231/2002 e D.Lgs 192/2012)"
    switch (l.bytTassoFisso) {
    case 1:
        return QStringLiteral("Fisso");
    case 2:
        return QStringLiteral("Variabile a scaglioni");
    default:
        return riepilogoFamiglia;
    }
}

QList<MovimentoNonValido> MovimentiNonValidi(const QList<RigaMovimento> &righe, const QString &inizio,
                                             const QString &fine,
                                             const std::function<QString(int riga)> &importoMostrato)
{
    QList<MovimentoNonValido> out;
    for (int i = 0; i < righe.size(); ++i) {
        const RigaMovimento &r = righe.at(i);
        if (RigaSenzaTesti(r))
            continue;
        QStringList nomi;
        const QString importo = importoMostrato && !r.importo.isEmpty() ? importoMostrato(i + 2) : r.importo;
        for (const QString &t : {r.data.trimmed(), r.tipo, importo})
            if (!t.isEmpty())
                nomi << t;
        MovimentoNonValido m{i + 2, nomi.join(QStringLiteral(", ")), QString()};

        QStringList mancanti;
        const QString vuote[][2] = {{r.data, QStringLiteral("Data")},
                                    {r.tipo, QStringLiteral("Tipo movimento")},
                                    {r.valuta, QStringLiteral("Valuta")},
                                    {r.importo, QStringLiteral("Importo")},
                                    {r.tassoCred, QStringLiteral("Tasso cred.")}};
        for (const auto &v : vuote)
            if (v[0].trimmed().isEmpty())
                mancanti << QStringLiteral("\"") + v[1] + QStringLiteral("\"");
        if (r.tipo == testi_griglia::Pagamento && r.imputazione.trimmed().isEmpty())
            mancanti << QStringLiteral("\"Imputazione\"");
        double numero = 0;
        auto nonNumero = [&](const QString &t) { return !t.trimmed().isEmpty() && !LeggiNumero(t, &numero); };

        if (!mancanti.isEmpty()) {
            m.motivo = (mancanti.size() == 1 ? QStringLiteral("manca la colonna ")
                                             : QStringLiteral("mancano le colonne ")) +
                       mancanti.join(QStringLiteral(", "));
        } else {
            switch (ControllaDataMovimento(r.data, inizio, fine)) {
            case EsitoDataMovimento::FormatoNonValido:
                m.motivo = QStringLiteral("la data non è valida");
                break;
            case EsitoDataMovimento::Inesistente:
                m.motivo = QStringLiteral("la data è inesistente");
                break;
            case EsitoDataMovimento::PrimaDellInizio:
                m.motivo = QStringLiteral("la data è anteriore all'inizio del conteggio (") + inizio +
                           QStringLiteral(")");
                break;
            case EsitoDataMovimento::DopoLaFine:
                m.motivo = QStringLiteral("la data è posteriore alla data finale del conteggio (") + fine +
                           QStringLiteral(")");
                break;
            case EsitoDataMovimento::Valida:
                if (nonNumero(r.importo))
                    m.motivo = QStringLiteral("l'importo non è un numero");
                else if (nonNumero(r.tassoCred))
                    m.motivo = QStringLiteral("il tasso creditore non è un numero");
                else if (nonNumero(r.tassoDeb))
                    m.motivo = QStringLiteral("il tasso debitore non è un numero");
                else if (r.causale.size() > LunghezzaCausaleMovimento)
                    m.motivo =
                        QStringLiteral("la causale supera i %1 caratteri").arg(LunghezzaCausaleMovimento);
                break;
            }
        }
        if (!m.motivo.isEmpty())
            out << m;
    }
    return out;
}

QString MessaggioMovimentiNonValidi(const QList<MovimentoNonValido> &movimenti)
{
    QStringList righe;
    righe << (movimenti.size() == 1 ? QStringLiteral("Il movimento seguente non può essere conteggiato:")
                                    : QStringLiteral("I movimenti seguenti non possono essere conteggiati:"));
    for (const MovimentoNonValido &m : movimenti)
        righe << QStringLiteral("riga %1%2: %3")
                     .arg(m.riga)
                     .arg(m.descrizione.isEmpty()
                              ? QString()
                              : QStringLiteral(" (") + m.descrizione + QStringLiteral(")"),
                          m.motivo);
    righe << (movimenti.size() == 1
                  ? QStringLiteral("Correggerlo, oppure eliminarlo con il pulsante \"Canc\" della riga.")
                  : QStringLiteral("Correggerli, oppure eliminarli con il pulsante \"Canc\" della riga."));
    return righe.join(CR);
}

int ContaNuoviCapitali(const QList<RigaMovimento> &righe)
{
    int n = 0;
    for (const RigaMovimento &r : righe)
        if (r.tipo == testi_griglia::NuovoCapitale || r.tipo == testi_griglia::Accessorio)
            ++n;
    return n;
}

int ContaPagamenti(const QList<RigaMovimento> &righe)
{
    int n = 0;
    for (const RigaMovimento &r : righe)
        if (r.tipo == testi_griglia::Pagamento)
            ++n;
    return n;
}

QDate DataPeriodica(const QDate &data, int mesi)
{
    const QDate x = AggiungiMesi(data, mesi);
    if (data.addDays(1).day() == 1)
        return QDate(x.year(), x.month(), x.daysInMonth());
    return x;
}

QString ImputazioneProposta(const Membri &m)
{
    return m.cred.bTas_Rimborsi ? testi_griglia::AlCapitale : testi_griglia::AdInteressi;
}

RigaMovimento CopiaPeriodica(const RigaMovimento &riga, const QDate &nuovaData, const QString &imputazioneProposta)
{
    RigaMovimento r;
    r.data = Format(nuovaData, QStringLiteral("dd-mm-yyyy"));
    r.tipo = riga.tipo;
    r.valuta = riga.valuta;
    r.importo = riga.importo;
    if (riga.tipo == testi_griglia::Pagamento)
        r.imputazione = riga.imputazione.isEmpty() ? imputazioneProposta : riga.imputazione;
    r.causale = riga.causale;
    return r;
}

namespace
{

// A rate text is the rate `tasso` as the grid keeps it (four decimals).
bool stessoTasso(const QString &testo, double tasso)
{
    std::optional<double> letto;
    if (!LeggiTassoPratica(testo, &letto) || !letto)
        return false;
    return std::abs(ValoreCurrency(*letto) - ValoreCurrency(tasso)) < 5e-5;
}

// The rate a cell holds, when it holds one the computation reads.
std::optional<double> tassoDellaCella(const QString &testo)
{
    std::optional<double> letto;
    if (testo.trimmed().isEmpty() || !LeggiTassoPratica(testo, &letto))
        return std::nullopt;
    return letto;
}

const QString &cellaTasso(const RigaMovimento &r, bool debitore)
{
    return debitore ? r.tassoDeb : r.tassoCred;
}

QString &cellaTasso(RigaMovimento &r, bool debitore)
{
    return debitore ? r.tassoDeb : r.tassoCred;
}

// The side's kind of rate and family as the answers hold them.
QString famigliaDelLato(const LatoRisposte &l)
{
    const bool flag[] = {l.bInteresseLegale,    l.bTas_Prim,          l.bTas_Uffi,     l.bTas_Rendistato,
                         l.bTas_Rendimento_BOT, l.bTas_INPS,          l.bTas_OOPP,     l.bTas_Mora,
                         l.bTas_Euribor,        l.bTas_Fondiario,     l.bTas_Rimborsi, l.bTas_Ritardo,
                         l.bTas_Dilazioni,      l.bTas_MoraPagamento, l.bTas_Libero};
    QString t = QString::number(l.bytTassoFisso) + QLatin1Char('/') +
                QString::number(l.intTassoDaUtilizzare) + QLatin1Char('/');
    for (const bool f : flag)
        t += f ? QLatin1Char('1') : QLatin1Char('0');
    return t;
}

// Where a movement row stands among the rows of its date in the
// computation's walk.
PostoNelGiorno postoNelGiorno(const RigaMovimento &r)
{
    PostoNelGiorno p;
    p.causale = r.causale;
    try {
        p.anticipoE = MovimentoDaRiga(r).AnticipoE;
    } catch (const dao::DaoError &) {
        // A row the computation cannot read yet: its amount is none.
    }
    return p;
}

// The latest movement of `righe` dated on or before `data` that bears a rate
// of its own on a side (of one date the last in the computation's walk),
// `esclusa` left out: the row whose rate runs into `data`.
std::optional<statement::TassoProprio> ultimoMovimento(const QList<RigaMovimento> &righe, bool debitore,
                                                       const QDate &data, qsizetype esclusa)
{
    std::optional<statement::TassoProprio> ultimo;
    qsizetype indiceUltimo = -1;
    for (qsizetype i = 0; i < righe.size(); ++i) {
        if (i == esclusa)
            continue;
        const RigaMovimento &r = righe.at(i);
        // An offered rate is its source's, not a source.
        if ((debitore ? r.origineDeb : r.origineCred) == OrigineTasso::Offerta)
            continue;
        const std::optional<double> tasso = tassoDellaCella(cellaTasso(r, debitore));
        if (!tasso)
            continue;
        const QDate d = LeggiDataCampo(r.data).data;
        if (!d.isValid() || d > data || (ultimo && d < ultimo->data))
            continue;
        // Of one date the row the walk takes last; of rows it takes alike
        // the later in the grid, as they are written into the statement.
        if (ultimo && d == ultimo->data &&
            PrimaNelGiorno(postoNelGiorno(r), postoNelGiorno(righe.at(indiceUltimo))))
            continue;
        ultimo = statement::TassoProprio{d, *tasso};
        indiceUltimo = i;
    }
    return ultimo;
}

const statement::CalendarioTassi *calendario(const TassiDecisi &t, bool debitore)
{
    const auto &c = debitore ? t.debitore : t.creditore;
    return c ? &*c : nullptr;
}

OrigineTasso &origineTasso(RigaMovimento &r, bool debitore)
{
    return debitore ? r.origineDeb : r.origineCred;
}

// The dated rows in the order the computation walks them: a rate runs into
// the rows after it.
QList<std::pair<QDate, qsizetype>> ordineDelCalcolo(const QList<RigaMovimento> &righe)
{
    struct Voce {
        QDate data;
        qsizetype indice;
        PostoNelGiorno posto;
    };
    QList<Voce> voci;
    voci.reserve(righe.size());
    for (qsizetype i = 0; i < righe.size(); ++i) {
        const QDate d = LeggiDataCampo(righe.at(i).data).data;
        if (d.isValid())
            voci.append({d, i, postoNelGiorno(righe.at(i))});
    }
    std::stable_sort(voci.begin(), voci.end(), [](const Voce &a, const Voce &b) {
        return a.data != b.data ? a.data < b.data : PrimaNelGiorno(a.posto, b.posto);
    });
    QList<std::pair<QDate, qsizetype>> ordine;
    ordine.reserve(voci.size());
    for (const Voce &v : voci)
        ordine.append({v.data, v.indice});
    return ordine;
}

// One side of every dated row by the rule; what changed or stayed goes to
// `esito` (none: the rows only follow their sources, nothing is told).
void tassiLato(const Membri &m, bool debitore, const statement::CalendarioTassi &ora,
               const statement::CalendarioTassi *prima, QList<RigaMovimento> &righe, EsitoTassi *esito)
{
    const bool bloccato = TassoBloccato(debitore ? m.deb : m.cred);
    const bool cambiati = esito && esito->cambiati;
    // The latest rate typed before a row, before this rating and after it:
    // what an offered rate follows. Before this rating every rate the row
    // bore counts, as a row rated by its figure was rated.
    std::optional<statement::TassoProprio> ultimoPrima, ultimoOra;
    for (const auto &[d, i] : ordineDelCalcolo(righe)) {
        QString &tasso = cellaTasso(righe[i], debitore);
        OrigineTasso &origine = origineTasso(righe[i], debitore);
        // Between two ratings an empty cell waits for the cursor to reach
        // it, on either side: only then is it offered its rate.
        if (!esito && tasso.trimmed().isEmpty())
            continue;
        const int riga = int(i) + 2;
        // The row's date as the message writes it, only for a row it names.
        auto data = [&] { return Format(d, QStringLiteral("dd-mm-yyyy")); };
        const statement::TassoMovimento inVigore = bloccato ? ora.alla(d) : ora.inVigore(d, ultimoOra);
        auto porta = [&] {
            if (tasso == inVigore.testo)
                return;
            // The same rate written another way is no rate brought.
            if (esito && !tasso.trimmed().isEmpty() && !stessoTasso(tasso, inVigore.tasso))
                esito->portati << TassoDiRiga{riga, data(), debitore, tasso, inVigore.testo};
            tasso = inVigore.testo;
        };
        if (bloccato) {
            // The case decides the rate: nobody typed it.
            porta();
            origine = OrigineTasso::Offerta;
            continue;
        }
        const std::optional<double> primaDellaRegola = tassoDellaCella(tasso);
        if (!primaDellaRegola) {
            // An empty cell is offered its rate when the cursor reaches it.
            if (tasso.trimmed().isEmpty())
                origine = OrigineTasso::Offerta;
            continue;
        }
        if (origine == OrigineTasso::Ignota) {
            // A row of a case that did not record where its rate came from
            // is rated once by its figure: the rate it was offered then, or
            // the one in force now, was offered; any other was typed.
            const bool offerto = (prima && stessoTasso(tasso, prima->inVigore(d, ultimoPrima).tasso)) ||
                                 stessoTasso(tasso, inVigore.tasso);
            origine = offerto ? OrigineTasso::Offerta : OrigineTasso::Digitata;
        }
        ultimoPrima = statement::TassoProprio{d, *primaDellaRegola};
        if (origine == OrigineTasso::Offerta) {
            // It follows its source: the case's rate, or a typed one that runs on.
            porta();
            continue;
        }
        // Typed by the user on an open side: it stays, and runs on.
        if (cambiati && !stessoTasso(tasso, inVigore.tasso))
            esito->tenuti << TassoDiRiga{riga, data(), debitore, tasso, inVigore.testo};
        ultimoOra = statement::TassoProprio{d, *primaDellaRegola};
    }
}

} // namespace

bool TassoCellaBloccata(const Membri &m, bool debitore)
{
    if (debitore)
        return !m.bTassoDebitore || TassoBloccato(m.deb);
    return TassoBloccato(m.cred);
}

TassiDecisi TassiDecisiDellaPratica(const Membri &m, const Controlli &c, const QString &strStato)
{
    const statement::ContestoScalare ctx = ContestoDaRisposte(m, c, strStato);
    TassiDecisi t;
    t.creditore = statement::CalendarioTassiDellaPratica(ctx, false);
    t.famiglia = famigliaDelLato(m.cred);
    if (m.bTassoDebitore) {
        t.debitore = statement::CalendarioTassiDellaPratica(ctx, true);
        t.famigliaDeb = famigliaDelLato(m.deb);
    }
    return t;
}

QString TassoOfferto(const Membri &m, const TassiDecisi &ora, bool debitore, const QDate &data,
                     const QList<RigaMovimento> &righe, qsizetype esclusa)
{
    if (debitore && !m.bTassoDebitore)
        return QString();
    const statement::CalendarioTassi *c = calendario(ora, debitore);
    if (!c)
        return QString();
    if (TassoBloccato(debitore ? m.deb : m.cred))
        return c->alla(data).testo;
    return c->inVigore(data, ultimoMovimento(righe, debitore, data, esclusa)).testo;
}

EsitoTassi TassiDellaPratica(const Membri &m, const TassiDecisi &ora, QList<RigaMovimento> &righe,
                             TassiDecisi &decisi)
{
    EsitoTassi esito;
    auto cambiato = [](const std::optional<statement::CalendarioTassi> &prima, const QString &famigliaPrima,
                       const std::optional<statement::CalendarioTassi> &dopo, const QString &famigliaDopo) {
        return prima && dopo && (famigliaPrima != famigliaDopo || !prima->stessiTassi(*dopo));
    };
    esito.cambiati = cambiato(decisi.creditore, decisi.famiglia, ora.creditore, ora.famiglia) ||
                     cambiato(decisi.debitore, decisi.famigliaDeb, ora.debitore, ora.famigliaDeb);
    if (ora.creditore)
        tassiLato(m, false, *ora.creditore, calendario(decisi, false), righe, &esito);
    if (!m.bTassoDebitore) {
        for (RigaMovimento &r : righe)
            if (LeggiDataCampo(r.data).data.isValid()) {
                r.tassoDeb.clear();
                r.origineDeb = OrigineTasso::Offerta;
            }
    } else if (ora.debitore) {
        // A debtor rate the case did not have before: whatever stood there was typed.
        tassiLato(m, true, *ora.debitore, calendario(decisi, true), righe, &esito);
    }
    // Each list in the grid's order, as the message names them.
    auto perRiga = [](QList<TassoDiRiga> &l) {
        std::stable_sort(l.begin(), l.end(), [](const TassoDiRiga &a, const TassoDiRiga &b) {
            return a.riga != b.riga ? a.riga < b.riga : !a.debitore && b.debitore;
        });
    };
    perRiga(esito.tenuti);
    perRiga(esito.portati);
    decisi = ora;
    return esito;
}

void OrigineTassiValutata(const Membri &m, const TassiDecisi &ora, const TassiDecisi &decisi,
                          QList<RigaMovimento> &righe)
{
    // The rating itself, on copies: a figure it would bring, and what the
    // rows were last rated with, stay for the rating that tells them.
    QList<RigaMovimento> valutate = righe;
    TassiDecisi d = decisi;
    TassiDellaPratica(m, ora, valutate, d);
    for (qsizetype i = 0; i < righe.size(); ++i) {
        righe[i].origineCred = valutate.at(i).origineCred;
        righe[i].origineDeb = valutate.at(i).origineDeb;
    }
}

void SeguiTassiOfferti(const Membri &m, const TassiDecisi &ora, QList<RigaMovimento> &righe)
{
    if (ora.creditore)
        tassiLato(m, false, *ora.creditore, nullptr, righe, nullptr);
    if (m.bTassoDebitore && ora.debitore)
        tassiLato(m, true, *ora.debitore, nullptr, righe, nullptr);
}

void TassiDellaRigaSpostata(const Membri &m, const TassiDecisi &ora, QList<RigaMovimento> &righe,
                            qsizetype indice, const QDate &dataPrecedente)
{
    if (indice < 0 || indice >= righe.size())
        return;
    RigaMovimento &riga = righe[indice];
    const QDate d = LeggiDataCampo(riga.data).data;
    if (!d.isValid())
        return;
    for (const bool debitore : {false, true}) {
        QString &tasso = cellaTasso(riga, debitore);
        // An empty cell is offered its rate when the cursor reaches it.
        if (tasso.trimmed().isEmpty())
            continue;
        if (debitore && !m.bTassoDebitore) {
            tasso.clear();
            continue;
        }
        const statement::CalendarioTassi *c = calendario(ora, debitore);
        if (!c)
            continue;
        const bool bloccato = TassoBloccato(debitore ? m.deb : m.cred);
        const OrigineTasso origine = debitore ? riga.origineDeb : riga.origineCred;
        // On an open side a typed rate stays and an offered one follows; of
        // a row that did not record which, the rate it was offered at its
        // old date follows it.
        if (!bloccato && origine == OrigineTasso::Digitata)
            continue;
        if (!bloccato && origine == OrigineTasso::Ignota) {
            const QDate quando = dataPrecedente.isValid() ? dataPrecedente : d;
            const statement::TassoMovimento offerto =
                c->inVigore(quando, ultimoMovimento(righe, debitore, quando, indice));
            if (!stessoTasso(tasso, offerto.tasso))
                continue;
        }
        tasso = TassoOfferto(m, ora, debitore, d, righe, indice);
    }
}

QString MessaggioTassiDellaPratica(const EsitoTassi &esito, FormaTasso forma)
{
    // A cell's text is the grid's form of its rate, which keeps every
    // decimal: read back by its one reader, it is said in the form asked.
    auto tasso = [forma](const QString &cella) {
        std::optional<double> t;
        return LeggiTassoPratica(cella, &t) && t ? TestoTassoNellaForma(*t, forma) : cella;
    };
    // A long case may bring thousands of rows: the message names the first
    // ones and counts the rest, so it fits the screen and is read at once.
    auto elenco = [&tasso](const QList<TassoDiRiga> &righe, bool conNuovo) {
        QStringList t;
        for (qsizetype i = 0; i < righe.size() && i < RIGHE_NOMINATE_TASSI; ++i) {
            const TassoDiRiga &r = righe.at(i);
            t << QStringLiteral("riga %1 (%2), tasso %3: %4%5")
                     .arg(r.riga)
                     .arg(r.data, r.debitore ? QStringLiteral("debitore") : QStringLiteral("creditore"),
                          tasso(r.prima),
                          conNuovo ? QStringLiteral(" portato a ") + tasso(r.dopo) : QString());
        }
        const qsizetype altri = righe.size() - t.size();
        if (altri == 1)
            t << QStringLiteral("e un altro movimento");
        else if (altri > 1)
            t << QStringLiteral("e altri %1 movimenti").arg(altri);
        return t.join(CR);
    };
    QStringList parti;
    if (esito.cambiati && !esito.tenuti.isEmpty())
        parti << (esito.tenuti.size() == 1
                      ? QStringLiteral(
                            "Il tasso della pratica è cambiato. Il movimento seguente conserva il tasso "
                            "digitato:")
                      : QStringLiteral(
                            "Il tasso della pratica è cambiato. I movimenti seguenti conservano il "
                            "tasso digitato:")) +
                     CR + elenco(esito.tenuti, false) + CR +
                     QStringLiteral(
                         "Per applicare il tasso in vigore alla data del movimento cancellare il tasso "
                         "digitato con il tasto \"Canc\".");
    if (!esito.cambiati && !esito.portati.isEmpty())
        parti << (esito.portati.size() == 1
                      ? QStringLiteral("Il tasso registrato del movimento seguente non era quello della pratica ed "
                                       "è stato portato al tasso della pratica:")
                      : QStringLiteral("I tassi registrati dei movimenti seguenti non erano quelli della pratica e "
                                       "sono stati portati al tasso della pratica:")) +
                     CR + elenco(esito.portati, true) + CR +
                     QStringLiteral("Registrare la pratica per conservare i tassi corretti.");
    return parti.join(CR + CR);
}

QString DecorrenzaTasso(const statement::CalendarioTassi &calendario, const QDate &data)
{
    const std::optional<QDate> dal = calendario.dalGiorno(data);
    return dal ? QStringLiteral("dal ") + Format(*dal, QStringLiteral("dd-mm-yyyy")) : QString();
}

} // namespace entry
