#include "tables/logica/TabelleTassi.h"
#include "common/core/LimiteDate.h"
#include "tables/logica/TassoMora.h"

#include "common/core/Format.h"
#include "platform/dao/Recordset.h"
#include "startup/costanti/CatalogoTassi.h"
#include "startup/costanti/Costanti.h"
#include "startup/schema/Schema.h"

#include <QSet>
#include <algorithm>
#include <functional>
#include <stdexcept>

namespace tabelle
{

using dao::Variant;

const QString MsgDataAnteriore =
    QStringLiteral("La data indicata è anteriore a quella\ndell'ultimo tasso inserito. Continuo?");

namespace
{

const QString kFornita = QStringLiteral("VESTRO");
const QString kUtente = QStringLiteral("UTENTE");
// A user row is any row whose key is not the supplied one, a missing key included.
const QString kCondUtente = QStringLiteral("(Chiave Is Null Or Chiave <> ?)");

void controllaData(const QDate &d)
{
    if (!d.isValid())
        throw std::invalid_argument("data non valida");
    if (d > UltimaDataDeiCalcoli())
        throw std::invalid_argument("data successiva all'ultima utilizzabile nei calcoli");
}

void controllaValore(double v)
{
    if (!limiti::TassoTabelleAmmesso(v))
        throw std::invalid_argument(
            QStringLiteral("valore fuori dell'intervallo 0 - %1").arg(TassoMassimo).toStdString());
}

// The table of a user rate row, once the row is one it can hold.
QString tabellaDelTasso(int codice, const QDate &data, double tasso)
{
    if (CodiceRendimento(codice))
        throw std::invalid_argument("tabella di rendimenti");
    const QString tabella = TabellaTasso(codice);
    controllaData(data);
    controllaValore(tasso);
    return tabella;
}

// The table of a user yield row, once the row is one it can hold.
QString tabellaDelRendimento(int codice, const QDate &data, double lordo, double imposta, double netto)
{
    if (!CodiceRendimento(codice))
        throw std::invalid_argument("tabella di tassi");
    const QString tabella = TabellaTasso(codice);
    controllaData(data);
    controllaValore(lordo);
    controllaValore(imposta);
    controllaValore(netto);
    return tabella;
}

long conta(dao::Database &db, const QString &tabella, const QString &cond, const dao::Params &p)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM ") + tabella +
                                   QStringLiteral(" WHERE ") + cond + QLatin1Char(';'),
                               dao::RecordsetType::Snapshot, p);
    return rs->eof() ? 0 : long(dao::nzLong(rs->Fields(0)));
}

// The engine's own identity of a row: the tables have no key of their own,
// and two rows may share every value.
const QString kId = QStringLiteral("rowid");

// Why no row of the user's has that identity.
Esito mancante(dao::Database &db, const QString &tabella, qint64 id)
{
    return conta(db, tabella, kId + QStringLiteral(" = ?"), {Variant(id)}) > 0 ? Esito::RigaFornita
                                                                               : Esito::RigaNonTrovata;
}

Esito scrivi(dao::Database &db, const QString &sql, const dao::Params &p)
{
    dao::TransactionGuard t;
    try {
        db.Execute(sql, p, true);
    } catch (const dao::DaoError &e) {
        if (e.number() == dao::err::DuplicateKey)
            return Esito::DataDuplicata; // the guard rolls back
        throw;
    }
    t.commit();
    return Esito::Ok;
}

// The date of the user row `id`; none when the table holds no user row of that identity.
std::optional<QDate> dataRigaUtente(dao::Database &db, const QString &tabella, qint64 id)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Data FROM ") + tabella + QStringLiteral(" WHERE ") + kId +
                                   QStringLiteral(" = ? And ") + kCondUtente + QLatin1Char(';'),
                               dao::RecordsetType::Snapshot, {Variant(id), Variant(kFornita)});
    if (rs->eof())
        return std::nullopt;
    return rs->Fields(0).toDate();
}

// The rows the data bring for `tabella` on `data`.
QList<QList<Variant>> righeFornite(const RigheFornite &fornite, const QDate &data)
{
    QList<QList<Variant>> righe;
    const int posData = int(fornite.colonne.indexOf(QStringLiteral("Data")));
    if (posData < 0)
        return righe;
    for (const QList<Variant> &riga : fornite.righe)
        if (!riga.at(posData).isNull() && riga.at(posData).toDate() == data)
            righe << riga;
    return righe;
}

// A date of `tabella` left without any row takes back the supplied row of
// that date, as the next start would bring it: a user row that had replaced
// it, or kept it out, has gone.
void ripristinaFornita(dao::Database &db, const QString &tabella, const QDate &data)
{
    if (conta(db, tabella, QStringLiteral("Data = ?"), {Variant(data)}) > 0)
        return;
    const RigheFornite fornite = DatiFornitiTabella(tabella);
    for (const QList<Variant> &riga : righeFornite(fornite, data))
        InserisciRigaFornita(db, tabella, fornite.colonne, riga);
}

// A change or deletion of one user row: checked and written in one
// transaction, with what the row's copies need (`copie`, given the row's
// date before the change). `prima` runs before the statement, given the new
// date's row date before the change.
Esito scriviRigaUtente(dao::Database &db, const QString &tabella, qint64 id, const QString &sql,
                       const dao::Params &p, const std::function<void(const QDate &)> &copie = {},
                       const std::function<void(const QDate &)> &primaDellaScrittura = {})
{
    dao::TransactionGuard t;
    const std::optional<QDate> prima = dataRigaUtente(db, tabella, id);
    if (!prima)
        return mancante(db, tabella, id);
    if (primaDellaScrittura)
        primaDellaScrittura(*prima);
    try {
        db.Execute(sql, p, true);
    } catch (const dao::DaoError &e) {
        if (e.number() == dao::err::DuplicateKey)
            return Esito::DataDuplicata;
        throw;
    }
    ripristinaFornita(db, tabella, *prima);
    if (copie)
        copie(*prima);
    t.commit();
    return Esito::Ok;
}

// The tables besides its own that keep a copy of a user's yield: the one
// the greater damage reads (Rendimento_BOT for the BOT).
QStringList tabelleCopia(int codice)
{
    QStringList t = TabelleScritteTasso(CodiceTasso(codice));
    t.removeAll(TabellaTasso(codice));
    return t;
}

// The copy of a user's yield in `tabella`: a user row of its date takes the
// figures, a date the table lacks gets a row, and a supplied row of that
// date stays as it came, unless the user's yield replaced the supplied one
// of its own table (`sostituisce`): then it replaces this one too.
void copiaRendimento(dao::Database &db, const QString &tabella, const QDate &data, double lordo, double imposta,
                     double netto, bool sostituisce)
{
    const dao::Params cifre{Variant::currency(lordo), Variant::currency(imposta), Variant::currency(netto)};
    if (sostituisce)
        db.Execute(QStringLiteral("DELETE * FROM ") + tabella + QStringLiteral(" WHERE Data = ?;"), {Variant(data)},
                   true);
    if (conta(db, tabella, QStringLiteral("Data = ?"), {Variant(data)}) == 0) {
        db.Execute(QStringLiteral("INSERT INTO ") + tabella +
                       QStringLiteral(" (Data, Lordo, Imposta, Netto, Chiave) VALUES (?, ?, ?, ?, ?);"),
                   dao::Params{Variant(data)} + cifre + dao::Params{Variant(kUtente)}, true);
        return;
    }
    db.Execute(QStringLiteral("UPDATE ") + tabella +
                   QStringLiteral(" SET Lordo = ?, Imposta = ?, Netto = ? WHERE Data = ? And ") + kCondUtente +
                   QLatin1Char(';'),
               cifre + dao::Params{Variant(data), Variant(kFornita)}, true);
}

// The copy of a user's yield of `data` goes with it.
void cancellaCopia(dao::Database &db, const QString &tabella, const QDate &data)
{
    db.Execute(QStringLiteral("DELETE * FROM ") + tabella + QStringLiteral(" WHERE Data = ? And ") + kCondUtente +
                   QLatin1Char(';'),
               {Variant(data), Variant(kFornita)}, true);
}

// A supplied yield of `data` in the code's own table is replaced by the
// user's: it goes, and true tells the copies to replace theirs as well.
bool togliFornitaSostituita(dao::Database &db, const QString &tabella, const QDate &data)
{
    const dao::Params p{Variant(data), Variant(kFornita)};
    if (conta(db, tabella, QStringLiteral("Data = ? And Chiave = ?"), p) == 0)
        return false;
    db.Execute(QStringLiteral("DELETE * FROM ") + tabella + QStringLiteral(" WHERE Data = ? And Chiave = ?;"), p,
               true);
    return true;
}

// The first days of the months between the first and the last of `mesi`
// that `mesi` lacks.
QSet<qint64> mesiMancanti(const QSet<qint64> &mesi)
{
    QSet<qint64> mancanti;
    if (mesi.isEmpty())
        return mancanti;
    const auto [min, max] = std::minmax_element(mesi.begin(), mesi.end());
    for (QDate m = QDate::fromJulianDay(*min); m.toJulianDay() < *max; m = m.addMonths(1))
        if (!mesi.contains(m.toJulianDay()))
            mancanti.insert(m.toJulianDay());
    return mancanti;
}

qint64 meseDi(const QDate &d)
{
    return QDate(d.year(), d.month(), 1).toJulianDay();
}

} // namespace

bool CodiceRendimento(int codice)
{
    const auto c = CodiceTassoDa(codice);
    return c && TassoDi(*c).forma == FormaTabellaTasso::Rendimenti;
}

bool CodiceTassoValido(int codice)
{
    const auto c = CodiceTassoDa(codice);
    return c && TassoATabellaUnica(*c);
}

QString TabellaTasso(int codice)
{
    if (!CodiceTassoValido(codice))
        throw std::invalid_argument("codice di tasso non valido");
    return arrTabelleTassi[size_t(codice)];
}

bool RigaFornita(const QString &chiave)
{
    return chiave == kFornita;
}

QStringList IntestazioniTassi(int codice)
{
    if (CodiceRendimento(codice))
        return {QStringLiteral("Data"), QStringLiteral("Lordo"), QStringLiteral("Imposta"),
                QStringLiteral("Netto"), QStringLiteral("Chiave")};
    return {QStringLiteral("Data"), QStringLiteral("Tasso"), QStringLiteral("Causale"),
            QStringLiteral("Chiave")};
}

const QString FormatoTasso = QStringLiteral("##0.00##");
const QString FormatoTassoStampa = QStringLiteral("##0.000#");

QList<RigaTasso> LeggiTassi(dao::Database &db, int codice)
{
    const QString tabella = TabellaTasso(codice);
    auto rs = db.OpenRecordset(QStringLiteral("SELECT ") + kId + QStringLiteral(" AS IDRiga, * FROM ") + tabella +
                                   QStringLiteral(" ORDER BY Data, ") + kId + QLatin1Char(';'),
                               dao::RecordsetType::Snapshot);
    const bool rend = CodiceRendimento(codice);
    QList<RigaTasso> righe;
    for (; !rs->eof(); rs->MoveNext()) {
        RigaTasso r;
        r.id = qint64(dao::nzLong(rs->Fields(QStringLiteral("IDRiga"))));
        r.data = rs->Fields(QStringLiteral("Data")).toDate();
        if (rend) {
            r.lordo = dao::nzDouble(rs->Fields(QStringLiteral("Lordo")));
            r.imposta = dao::nzDouble(rs->Fields(QStringLiteral("Imposta")));
            r.netto = dao::nzDouble(rs->Fields(QStringLiteral("Netto")));
        } else {
            r.tasso = dao::nzDouble(rs->Fields(QStringLiteral("Tasso")));
            r.causale = dao::nzString(rs->Fields(QStringLiteral("Causale")));
        }
        r.chiave = dao::nzString(rs->Fields(QStringLiteral("Chiave")));
        righe << r;
    }
    rs->Close();
    return righe;
}

QStringList CelleTasso(const RigaTasso &r, int codice, FormatoRighe formato)
{
    const bool vis = formato == FormatoRighe::Visualizzazione;
    QStringList c;
    c << Format(r.data, QStringLiteral("dd-mm-yyyy"));
    if (CodiceRendimento(codice)) {
        c << Format(r.lordo, FormatoTassoStampa) << Format(r.imposta, FormatoTasso)
          << Format(r.netto, QStringLiteral("##0.000000"));
    } else if (vis && codice == CodiceTassoMora) {
        // The viewer shows the late-payment rate applied, as the law of the
        // row's date gives it, beside the reference rate the table holds.
        c << TestoTassoMora(r.tasso, PuntiMora(-1, r.data));
        c << r.causale.trimmed() + QStringLiteral("   ");
    } else {
        c << Format(r.tasso, vis ? FormatoTassoStampa : FormatoTasso);
        c << (vis ? r.causale.trimmed() + QStringLiteral("   ") : r.causale);
    }
    c << r.chiave;
    return c;
}

QList<QStringList> CaricaTassi(dao::Database &db, int codice, FormatoRighe formato)
{
    QList<QStringList> celle;
    for (const RigaTasso &r : LeggiTassi(db, codice))
        celle << CelleTasso(r, codice, formato);
    return celle;
}

bool DataDaConfermare(const QDate &nuova, const QDate &ultima)
{
    return nuova.isValid() && ultima.isValid() && ultima >= nuova;
}

std::optional<RigaTasso> FornitaAllaData(dao::Database &db, int codice, const QDate &data)
{
    for (const RigaTasso &r : LeggiTassi(db, codice))
        if (r.data == data && RigaFornita(r.chiave))
            return r;
    return std::nullopt;
}

QString DomandaSostituisceFornita(const RigaTasso &f, int codice)
{
    const QString valore = CodiceRendimento(codice) ? QStringLiteral("il rendimento lordo ufficiale") + QStringLiteral(" (") + Format(f.lordo, FormatoTasso)
                                                    : QStringLiteral("il tasso ufficiale") + QStringLiteral(" (") + Format(f.tasso, FormatoTasso);
    return QStringLiteral("Alla data ") + Format(f.data, QStringLiteral("dd-mm-yyyy")) +
           QStringLiteral(" la tabella contiene già ") + valore +
           QStringLiteral("%) fornito con il programma.\nIl tasso indicato lo sostituirebbe in tutti i calcoli. "
                          "Continuo?");
}

Esito InserisciTasso(dao::Database &db, int codice, const QDate &data, double tasso)
{
    const QString tabella = tabellaDelTasso(codice, data, tasso);
    return scrivi(db,
                  QStringLiteral("INSERT INTO ") + tabella +
                      QStringLiteral(" (Data, Tasso, Chiave, Causale, TassoAuto) VALUES (?, ?, ?, ?, True);"),
                  {Variant(data), Variant::single(float(tasso)), Variant(kUtente),
                   Variant(arrDescrizioniTassiUtente[size_t(codice)])});
}

Esito ModificaTasso(dao::Database &db, int codice, qint64 id, const QDate &data, double tasso)
{
    const QString tabella = tabellaDelTasso(codice, data, tasso);
    return scriviRigaUtente(db, tabella, id,
                            QStringLiteral("UPDATE ") + tabella + QStringLiteral(" SET Data = ?, Tasso = ? WHERE ") +
                                kId + QStringLiteral(" = ? And ") + kCondUtente + QLatin1Char(';'),
                            {Variant(data), Variant::single(float(tasso)), Variant(id), Variant(kFornita)});
}

Esito CancellaTasso(dao::Database &db, int codice, qint64 id)
{
    const QString tabella = TabellaTasso(codice);
    return scriviRigaUtente(db, tabella, id,
                            QStringLiteral("DELETE * FROM ") + tabella + QStringLiteral(" WHERE ") + kId +
                                QStringLiteral(" = ? And ") + kCondUtente + QLatin1Char(';'),
                            {Variant(id), Variant(kFornita)}, [&](const QDate &data) {
                                for (const QString &copia : tabelleCopia(codice)) {
                                    cancellaCopia(db, copia, data);
                                    ripristinaFornita(db, copia, data);
                                }
                            });
}

Esito InserisciRendimento(dao::Database &db, int codice, const QDate &data, double lordo, double imposta,
                          double netto, bool sostituisciFornita)
{
    const QString tabella = tabellaDelRendimento(codice, data, lordo, imposta, netto);
    dao::TransactionGuard t;
    const bool sostituita = sostituisciFornita && togliFornitaSostituita(db, tabella, data);
    const Esito e = scrivi(db,
                           QStringLiteral("INSERT INTO ") + tabella +
                               QStringLiteral(" (Data, Lordo, Imposta, Netto, Chiave) VALUES (?, ?, ?, ?, ?);"),
                           {Variant(data), Variant::currency(lordo), Variant::currency(imposta),
                            Variant::currency(netto), Variant(kUtente)});
    if (e != Esito::Ok)
        return e;
    for (const QString &copia : tabelleCopia(codice))
        copiaRendimento(db, copia, data, lordo, imposta, netto, sostituita);
    t.commit();
    return Esito::Ok;
}

Esito ModificaRendimento(dao::Database &db, int codice, qint64 id, const QDate &data, double lordo,
                         double imposta, double netto, bool sostituisciFornita)
{
    const QString tabella = tabellaDelRendimento(codice, data, lordo, imposta, netto);
    bool sostituita = false;
    return scriviRigaUtente(
        db, tabella, id,
        QStringLiteral("UPDATE ") + tabella +
            QStringLiteral(" SET Data = ?, Lordo = ?, Imposta = ?, Netto = ? WHERE ") + kId +
            QStringLiteral(" = ? And ") + kCondUtente + QLatin1Char(';'),
        {Variant(data), Variant::currency(lordo), Variant::currency(imposta), Variant::currency(netto), Variant(id),
         Variant(kFornita)},
        [&](const QDate &prima) {
            for (const QString &copia : tabelleCopia(codice)) {
                cancellaCopia(db, copia, prima);
                copiaRendimento(db, copia, data, lordo, imposta, netto, sostituita);
                ripristinaFornita(db, copia, prima);
            }
        },
        [&](const QDate &prima) {
            sostituita = sostituisciFornita && data != prima && togliFornitaSostituita(db, tabella, data);
        });
}

namespace
{

// The months of a yield table without a yield once the user row `tolta`
// (0: none) has gone and a row of `aggiunta` (invalid: none) has come, that
// have one now. A date the row taken away leaves without any row takes back
// the supplied yield of that date, when the data bring one, as the write
// itself does (ripristinaFornita).
QList<QDate> mesiLasciati(dao::Database &db, int codice, qint64 tolta, const QDate &aggiunta)
{
    if (!CodiceRendimento(codice))
        return {};
    QSet<qint64> prima, dopo;
    QDate dataTolta;
    for (const RigaTasso &r : LeggiTassi(db, codice)) {
        if (!r.data.isValid())
            continue;
        prima.insert(meseDi(r.data));
        if (tolta != 0 && r.id == tolta)
            dataTolta = r.data;
        else
            dopo.insert(meseDi(r.data));
    }
    if (aggiunta.isValid())
        dopo.insert(meseDi(aggiunta));
    // A month left with no row at all: its date has none either.
    if (dataTolta.isValid() && !dopo.contains(meseDi(dataTolta)) &&
        !righeFornite(DatiFornitiTabella(TabellaTasso(codice)), dataTolta).isEmpty())
        dopo.insert(meseDi(dataTolta));
    QList<qint64> nuovi = (mesiMancanti(dopo) - mesiMancanti(prima)).values();
    std::sort(nuovi.begin(), nuovi.end());
    QList<QDate> mesi;
    for (qint64 g : nuovi)
        mesi << QDate::fromJulianDay(g);
    return mesi;
}

} // namespace

QList<QDate> MesiLasciatiSenzaRendimento(dao::Database &db, int codice, const QDate &nuova, qint64 idCambiata)
{
    if (!nuova.isValid())
        return {};
    return mesiLasciati(db, codice, idCambiata, nuova);
}

QList<QDate> MesiLasciatiDallaCancellazione(dao::Database &db, int codice, qint64 id)
{
    if (id == 0)
        return {};
    return mesiLasciati(db, codice, id, QDate());
}

QString DomandaMesiSenzaRendimento(const QList<QDate> &mesi)
{
    const bool uno = mesi.size() == 1;
    return (uno ? QStringLiteral("Mancherebbe il rendimento del mese ") : QStringLiteral("Mancherebbero i rendimenti dei mesi ")) +
           TestoMesi(mesi) +
           (uno ? QStringLiteral(":\nil maggior danno sui rendimenti non si potrà calcolare nei periodi che lo "
                                 "comprendono. Continuo?")
                : QStringLiteral(":\nil maggior danno sui rendimenti non si potrà calcolare nei periodi che li "
                                 "comprendono. Continuo?"));
}

double NettoRendimento(double lordo, double imposta)
{
    const double g = RoundHalfEven(lordo, 4);
    const double t = RoundHalfEven(imposta, 4);
    const double p = RoundHalfEven(g * t, 4);
    const double q = RoundHalfEven(p / 100.0, 4);
    return RoundHalfEven(g - q, 4);
}

} // namespace tabelle
