#include "casefile/entry/GuidaInserimento.h"

#include "casefile/computation/TassiTabelle.h"
#include "casefile/record/RecordPratica.h"
#include "casefile/statement/CostruisciScalare.h"
#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/core/Valori.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "startup/avvio/StatoProgramma.h"
#include "startup/costanti/Costanti.h"

#include <QLocale>

namespace entry
{

namespace
{

const QString CR = QStringLiteral("\r");

QDate leggiData(const QString &testo)
{
    QDate d;
    if (!DataValida(testo) || !LeggiData(testo, &d))
        return {};
    return d;
}

bool dataVuota(const QString &testo)
{
    QString t = testo;
    t.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
    return t.isEmpty();
}

double valuta4(double v)
{
    return RoundHalfEven(v, 4);
}

QString tasso3(double v)
{
    return Format(v, QStringLiteral("##0.000"));
}
QString tasso2(double v)
{
    return Format(v, QStringLiteral("##0.00"));
}

// Steps of each side: kind, fixed/variable, family, sign, points, floor.
struct PassiLato {
    int tipo, vf, famiglia, segno, punti, minimo;
};
constexpr PassiLato PASSI_CRED{15, 16, 17, 19, 20, 21};
constexpr PassiLato PASSI_DEB{23, 24, 25, 26, 27, 28};
const PassiLato &passi(bool deb)
{
    return deb ? PASSI_DEB : PASSI_CRED;
}
int lato(bool deb)
{
    return deb ? 1 : 0;
}

// Summary caption of each family (the Euribor caption is built from its options).
const QStringList &riepilogoFamiglie()
{
    static const QStringList r{
        QStringLiteral("Tasso mora crediti commerc. (BCE +7 punti)"),
        QStringLiteral("Tasso mora crediti commerc. (BCE +9 punti)"),
        QStringLiteral("Tasso mora crediti commerc. (BCE +8 punti)"),
        QStringLiteral("Ufficiale di riferimento"),
        QStringLiteral("Rendimento BOT (al lordo)"),
        QStringLiteral("Rendimento BOT (al netto imposte)"),
        QStringLiteral("Rendistato (al lordo)"),
        QStringLiteral("Rendistato (al netto imposte)"),
        QStringLiteral("Prime-rate"),
        QStringLiteral("Mora previdenziale"),
        QStringLiteral("Opere pubbliche"),
        QString(),
        QStringLiteral("Fondiario"),
        QStringLiteral("Rimborsi degli Uffici ai contribuenti"),
        QStringLiteral("Ritardata iscrizione a ruolo"),
        QStringLiteral("Dilazione dei pagamenti"),
        QStringLiteral("Mora su cartelle esattoriali"),
        QStringLiteral("Convenzionale libero"),
    };
    return r;
}

// The label that opens the rate caption of a family (by list index).
QString etichettaFamiglia(int i)
{
    static const int codice[NUMERO_FAMIGLIE] = {7, 7, 7, 1, 2, 2, 3, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, -1};
    if (i < 0 || i >= NUMERO_FAMIGLIE || codice[i] < 0)
        return {};
    return arrDescrizioniTassi[size_t(codice[i])];
}

// First start date at which a family's item is enabled (an invalid date: always).
QDate disponibileDal(int i, bool deb)
{
    switch (i) {
    case 4:
    case 5:
    case 6:
    case 7:
        return deb ? QDate() : QDate(1988, 3, 1);
    case 11:
        return QDate(1998, 12, 30);
    case 13:
    case 14:
    case 15:
        return QDate(1974, 1, 1);
    case 16:
        return QDate(1991, 1, 1);
    default:
        return {};
    }
}

// Index series of step 9: first date both case dates must reach.
QDate indiceDisponibileDal(int i)
{
    static const QDate dal[10] = {QDate(),           QDate(),           QDate(1977, 1, 1), QDate(1989, 1, 1),
                                  QDate(1967, 1, 1), QDate(1957, 1, 1), QDate(1981, 1, 1), QDate(2002, 1, 1),
                                  QDate(2000, 1, 1), QDate(2000, 1, 1)};
    return dal[i];
}

const QStringList &riepilogoIndici()
{
    static const QStringList r{
        QStringLiteral("Costo della vita"),
        QStringLiteral("Scala mobile"),
        QStringLiteral("Prezzi al consumo"),
        QStringLiteral("Prezzi prod. prodotti ind.li (vecchia base: 1994-2008)"),
        QStringLiteral("Costo costruz. resid. (vecchia base: 1998-2012)"),
        QStringLiteral("Costo della vita Prov. BZ"),
        QStringLiteral("Prezzi al consumo Prov. BZ"),
        QStringLiteral("Prezzi prod. prodotti ind.li (base=2005: 2002-2012)"),
        QStringLiteral("Prezzi prod. prodotti ind.li (nuova base=2015: 2000-oggi)"),
        QStringLiteral("Costo costruz. resid. (nuova base: 2010-oggi)"),
    };
    return r;
}

QString avvisoCreditoLavoro()
{
    return QStringLiteral(
               "Per i crediti da lavoro subordinato derivante da rapporti di \"pubblico impiego\"  "
               "maturati dal 1-1-1995 in poi si applica la regola del computo della rivalutazione "
               "solo se ecceda la misura degli interessi legali maturati (Legge 23 dicembre 1994, "
               "n. 724, art. 22, 36° comma).") +
           CR +
           QStringLiteral(
               "La norma non si applica più ai \"dipendenti privati\" in seguito alla dichiarazione "
               "di incostituzionalità della legge (Corte Cost., sent. 2 novembre 2000, n. 459) per "
               "i quali si applica il regime ordinario ex art. 429 c.p.c..") +
           CR + CR +
           QStringLiteral(
               "Alla domanda successiva impostare, poi, con calcolo dell'eventuale maggior danno.") +
           CR + CR +
           QStringLiteral(
               "Se si volesse, invece, calcolare gli interessi e rivalutazione con le regole ex ") +
           CR +
           QStringLiteral(
               "art. 429 c.p.c. occorre reimpostare la scelta del tipo di credito come \"senza "
               "vincoli - tutte le scelte sono possibili\"; in tal modo saranno possibili tutte le "
               "opzioni di rivalutazione ed interessi.");
}

QString avvisoCreditoPrevidenziale()
{
    return QStringLiteral(
               "Per i crediti previdenziali e assistenziali maturati dal 31-12-1991 in poi si applica "
               "la regola giuridica del divieto di cumulo tra interessi e rivalutazione (legge 30 "
               "dicembre 1991, n. 412 art. 16, 6° comma).") +
           CR +
           QStringLiteral("In pratica il regime è quello di cui all'art. 1224, secondo comma cod. civ.") +
           CR + CR +
           QStringLiteral(
               "Alla domanda successiva impostare, poi, con calcolo dell'eventuale maggior danno.") +
           CR + CR +
           QStringLiteral(
               "Se si volesse, invece, calcolare gli interessi e rivalutazione con le regole ex "
               "art. 429 c.p.c. occorre reimpostare la scelta del tipo di credito come \"senza "
               "vincoli - tutte le scelte sono possibili\". in tal modo saranno possibili tutte le "
               "opzioni di rivalutazione ed interessi.");
}

QString testoRegola()
{
    return QStringLiteral("REGOLA NORMATIVA") + CR +
           QStringLiteral("DECRETO LEGISLATIVO 9 novembre 2012, n. 192") + CR + QStringLiteral("Art. 3") +
           CR + QStringLiteral("Disposizioni finali") + CR +
           QStringLiteral("1. Le disposizioni di cui al presente decreto legislativo si applicano alle") +
           CR + QStringLiteral("transazioni commerciali concluse a decorrere dal 1° gennaio 2013.") + CR +
           QStringLiteral("... omissis ...");
}

QString testoTassoPrevidenziale()
{
    return QStringLiteral("Dalla data del 1° gennaio 2005 il tasso prime-rate") + CR +
           QStringLiteral("non è più rilevato dall'A.B.I. e non è più calcolabile.");
}

} // namespace

// --- Services ------------------------------------------------------------------

ServiziGuida::~ServiziGuida() = default;
void ServiziGuida::MsgAttenzione(const QString &) {}
void ServiziGuida::MsgInformazione(const QString &) {}
void ServiziGuida::Avviso(const QString &) {}
int ServiziGuida::Messaggio(const QString &, const QStringList &)
{
    return 0;
}
void ServiziGuida::AvvisoDateRivalutazione() {}
void ServiziGuida::ApriScaglioni(bool) {}
void ServiziGuida::ApriOpzioniEuribor(bool) {}
void ServiziGuida::MostraGuida(int) {}
int ServiziGuida::MessaggioCategoria(const QString &)
{
    return 0;
}

double ServiziGuida::TassoAllaDataIniziale(Membri &m, const Controlli &c, bool debitore)
{
    statement::ContestoScalare ctx = ContestoDaRisposte(m, c, QStringLiteral("Nuovo"));
    statement::LatoTasso &l = debitore ? ctx.debitore : ctx.creditore;
    const int voce = c.lstTasso[size_t(lato(debitore))];
    if (voce >= 0 && voce < NUMERO_FAMIGLIE)
        l.intTassoDaUtilizzare = voce;
    if (!ctx.dataInizio.isValid())
        return 0;
    const double tasso = statement::TassoInVigore(ctx, debitore).value_or(0.0);
    m.lato(debitore).bInteresseLegale = l.bInteresseLegale;
    return RoundHalfEven(double(float(tasso)), 4);
}

double ServiziGuida::TassoEuribor(const Controlli &c, bool debitore)
{
    if (!leggiData(c.txtDataInizio).isValid())
        return 0;
    const float t = debitore ? ::TassoEuriborDebitore(c.txtDataInizio, OpzioniEuriborDebitore)
                             : ::TassoEuriborCreditore(c.txtDataInizio, OpzioniEuribor);
    return RoundHalfEven(double(t), 4);
}

QList<Categoria> ServiziGuida::CaricaCategorie(const QDate &inizio, const QDate &fine)
{
    QList<Categoria> righe;
    if (!dbArchivio || !inizio.isValid() || !fine.isValid())
        return righe;
    // The dates go in as parameters; the condition is the overlap of the
    // category's life with the case period.
    auto rs = dbArchivio->OpenRecordset(
        QStringLiteral(
            "SELECT * FROM CategorieOperazioni WHERE (CategoriaEsisteDal BETWEEN ? AND ? OR "
            "CategoriaEsisteAl BETWEEN ? AND ?) OR (CategoriaEsisteDal <= ? AND CategoriaEsisteAl >= ?) "
            "ORDER BY Ordine;"),
        dao::RecordsetType::ForwardOnly,
        {dao::Variant(inizio), dao::Variant(fine), dao::Variant(inizio), dao::Variant(fine),
         dao::Variant(inizio), dao::Variant(fine)});
    for (; !rs->eof(); rs->MoveNext()) {
        Categoria c;
        c.id = rs->Fields(QStringLiteral("IDCategoriaOperazione")).toLong();
        c.nome = rs->Fields(QStringLiteral("CategoriaOperazione")).toString();
        c.dal = Format(rs->Fields(QStringLiteral("CategoriaEsisteDal")), QStringLiteral("dd-mm-yyyy"));
        const QDate al = rs->Fields(QStringLiteral("CategoriaEsisteAl")).toDate();
        c.al = al.isValid() && al < QDate(2050, 12, 31) ? Format(al, QStringLiteral("dd-mm-yyyy"))
                                                        : QStringLiteral("IN VIGORE");
        righe << c;
    }
    return righe;
}

int ServiziGuida::UltimoAnnoIndici()
{
    try {
        if (dbArchivio) {
            auto rs = dbArchivio->OpenRecordset(
                QStringLiteral("SELECT Max(Anno) AS UltimoAnno FROM IndiciCostoVita WHERE DIC > 0;"),
                dao::RecordsetType::Snapshot);
            if (!rs->eof() && !rs->Fields(0).isNull())
                return rs->Fields(0).toInt();
        }
    } catch (const dao::DaoError &) {
    }
    return QDate::currentDate().year() - 1;
}

long ServiziGuida::ContaScaglioni(const QString &chiave, bool debitore)
{
    if (!dbArchivio)
        return 0;
    return ContaRecord(*dbArchivio, QStringLiteral("Scaglioni"),
                       QStringLiteral("Chiave = ? And TassoDebitore = ?"),
                       {dao::Variant(chiave), dao::Variant(debitore)});
}

// --- Members ----------------------------------------------------------------------

void LatoRisposte::impostaFamiglia(int i)
{
    bTas_Prim = bTas_Uffi = bTas_Rendistato = bTas_Rendimento_BOT = bTas_INPS = bTas_OOPP = bTas_Mora =
        bTas_Euribor = bTas_Fondiario = bTas_Rimborsi = bTas_Ritardo = bTas_Dilazioni = bTas_MoraPagamento =
            bTas_Libero = false;
    switch (i) {
    case 0:
    case 1:
    case 2:
        bTas_Mora = true;
        break;
    case 3:
        bTas_Uffi = true;
        break;
    case 4:
    case 5:
        bTas_Rendimento_BOT = true;
        break;
    case 6:
    case 7:
        bTas_Rendistato = true;
        break;
    case 8:
        bTas_Prim = true;
        break;
    case 9:
        bTas_INPS = true;
        break;
    case 10:
        bTas_OOPP = true;
        break;
    case 11:
        bTas_Euribor = true;
        break;
    case 12:
        bTas_Fondiario = true;
        break;
    case 13:
        bTas_Rimborsi = true;
        break;
    case 14:
        bTas_Ritardo = true;
        break;
    case 15:
        bTas_Dilazioni = true;
        break;
    case 16:
        bTas_MoraPagamento = true;
        break;
    case 17:
        bTas_Libero = true;
        break;
    default:
        break;
    }
}

statement::ContestoScalare ContestoDaRisposte(const Membri &m, const Controlli &c, const QString &strStato)
{
    statement::ContestoScalare ctx;
    ctx.strStato = strStato;
    ctx.dataInizio = leggiData(c.txtDataInizio);
    ctx.dataFine = leggiData(c.txtDataFine);
    ctx.bRivalutazioneViaVia = m.bRivalutazioneViaVia;
    ctx.intPeriodoRivalutazione = m.intPeriodoRivalutazione;
    ctx.bAnatocismo = m.bCapitalizzazione;
    ctx.intAnatocismo = m.intAnatocismo;
    ctx.bTassoUsura = m.bTassoUsura;
    ctx.bTassoDebitore = m.bTassoDebitore;
    ctx.intTipoCredito = m.intTipoCredito;
    ctx.bMaggiorDanno = m.bMaggiorDanno;
    auto copia = [&](const LatoRisposte &r, statement::LatoTasso &l, int i, const RecordOpzioniEuribor &eur) {
        l.bInteresseLegale = r.bInteresseLegale;
        l.bTas_Prim = r.bTas_Prim;
        l.bTas_Uffi = r.bTas_Uffi;
        l.bTas_Rendimento_BOT = r.bTas_Rendimento_BOT;
        l.bTas_Rendistato = r.bTas_Rendistato;
        l.bTas_INPS = r.bTas_INPS;
        l.bTas_OOPP = r.bTas_OOPP;
        l.bTas_Mora = r.bTas_Mora;
        l.bTas_Euribor = r.bTas_Euribor;
        l.bTas_Fondiario = r.bTas_Fondiario;
        l.bTas_Rimborsi = r.bTas_Rimborsi;
        l.bTas_Ritardo = r.bTas_Ritardo;
        l.bTas_Dilazioni = r.bTas_Dilazioni;
        l.bTas_MoraPagamento = r.bTas_MoraPagamento;
        l.bTas_Libero = r.bTas_Libero;
        l.intTassoDaUtilizzare = r.intTassoDaUtilizzare;
        l.bytTassoFisso = r.bytTassoFisso;
        l.sngVariazioneTasso = r.sngVariazioneTasso;
        l.sngTassoMinimo = r.sngTassoMinimo;
        l.curTassoConvenzionale = r.curTassoConvenzionale;
        l.txtTassoConvenzionale = c.txtTassoConvenzionale[size_t(i)];
        l.OpzioniEuribor = eur;
    };
    copia(m.cred, ctx.creditore, 0, OpzioniEuribor);
    copia(m.deb, ctx.debitore, 1, OpzioniEuriborDebitore);
    ctx.copiaDaPratica(PraticaCorrente, OpzioniEuribor, OpzioniEuriborDebitore);
    return ctx;
}

// --- The frame ----------------------------------------------------------------------

GuidaInserimento::GuidaInserimento(ServiziGuida &servizi) : m_servizi(servizi)
{
    for (int k = 0; k < 36; ++k) {
        const int n = NumeroOpzioni(k);
        c.abilitata[size_t(k)] = QList<bool>(n, true);
    }
    for (auto &s : c.statoVociTasso)
        s.fill(true);
}

int GuidaInserimento::NumeroOpzioni(int k)
{
    return int(CaptionOpzioni(k).size());
}

int GuidaInserimento::OpzioneSelezionata(int k) const
{
    const int o = c.opzione[size_t(k)];
    const int n = NumeroOpzioni(k);
    return o >= 0 && o < n ? o : n;
}

void GuidaInserimento::abilita(int k, int opzione, bool stato)
{
    auto &a = c.abilitata[size_t(k)];
    if (opzione >= 0 && opzione < a.size())
        a[opzione] = stato;
}

bool GuidaInserimento::abilitata(int k, int opzione) const
{
    const auto &a = c.abilitata[size_t(k)];
    return opzione >= 0 && opzione < a.size() && a[opzione];
}

int GuidaInserimento::rispostaIntera(int k) const
{
    const QVariant &v = g.RispostePratica[size_t(k)];
    if (!v.isValid())
        return -1;
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        return LeggiNumero(v.toString(), &d) ? int(d) : -1;
    }
    return v.toInt();
}

QDate GuidaInserimento::dataInizio() const
{
    return leggiData(c.txtDataInizio);
}
QDate GuidaInserimento::dataFine() const
{
    return leggiData(c.txtDataFine);
}

QString GuidaInserimento::Chiave() const
{
    return ChiavePratica(PraticaCorrente.Numero, PraticaCorrente.Anno, PraticaCorrente.ProgressivoPratica);
}

bool GuidaInserimento::DatiMinimi() const
{
    return !dataVuota(c.txtDataInizio) && RoundHalfEven(c.txtCapitale, 4) > 0;
}

void GuidaInserimento::InizializzaRiepilogo()
{
    for (int k = 0; k < NUMERO_RIGHE; ++k) {
        rigaSenzaRisposta(k);
        g.RispostePratica[size_t(k)] = QVariant();
    }
}

void GuidaInserimento::rigaRisposta(int k)
{
    if (k >= 0 && k < NUMERO_RIGHE)
        g.righe[size_t(k)].risposta = true;
}

void GuidaInserimento::rigaSenzaRisposta(int k)
{
    if (k < 0 || k >= NUMERO_RIGHE)
        return;
    auto &r = g.righe[size_t(k)];
    r.risposta = false;
    r.valore.clear();
    r.tooltip.clear();
}

void GuidaInserimento::righeSenzaRispostaDopo(int k)
{
    for (int j = k + 1; j < NUMERO_RIGHE; ++j) {
        rigaSenzaRisposta(j);
        if (j == 31) {
            m.bTassoUsura = false;
            PraticaCorrente.VerificaUsura = false;
        }
    }
}

void GuidaInserimento::valore(int k, const QString &testo, const QString &tooltip)
{
    auto &r = g.righe[size_t(k)];
    r.valore = testo;
    r.tooltip = tooltip;
}

void GuidaInserimento::memorizzaPasso(int k)
{
    for (int &s : g.arrPassiVisitati)
        if (s == -1) {
            s = k;
            return;
        }
}

int GuidaInserimento::passoPrecedente()
{
    for (int i = 35; i >= 0; --i) {
        if (g.arrPassiVisitati[size_t(i)] > -1) {
            g.arrPassiVisitati[size_t(i)] = -1;
            if (i == 0)
                return 0;
            const int v = g.arrPassiVisitati[size_t(i - 1)];
            g.arrPassiVisitati[size_t(i - 1)] = -1;
            return v;
        }
    }
    return 0;
}

void GuidaInserimento::AzzeraOpzioni()
{
    m.cred.bInteresseLegale = m.deb.bInteresseLegale = true;
    m.bCreditoDiValuta = true;
    m.bRivalutazioneEInteressi = true;
    m.intGiorniInAnno = 365;
    for (LatoRisposte *l : {&m.cred, &m.deb}) {
        l->intTassoDaUtilizzare = NESSUNA_SCELTA;
        l->bytTassoFisso = 0;
        l->sngVariazioneTasso = 0;
        l->sngTassoMinimo = 0;
        l->intTipoVariazioneTasso = 0;
        l->bTas_Libero = l->bTas_Uffi = l->bTas_Prim = l->bTas_INPS = l->bTas_OOPP = l->bTas_Mora =
            l->bTas_Euribor = l->bTas_Fondiario = false;
    }
    m.bRivalutazione = m.bRivalutazioneSoloCapitale = m.bMaggiorDanno = m.bMaggiorDannoRendistato =
        m.bMaggiorDannoBOT = m.bCapitaleRivalutato = m.bRivalutazioneViaVia = false;
    m.intPeriodoRivalutazione = m.intMetodo = 0;
    m.bCapitalizzazione = false;
    m.intAnatocismo = 0;
    m.bMesiDi30GG = false;
    m.intIndiciDaUtilizzare = 0;
    m.bCreditoDiValore = m.bLavoro1 = m.bLavoro2 = m.bPrevid1 = m.bPrevid2 = m.bSenzaVincoli = false;
    m.bInteressi = false;
    m.bTassoUsura = false;
}

void GuidaInserimento::Carica(const QString &stato, const RisposteInserimento &r)
{
    strStato = stato;
    g = StatoGuida();
    InizializzaRiepilogo();
    g.RispostePratica = r.RispostePratica;
    g.arrPassiVisitati = r.arrPassiVisitati;
    bControlloInCorso = r.bControlloInCorso;

    auto opz = [this](int k, int v) { c.opzione[size_t(k)] = v; };
    c.optValuta = r.optValuta >= 0 ? r.optValuta : 1;
    m.intValuta = r.intValuta;
    opz(4, r.optCredito);
    opz(5, r.optProduttivo);
    opz(6, r.optSoloInteressi);
    opz(7, r.optRivSuCapitale);
    opz(8, r.optRivSuCosa);
    opz(9, r.optIndice);
    opz(10, r.optRivPiuInteressi);
    opz(11, r.optCapitalePuro);
    opz(12, r.optTipoRivalutazione);
    opz(13, r.optMetodo);
    opz(14, r.optMetodoRivalutazione);
    opz(15, r.optTipoTasso);
    opz(16, r.optTassoVF);
    opz(18, r.optDecorrenzaInteressi);
    opz(19, r.optSegnoTasso);
    opz(22, rispostaIntera(22));
    opz(23, r.optTipoTasso_Deb);
    opz(24, r.optTassoVF_Deb);
    opz(26, r.optSegnoTasso_Deb);
    opz(29, r.optGiorniInAnno);
    opz(30, r.optMesi30Giorni);
    opz(31, r.optCapit);
    opz(32, r.optTassoUsura);
    opz(33, r.optSuperamentoSoglia);

    c.txtCapitale = r.txtCapitale;
    c.txtPrecetto = r.txtPrecetto;
    c.txtDataInizio = r.txtDataInizio.isEmpty() ? MascheraDataVuota : r.txtDataInizio;
    c.txtDataFine = r.txtDataFine.isEmpty() ? MascheraDataVuota : r.txtDataFine;
    auto numero = [](const QString &t) {
        try {
            return t.trimmed().isEmpty() ? 0.0 : std::abs(ValoreCurrency(t));
        } catch (const std::exception &) {
            return 0.0;
        }
    };
    c.txtPunti = {numero(r.txtPunti), numero(r.txtPunti_Deb)};
    c.txtTassoMin = {numero(r.txtTassoMin), numero(r.txtTassoMin_Deb)};
    c.txtTassoConvenzionale = {numero(r.txtTassoConvenzionale), numero(r.txtTassoConvenzionale_Deb)};
    c.txtTasso1 = {r.curTassoConvenzionale, r.curTassoConvenzionale_Deb};
    c.lstTasso = {rispostaIntera(17), rispostaIntera(25)};

    m.cred.curTassoConvenzionale = r.curTassoConvenzionale;
    m.deb.curTassoConvenzionale = r.curTassoConvenzionale_Deb;
    m.bTassoDebitore = r.bTassoDebitore;
    m.intGiorniInAnno = r.intGiorniInAnno;
    if (stato == QLatin1String("Nuovo")) {
        m.bCreditoDiValuta = r.bCreditoDiValuta;
        m.bCreditoDiValore = r.bCreditoDiValore;
        m.bLavoro1 = r.bLavoro1;
        m.bLavoro2 = r.bLavoro2;
        m.bPrevid1 = r.bPrevid1;
        m.bPrevid2 = r.bPrevid2;
        m.bSenzaVincoli = r.bSenzaVincoli;
        m.intIndiciDaUtilizzare = r.intIndiciDaUtilizzare;
        m.bMaggiorDanno = r.bMaggiorDanno;
        m.bRivalutazione = r.bRivalutazioneSuCapitale;
        m.bRivalutazioneSoloCapitale = r.bRivalutazioneSoloSuCapitale;
        m.bCapitaleRivalutato = r.bCalcoloSuCapitaleRivalutato;
        m.bRivalutazioneViaVia = r.bRivalutazioneViaVia;
        m.bRivalutazioneEInteressi = r.bRivalutazioneEInteressi;
        m.intMetodo = r.intMetodo;
        m.intPeriodoRivalutazione = r.intPeriodoRivalutazione;
        m.cred.bInteresseLegale = r.bInteresseLegale;
        m.deb.bInteresseLegale = r.bInteresseLegale_Deb;
        m.bInteressi = r.bInteressi;
        m.bPrimoGiornoProduttivo = r.bPrimoGiornoProduttivo;
        m.bDecorrenzaGiornoSuccessivoCambio = r.bDecorrenzaGiornoSuccessivoCambio;
    }
    g.intPassoCorrente = 0;
    MostraPasso(0);
}

bool GuidaInserimento::MostraPasso(int k)
{
    g.indietroAbilitato = k >= 1;
    if (!mostraPassoProprio(k)) {
        g.intPassoCorrente = k + 1;
        return false;
    }
    // Marker and answered look of the current row.
    g.marcatore = g.intPassoCorrente;
    if (g.intPassoCorrente < PASSO_FINALE)
        rigaRisposta(g.intPassoCorrente);
    if (strStato == QLatin1String("Modifica") && g.intPassoCorrente < PASSO_FINALE)
        RegistraRisposta(g.intPassoCorrente);
    return true;
}

void GuidaInserimento::Avanza()
{
    if (g.intPassoCorrente < PASSO_FINALE)
        RegistraRisposta(g.intPassoCorrente);
    g.intPassoCorrente += 1;
    g.fineAbilitato = DatiMinimi();
    while (!MostraPasso(g.intPassoCorrente)) {
    }
    if (g.intPassoCorrente >= PASSO_FINALE) {
        g.avantiAbilitato = false;
        g.fineAbilitato = true;
    }
}

void GuidaInserimento::Avanti()
{
    if (bControlloInCorso) {
        Avanza();
        return;
    }
    const int p = g.intPassoCorrente;
    if (p == 16 || p == 24)
        ConvalidaTasso1(p == 24);
    if (!ValidaPasso(p))
        return;
    for (const bool deb : {false, true}) {
        const PassiLato &ps = passi(deb);
        if (p == ps.vf && c.opzione[size_t(ps.vf)] == 2) {
            m_servizi.ApriScaglioni(deb);
            if (m_servizi.ContaScaglioni(Chiave(), deb) == 0) {
                RegistraRisposta(p);
                return;
            }
        }
        if (p == ps.famiglia) {
            const int voce = c.lstTasso[size_t(lato(deb))];
            if (voce == 11) {
                m_servizi.ApriOpzioniEuribor(deb);
                if ((deb ? OpzioniEuriborDebitore : OpzioniEuribor).Colonna.isEmpty())
                    return;
            }
            const QDate fine = dataFine();
            while (fine.isValid() && fine > QDate(2004, 12, 31) && c.lstTasso[size_t(lato(deb))] == 8) {
                if (m_servizi.Messaggio(
                        testoTassoPrevidenziale(),
                        {QStringLiteral("OK"), QStringLiteral("Informazioni supplementari")}) == 1)
                    m_servizi.MostraGuida(3409);
                else
                    break;
            }
        }
    }
    if (p == 34 && m.bTassoUsura && c.categoriaCorrente >= 0) {
        if (m_servizi.MessaggioCategoria(TestoCategoria()) == 1)
            return;
    }
    Avanza();
}

void GuidaInserimento::Indietro()
{
    g.intPassoCorrente = passoPrecedente();
    MostraPasso(g.intPassoCorrente);
    righeSenzaRispostaDopo(g.intPassoCorrente);
    g.avantiAbilitato = true;
    g.fineAbilitato = false;
}

void GuidaInserimento::Salta(int k)
{
    if (k < 0 || k >= NUMERO_RIGHE || !g.righe[size_t(k)].risposta)
        return;
    for (int &s : g.arrPassiVisitati)
        if (s >= k)
            s = -1;
    g.intPassoCorrente = k;
    MostraPasso(k);
    righeSenzaRispostaDopo(k);
    g.avantiAbilitato = true;
    g.fineAbilitato = false;
}

void GuidaInserimento::ClicCategoria(int riga)
{
    c.categoriaCorrente = riga;
    for (int &s : g.arrPassiVisitati)
        if (s > 34)
            s = -1;
    g.intPassoCorrente = 34;
    rigaSenzaRisposta(34);
    g.avantiAbilitato = true;
    g.fineAbilitato = false;
}

// --- Control events ---------------------------------------------------------------

void GuidaInserimento::ClicValuta(int indice)
{
    c.optValuta = indice == 0 ? 0 : 1;
    m.intValuta = c.optValuta;
    if (c.optValuta == 1)
        ImpostaEuro();
    else
        ImpostaLire();
}

void GuidaInserimento::ClicTassoVF(bool deb, int indice)
{
    const PassiLato &ps = passi(deb);
    seleziona(ps.vf, indice);
    const size_t i = size_t(lato(deb));
    c.lblTasso1[i] = QStringLiteral("Tasso annuale di interesse dal ") +
                     Format(dataInizio(), QStringLiteral("dd-mm-yyyy"));
    c.txtTasso1Visibile[i] = indice == 1;
}

void GuidaInserimento::ConvalidaTasso1(bool deb)
{
    const size_t i = size_t(lato(deb));
    if (!c.txtTasso1Visibile[i])
        return;
    m.lato(deb).curTassoConvenzionale = valuta4(c.txtTasso1[i]);
    c.txtTassoConvenzionale[i] = m.lato(deb).curTassoConvenzionale;
}

void GuidaInserimento::SelezioneListaTasso(bool deb, int indice)
{
    const size_t i = size_t(lato(deb));
    c.lstTasso[i] = indice;
    if (indice < 0)
        return;
    impostaTipoTasso(deb, indice);
    LatoRisposte &l = m.lato(deb);
    c.txtTassoConvenzionaleVisibile[i] = l.bTas_Libero;
    if (l.bTas_Libero) {
        c.lblFamiglia[i].clear();
        if (!risposta(passi(deb).tipo))
            l.curTassoConvenzionale = 0;
        c.txtTassoConvenzionale[i] = l.curTassoConvenzionale;
        return;
    }
    l.curTassoConvenzionale =
        l.bTas_Euribor ? m_servizi.TassoEuribor(c, deb) : m_servizi.TassoAllaDataIniziale(m, c, deb);
    const QString tasso = QLocale(QLocale::Italian).toString(l.curTassoConvenzionale, 'g', 15);
    const RecordOpzioniEuribor &eur = deb ? OpzioniEuriborDebitore : OpzioniEuribor;
    const QDate inizio = dataInizio();
    if (l.bTas_Euribor) {
        if (eur.Frequenza == QLatin1String("Media mensile mese per mese"))
            c.lblFamiglia[i] = QStringLiteral("Media ") + NomeMese(inizio.month()).toUpper() +
                               QStringLiteral(" ") + QString::number(inizio.year()) +
                               QStringLiteral(" Tasso Euribor: ") + tasso + QStringLiteral("%");
        else if (eur.Frequenza == QLatin1String("Trim. 1° gen/1° apr/1° lug/1° ott"))
            c.lblFamiglia[i].clear();
        else
            c.lblFamiglia[i] =
                QStringLiteral("Tasso Euribor al ") +
                Format(DataRilevazioneEuribor(c.txtDataInizio, eur.Frequenza), QStringLiteral("dd-mm-yyyy")) +
                QStringLiteral(": ") + tasso + QStringLiteral("%");
    } else {
        c.lblFamiglia[i] = etichettaFamiglia(indice) + QStringLiteral(" al ") + c.txtDataInizio +
                           QStringLiteral(": ") + tasso + QStringLiteral("%");
    }
}

void GuidaInserimento::impostaTipoTasso(bool deb, int indice)
{
    if (indice < 0 || indice >= NUMERO_FAMIGLIE)
        return;
    m.lato(deb).impostaFamiglia(indice);
    QString testo = riepilogoFamiglie().at(indice);
    if (indice == 11) {
        const RecordOpzioniEuribor &e = deb ? OpzioniEuriborDebitore : OpzioniEuribor;
        testo = QStringLiteral("Euribor ") + e.Giorni + QStringLiteral("/a ") + e.Colonna +
                QStringLiteral("/") + e.Frequenza;
    }
    valore(passi(deb).famiglia, testo);
}

QString GuidaInserimento::etichettaTassoAnnuale(bool deb) const
{
    return deb ? QStringLiteral("Tasso annuale di interesse debitore al ")
               : QStringLiteral("Tasso annuale di interesse al ");
}

// --- Show or skip -------------------------------------------------------------

bool GuidaInserimento::mostraPassoProprio(int k)
{
    const QDate inizio = dataInizio();
    auto dopo = [&](const QDate &d) { return inizio.isValid() && inizio >= d; };
    auto mostra = [&]() {
        memorizzaPasso(k);
        c.pannello = k;
        c.istruzioni.clear();
    };
    auto proponi = [&](int k2, int predefinita) {
        const int r = rispostaIntera(k2);
        seleziona(k2, r >= 0 ? r : predefinita);
    };
    const bool rivInt = m.bRivalutazione && m.bRivalutazioneEInteressi && m.bCapitaleRivalutato;

    switch (k) {
    case 0:
        mostra();
        c.istruzioni =
            QStringLiteral("Importo del capitale puro sul quale conteggiare gli interessi e/o la "
                           "rivalutazione monetaria. Se vi sono più capitali con varie decorrenze "
                           "(es. cambiali,) inserire qui il credito più antico. Gli altri crediti "
                           "verranno inseriti in una successiva scheda (nuovi capitali aggiunti).") +
            CR +
            QStringLiteral("[N.B.: per \"capitale puro\" si intende quello base (esclusi gli "
                           "Accessori)]");
        return true;
    case 1:
        mostra();
        c.istruzioni = QStringLiteral("Lasciare vuoto per far decorrere il calcolo sul capitale se non è "
                                      "stato ancora redatto il precetto. "
                                      "Se il precetto è già compilato immettere l'importo complessivo lordo "
                                      "del precetto, comprese tutte le "
                                      "voci Accessorie (spese, diritti, onorari, imposte) ed anche interessi "
                                      "e rivalutazione calcolati in "
                                      "precetto. Rivalutazione e interessi ulteriori vengono calcolati sul "
                                      "capitale puro, oppure a scelta "
                                      "dell'utente (vedi scelta n. 8) anche sugli Accessori");
        return true;
    case 2:
    case 3: {
        mostra();
        if (k == 3 && dataVuota(c.txtDataFine))
            c.txtDataFine = Format(QDate::currentDate(), QStringLiteral("dd-mm-yyyy"));
        const QString formato =
            QStringLiteral(
                "Scrivere i giorni ed i mesi sempre su 2 cifre e l'anno su 4 cifre (es. 3 marzo 2006 "
                "va scritto 03032006; l'anno può essere scritto solo \"06\").") +
            CR;
        const QString barrette =
            CR + QStringLiteral("N.B.: Le barrette della data (  -  -    ) sono inserite automaticamente.");
        c.istruzioni =
            formato +
            (k == 2 ? QStringLiteral("La data deve essere quella da cui si vuole far decorrere il "
                                     "calcolo degli interessi e/o rivalutazione (dies a quo).")
                    : QStringLiteral("Il computer propone la data odierna (dell'orologio interno del "
                                     "sistema) come data finale del conteggio; l'utente può "
                                     "modificarla, indicando un'altra data.")) +
            barrette;
        return true;
    }
    case 4: {
        mostra();
        abilita(4, 2, inizio.isValid() && inizio <= QDate(1994, 12, 31));
        abilita(4, 3, inizio.isValid() && inizio > QDate(1994, 12, 31));
        abilita(4, 4, inizio.isValid() && inizio <= QDate(1991, 12, 30));
        abilita(4, 5, inizio.isValid() && inizio > QDate(1991, 12, 30));
        const int r = rispostaIntera(4);
        if (r >= 0)
            seleziona(4, abilitata(4, r) ? r : 0);
        else
            seleziona(4, m.intTipoCredito);
        return true;
    }
    case 5:
        mostra();
        proponi(5, 0);
        c.istruzioni =
            QStringLiteral("Nel conteggio degli interessi si ritiene generalmente che sia produttivo di "
                           "interessi e non vada applicata la regola dei \"termini\" per la quale il "
                           "giorno iniziale non si computa.") +
            CR + CR +
            QStringLiteral("L'opinione contraria (minoritaria) sostiene che la regola dei termini è "
                           "un principio generale e si applica anche al calcolo degli interessi.");
        return true;
    case 6: {
        if (!m.bCreditoDiValuta) {
            m.bMaggiorDanno = false;
            return false;
        }
        mostra();
        abilita(6, 0, c.opzione[4] != 3);
        abilita(6, 1, true);
        abilita(6, 2, dopo(QDate(1988, 3, 1)));
        abilita(6, 3, dopo(QDate(1988, 3, 1)));
        const int r = rispostaIntera(6);
        if (r >= 0)
            seleziona(6, abilitata(6, r) ? r : 1);
        else
            seleziona(6, m.bMaggiorDanno ? 1 : 0);
        c.istruzioni =
            QStringLiteral("Selezionare \"Solo interessi\" per calcolare il tasso legale o il tasso di "
                           "\"mora commerciale\" (D.Lgs.231/02) o quello convenzionale.") +
            CR +
            QStringLiteral("Selezionare \"Maggior danno\" per calcolare il differenziale tra interessi "
                           "legali ed altri tassi, ex art. 1224 2° comma cod. civ. (inflazione ISTAT, "
                           "BOT, Rendistato).");
        return true;
    }
    case 7: {
        if (m.bCreditoDiValuta && !m.bSenzaVincoli)
            return false;
        mostra();
        m.bMaggiorDanno = false;
        proponi(7, m.bCreditoDiValore ? 0 : 1);
        const int y = m_servizi.UltimoAnnoIndici();
        c.istruzioni =
            QStringLiteral("Rispondere \"Si\" per far calcolare all'elaboratore la rivalutazione "
                           "monetaria.") +
            CR +
            QStringLiteral("Sono immagazzinati gli indici ISTAT (sia del c.d. \"costo della vita\" "
                           "che della c.d. \"scala mobile\") dal 1957 fino a fine %1 (per aggiornarli "
                           "nel %2 usare la voce \"Aggiornamento indici ISTAT\" nel menu \"Utilità\").")
                .arg(y)
                .arg(y + 1);
        return true;
    }
    case 8:
        mostra();
        proponi(8, m.bCreditoDiValore ? 0 : 1);
        c.istruzioni =
            QStringLiteral("La rivalutazione e gli interessi possono essere calcolati a scelta degli "
                           "utenti solo sul \"capitale puro\" oppure sul \"capitale lordo\" (capitale "
                           "puro aumentato degli Accessori)");
        return true;
    case 9: {
        if (!m.bRivalutazione)
            return false;
        const QDate fine = dataFine();
        auto perDate = [&](int i) {
            const QDate d = indiceDisponibileDal(i);
            return inizio.isValid() && fine.isValid() && inizio >= d && fine >= d;
        };
        if (m.bLavoro1 || m.bLavoro2 || m.bPrevid1 || m.bPrevid2) {
            for (int i = 0; i < 10; ++i)
                abilita(9, i, i == 1);
        } else {
            abilita(9, 0, true);
            abilita(9, 1, false);
            for (int i = 2; i < 10; ++i)
                abilita(9, i, perDate(i));
        }
        if (m.bSenzaVincoli) {
            abilita(9, 0, true);
            abilita(9, 1, true);
            for (int i = 2; i < 10; ++i)
                abilita(9, i, perDate(i));
        }
        const int r = rispostaIntera(9);
        if (r >= 0) {
            m.intIndiciDaUtilizzare = r;
            if (!abilitata(9, r)) {
                for (int i = 0; i < 10; ++i)
                    if (abilitata(9, i)) {
                        m.intIndiciDaUtilizzare = i;
                        break;
                    }
            }
        }
        mostra();
        // The proposal: the series of intIndiciDaUtilizzare when available.
        seleziona(9, abilitata(9, m.intIndiciDaUtilizzare) ? m.intIndiciDaUtilizzare : 0);
        if (!abilitata(9, c.opzione[9]))
            for (int i = 0; i < 10; ++i)
                if (abilitata(9, i)) {
                    seleziona(9, i);
                    break;
                }
        return true;
    }
    case 10:
        if (!(m.bRivalutazione && !m.bMaggiorDanno)) {
            m.bRivalutazioneEInteressi = false;
            m.bRivalutazioneViaVia = false;
            m.intPeriodoRivalutazione = 0;
            return false;
        }
        mostra();
        proponi(10, m.bRivalutazioneEInteressi ? 0 : 1);
        c.istruzioni =
            QStringLiteral("Selezionare \"Si\" per far calcolare all'elaboratore gli interessi \"in "
                           "aggiunta\" alla rivalutazione monetaria.") +
            CR +
            QStringLiteral("Selezionare \"No\" se la rivalutazione monetaria assorbe completamente gli "
                           "interessi, che NON vengono computati.");
        return true;
    case 11:
        if (!(m.bRivalutazione && m.bRivalutazioneEInteressi))
            return false;
        mostra();
        proponi(11, 1);
        c.istruzioni =
            QStringLiteral("Selezionare \"Capitale puro\" nel caso in cui gli interessi vanno calcolati "
                           "sulla somma capitale puro non rivalutato (residuo).") +
            CR +
            QStringLiteral("Selezionare \"Capitale rivalutato\" nel caso in cui si vogliano calcolare "
                           "gli interessi ulteriori sulla somma capitale già rivalutata (è la regola "
                           "accolta dalla giurisprudenza nei crediti di valore e in quelli di lavoro: "
                           "vedi monografia dottrinale).");
        return true;
    case 12:
        if (!rivInt) {
            m.bRivalutazioneViaVia = false;
            m.intPeriodoRivalutazione = 0;
            return false;
        }
        mostra();
        proponi(12, 1);
        c.istruzioni =
            QStringLiteral("Selezionare \"Integralmente\" se gli interessi vanno calcolati sulla somma "
                           "capitale interamente rivalutata (sull'intero periodo: Cass. S.U. 6.9.90 n. "
                           "9205).") +
            CR +
            QStringLiteral("Selezionare \"Rivalutato via-via\" nel caso che si vogliano calcolare gli "
                           "interessi sulla somma via-via rivalutata (Cass. Sez. Un. 17.2.95 n. "
                           "1712).");
        return true;
    case 13:
        if (!(rivInt && !m.bRivalutazioneViaVia))
            return false;
        mostra();
        proponi(13, 0);
        c.istruzioni =
            QStringLiteral("Selezionare \"Assoluto\" se gli interessi vanno calcolati sulla somma "
                           "capitale interamente rivalutata con il metodo assoluto (metodo normale).") +
            CR +
            QStringLiteral("Selezionare \"Frazionato\" nel caso in cui si vogliano calcolare gli "
                           "interessi col metodo del frazionamento sui singoli acconti.");
        return true;
    case 14:
        if (!(rivInt && m.bRivalutazioneViaVia))
            return false;
        mostra();
        proponi(14, 0);
        c.istruzioni =
            QStringLiteral("Selezionare \"Annualmente\" se gli interessi vanno calcolati sulla somma "
                           "via via rivalutata annualmente al 31 dicembre di ogni anno.") +
            CR +
            QStringLiteral("Selezionare \"Mensilmente\" nel caso in cui si vogliano calcolare gli "
                           "interessi sulla somma via via rivalutata con periodicità mensile.") +
            CR +
            QStringLiteral("Selezionare \"Dopo 365 giorni\" se si sceglie il ricalcolo dopo ogni 365 "
                           "giorni dalla data di decorrenza del calcolo");
        return true;
    case 15:
    case 23:
        if (!mostraTipoTasso(k == 23))
            return false;
        return true;
    case 16:
    case 24:
        return mostraTassoVF(k == 24);
    case 17:
    case 25:
        return mostraFamiglia(k == 25);
    case 18:
        if (!(m.cred.bytTassoFisso == 0 && m.bInteressi && !m.cred.bInteresseLegale))
            return false;
        mostra();
        proponi(18, 1);
        c.istruzioni =
            QStringLiteral("Selezionare la prima opzione per eseguire i conteggi con il nuovo tasso con "
                           "decorrenza dal giorno seguente la sua data ufficiale di pubblicazione.") +
            CR + CR +
            QStringLiteral("Selezionare la seconda opzione per modificare la regola e permettere il "
                           "calcolo dell'interesse al nuovo tasso anche nel medesimo giorno in cui è "
                           "pubblicato.");
        return true;
    case 19:
    case 26:
        return mostraSegno(k == 26);
    case 20:
    case 27:
        return mostraPunti(k == 27);
    case 21:
    case 28:
        return mostraMinimo(k == 28);
    case 22:
        mostra();
        proponi(22, 1);
        c.istruzioni =
            QStringLiteral("Questo tasso (debitore) va utilizzato per la ipotesi che il capitale vada in "
                           "negativo.") +
            CR +
            QStringLiteral("Se il capitale torna in positivo il sistema Vestro riprende ad utilizzare "
                           "il tasso creditore.");
        return true;
    case 29:
        if (!(m.bInteressi && !m.cred.bTas_Euribor)) {
            m.intGiorniInAnno = 365;
            return false;
        }
        mostra();
        proponi(29, m.intGiorniInAnno == 365 ? 0 : 1);
        c.istruzioni =
            QStringLiteral("Selezionare <365> se si vuole utilizzare l'anno \"civile\" di 365 giorni; "
                           "selezionare <360> se si vuole utilizzare l'anno \"commerciale\" di 360 "
                           "giorni (l'anno \"commerciale\" è adottato negli usi bancari e finanziari).");
        return true;
    case 30:
        if (m.intGiorniInAnno != 360) {
            seleziona(30, 1);
            return false;
        }
        mostra();
        proponi(30, 1);
        c.istruzioni =
            QStringLiteral("In alcuni sistemi di contabilità gli interessi sono calcolati sulla base di "
                           "un anno di 360 giorni e tutti i mesi fittiziamente sono considerati di 30 "
                           "giorni. In base a tale formula (denominata 360/360) il 1° marzo costituisce "
                           "sempre il 61° giorno dell'anno, indipendentemente dal fatto che l'anno sia "
                           "bisestile o meno.");
        return true;
    case 31:
        if (!(!m.bRivalutazione && m.bInteressi && !m.cred.bTas_INPS)) {
            m.intAnatocismo = 0;
            m.bCapitalizzazione = false;
            return false;
        }
        mostra();
        proponi(31, 0);
        return true;
    case 32:
        if (!(m.bInteressi && c.opzione[15] == 1 &&
              !(m.cred.bTas_Rimborsi || m.cred.bTas_Ritardo || m.cred.bTas_Dilazioni ||
                m.cred.bTas_MoraPagamento)))
            return false;
        mostra();
        proponi(32, 1);
        c.istruzioni =
            QStringLiteral("Vestro può comparare automaticamente il tasso convenzionale degli interessi "
                           "con i tassi-soglia della legge 7 marzo 1996 n. 108 anti-usura.");
        return true;
    case 33:
        if (!(m.bTassoUsura && c.opzione[15] == 1))
            return false;
        mostra();
        proponi(33, 0);
        c.istruzioni =
            QStringLiteral("Nella ipotesi in cui il tasso convenzionale superi il livello massimo del "
                           "tasso-soglia, Vestro permette di sostituirlo automaticamente nei conteggi, "
                           "oppure solo di segnalarne (\"allarme\") il superamento.");
        return true;
    case 34: {
        if (!(m.bTassoUsura && c.opzione[15] == 1))
            return false;
        mostra();
        c.categorie = m_servizi.CaricaCategorie(dataInizio(), dataFine());
        c.categoriaCorrente = -1;
        if (risposta(34)) {
            const QString nome = g.RispostePratica[34].toString();
            for (int i = 0; i < c.categorie.size(); ++i)
                if (c.categorie.at(i).nome == nome) {
                    c.categoriaCorrente = i;
                    break;
                }
        }
        return true;
    }
    case PASSO_FINALE:
        mostra();
        return true;
    default:
        return false;
    }
}

bool GuidaInserimento::mostraTipoTasso(bool deb)
{
    const PassiLato &ps = passi(deb);
    LatoRisposte &l = m.lato(deb);
    const size_t i = size_t(lato(deb));
    if (!(m.bInteressi && (!deb || m.bTassoDebitore))) {
        l.curTassoConvenzionale = 0;
        l.bInteresseLegale = false;
        return false;
    }
    memorizzaPasso(ps.tipo);
    c.pannello = ps.tipo;
    const QDate inizio = dataInizio();
    abilita(ps.tipo, 0, true);
    abilita(ps.tipo, 1, !m.bMaggiorDanno);
    abilita(ps.tipo, 2, inizio.isValid() && inizio >= QDate(2002, 8, 8) && !m.bMaggiorDanno);
    if (!bControlloInCorso && !risposta(ps.tipo)) {
        seleziona(ps.tipo, 0);
        g.RispostePratica[size_t(ps.tipo)] = 0;
    }
    auto etichettaConTasso = [&]() {
        l.curTassoConvenzionale = m_servizi.TassoAllaDataIniziale(m, c, deb);
        c.lblTassoAnnuale[i] = etichettaTassoAnnuale(deb) + c.txtDataInizio + QStringLiteral(": ") +
                               tasso3(l.curTassoConvenzionale);
    };
    if (risposta(ps.tipo)) {
        int r = rispostaIntera(ps.tipo);
        if (!abilitata(ps.tipo, r)) {
            r = 0;
            g.RispostePratica[size_t(ps.tipo)] = 0;
        }
        seleziona(ps.tipo, r);
        if (r == 0 || r == 2)
            etichettaConTasso();
        else
            c.lblTassoAnnuale[i] = etichettaTassoAnnuale(deb) + c.txtDataInizio + QStringLiteral(": --");
    } else if (l.bInteresseLegale) {
        seleziona(ps.tipo, 0);
        etichettaConTasso();
    } else {
        seleziona(ps.tipo, 1);
        c.lblTassoAnnuale[i] = etichettaTassoAnnuale(deb) + c.txtDataInizio + QStringLiteral(": --");
    }
    c.istruzioni =
        QStringLiteral("Indicare se il tasso di interesse è legale o convenzionale o di mora per crediti "
                       "commerciali (D.Lgs 231/2002 e D.Lgs 192/2012: successivi all'08-08-2002).") +
        CR + QStringLiteral("Se viene scelto il tasso legale, Vestro calcola automaticamente ") +
        (deb ? QStringLiteral("tutte le variazioni del tasso legale intervenute (5-10-5-2,5 %).")
             : QStringLiteral("tutte le variazioni del tasso legale intervenute con i D.M. "
                              "(5-10-5-2,5 %...)."));
    return true;
}

bool GuidaInserimento::mostraTassoVF(bool deb)
{
    const PassiLato &ps = passi(deb);
    LatoRisposte &l = m.lato(deb);
    const size_t i = size_t(lato(deb));
    if (!(m.bInteressi && (!deb || m.bTassoDebitore) && !l.bInteresseLegale &&
          c.opzione[size_t(ps.tipo)] != 2))
        return false;
    memorizzaPasso(ps.vf);
    c.pannello = ps.vf;
    const int r = rispostaIntera(ps.vf);
    ClicTassoVF(deb, r >= 0 ? r : l.bytTassoFisso);
    c.txtTasso1[i] = l.curTassoConvenzionale;
    c.istruzioni =
        QStringLiteral("Selezionare \"Tasso fisso\" nel caso in cui il tasso degli interessi "
                       "(convenzionale) rimanga fisso per tutto il periodo.") +
        CR +
        QStringLiteral("Selezionare \"Tassi variabili\" nel caso in cui per una qualche ragione il "
                       "tasso sia variabile (Euribor, T.U.R., prime-rate, tassi per tributi, INPS, "
                       "Credito fondiario, ecc...).") +
        CR +
        QStringLiteral("Selezionare \"Tassi variabili a scaglioni\" per consentire la variazione del "
                       "tasso in funzione del saldo.");
    return true;
}

bool GuidaInserimento::mostraFamiglia(bool deb)
{
    const PassiLato &ps = passi(deb);
    LatoRisposte &l = m.lato(deb);
    const size_t i = size_t(lato(deb));
    if (!(l.bytTassoFisso == 0 && m.bInteressi && (!deb || m.bTassoDebitore) && !l.bInteresseLegale)) {
        l.sngVariazioneTasso = 0;
        return false;
    }
    memorizzaPasso(ps.famiglia);
    c.pannello = ps.famiglia;
    c.istruzioni.clear();
    const QDate inizio = dataInizio();
    auto &stato = c.statoVociTasso[i];
    const bool mora = c.opzione[size_t(ps.tipo)] == 2;
    for (int v = 0; v < NUMERO_FAMIGLIE; ++v) {
        if (mora) {
            stato[size_t(v)] = v <= 2;
        } else if (v <= 2) {
            stato[size_t(v)] = false;
        } else {
            const QDate dal = disponibileDal(v, deb);
            stato[size_t(v)] = !dal.isValid() || (inizio.isValid() && inizio >= dal);
        }
    }
    const int r = rispostaIntera(ps.famiglia);
    const int predefinita = stato[3] ? 3 : 0;
    int scelta = predefinita;
    if (r >= 0 && r < NUMERO_FAMIGLIE && stato[size_t(r)])
        scelta = r;
    SelezioneListaTasso(deb, scelta);
    return true;
}

bool GuidaInserimento::mostraSegno(bool deb)
{
    const PassiLato &ps = passi(deb);
    const LatoRisposte &l = m.lato(deb);
    if (!(l.bytTassoFisso == 0 && m.bInteressi && (!deb || m.bTassoDebitore) && !l.bInteresseLegale &&
          l.famigliaConPunti()))
        return false;
    memorizzaPasso(ps.segno);
    c.pannello = ps.segno;
    const int r = rispostaIntera(ps.segno);
    if (r >= 0)
        seleziona(ps.segno, r);
    else if (c.opzione[size_t(ps.segno)] < 0)
        seleziona(ps.segno, 0);
    c.istruzioni =
        QStringLiteral("Questa opzione permette di aumentare o diminuire di un certo numero di punti "
                       "percentuali i tassi speciali variabili.") +
        CR + QStringLiteral("Selezionare \"Standard\" per utilizzare il tasso originale.");
    return true;
}

bool GuidaInserimento::mostraPunti(bool deb)
{
    const PassiLato &ps = passi(deb);
    LatoRisposte &l = m.lato(deb);
    l.curTassoConvenzionale = valuta4(l.curTassoConvenzionale - double(l.sngVariazioneTasso));
    if (!(l.bytTassoFisso == 0 && m.bInteressi && (!deb || m.bTassoDebitore) && !l.bInteresseLegale &&
          l.famigliaConPunti() && (l.intTipoVariazioneTasso == 1 || l.intTipoVariazioneTasso == 2))) {
        l.sngVariazioneTasso = 0;
        return false;
    }
    memorizzaPasso(ps.punti);
    c.pannello = ps.punti;
    c.istruzioni =
        QStringLiteral("Indicare le variazioni percentuali annue sul tasso speciale applicabile.") + CR +
        QStringLiteral("[N.B.: per inserire i decimali usare la virgola e non il punto.]");
    return true;
}

bool GuidaInserimento::mostraMinimo(bool deb)
{
    const PassiLato &ps = passi(deb);
    LatoRisposte &l = m.lato(deb);
    if (!(l.bytTassoFisso == 0 && m.bInteressi && (!deb || m.bTassoDebitore) && !l.bInteresseLegale &&
          l.famigliaConMinimo())) {
        l.sngTassoMinimo = 0;
        return false;
    }
    memorizzaPasso(ps.minimo);
    c.pannello = ps.minimo;
    c.istruzioni =
        QStringLiteral("Inserire il tasso minimo (eventuale) al di sotto del quale non si può ") +
        (deb ? QStringLiteral("mai scendere, anche in ipotesi di diminuzione del T.U.R. o prime-rate.")
             : QStringLiteral("mai scendere, anche in ipotesi di diminuzione sollo tale soglia del "
                              "T.U.R. o prime-rate.")) +
        CR + QStringLiteral("[N.B.: per inserire i decimali usare la virgola e non il punto.") + CR +
        QStringLiteral("-- lasciare 0 (zero) se NON si vuole utilizzare un tasso \"minimo\" --]");
    return true;
}

// --- Checks -------------------------------------------------------------------------

bool GuidaInserimento::ValidaPasso(int k)
{
    switch (k) {
    case 0:
        if (c.txtCapitale == 0) {
            m_servizi.MsgAttenzione(QStringLiteral("L'importo deve essere maggiore di 0"));
            return false;
        }
        return true;
    case 1:
        if (c.txtPrecetto == 0)
            c.txtPrecetto = c.txtCapitale;
        if (c.txtPrecetto < c.txtCapitale) {
            m_servizi.MsgAttenzione(QStringLiteral("Il capitale puro non può essere superiore al precetto"));
            return false;
        }
        return true;
    case 2: {
        if (dataVuota(c.txtDataInizio)) {
            m_servizi.MsgAttenzione(QStringLiteral("La data iniziale non può essere vuota"));
            return false;
        }
        const QDate d = dataInizio();
        if (!d.isValid())
            return false;
        if (d < dtInizioIndici)
            m_servizi.AvvisoDateRivalutazione();
        return true;
    }
    case 3: {
        if (dataVuota(c.txtDataFine)) {
            m_servizi.MsgAttenzione(QStringLiteral("La data finale non può essere vuota"));
            return false;
        }
        const QDate d = dataFine();
        if (!d.isValid())
            return false;
        if (d < dtInizioIndici)
            m_servizi.AvvisoDateRivalutazione();
        const QDate inizio = dataInizio();
        if (inizio.isValid() && d < inizio) {
            m_servizi.MsgAttenzione(
                QStringLiteral("La data iniziale non può essere più recente di quella finale"));
            return false;
        }
        return true;
    }
    case 9: {
        const QDate inizio = dataInizio();
        if (c.opzione[9] == 2 && inizio.isValid() && inizio < QDate(1977, 1, 1)) {
            m_servizi.MsgAttenzione(
                QStringLiteral(
                    "L'indice scelto (Prezzi al consumo) è entrato in vigore solo con decorrenza dal "
                    "01-01-1977. La data inserita come data da cui decorrono gli interessi (") +
                c.txtDataInizio +
                QStringLiteral(") deve essere modificata dall'utente, non potendo essere anteriore al "
                               "01-01-1977."));
            return false;
        }
        return true;
    }
    case 16:
    case 24:
        if (c.opzione[size_t(k)] == 1 && c.txtTasso1[size_t(k == 24)] == 0) {
            m_servizi.MsgAttenzione(QStringLiteral("E' necessario indicare una percentuale maggiore di 0"));
            return false;
        }
        return true;
    case 17:
    case 25:
        return validaFamiglia(k == 25);
    case 20:
    case 27:
        if (c.txtPunti[size_t(k == 27)] == 0) {
            m_servizi.MsgAttenzione(QStringLiteral("E' necessario indicare una percentuale maggiore di 0"));
            return false;
        }
        return true;
    case 34:
        if (m.bTassoUsura && (c.categoriaCorrente < 0 || c.categoriaCorrente >= c.categorie.size())) {
            m_servizi.MsgAttenzione(QStringLiteral("E' necessario selezionare una categoria"));
            return false;
        }
        return true;
    default:
        return true;
    }
}

bool GuidaInserimento::validaFamiglia(bool deb)
{
    const size_t i = size_t(lato(deb));
    const int voce = c.lstTasso[i];
    const QDate inizio = dataInizio();
    if (voce == 17 && c.txtTassoConvenzionale[i] == 0) {
        m_servizi.MsgAttenzione(QStringLiteral("Occorre inserire il tasso convenzionale libero"));
        return false;
    }
    const QStringList pulsanti{QStringLiteral("Conferma e Prosegui"),
                               QStringLiteral("Riproponi la selezione")};
    if ((voce == 0 || voce == 1) && inizio.isValid() && inizio >= QDate(2013, 1, 1)) {
        QString t = QStringLiteral("L'utente ha inserito una data di decorrenza successiva al 31-12-2012,") +
                    CR + QStringLiteral("ma ha scelto il tasso di mora di ") +
                    (voce == 0 ? QStringLiteral("+7") : QStringLiteral("+9")) +
                    QStringLiteral(" punti percentuali che è") + CR +
                    QStringLiteral("ricollegato alla utilizzazione del tasso previsto dal D.Lgs 231/2002") +
                    CR + QStringLiteral("e non a quella successiva del D.Lgs 192/2012 (+8 punti).") + CR +
                    QStringLiteral("Controllare la correttezza giuridica della scelta compiuta");
        t += deb ? QString() : QStringLiteral(".") + CR + CR + testoRegola();
        if (m_servizi.Messaggio(t, pulsanti) != 0)
            return false;
    }
    if (voce == 2 && inizio.isValid() && inizio < QDate(2013, 1, 1)) {
        QString t = QStringLiteral("L'utente ha inserito una data di decorrenza anteriore al 1-1-2013,") +
                    CR + QStringLiteral("ma ha scelto il tasso di mora di +8 punti percentuali che è") + CR +
                    QStringLiteral("ricollegato alla utilizzazione del tasso previsto dal D.Lgs 192/2012.") +
                    CR + QStringLiteral("Controllare la correttezza giuridica della scelta compiuta");
        t += deb ? QString() : QStringLiteral(".") + CR + CR + testoRegola();
        if (m_servizi.Messaggio(t, pulsanti) != 0)
            return false;
    }
    struct Inizio {
        int voce;
        const char *nome;
        QDate dal;
    };
    static const Inizio inizi[] = {{3, "Tasso ufficiale di riferimento", QDate(1957, 1, 1)},
                                   {8, "Tasso prime-rate interbancario", QDate(1975, 5, 1)},
                                   {9, "Tasso di differimento o mora previdenziale", QDate(1979, 5, 9)},
                                   {10, "Tasso di opere pubbliche (mora nei pagamenti)", QDate(1963, 9, 1)}};
    for (const Inizio &x : inizi) {
        if (voce == x.voce && inizio.isValid() && inizio < x.dal) {
            const QString dal = Format(x.dal, QStringLiteral("dd-mm-yyyy"));
            m_servizi.MsgAttenzione(
                QStringLiteral("Il tasso scelto (") + QString::fromUtf8(x.nome) +
                QStringLiteral(") è entrato in vigore solo con decorrenza dal ") + dal +
                QStringLiteral(". La data inserita come data da cui decorrono gli interessi (") +
                c.txtDataInizio +
                QStringLiteral(") deve essere modificata dall'utente, non potendo essere "
                               "anteriore al ") +
                dal + QStringLiteral("."));
            return false;
        }
    }
    return true;
}

// --- Recording ----------------------------------------------------------------------

void GuidaInserimento::RegistraRisposta(int k)
{
    if (k < 0 || k >= NUMERO_RIGHE)
        return;
    rigaRisposta(k);
    auto &slot = g.RispostePratica;
    RecordPratica &p = PraticaCorrente;
    const int sel = OpzioneSelezionata(k);
    const bool euro = c.optValuta != 0;
    auto importo = [&](double v) {
        return (euro ? strSimboloEuro + QStringLiteral(". ") : QStringLiteral("L. ")) +
               Format(v, euro ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0"));
    };
    auto lire = [](double v) { return RoundHalfEven(v / 1936.27, 5); };

    switch (k) {
    case 0:
        valore(0, importo(c.txtCapitale));
        slot[0] = c.txtCapitale;
        p.Euro = euro;
        p.Capitale = euro ? 0 : c.txtCapitale;
        p.CapitaleE = euro ? c.txtCapitale : lire(c.txtCapitale);
        break;
    case 1:
        valore(1, importo(c.txtPrecetto));
        slot[1] = c.txtPrecetto;
        p.Precetto = euro ? 0 : c.txtPrecetto;
        p.PrecettoE = euro ? c.txtPrecetto : lire(c.txtPrecetto);
        break;
    case 2:
        valore(2, Format(dataInizio(), QStringLiteral("dd-mm-yyyy")));
        slot[2] = c.txtDataInizio;
        p.DataInizio = c.txtDataInizio;
        break;
    case 3:
        valore(3, Format(dataFine(), QStringLiteral("dd-mm-yyyy")));
        slot[3] = c.txtDataFine;
        p.DataFine = c.txtDataFine;
        break;
    case 4: {
        const int codice = sel;
        m.intTipoCredito = codice;
        auto flag = [&](bool valuta, bool valore, bool l1, bool l2, bool p1, bool p2, int indice) {
            m.bCreditoDiValuta = valuta;
            m.bCreditoDiValore = valore;
            m.bLavoro1 = l1;
            m.bLavoro2 = l2;
            m.bPrevid1 = p1;
            m.bPrevid2 = p2;
            m.bSenzaVincoli = false;
            m.intIndiciDaUtilizzare = indice;
        };
        QString testo, tooltip;
        switch (codice) {
        case 0:
            flag(true, false, false, false, false, false, 0);
            testo = QStringLiteral("Credito di valuta");
            break;
        case 1:
            flag(false, true, false, false, false, false, 0);
            testo = QStringLiteral("Credito di valore");
            break;
        case 2:
            flag(false, true, true, false, false, false, 1);
            m.cred.bInteresseLegale = true;
            testo = QStringLiteral("Credito di lavoro (rapporti pubblici) maturato...");
            tooltip = QStringLiteral("Credito di lavoro (rapporti pubblici) maturato entro il 31-12-1994");
            break;
        case 3:
            flag(true, false, false, true, false, false, 1);
            m.cred.bInteresseLegale = true;
            m.bMaggiorDanno = true;
            m_servizi.Avviso(avvisoCreditoLavoro());
            testo = QStringLiteral("Credito di lavoro (rapporti pubblici) maturato...");
            tooltip = QStringLiteral("Credito di lavoro (rapporti pubblici) maturato dal 1-1-1995");
            break;
        case 4:
            flag(false, true, false, false, true, false, 1);
            m.cred.bInteresseLegale = true;
            testo = QStringLiteral("Credito previdenziale maturato entro...");
            tooltip = QStringLiteral("Credito previdenziale maturato entro il 31-12-1991");
            break;
        case 5:
            flag(true, false, false, false, false, true, 1);
            m.cred.bInteresseLegale = true;
            m.bMaggiorDanno = true;
            m_servizi.Avviso(avvisoCreditoPrevidenziale());
            testo = QStringLiteral("Credito previdenziale maturato dal 31-12-1991");
            tooltip = testo;
            break;
        case 6:
            m.bLavoro1 = m.bLavoro2 = m.bPrevid1 = m.bPrevid2 = false;
            m.bSenzaVincoli = true;
            testo = QStringLiteral("Senza vincoli");
            break;
        case 7:
            flag(false, true, true, false, false, false, 1);
            m.cred.bInteresseLegale = true;
            testo = QStringLiteral("Credito di lavoro derivante da rapporti privati");
            break;
        default:
            break;
        }
        if (codice >= 0 && codice <= 7) {
            valore(4, testo, tooltip);
            slot[4] = codice;
            p.TipoCredito = qint16(codice);
        }
        break;
    }
    case 5:
        m.bPrimoGiornoProduttivo = sel == 0;
        valore(5, m.bPrimoGiornoProduttivo ? QStringLiteral("Produttivo di interessi")
                                           : QStringLiteral("NON produttivo di interessi"));
        slot[5] = m.bPrimoGiornoProduttivo ? 0 : 1;
        p.PrimoGiornoProduttivo = m.bPrimoGiornoProduttivo;
        break;
    case 6:
        if (sel == 0) {
            m.bMaggiorDanno = m.bRivalutazione = m.bRivalutazioneEInteressi = m.bCapitaleRivalutato = false;
            m.bInteressi = true;
            valore(6, QStringLiteral("Solo interessi"));
        } else if (sel >= 1 && sel <= 3) {
            m.bMaggiorDanno = true;
            m.bMaggiorDannoRendistato = sel == 2;
            m.bMaggiorDannoBOT = sel == 3;
            m.bRivalutazione = m.bRivalutazioneSoloCapitale = m.bRivalutazioneEInteressi = m.bInteressi =
                true;
            m.bCapitaleRivalutato = m.bRivalutazioneViaVia = false;
            m.intPeriodoRivalutazione = 0;
            m.cred.sngVariazioneTasso = 0;
            static const char *const testi[] = {"", "Maggior danno (1224 c.c.) (rivalutazione)",
                                                "Maggior danno (1224 c.c.) (RENDISTATO)",
                                                "Maggior danno (1224 c.c.) (RENDIMENTO BOT)"};
            valore(6, QString::fromUtf8(testi[sel]));
        }
        slot[6] = sel;
        p.MaggiorDanno = m.bMaggiorDanno;
        p.Rendistato = m.bMaggiorDannoRendistato;
        p.Rendimento_BOT = m.bMaggiorDannoBOT;
        break;
    case 7:
        if (sel == 0) {
            m.bRivalutazione = true;
        } else if (sel == 1) {
            m.bRivalutazione = false;
            m.bInteressi = true;
            m.bCapitaleRivalutato = false;
        }
        valore(7, m.bRivalutazione ? QStringLiteral("Si") : QStringLiteral("No"));
        slot[7] = m.bRivalutazione ? 0 : 1;
        p.RivalutazioneSuCapitale = m.bRivalutazione;
        break;
    case 8:
        if (sel == 0 || sel == 1)
            m.bRivalutazioneSoloCapitale = sel == 0;
        valore(8, m.bRivalutazioneSoloCapitale ? QStringLiteral("Solo capitale")
                                               : QStringLiteral("Capitale + Accessori"));
        slot[8] = m.bRivalutazioneSoloCapitale ? 0 : 1;
        p.RivalutazioneSoloSuCapitale = m.bRivalutazioneSoloCapitale;
        break;
    case 9:
        // No option selected keeps the series already chosen (none to record).
        if (sel >= 0 && sel <= 9) {
            m.intIndiciDaUtilizzare = sel;
            valore(9, riepilogoIndici().at(sel));
        }
        slot[9] = m.intIndiciDaUtilizzare;
        p.IndiciDaUtilizzare = qint16(m.intIndiciDaUtilizzare);
        break;
    case 10:
        if (sel == 0) {
            m.bRivalutazioneEInteressi = m.bInteressi = true;
        } else if (sel == 1) {
            m.bRivalutazioneEInteressi = m.bInteressi = false;
            m.cred.curTassoConvenzionale = 0;
            m.cred.bytTassoFisso = 1;
            m.cred.bTas_Prim = m.cred.bTas_Uffi = m.cred.bTas_INPS = m.cred.bTas_OOPP = m.cred.bTas_Mora =
                m.cred.bTas_Euribor = m.cred.bTas_Fondiario = false;
            m.intAnatocismo = 0;
        }
        valore(10, m.bRivalutazioneEInteressi
                       ? QStringLiteral("Rivalutazione + interessi")
                       : QStringLiteral("Solo rivalutazione monetaria, senza interessi"));
        slot[10] = m.bRivalutazioneEInteressi ? 0 : 1;
        p.RivalutazioneEInteressi = m.bRivalutazioneEInteressi;
        break;
    case 11:
        m.bCapitaleRivalutato = sel == 1;
        valore(11, m.bCapitaleRivalutato ? QStringLiteral("Sul capitale rivalutato")
                                         : QStringLiteral("Sul capitale puro"));
        slot[11] = m.bCapitaleRivalutato ? 1 : 0;
        p.CalcoloSuCapitaleRivalutato = m.bCapitaleRivalutato;
        break;
    case 12:
        if (sel == 0 || sel == 1)
            m.bRivalutazioneViaVia = sel == 1;
        valore(12, m.bRivalutazioneViaVia ? QStringLiteral("Via-via") : QStringLiteral("Integrale"));
        slot[12] = m.bRivalutazioneViaVia ? 1 : 0;
        p.RivalutazioneViaVia = m.bRivalutazioneViaVia;
        break;
    case 13:
        m.intMetodo = sel;
        valore(13, m.intMetodo == 0 ? QStringLiteral("Assoluto") : QStringLiteral("Frazionato"));
        slot[13] = m.intMetodo;
        p.Metodo = qint16(m.intMetodo);
        break;
    case 14:
        m.intPeriodoRivalutazione = sel;
        valore(14, sel == 0   ? QStringLiteral("Annualmente")
                   : sel == 1 ? QStringLiteral("Mensilmente")
                              : QStringLiteral("Dopo 365 giorni"));
        slot[14] = m.intPeriodoRivalutazione;
        p.PeriodoRivalutazione = qint16(m.intPeriodoRivalutazione);
        break;
    case 15:
    case 23:
        registraTipoTasso(k == 23);
        break;
    case 16:
    case 24:
        registraTassoVF(k == 24);
        break;
    case 17:
    case 25:
        registraFamiglia(k == 25);
        break;
    case 18:
        m.bDecorrenzaGiornoSuccessivoCambio = c.opzione[18] == 0;
        valore(18, m.bDecorrenzaGiornoSuccessivoCambio
                       ? QStringLiteral("Giorno successivo al cambio del tasso")
                       : QStringLiteral("Stesso giorno del cambio del tasso"));
        slot[18] = m.bDecorrenzaGiornoSuccessivoCambio ? 0 : 1;
        p.DecorrenzaGiornoSuccessivoCambio = m.bDecorrenzaGiornoSuccessivoCambio;
        break;
    case 19:
    case 26: {
        LatoRisposte &l = m.lato(k == 26);
        l.intTipoVariazioneTasso = sel;
        valore(k, sel == 0   ? QStringLiteral("Standard")
                  : sel == 1 ? QStringLiteral("Aumentato")
                             : QStringLiteral("Diminuito"));
        slot[size_t(k)] = sel;
        (k == 26 ? p.TipoVariazioneTasso_Deb : p.TipoVariazioneTasso) = qint16(sel);
        break;
    }
    case 20:
    case 27: {
        const bool deb = k == 27;
        LatoRisposte &l = m.lato(deb);
        const double punti = c.txtPunti[size_t(deb)];
        l.sngVariazioneTasso = l.intTipoVariazioneTasso == 1   ? float(punti)
                               : l.intTipoVariazioneTasso == 2 ? -float(punti)
                                                               : 0.0f;
        l.curTassoConvenzionale = valuta4(l.curTassoConvenzionale + double(l.sngVariazioneTasso));
        valore(k, tasso2(double(l.sngVariazioneTasso)));
        slot[size_t(k)] = double(l.sngVariazioneTasso);
        (deb ? p.VariazioneTasso_Deb : p.VariazioneTasso) = valuta4(double(l.sngVariazioneTasso));
        break;
    }
    case 21:
    case 28: {
        const bool deb = k == 28;
        LatoRisposte &l = m.lato(deb);
        l.sngTassoMinimo = float(c.txtTassoMin[size_t(deb)]);
        if (!(l.curTassoConvenzionale > double(l.sngTassoMinimo)))
            l.curTassoConvenzionale = valuta4(double(l.sngTassoMinimo));
        valore(k, tasso2(double(l.sngTassoMinimo)));
        slot[size_t(k)] = double(l.sngTassoMinimo);
        (deb ? p.TassoMinimo_Deb : p.TassoMinimo) = valuta4(double(l.sngTassoMinimo));
        break;
    }
    case 22:
        m.bTassoDebitore = c.opzione[22] == 0;
        valore(22, m.bTassoDebitore ? QStringLiteral("Si") : QStringLiteral("No"));
        slot[22] = m.bTassoDebitore ? 0 : 1;
        p.TassoDebitore = m.bTassoDebitore;
        break;
    case 29:
        m.intGiorniInAnno = sel == 0 ? 365 : 360;
        valore(29, QString::number(m.intGiorniInAnno));
        slot[29] = sel == 0 ? 0 : 1;
        p.GiorniInAnno = qint16(m.intGiorniInAnno);
        break;
    case 30:
        m.bMesiDi30GG = sel == 0;
        valore(30, m.bMesiDi30GG ? QStringLiteral("Mesi tutti di 30 gg. convenzionali (360/360)")
                                 : QStringLiteral("Mesi con numero gg. come da calendario"));
        slot[30] = m.bMesiDi30GG ? 0 : 1;
        p.MesiDi30GG = m.bMesiDi30GG;
        break;
    case 31: {
        const int i = sel >= 0 && sel <= 3 ? sel : 0;
        m.intAnatocismo = i;
        m.bCapitalizzazione = i != 0;
        valore(31, arrPeriodiCapitalizzazione[size_t(i)]);
        slot[31] = i;
        p.Anatocismo = qint16(i);
        break;
    }
    case 32:
        m.bTassoUsura = c.opzione[32] == 0;
        valore(32, m.bTassoUsura ? QStringLiteral("Si") : QStringLiteral("No"));
        slot[32] = m.bTassoUsura ? 0 : 1;
        p.VerificaUsura = m.bTassoUsura;
        break;
    case 33:
        if (!m.bTassoUsura)
            break;
        valore(33, c.opzione[33] == 0 ? QStringLiteral("Mostra solo un avviso")
                                      : QStringLiteral("Sost. tasso-soglia a tasso convenzionale"));
        slot[33] = c.opzione[33] == 0 ? 0 : 1;
        p.SuperamentoSoglia = qint16(c.opzione[33] == 0 ? 0 : 1);
        break;
    case 34: {
        if (!m.bTassoUsura || c.categoriaCorrente < 0 || c.categoriaCorrente >= c.categorie.size())
            break;
        const Categoria &cat = c.categorie.at(c.categoriaCorrente);
        valore(34, cat.nome.size() <= 40 ? cat.nome : cat.nome.left(40) + QStringLiteral("..."), cat.nome);
        slot[34] = cat.nome;
        p.IDCategoriaOperazione = qint32(cat.id);
        break;
    }
    default:
        break;
    }
}

void GuidaInserimento::registraTipoTasso(bool deb)
{
    const PassiLato &ps = passi(deb);
    LatoRisposte &l = m.lato(deb);
    const int sel = c.opzione[size_t(ps.tipo)];
    auto azzeraFamiglie = [&]() {
        l.bTas_Prim = l.bTas_Uffi = l.bTas_INPS = l.bTas_Libero = l.bTas_OOPP = l.bTas_Euribor =
            l.bTas_Fondiario = false;
    };
    if (sel == 0) {
        l.bInteresseLegale = true;
        azzeraFamiglie();
        l.bTas_Mora = false;
        l.sngVariazioneTasso = 0;
        l.sngTassoMinimo = 0;
        valore(ps.tipo, QStringLiteral("Legale"));
    } else if (sel == 1) {
        l.bInteresseLegale = false;
        valore(ps.tipo, QStringLiteral("Convenzionale"));
    } else if (sel == 2) {
        l.bInteresseLegale = false;
        azzeraFamiglie();
        l.bTas_Mora = true;
        l.bytTassoFisso = 0;
        valore(ps.tipo, QStringLiteral("Tasso di mora (D.Lgs. 231/2002 e D.Lgs 192/2012)"));
    }
    if (sel >= 0 && sel <= 2)
        g.RispostePratica[size_t(ps.tipo)] = sel;
    RecordPratica &p = PraticaCorrente;
    (deb ? p.InteresseLegale_Deb : p.InteresseLegale) = l.bInteresseLegale;
    (deb ? p.TipoTasso_Deb : p.TipoTasso) = qint16(sel >= 0 ? sel : 0);
}

void GuidaInserimento::registraTassoVF(bool deb)
{
    const PassiLato &ps = passi(deb);
    LatoRisposte &l = m.lato(deb);
    const size_t i = size_t(lato(deb));
    const int sel = c.opzione[size_t(ps.vf)];
    RecordPratica &p = PraticaCorrente;
    if (sel == 0) {
        l.bytTassoFisso = 0;
        valore(ps.vf, QStringLiteral("Variabile"));
    } else if (sel == 1 || sel == 2) {
        l.bytTassoFisso = sel;
        l.bTas_Uffi = l.bTas_Prim = l.bTas_INPS = l.bTas_Libero = l.bTas_Mora = false;
        const double tasso = valuta4(c.txtTassoConvenzionale[i]);
        (deb ? p.TassoConvenzionale_Deb : p.TassoConvenzionale) = tasso;
        valore(ps.vf, sel == 1 ? QStringLiteral("Fisso (") + tasso3(tasso) + QStringLiteral(")")
                               : QStringLiteral("Variabile a scaglioni"));
    }
    g.RispostePratica[size_t(ps.vf)] = l.bytTassoFisso;
    (deb ? p.TassoFisso_Deb : p.TassoFisso) = quint8(l.bytTassoFisso);
}

void GuidaInserimento::registraFamiglia(bool deb)
{
    const PassiLato &ps = passi(deb);
    LatoRisposte &l = m.lato(deb);
    const size_t i = size_t(lato(deb));
    const int voce = c.lstTasso[i];
    l.intTassoDaUtilizzare = voce >= 0 && voce < NUMERO_FAMIGLIE ? voce : NESSUNA_SCELTA;
    impostaTipoTasso(deb, l.intTassoDaUtilizzare);
    if (l.bTas_Libero)
        l.curTassoConvenzionale = valuta4(c.txtTassoConvenzionale[i]);
    else if (l.bTas_Euribor)
        l.curTassoConvenzionale = m_servizi.TassoEuribor(c, deb);
    else
        l.curTassoConvenzionale = m_servizi.TassoAllaDataIniziale(m, c, deb);
    auto &riga = g.righe[size_t(ps.famiglia)];
    riga.valore += QStringLiteral(" (") + tasso3(l.curTassoConvenzionale) + QStringLiteral(")");
    const int codice = l.intTassoDaUtilizzare == NESSUNA_SCELTA ? -1 : l.intTassoDaUtilizzare;
    g.RispostePratica[size_t(ps.famiglia)] = codice;
    RecordPratica &p = PraticaCorrente;
    (deb ? p.TassoDaUtilizzare_Deb : p.TassoDaUtilizzare) = qint16(codice);
    (deb ? p.TassoConvenzionale_Deb : p.TassoConvenzionale) = l.curTassoConvenzionale;
    if (deb && l.bTas_Libero)
        c.lblFamiglia[i].clear();
}

// --- Category notice ----------------------------------------------------------------

QString GuidaInserimento::TestoCategoria() const
{
    if (c.categoriaCorrente < 0 || c.categoriaCorrente >= c.categorie.size())
        return {};
    const Categoria &cat = c.categorie.at(c.categoriaCorrente);
    const bool inVigore = cat.al == QLatin1String("IN VIGORE");
    const QDate dal = leggiData(cat.dal);
    const QDate al = leggiData(cat.al);
    QString t = QStringLiteral("La categoria \"") + cat.nome +
                QStringLiteral("\" è stata introdotta (Ministero Economia) dal ") + cat.dal +
                QStringLiteral(" ");
    t += inVigore ? QStringLiteral("ed è tutt'oggi in vigore.")
                  : QStringLiteral("e non è più utilizzabile dalla data del ") + cat.al +
                        QStringLiteral(" (sostituita da categorie simili ma non identiche).");
    t += QStringLiteral("<br /><br />Considerato che la data iniziale indicata dall'utente è ");
    if (dal.isValid() && dal < dataInizio())
        t += QStringLiteral(
            "successiva alla data di entrata in vigore della categoria, i conteggi tengono conto "
            "fin dall'inizio del tasso soglia.");
    else
        t +=
            QStringLiteral("precedente alla data di entrata in vigore della categoria, fino alla data del ") +
            cat.dal + QStringLiteral(" i conteggi non possono tener conto del tasso soglia.");
    t += QStringLiteral("<br /><br />Per quanto riguarda il periodo finale, ");
    if (inVigore) {
        t += QStringLiteral(
            "dal momento che la categoria è ancora in vigore i conteggi tengono conto del tasso "
            "soglia fino alla fine.");
    } else {
        t += QStringLiteral("dal momento che la data indicata dall'utente è ");
        if (al.isValid() && al >= dataFine())
            t +=
                QStringLiteral("precedente alla data di inutilizzabilità della categoria, i conteggi tengono "
                               "conto del tasso soglia fino alla fine del periodo.");
        else
            t += QStringLiteral("successiva alla data di inutilizzabilità della categoria, i conteggi dal ") +
                 cat.al +
                 QStringLiteral(
                     " non possono più utilizzare quel tasso soglia; se si vuole utilizzare una delle "
                     "diverse categorie di credito successivamente introdotte occorre impostare, con "
                     "decorrenza dal ") +
                 Format(al.addDays(1), QStringLiteral("dd-mm-yyyy")) +
                 QStringLiteral(", un altro conteggio separato utilizzando una diversa categoria.");
    }
    return t;
}

} // namespace entry
