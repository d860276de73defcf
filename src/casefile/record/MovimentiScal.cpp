/*
 * Turns the texts of the movements grid into user rows of `Scal` and back, and copies rows between
 * `Scal` and `ScalTot`. On the way in, StatoRigaMovimento picks the complete rows, MovimentoDaRiga
 * converts them and RegistraMovimentiInScal replaces the old ones; MovimentiPerGriglia makes the
 * way back. TassoAuto False marks a user row throughout, and PraticaCorrente.Movimenti holds their
 * number. The copies have two forms, since the two tables may lie in one database or in two.
 */
#include "casefile/record/MovimentiScal.h"

#include "casefile/record/RecordPratica.h"
#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/core/TestoTasso.h"
#include "common/core/Valori.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"

#include <algorithm>
#include <cmath>
#include <tuple>

using dao::Variant;
namespace tg = testi_griglia;

namespace
{

// copiaRighe splits this list at comma and space, so the separator must stay exactly that. The
// constant below must equal the number of names, or the placeholders no longer match the values.
const QString kColonneScal = QStringLiteral(
    "Tasso, TassoSoglia, Tasso_Deb, Data, Anticipo, AnticipoE, Chiave, Causale, TassoAuto, "
    "ValutaOriginaria, ImputazioneACapitale, TassoDebitore, Accessorio, TassoMinimo, TassoMinimo_Deb, "
    "OrigineTassi");
constexpr int kNumeroColonneScal = 16;

bool vuoto(const QString &s)
{
    return s.trimmed().isEmpty();
}

[[noreturn]] void valoreNonValido(const QString &cosa, const QString &valore)
{
    throw dao::DaoError(
        dao::err::TypeMismatch,
        QStringLiteral("Tipo non corrispondente: \"%2\" non è un valore valido per %1 del movimento.")
            .arg(cosa, valore));
}

// An empty rate cell is no rate, a typed 0 a rate of 0 %.
std::optional<float> leggiTasso(const QString &cosa, const QString &testo)
{
    // An unreadable text raises the error, while an empty one comes back without a value. The rate
    // is narrowed to float, the type MovimentoScal holds.
    std::optional<double> t;
    if (!LeggiTassoPratica(testo, &t))
        valoreNonValido(cosa, testo);
    return t ? std::optional<float>(float(*t)) : std::nullopt;
}

double leggiNumero(const QString &cosa, const QString &testo)
{
    double v = 0;
    // An empty text gives 0 here; a complete row never gets this far with an empty amount, because
    // StatoRigaMovimento has already ruled it out.
    if (vuoto(testo))
        return 0;
    if (!LeggiNumero(testo, &v))
        valoreNonValido(cosa, testo);
    return v;
}

// Rows copied between Scal and ScalTot of different databases, one insert a
// row with bound values: the texts reach the table as they are.
void copiaRighe(dao::Database &da, const QString &select, const dao::Params &parametri, dao::Database &a,
                const QString &tabella)
{
    QString segnaposti;
    for (int i = 0; i < kNumeroColonneScal; ++i)
        segnaposti += i ? QStringLiteral(", ?") : QStringLiteral("?");
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);").arg(tabella, kColonneScal, segnaposti);
    // The values are read in the order in which the insert names its columns, because they are
    // bound by position. No transaction is opened here: CopiaMovimentiInScal puts its own around
    // the call.
    const QStringList colonne = kColonneScal.split(QStringLiteral(", "));
    auto rs = da.OpenRecordset(select, dao::RecordsetType::ForwardOnly, parametri);
    while (!rs->eof()) {
        dao::Params valori;
        for (const QString &c : colonne)
            valori << rs->Fields(c);
        a.Execute(insert, valori, true);
        rs->MoveNext();
    }
    rs->Close();
}

} // namespace

bool RigaSenzaTesti(const RigaMovimento &r)
{
    return DataVuota(r.data) && vuoto(r.tipo) && vuoto(r.valuta) && vuoto(r.importo) && vuoto(r.tassoCred) &&
           vuoto(r.tassoDeb) && vuoto(r.causale);
}

bool CelleObbligatorieVuote(const RigaMovimento &r)
{
    return DataVuota(r.data) || vuoto(r.tipo) || vuoto(r.valuta) || vuoto(r.importo) || vuoto(r.tassoCred);
}

StatoRiga StatoRigaMovimento(const RigaMovimento &r)
{
    // This test must come first: a row with nothing typed also has its required cells empty and
    // would otherwise count as incomplete.
    if (RigaSenzaTesti(r))
        return StatoRiga::Vuota;
    if (CelleObbligatorieVuote(r) || (r.tipo == tg::Pagamento && vuoto(r.imputazione)))
        return StatoRiga::Incompleta;
    return StatoRiga::Completa;
}

QList<RigaMovimento> RigheComplete(const QList<RigaMovimento> &righe)
{
    QList<RigaMovimento> out;
    out.reserve(righe.size());
    for (const RigaMovimento &r : righe)
        if (StatoRigaMovimento(r) == StatoRiga::Completa)
            out << r;
    return out;
}

QList<RigaMovimento> OrdinaPerData(const QList<RigaMovimento> &righe)
{
    // Each date is read once, before the sort, and not at every comparison.
    struct Chiave {
        bool valida;
        QDate data;
        RigaMovimento riga;
    };
    std::vector<Chiave> v;
    v.reserve(size_t(righe.size()));
    for (const RigaMovimento &r : righe) {
        QDate d;
        const bool ok = LeggiData(r.data, &d);
        v.push_back({ok, d, r});
    }
    // Two rows without a valid date compare as equal, which keeps the ordering consistent and
    // leaves them in their order. Rows dated 10-03-2020, unreadable and 01-02-2020 come out as
    // 01-02-2020, 10-03-2020 and unreadable.
    std::stable_sort(v.begin(), v.end(), [](const Chiave &a, const Chiave &b) {
        if (a.valida != b.valida)
            return a.valida;
        return a.valida && a.data < b.data;
    });
    QList<RigaMovimento> out;
    out.reserve(qsizetype(v.size()));
    for (const Chiave &k : v)
        out << k.riga;
    return out;
}

MovimentoScal MovimentoDaRiga(const RigaMovimento &r)
{
    MovimentoScal m;
    if (!LeggiData(r.data, &m.Data))
        valoreNonValido(QStringLiteral("la data"), r.data);
    const bool pagamento = r.tipo == tg::Pagamento;
    const bool euro = r.valuta == tg::Euro;
    // The type alone decides the sign, since the typed one is dropped below: a payment of
    // "1.000,00" and one of "-1.000,00" both give -1000.
    const double segno = pagamento ? -1.0 : 1.0;
    // The amount as a fixed-point value with four decimals, without its sign.
    const double importo = RoundHalfEven(std::fabs(leggiNumero(QStringLiteral("l'importo"), r.importo)), 4);
    if (euro) {
        m.Anticipo = 0;
        m.AnticipoE = segno * importo;
        m.ValutaOriginaria = QStringLiteral("E");
    } else {
        m.Anticipo = segno * importo;
        // A payment of L. 1.000.000 gives Anticipo -1000000 and AnticipoE -516.4569.
        m.AnticipoE = segno * RoundHalfEven(importo / LIRE_PER_EURO, 5);
        m.ValutaOriginaria = QStringLiteral("L");
    }
    // For a row that is not a payment the flag is False, whatever text the imputation cell holds.
    m.ImputazioneACapitale = pagamento && r.imputazione == tg::AlCapitale;
    m.Tasso = leggiTasso(QStringLiteral("il tasso creditore"), r.tassoCred);
    m.Tasso_Deb = leggiTasso(QStringLiteral("il tasso debitore"), r.tassoDeb);
    m.Causale = r.causale;
    m.Accessorio = r.tipo == tg::Accessorio;
    m.OrigineTassi = CodiceOrigineTassi(r.origineCred, r.origineDeb);
    return m;
}

std::optional<quint8> CodiceOrigineTassi(OrigineTasso creditore, OrigineTasso debitore)
{
    if (creditore == OrigineTasso::Ignota && debitore == OrigineTasso::Ignota)
        return std::nullopt;
    // The creditor's origin takes the two low bits and the debtor's the next two: Offerta (1) with
    // Digitata (2) gives 1 + 2 * 4 = 9.
    return quint8(quint8(creditore) | quint8(debitore) << 2);
}

std::pair<OrigineTasso, OrigineTasso> OrigineTassiDalCodice(const Variant &codice)
{
    if (codice.isNull() || codice.isEmpty() || !codice.isNumeric())
        return {OrigineTasso::Ignota, OrigineTasso::Ignota};
    const double d = codice.toDouble();
    // A number with a fraction cannot be a code; it is refused here before the cast would cut it
    // down to one.
    if (d != std::floor(d))
        return {OrigineTasso::Ignota, OrigineTasso::Ignota};
    const qint64 v = qint64(d);
    // Two bits can also hold 3, which is no origin and reads as Ignota. So 9 gives Offerta and
    // Digitata, while 7 gives Ignota for the creditor and Offerta for the debtor.
    auto lato = [](qint64 x) {
        return x == qint64(OrigineTasso::Offerta) || x == qint64(OrigineTasso::Digitata)
                   ? OrigineTasso(x)
                   : OrigineTasso::Ignota;
    };
    if (v < 0 || v > 15)
        return {OrigineTasso::Ignota, OrigineTasso::Ignota};
    return {lato(v & 3), lato(v >> 2)};
}

int RegistraMovimentiInScal(const QList<RigaMovimento> &righe, bool grigliaConRighe)
{
    // The count is set to 0 at once, so the old one is kept for the two error paths below, which
    // put it back before passing the error on.
    const qint32 vecchioConteggio = PraticaCorrente.Movimenti;
    PraticaCorrente.Movimenti = 0;
    if (!grigliaConRighe)
        return 0;

    QList<MovimentoScal> movimenti;
    // Converting every row before the transaction means that one bad value stops the work while
    // the old rows are still in place.
    try {
        for (const RigaMovimento &r : righe)
            if (StatoRigaMovimento(r) == StatoRiga::Completa)
                movimenti << MovimentoDaRiga(r);
    } catch (...) {
        PraticaCorrente.Movimenti = vecchioConteggio;
        throw;
    }

    dao::Database &db = *dbLavoro();
    try {
        TransazioneLavoro transazione;
        // Only the user rows go; rows with TassoAuto True stay in `Scal`.
        db.Execute(QStringLiteral("DELETE * FROM Scal WHERE TassoAuto = False;"), true);
        // Chiave is not among the columns, so these rows must be given the case's key before
        // CopiaMovimentiInScalTot stores them.
        const QString insert = QStringLiteral(
            "INSERT INTO Scal (Data, Anticipo, AnticipoE, ImputazioneACapitale, Tasso, Tasso_Deb, Causale, "
            "TassoAuto, ValutaOriginaria, Accessorio, OrigineTassi) VALUES (?, ?, ?, ?, ?, ?, ?, False, ?, "
            "?, ?);");
        for (const MovimentoScal &m : movimenti)
            db.Execute(insert,
                       {Variant(m.Data), Variant(m.Anticipo), Variant(m.AnticipoE),
                        Variant(m.ImputazioneACapitale), ValoreTassoPratica(m.Tasso),
                        ValoreTassoPratica(m.Tasso_Deb), Variant(m.Causale), Variant(m.ValutaOriginaria),
                        Variant(m.Accessorio), m.OrigineTassi ? Variant::byte(*m.OrigineTassi) : Variant()},
                       true);
        transazione.commit();
    } catch (...) {
        PraticaCorrente.Movimenti = vecchioConteggio;
        throw;
    }
    // Set only after the commit, so the count never announces rows that were not written.
    PraticaCorrente.Movimenti = qint32(movimenti.size());
    return int(movimenti.size());
}

int DecimaliValuta(bool euro)
{
    return euro ? 2 : 0;
}

double ImportoNellaValuta(double importo, bool euro)
{
    return RoundHalfAwayFromZero(importo, DecimaliValuta(euro));
}

QString AvvisoLireArrotondate(double digitato)
{
    const double lire = ImportoNellaValuta(digitato, false);
    // An exact comparison is enough, as rounding leaves a whole number unchanged: 1000.5 becomes
    // 1001 and gives the notice, 1001 gives the empty text.
    if (lire == digitato)
        return QString();
    return QStringLiteral("Le lire non hanno decimali: importo arrotondato a L. ") + TestoImporto(lire, false);
}

QString TestoImporto(double importo, bool euro)
{
    return Format(importo, euro ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0"));
}

QList<RigaGrigliaMovimento> MovimentiPerGriglia(dao::Database &scal)
{
    QList<RigaGrigliaMovimento> out;
    auto rs = scal.OpenRecordset(QStringLiteral("SELECT * FROM Scal WHERE TassoAuto = False ORDER BY Data;"),
                                 dao::RecordsetType::Snapshot);
    while (!rs->eof()) {
        RigaGrigliaMovimento g;
        // Only "L" means lire; any other value, or none, makes the row a euro one and so chooses
        // the amount column read below.
        g.euro = dao::nzString(rs->Fields(QStringLiteral("ValutaOriginaria"))) != QLatin1String("L");
        const double importo =
            dao::nzDouble(rs->Fields(g.euro ? QStringLiteral("AnticipoE") : QStringLiteral("Anticipo")));
        RigaMovimento &t = g.testi;
        const Variant data = rs->Fields(QStringLiteral("Data"));
        t.data = data.isNull() ? QString() : Format(data.toDate(), QStringLiteral("dd-mm-yyyy"));
        // The flag is tested before the sign, because an accessory is stored positive like new
        // capital and the amount could not tell them apart.
        if (dao::nzBool(rs->Fields(QStringLiteral("Accessorio"))))
            t.tipo = tg::Accessorio;
        else
            t.tipo = importo < 0 ? tg::Pagamento : tg::NuovoCapitale;
        t.valuta = g.euro ? tg::Euro : tg::Lire;
        t.importo = TestoImporto(importo, g.euro);
        // Only a negative amount, which is how a payment is stored, gets an imputation; for other
        // rows the cell stays empty.
        if (importo < 0)
            t.imputazione = dao::nzBool(rs->Fields(QStringLiteral("ImputazioneACapitale"))) ? tg::AlCapitale
                                                                                            : tg::AdInteressi;
        t.tassoCred = TestoTassoPratica(rs->Fields(QStringLiteral("Tasso")));
        t.tassoDeb = TestoTassoPratica(rs->Fields(QStringLiteral("Tasso_Deb")));
        t.causale = dao::nzString(rs->Fields(QStringLiteral("Causale")));
        std::tie(t.origineCred, t.origineDeb) =
            OrigineTassiDalCodice(rs->Fields(QStringLiteral("OrigineTassi")));
        out << g;
        rs->MoveNext();
    }
    rs->Close();
    return out;
}

void CopiaMovimentiInScal(const QString &chiave)
{
    // Emptied and filled in one commit: never a statement left empty by a
    // stop between the two.
    TransazioneLavoro transazione;
    // Two databases need the row-by-row copy, while within one a single statement does it and
    // relies on the two tables having matching columns. Either way `Scal` is emptied completely,
    // the TassoAuto True rows included.
    if (dbLavoro() != dbArchivio) {
        dbLavoro()->Execute(QStringLiteral("DELETE * FROM Scal;"), true);
        copiaRighe(*dbArchivio, QStringLiteral("SELECT * FROM ScalTot WHERE Chiave = ?;"), {Variant(chiave)},
                   *dbLavoro(), QStringLiteral("Scal"));
    } else {
        dbArchivio->Execute(QStringLiteral("DELETE * FROM Scal;"), true);
        dbArchivio->Execute(QStringLiteral("INSERT INTO Scal SELECT * FROM ScalTot WHERE Chiave = ?;"),
                            {Variant(chiave)}, true);
    }
    transazione.commit();
}

void CopiaMovimentiInScalTot()
{
    // Nothing is deleted and no transaction is opened here: the rows are added to those already
    // stored, with the key each carries in `Scal`.
    if (dbLavoro() != dbArchivio)
        copiaRighe(*dbLavoro(), QStringLiteral("SELECT * FROM Scal WHERE TassoAuto = False;"), {}, *dbArchivio,
                   QStringLiteral("ScalTot"));
    else
        dbArchivio->Execute(QStringLiteral("INSERT INTO ScalTot SELECT * FROM Scal WHERE TassoAuto = False;"),
                            true);
}
