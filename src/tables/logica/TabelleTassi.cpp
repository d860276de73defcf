#include "tables/logica/TabelleTassi.h"

#include "common/core/Format.h"
#include "platform/dao/Recordset.h"
#include "startup/costanti/Costanti.h"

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
}

void controllaValore(double v)
{
    if (!TassoAmmesso(v))
        throw std::invalid_argument("valore fuori dell'intervallo 0 - 999");
}

long conta(dao::Database &db, const QString &tabella, const QString &cond, const dao::Params &p)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM ") + tabella +
                                   QStringLiteral(" WHERE ") + cond + QLatin1Char(';'),
                               dao::RecordsetType::Snapshot, p);
    return rs->eof() ? 0 : long(dao::nzLong(rs->Fields(0)));
}

// Why nothing of the user's was found on that date.
Esito mancante(dao::Database &db, const QString &tabella, const QDate &data)
{
    return conta(db, tabella, QStringLiteral("Data = ?"), {Variant(data)}) > 0 ? Esito::RigaFornita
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

// Changes and deletions of user rows of one date: checked and written in one transaction.
Esito scriviRigheUtente(dao::Database &db, const QString &tabella, const QDate &data, const QString &sql,
                        const dao::Params &p)
{
    dao::TransactionGuard t;
    if (conta(db, tabella, QStringLiteral("Data = ? And ") + kCondUtente,
              {Variant(data), Variant(kFornita)}) == 0)
        return mancante(db, tabella, data);
    try {
        db.Execute(sql, p, true);
    } catch (const dao::DaoError &e) {
        if (e.number() == dao::err::DuplicateKey)
            return Esito::DataDuplicata;
        throw;
    }
    t.commit();
    return Esito::Ok;
}

} // namespace

bool CodiceRendimento(int codice)
{
    return codice == 2 || codice == 3;
}

bool CodiceTassoValido(int codice)
{
    return codice >= 0 && codice <= 13 && codice != 8;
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

QList<QStringList> CaricaTassi(dao::Database &db, int codice, FormatoRighe formato)
{
    const QString tabella = TabellaTasso(codice);
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + tabella + QStringLiteral(" ORDER BY Data;"),
                               dao::RecordsetType::Snapshot);
    const bool rend = CodiceRendimento(codice);
    const bool vis = formato == FormatoRighe::Visualizzazione;
    QList<QStringList> righe;
    for (; !rs->eof(); rs->MoveNext()) {
        QStringList r;
        r << Format(rs->Fields(QStringLiteral("Data")), QStringLiteral("dd-mm-yyyy"));
        if (rend) {
            r << Format(rs->Fields(QStringLiteral("Lordo")), QStringLiteral("##0.000"))
              << Format(rs->Fields(QStringLiteral("Imposta")), QStringLiteral("##0.00"))
              << Format(rs->Fields(QStringLiteral("Netto")), QStringLiteral("##0.000000"));
        } else {
            r << Format(rs->Fields(QStringLiteral("Tasso")),
                        vis ? QStringLiteral("##0.000") : QStringLiteral("##0.00"));
            const QString causale = dao::nzString(rs->Fields(QStringLiteral("Causale")));
            r << (vis ? causale.trimmed() + QStringLiteral("   ") : causale);
        }
        r << dao::nzString(rs->Fields(QStringLiteral("Chiave")));
        righe << r;
    }
    rs->Close();
    return righe;
}

bool DataDaConfermare(const QDate &nuova, const QDate &ultima)
{
    return nuova.isValid() && ultima.isValid() && ultima >= nuova;
}

bool TassoAmmesso(double valore)
{
    return valore >= 0.0 && valore <= TassoMassimo;
}

Esito InserisciTasso(dao::Database &db, int codice, const QDate &data, double tasso)
{
    if (CodiceRendimento(codice))
        throw std::invalid_argument("tabella di rendimenti");
    const QString tabella = TabellaTasso(codice);
    controllaData(data);
    controllaValore(tasso);
    return scrivi(db,
                  QStringLiteral("INSERT INTO ") + tabella +
                      QStringLiteral(" (Data, Tasso, Chiave, Causale, TassoAuto) VALUES (?, ?, ?, ?, True);"),
                  {Variant(data), Variant::single(float(tasso)), Variant(kUtente),
                   Variant(arrDescrizioniTassiUtente[size_t(codice)])});
}

Esito ModificaTasso(dao::Database &db, int codice, const QDate &dataChiave, const QDate &data, double tasso)
{
    if (CodiceRendimento(codice))
        throw std::invalid_argument("tabella di rendimenti");
    const QString tabella = TabellaTasso(codice);
    controllaData(dataChiave);
    controllaData(data);
    controllaValore(tasso);
    return scriviRigheUtente(
        db, tabella, dataChiave,
        QStringLiteral("UPDATE ") + tabella + QStringLiteral(" SET Data = ?, Tasso = ? WHERE Data = ? And ") +
            kCondUtente + QLatin1Char(';'),
        {Variant(data), Variant::single(float(tasso)), Variant(dataChiave), Variant(kFornita)});
}

Esito CancellaTasso(dao::Database &db, int codice, const QDate &data)
{
    const QString tabella = TabellaTasso(codice);
    controllaData(data);
    return scriviRigheUtente(db, tabella, data,
                             QStringLiteral("DELETE * FROM ") + tabella +
                                 QStringLiteral(" WHERE Data = ? And ") + kCondUtente + QLatin1Char(';'),
                             {Variant(data), Variant(kFornita)});
}

Esito InserisciRendimento(dao::Database &db, int codice, const QDate &data, double lordo, double imposta,
                          double netto)
{
    if (!CodiceRendimento(codice))
        throw std::invalid_argument("tabella di tassi");
    const QString tabella = TabellaTasso(codice);
    controllaData(data);
    controllaValore(lordo);
    controllaValore(imposta);
    controllaValore(netto);
    return scrivi(db,
                  QStringLiteral("INSERT INTO ") + tabella +
                      QStringLiteral(" (Data, Lordo, Imposta, Netto, Chiave) VALUES (?, ?, ?, ?, ?);"),
                  {Variant(data), Variant::currency(lordo), Variant::currency(imposta),
                   Variant::currency(netto), Variant(kUtente)});
}

Esito ModificaRendimento(dao::Database &db, int codice, const QDate &dataChiave, const QDate &data,
                         double lordo, double imposta, double netto)
{
    if (!CodiceRendimento(codice))
        throw std::invalid_argument("tabella di tassi");
    const QString tabella = TabellaTasso(codice);
    controllaData(dataChiave);
    controllaData(data);
    controllaValore(lordo);
    controllaValore(imposta);
    controllaValore(netto);
    return scriviRigheUtente(
        db, tabella, dataChiave,
        QStringLiteral("UPDATE ") + tabella +
            QStringLiteral(" SET Data = ?, Lordo = ?, Imposta = ?, Netto = ? WHERE Data = ? And ") +
            kCondUtente + QLatin1Char(';'),
        {Variant(data), Variant::currency(lordo), Variant::currency(imposta), Variant::currency(netto),
         Variant(dataChiave), Variant(kFornita)});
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
