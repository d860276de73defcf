#include "casefile/computation/Avvisi.h"
#include "casefile/computation/OrdineScal.h"
#include "casefile/statement/CostruisciScalare.h"
#include "casefile/statement/ScalareInterno.h"
#include "common/core/TestoTasso.h"
#include "tables/logica/SanzioniCivili.h"
#include "tables/logica/TassoMinimo.h"
#include "tables/logica/TassoMora.h"

#include "platform/dao/TableDef.h"

#include <algorithm>

namespace statement {

using namespace detail;

static_assert(int(MORA7) == int(tabelle::Mora7) && int(MORA9) == int(tabelle::Mora9) && int(MORA8) == int(tabelle::Mora8));

namespace {

// How the walk treats the rows that change the rate.
enum class Cammino {
    CambioTasso, // points and floor, with the family's text
    Legale,      // points only, no floor, text unchanged
    Mora,        // fixed mark-up of 7, 9 or 8 points
    Trasporto,   // rows with their own rate keep it; nothing is varied
    Sanzione,    // the civil sanction: the deferral rate less half a point
};

struct Lato {
    bool debitore;
    const LatoTasso &l;
    QString campoTasso() const { return debitore ? QStringLiteral("Tasso_Deb") : QStringLiteral("Tasso"); }
};

bool posizioneLorda(int posizione)
{
    return posizione == RENDBOTLORDO || posizione == RENDLORDO;
}

// Text that opens the description of a rate change, by family position and side.
QString testoFamiglia(int famiglia, bool lordo, bool debitore)
{
    const QString deb = debitore ? QStringLiteral(" debitore") : QString();
    switch (famiglia) {
    case PRIM: return QStringLiteral("decorre nuovo prime-rate%1: ").arg(deb);
    case UFFI: return QStringLiteral("decorre nuovo T.U.R.%1: ").arg(deb);
    case RENDBOTLORDO:
        return lordo ? QStringLiteral("decorre nuovo tasso RENDIMENTO BOT%1 (al lordo): ").arg(deb)
                     : QStringLiteral("decorre nuovo tasso RENDIMENTO BOT%1 (al netto imposte): ").arg(deb);
    case RENDLORDO:
        return lordo ? QStringLiteral("decorre nuovo tasso RENDISTATO%1 (al lordo): ").arg(deb)
                     : QStringLiteral("decorre nuovo tasso RENDISTATO%1 (al netto imposte): ").arg(deb);
    case INPS: return QStringLiteral("decorre nuovo tasso di mora%1: ").arg(deb);
    case OOPP: return QStringLiteral("decorre nuovo tasso opere pubbliche%1: ").arg(deb);
    case FONDIARIO: return QStringLiteral("decorre nuovo tasso Fondiario%1: ").arg(deb);
    case RITARDO: return QStringLiteral("decorre nuovo tasso Ritardo a ruolo%1: ").arg(deb);
    case DILAZIONI: return QStringLiteral("decorre nuovo tasso Dilazioni%1: ").arg(deb);
    case MORAPAGAMENTO: return QStringLiteral("decorre nuovo tasso di mora nei pagamenti%1: ").arg(deb);
    default: return QString();
    }
}

// Declared size of Scal.Causale (0: no limit).
int dimensioneCausale()
{
    try {
        const dao::TableDef def = dbScalare()->tableDef(QStringLiteral("Scal"));
        const dao::FieldDef &f = def.field(QStringLiteral("Causale"));
        return f.type == dao::JetType::Text ? f.size : 0;
    } catch (const dao::DaoError &) {
        return 0;
    }
}

// A table's description followed by a suffix that other lookups read (" dal
// dd-mm-yyyy", " debitore dal ..."): the description gives way, never the
// suffix, when the whole does not fit the column.
QString causaleConSuffisso(const QString &causale, const QString &suffisso, int dimensione)
{
    if (dimensione > 0 && causale.size() + suffisso.size() > dimensione)
        return causale.left(std::max(0, int(dimensione - suffisso.size()))) + suffisso;
    return causale + suffisso;
}

// A row of a reference table as it goes into Scal.
struct RigaTabella {
    std::optional<double> tasso;
    QDate data;
    double anticipo = 0, anticipoE = 0;
    QString chiave, causale;
};

// Writes the rows on the side's rate column. Every copied row is automatic,
// whatever the table row says: a row kept as a movement would survive the
// next construction and be saved with the case.
void inserisciRigheTabella(const Lato &lato, const QList<RigaTabella> &righe)
{
    QStringList campi{lato.campoTasso(),         QStringLiteral("Data"),    QStringLiteral("Anticipo"),
                      QStringLiteral("AnticipoE"), QStringLiteral("Chiave"), QStringLiteral("Causale"),
                      QStringLiteral("TassoAuto")};
    if (lato.debitore)
        campi << QStringLiteral("TassoDebitore");
    for (const RigaTabella &r : righe) {
        dao::Params p{r.tasso ? dao::Variant::single(float(*r.tasso)) : dao::Variant(),
                      dao::Variant(r.data),
                      dao::Variant(r.anticipo),
                      dao::Variant(r.anticipoE),
                      dao::Variant(r.chiave),
                      dao::Variant(r.causale),
                      dao::Variant(true)};
        if (lato.debitore)
            p << dao::Variant(true);
        inserisciInScal(campi, p);
    }
}

// Copies every row of a dated rate table into Scal.
void copiaTabellaTassi(const Lato &lato, const QString &tabella, bool spostaAlGiornoPrima)
{
    const int dimensione = dimensioneCausale();
    auto rs = dbRiferimento()->OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY Data;").arg(tabella),
                                             dao::RecordsetType::Snapshot);
    const QStringList nomi = rs->fieldNames();
    auto campo = [&](const QString &n) -> dao::Variant {
        for (const QString &x : nomi)
            if (x.compare(n, Qt::CaseInsensitive) == 0)
                return rs->Fields(x);
        return dao::Variant();
    };
    QList<RigaTabella> righe;
    while (!rs->eof()) {
        const dao::Variant data = rs->Fields(QStringLiteral("Data"));
        if (!data.isNull()) {
            const QDate d = data.toDate();
            const QDate dataRiga = spostaAlGiornoPrima ? d.addDays(-1) : d;
            const std::optional<double> tasso = tassoDi(rs->Fields(QStringLiteral("Tasso")));
            const QString suffisso = (lato.debitore ? QStringLiteral(" debitore dal ") : QStringLiteral(" dal "))
                                     + ggmmaaaa(d);
            righe << RigaTabella{
                tasso,
                dataRiga,
                dao::nzDouble(campo(QStringLiteral("Anticipo"))),
                dao::nzDouble(campo(QStringLiteral("AnticipoE"))),
                dao::nzString(campo(QStringLiteral("Chiave")), QStringLiteral("VESTRO")),
                causaleConSuffisso(dao::nzString(campo(QStringLiteral("Causale"))), suffisso, dimensione)};
        }
        rs->MoveNext();
    }
    rs->Close();
    inserisciRigheTabella(lato, righe);
}

// Copies a yield table (BOT or government bonds), gross or net.
void copiaTabellaRendimenti(const Lato &lato, const QString &tabella, const QString &testo, bool lordo,
                            bool spostaAlGiornoPrima)
{
    const QString colonna = lordo ? QStringLiteral("Lordo") : QStringLiteral("Netto");
    auto rs = dbRiferimento()->OpenRecordset(
        QStringLiteral("SELECT Data, %1 FROM %2 ORDER BY Data;").arg(colonna, tabella), dao::RecordsetType::Snapshot);
    QList<RigaTabella> righe;
    while (!rs->eof()) {
        const dao::Variant data = rs->Fields(0);
        if (!data.isNull()) {
            const QDate d = data.toDate();
            const std::optional<double> resa = tassoDi(rs->Fields(1));
            // The yield as the rate column prints the rate it gives.
            const QString testoResa = resa ? TestoTassoStampato(*resa) : QString();
            righe << RigaTabella{resa,
                                 spostaAlGiornoPrima ? d.addDays(-1) : d,
                                 0.0,
                                 0.0,
                                 QStringLiteral("VESTRO"),
                                 testo + testoResa + QStringLiteral("% dal ") + ggmmaaaa(d)};
        }
        rs->MoveNext();
    }
    rs->Close();
    inserisciRigheTabella(lato, righe);
}

// One row for each distinct start date of the side's bands.
void inserisciScaglioni(const Lato &lato, const QString &chiavePratica)
{
    auto rs = dbRiferimento()->OpenRecordset(
        QStringLiteral("SELECT * FROM Scaglioni WHERE Chiave = ? And TassoDebitore = ? ORDER BY DataInizio, IDScaglione;"),
        dao::RecordsetType::Snapshot, {dao::Variant(chiavePratica), dao::Variant(lato.debitore)});
    QList<dao::Params> righe;
    QDate ultima;
    while (!rs->eof()) {
        const dao::Variant inizio = rs->Fields(QStringLiteral("DataInizio"));
        if (!inizio.isNull() && inizio.toDate() != ultima) {
            ultima = inizio.toDate();
            // A band row carries no rate of the other side: Null there, so
            // that no lookup mistakes it for a rate of 0.
            dao::Variant tassoDeb;
            if (lato.debitore) {
                const std::optional<double> t = tassoDi(rs->Fields(QStringLiteral("Tasso")));
                tassoDeb = t ? dao::Variant::single(float(*t)) : dao::Variant();
            }
            righe << dao::Params{dao::Variant(),
                                 dao::Variant::single(0.0f),
                                 tassoDeb,
                                 dao::Variant(ultima),
                                 dao::Variant(0.0),
                                 dao::Variant(0.0),
                                 dao::Variant(QStringLiteral("VESTRO")),
                                 dao::Variant(lato.debitore ? CAUSALE_SCAGLIONI_DEB : CAUSALE_SCAGLIONI),
                                 dao::Variant(true),
                                 dao::Variant(QString()),
                                 dao::Variant(false),
                                 dao::Variant(lato.debitore),
                                 dao::Variant(false),
                                 dao::Variant(false),
                                 dao::Variant(false)};
        }
        rs->MoveNext();
    }
    rs->Close();
    const QStringList campi{QStringLiteral("Tasso"),         QStringLiteral("TassoSoglia"),
                            QStringLiteral("Tasso_Deb"),     QStringLiteral("Data"),
                            QStringLiteral("Anticipo"),      QStringLiteral("AnticipoE"),
                            QStringLiteral("Chiave"),        QStringLiteral("Causale"),
                            QStringLiteral("TassoAuto"),     QStringLiteral("ValutaOriginaria"),
                            QStringLiteral("ImputazioneACapitale"), QStringLiteral("TassoDebitore"),
                            QStringLiteral("Accessorio"),    QStringLiteral("TassoMinimo"),
                            QStringLiteral("TassoMinimo_Deb")};
    for (const dao::Params &p : righe)
        inserisciInScal(campi, p);
}

// Visits the statement in date order and gives every row (every debtor row
// on the debtor side) its rate.
//
// Rows of one date: the rows that change the rate come first, and every other
// row of that date bears the new rate. The period after a date then bears the
// rate in force from the next day, whatever order the rows of that date take
// in a later walk: a year-end revaluation row and the legal-rate change of the
// same 31 December carry the same new rate.
void cammina(const Lato &lato, Cammino tipo, const QString &testoCambio, int mora = 0)
{
    const QString campo = lato.campoTasso();
    // In the computation's walk: of two changes of one date the rows of the
    // date bear the one the computation takes last.
    const QString sql = ScalNellOrdine(QStringLiteral("*"),
                                       lato.debitore ? QStringLiteral("TassoDebitore = True") : QString());
    auto rs = dbScalare()->OpenRecordset(sql, dao::RecordsetType::Dynaset);
    const float punti = lato.l.sngVariazioneTasso;
    const float minimo = lato.l.sngTassoMinimo;

    struct Riga {
        bool automatica;
        std::optional<double> tasso;
        bool capitalizzazione;
        QDate data;
    };
    auto leggi = [&]() {
        const QString causale = dao::nzString(rs->Fields(QStringLiteral("Causale")));
        const dao::Variant data = rs->Fields(QStringLiteral("Data"));
        return Riga{dao::nzBool(rs->Fields(QStringLiteral("TassoAuto"))), tassoDi(rs->Fields(campo)),
                    causale.startsWith(QLatin1String("capitalizzazione"), Qt::CaseInsensitive),
                    data.isNull() ? QDate() : data.toDate()};
    };
    // A row that sets the rate from its date on: a table rate copied (a
    // published rate of 0 or below is a rate too), or, when nothing is varied,
    // any automatic row that brings its own rate. A capitalisation row of the
    // plain carry walk keeps its own (empty) rate and sets nothing.
    auto cambia = [&](const Riga &r) {
        if (tipo == Cammino::Trasporto)
            return r.automatica && r.tasso.has_value();
        return r.automatica && r.tasso.has_value() && !r.capitalizzazione;
    };
    auto tiene = [&](const Riga &r) { return tipo == Cammino::Trasporto && r.automatica && r.capitalizzazione; };

    // 1. The rate changes, each varied by the case's points, floor or mark-up.
    struct Cambio {
        QDate data;
        float tasso;
    };
    QList<Cambio> cambi;
    for (; !rs->eof(); rs->MoveNext()) {
        const Riga riga = leggi();
        if (!cambia(riga))
            continue;
        const float r = float(*riga.tasso);
        float nuovo = r;
        if (tipo != Cammino::Trasporto) {
            rs->Edit();
            switch (tipo) {
            case Cammino::Legale:
                nuovo = r + punti;
                break;
            case Cammino::Mora:
                nuovo = r + float(mora);
                rs->SetField(QStringLiteral("Causale"),
                             QStringLiteral("decorre nuovo tasso mora (D.Lgs. 231/02)%1 aumentato di %2 punti: %3%")
                                 .arg(lato.debitore ? QStringLiteral(" debitore") : QString())
                                 .arg(mora)
                                 .arg(TestoTassoStampato(double(nuovo))));
                break;
            case Cammino::CambioTasso: {
                const tabelle::TassoConMinimo t =
                    tabelle::TassoConPuntiEMinimo(double(r), double(punti), double(minimo));
                nuovo = float(t.tasso);
                if (t.minimo) {
                    rs->SetField(QStringLiteral("Causale"), causaleTassoMinimo(r, lato.debitore, minimo, punti));
                    rs->SetField(campoTassoMinimo(lato.debitore), dao::Variant(true));
                } else {
                    rs->SetField(QStringLiteral("Causale"),
                                 testoCambio + TestoTassoStampato(*riga.tasso) + QStringLiteral("%"));
                }
                break;
            }
            case Cammino::Sanzione:
                nuovo = float(tabelle::TassoSanzione(r, false)) + punti;
                rs->SetField(QStringLiteral("Causale"),
                             QStringLiteral("decorre nuova sanzione civile: ") +
                                 tabelle::TestoTassoSanzione(r, false, FormaTasso::Stampata));
                break;
            case Cammino::Trasporto:
                break;
            }
            rs->SetField(campo, dao::Variant::single(nuovo));
            rs->Update();
        }
        cambi << Cambio{riga.data, nuovo};
    }

    // 2. Every other row bears the rate of the latest change dated on or
    // before it, its own date included; the conventional rate before them.
    if (!rs->bof() || !rs->eof())
        rs->MoveFirst();
    for (; !rs->eof(); rs->MoveNext()) {
        const Riga riga = leggi();
        if (cambia(riga) || tiene(riga))
            continue;
        float valore = float(lato.l.curTassoConvenzionale);
        if (riga.data.isValid()) {
            // The changes stand in date order (an undated one first, taken by none).
            auto dopo = std::upper_bound(cambi.cbegin(), cambi.cend(), riga.data,
                                         [](const QDate &d, const Cambio &c) { return d < c.data; });
            if (dopo != cambi.cbegin() && std::prev(dopo)->data.isValid())
                valore = float(ValoreCurrency(double(std::prev(dopo)->tasso)));
        }
        rs->Edit();
        rs->SetField(campo, dao::Variant::single(valore));
        rs->Update();
    }
    rs->Close();
}

// The prime rate was last published on 31-12-2004: from the day after, the
// side bears no interest. Every row of that day bears 0 with the end row, as
// the rows of any day of a rate change bear the new rate.
void rigaFinePrime(const ContestoScalare &ctx, bool debitore)
{
    const QDate ultimo(2004, 12, 31);
    if (dataFine(ctx) <= ultimo)
        return;
    if (debitore) {
        inserisciInScal({QStringLiteral("Tasso_Deb"), QStringLiteral("Data"), QStringLiteral("Causale"),
                         QStringLiteral("TassoAuto"), QStringLiteral("TassoDebitore")},
                        {dao::Variant::single(0.0f), dao::Variant(ultimo), dao::Variant(CAUSALE_FINE_PRIME),
                         dao::Variant(true), dao::Variant(true)});
        dbScalare()->Execute(QStringLiteral("UPDATE Scal SET Tasso_Deb = 0 WHERE Data = ? And TassoDebitore = True;"),
                             {dao::Variant(ultimo)}, true);
    } else {
        inserisciInScal({QStringLiteral("Tasso"), QStringLiteral("Data"), QStringLiteral("Causale"),
                         QStringLiteral("TassoAuto")},
                        {dao::Variant::single(0.0f), dao::Variant(ultimo), dao::Variant(CAUSALE_FINE_PRIME),
                         dao::Variant(true)});
        dbScalare()->Execute(QStringLiteral("UPDATE Scal SET Tasso = 0 WHERE Data = ?;"), {dao::Variant(ultimo)},
                             true);
    }
}

// Each half-year's reference rate is the one in force on its first day, made
// known only then: a half-year of the case after the last one the table
// holds runs on the latest rate, and the warnings name it.
void avvisaSemestriMoraNonPubblicati(ContestoScalare &ctx, int punti)
{
    auto rs = dbRiferimento()->OpenRecordset(
        QStringLiteral("SELECT TOP 1 Data, Tasso FROM Tas_Mora WHERE Data Is Not Null ORDER BY Data DESC;"),
        dao::RecordsetType::Snapshot);
    if (rs->eof())
        return;
    const QDate ultimo = rs->Fields(0).toDate();
    const std::optional<double> tasso = tassoDi(rs->Fields(1));
    if (!tasso)
        return;
    const double usato = tabelle::TassoMoraApplicato(*tasso, punti);
    const QDate fine = dataFine(ctx);
    for (QDate semestre = QDate(ultimo.year(), ultimo.month() <= 6 ? 1 : 7, 1).addMonths(6); semestre <= fine;
         semestre = semestre.addMonths(6)) {
        const bool primo = semestre.addMonths(-6) <= ultimo;
        const QString usatoDel = primo ? QStringLiteral("semestre precedente") : TestoSemestre(ultimo);
        aggiungiAvviso(ctx, [&](FormaTasso forma) {
            return AvvisoTassoNonPubblicato(QStringLiteral("di mora"), TestoSemestre(semestre), usatoDel,
                                            usato, forma);
        });
    }
}

void cambiTasso(ContestoScalare &ctx, bool debitore)
{
    const LatoTasso &l = debitore ? ctx.debitore : ctx.creditore;
    const Lato lato{debitore, l};
    // The debtor rows always stand the day before the table date; the
    // creditor family rows move to the date itself when the case says so.
    const bool sposta = debitore || !ctx.DecorrenzaGiornoSuccessivoCambio;
    const bool lordo = posizioneLorda(l.intTassoDaUtilizzare);

    auto famiglia = [&](const QString &tabella, int codice) {
        copiaTabellaTassi(lato, tabella, sposta);
        cammina(lato, Cammino::CambioTasso, testoFamiglia(codice, lordo, debitore));
    };

    if (l.bInteresseLegale) {
        copiaTabellaTassi(lato, QStringLiteral("Tas_Lega"), true);
        cammina(lato, Cammino::Legale, QString());
    } else if (l.bTas_Prim) {
        famiglia(QStringLiteral("Tas_Prim"), PRIM);
        rigaFinePrime(ctx, debitore);
    } else if (l.bTas_Uffi) {
        famiglia(QStringLiteral("Tas_Uffi"), UFFI);
    } else if (l.bTas_Rendimento_BOT) {
        copiaTabellaRendimenti(lato, QStringLiteral("Tassi_Originali_BOT"), QStringLiteral("Rendimento dei BOT al "),
                               lordo, sposta);
        cammina(lato, Cammino::CambioTasso, testoFamiglia(RENDBOTLORDO, lordo, debitore));
    } else if (l.bTas_Rendistato) {
        copiaTabellaRendimenti(lato, QStringLiteral("Rendistato"), QStringLiteral("Rendimento dei titoli di Stato al "),
                               lordo, sposta);
        cammina(lato, Cammino::CambioTasso, testoFamiglia(RENDLORDO, lordo, debitore));
    } else if (l.bTas_INPS && !debitore && tabelle::SanzioniL388(dataInizio(ctx))) {
        // Civil sanctions of contributions due from 2001: an omission follows
        // the reference rate, an evasion bears 30 % a year all through.
        if (l.bSanzioniEvasione) {
            cammina(lato, Cammino::Trasporto, QString());
        } else {
            copiaTabellaTassi(lato, QStringLiteral("Tas_INPS"), sposta);
            cammina(lato, Cammino::Sanzione, QString());
        }
    } else if (l.bTas_INPS) {
        famiglia(QStringLiteral("Tas_INPS"), INPS);
    } else if (l.bTas_OOPP) {
        famiglia(QStringLiteral("Tas_OOPP"), OOPP);
    } else if (l.bTas_Mora) {
        copiaTabellaTassi(lato, QStringLiteral("Tas_Mora"), sposta);
        const int punti = tabelle::PuntiMora(l.intTassoDaUtilizzare, dataInizio(ctx));
        cammina(lato, Cammino::Mora, QString(), punti);
        avvisaSemestriMoraNonPubblicati(ctx, punti);
    } else if (l.bTas_Fondiario) {
        famiglia(QStringLiteral("Tas_Fondiario"), FONDIARIO);
    } else if (l.bTas_Rimborsi) {
        return; // the half-year rows carry their own rates
    } else if (l.bTas_Ritardo) {
        famiglia(QStringLiteral("Tas_Ritardo"), RITARDO);
    } else if (l.bTas_Dilazioni) {
        famiglia(QStringLiteral("Tas_Dilazioni"), DILAZIONI);
    } else if (l.bTas_MoraPagamento) {
        famiglia(QStringLiteral("Tas_MoraPagamento"), MORAPAGAMENTO);
    } else if (l.bTas_Libero) {
        return;
    } else {
        if (l.bytTassoFisso == 2)
            inserisciScaglioni(lato, ctx.chiavePratica());
        cammina(lato, Cammino::Trasporto, QString());
    }
}

} // namespace

void InserisciCambiTasso(ContestoScalare &ctx)
{
    cambiTasso(ctx, false);
}

void InserisciCambiTassoDebitore(ContestoScalare &ctx)
{
    cambiTasso(ctx, true);
}

} // namespace statement
