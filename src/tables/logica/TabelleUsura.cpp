#include "tables/logica/TabelleUsura.h"
#include "common/core/LimiteDate.h"

#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/Recordset.h"

#include <optional>
#include <stdexcept>

namespace tabelle
{

using dao::Variant;

namespace
{

const QString kSelectUsura = QStringLiteral(
    "SELECT Tas_Usura.IDTassoUsura, Tas_Usura.PeriodoDal, Tas_Usura.PeriodoAl, "
    "Tas_Usura.IDCategoriaOperazione, "
    "CategorieOperazioni.CategoriaOperazione, CategorieOperazioni.Ordine, Tas_Usura.ImportoMinimo, "
    "Tas_Usura.ImportoMassimo, Tas_Usura.TassoMedio, Tas_Usura.TassoSoglia, Tas_Usura.Causale, "
    "Tas_Usura.TassoAuto, "
    "Tas_Usura.ValutaOriginaria FROM Tas_Usura LEFT JOIN CategorieOperazioni ON "
    "Tas_Usura.IDCategoriaOperazione = "
    "CategorieOperazioni.IDCategoriaOperazione ORDER BY PeriodoDal, PeriodoAl, Ordine, ImportoMinimo, "
    "ImportoMassimo;");

const QString kCausaleUtente = QStringLiteral("tasso di usura inserito dall'utente");

// Why row `id` cannot be changed or deleted here (missing, or supplied with
// the program); none for a user row.
std::optional<Esito> rigaNonModificabile(dao::Database &db, long id)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT TassoAuto FROM Tas_Usura WHERE IDTassoUsura = ?;"),
                               dao::RecordsetType::Snapshot, {Variant(qint64(id))});
    if (rs->eof())
        return Esito::RigaNonTrovata;
    if (dao::nzBool(rs->Fields(0)))
        return Esito::RigaFornita;
    return std::nullopt;
}

void controlla(dao::Database &db, const DatiUsura &d)
{
    if (!DatiUsuraAmmessi(d))
        throw std::invalid_argument("valori della soglia fuori dei limiti");
    if (ContaRecord(db, QStringLiteral("CategorieOperazioni"), QStringLiteral("IDCategoriaOperazione = ?"),
                    {Variant(qint64(d.idCategoria))}) == 0)
        throw std::invalid_argument("categoria di operazioni sconosciuta");
}

dao::Params valori(const DatiUsura &d)
{
    // The amounts and the threshold go in as typed, to the cent and to the
    // fourth decimal; the mean rate's column is a single-precision one.
    return {Variant(d.dal),
            Variant(d.al),
            Variant(qint64(d.idCategoria)),
            Variant::currency(RoundHalfAwayFromZero(d.minimo, 2)),
            Variant::currency(RoundHalfAwayFromZero(d.massimo, 2)),
            Variant::single(float(d.medio)),
            Variant::currency(RoundHalfAwayFromZero(d.soglia, 4)),
            Variant(kCausaleUtente)};
}

} // namespace

QStringList IntestazioniUsura()
{
    return {QStringLiteral("IDTassoUsura"),
            QStringLiteral("Dal"),
            QStringLiteral("Al"),
            QStringLiteral("Categoria di operazioni"),
            QStringLiteral("Scaglione"),
            QStringLiteral("Tasso"),
            QStringLiteral("Tasso soglia"),
            QStringLiteral("ImportoMinimo"),
            QStringLiteral("ImportoMassimo"),
            QStringLiteral("Valuta"),
            QStringLiteral("TassoAuto")};
}

QString DescrizioneFasciaImporto(double m, double M, const QString &v, const QString &simboloEuro)
{
    const bool euro = v == QLatin1String("E");
    const QString w = euro ? simboloEuro : v;
    const QString fmt = euro ? QStringLiteral("###,###,##0.00") : QStringLiteral("###,###,##0");
    const auto F = [&fmt](double x) { return Format(x, fmt); };
    if (m < 0)
        return QString();
    if (m == 0)
        return M < 999999999.0 ? QStringLiteral("fino a ") + w + QStringLiteral(". ") + F(M)
                               : QStringLiteral("qualsiasi importo");
    if (M > 999999998.0)
        return QStringLiteral("oltre ") + w + QStringLiteral(". ") + F(m);
    return QStringLiteral("da ") + w + QStringLiteral(". ") + F(m) + QStringLiteral(" a ") + w +
           QStringLiteral(". ") + F(M);
}

int RigaPeriodoInVigore(const QList<QStringList> &righe, const QDate &giorno)
{
    int ultimaPrima = -1;
    QDate inizioUltimo;
    for (int i = 0; i < righe.size(); ++i) {
        const QDate dal = QDate::fromString(righe.at(i).value(UsuraDal), QStringLiteral("dd-MM-yyyy"));
        const QDate al = QDate::fromString(righe.at(i).value(UsuraAl), QStringLiteral("dd-MM-yyyy"));
        if (!dal.isValid() || dal > giorno)
            continue;
        if (al.isValid() && al >= giorno)
            return i;
        if (!inizioUltimo.isValid() || dal > inizioUltimo) {
            inizioUltimo = dal;
            ultimaPrima = i;
        }
    }
    return ultimaPrima;
}

QList<QStringList> CaricaTassiUsura(dao::Database &db, const QString &simboloEuro)
{
    auto rs = db.OpenRecordset(kSelectUsura, dao::RecordsetType::Snapshot);
    QList<QStringList> righe;
    for (; !rs->eof(); rs->MoveNext()) {
        const Variant min = rs->Fields(QStringLiteral("ImportoMinimo"));
        const Variant max = rs->Fields(QStringLiteral("ImportoMassimo"));
        const QString valuta = dao::nzString(rs->Fields(QStringLiteral("ValutaOriginaria")));
        righe << QStringList{
            Format(rs->Fields(QStringLiteral("IDTassoUsura"))),
            Format(rs->Fields(QStringLiteral("PeriodoDal")), QStringLiteral("dd-mm-yyyy")),
            Format(rs->Fields(QStringLiteral("PeriodoAl")), QStringLiteral("dd-mm-yyyy")),
            dao::nzString(rs->Fields(QStringLiteral("CategoriaOperazione"))),
            DescrizioneFasciaImporto(dao::nzDouble(min), dao::nzDouble(max), valuta, simboloEuro),
            Format(rs->Fields(QStringLiteral("TassoMedio")), QStringLiteral("##0.000")),
            Format(rs->Fields(QStringLiteral("TassoSoglia")), QStringLiteral("##0.0000")),
            Format(min),
            Format(max),
            valuta,
            dao::nzBool(rs->Fields(QStringLiteral("TassoAuto"))) ? QStringLiteral("A") : QString()};
    }
    rs->Close();
    return righe;
}

namespace
{

CategoriaUsura categoria(dao::Recordset &rs)
{
    CategoriaUsura c;
    c.id = long(dao::nzLong(rs.Fields(QStringLiteral("IDCategoriaOperazione")), -1));
    c.testo = dao::nzString(rs.Fields(QStringLiteral("CategoriaOperazione")));
    const Variant dal = rs.Fields(QStringLiteral("CategoriaEsisteDal"));
    const Variant al = rs.Fields(QStringLiteral("CategoriaEsisteAl"));
    if (!dal.isNull() && !dal.isEmpty())
        c.dal = dal.toDate();
    if (!al.isNull() && !al.isEmpty())
        c.al = al.toDate();
    return c;
}

} // namespace

QList<CategoriaUsura> CategorieInVigore(dao::Database &db, const QDate &dal, const QDate &al)
{
    QList<CategoriaUsura> out;
    if (!dal.isValid())
        return out;
    const QDate fine = al.isValid() ? al : dal;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM CategorieOperazioni ORDER BY Ordine, "
                                              "IDCategoriaOperazione;"),
                               dao::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->MoveNext()) {
        const CategoriaUsura c = categoria(*rs);
        if (c.InVigoreTra(dal, fine))
            out << c;
    }
    return out;
}

CategoriaUsura CategoriaDaID(dao::Database &db, long id)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM CategorieOperazioni WHERE IDCategoriaOperazione = ?;"),
                               dao::RecordsetType::Snapshot, {Variant(qint64(id))});
    return rs->eof() ? CategoriaUsura{} : categoria(*rs);
}

long IDCategoriaDaDescrizione(dao::Database &db, const QString &testo)
{
    const Variant v =
        CercaValore(db, QStringLiteral("CategorieOperazioni"), QStringLiteral("IDCategoriaOperazione"),
                    QStringLiteral("CategoriaOperazione"), Variant(testo));
    if (ErroreRicerca(v) || v.isNull() || v.isEmpty())
        return -1;
    return long(v.toLong());
}

QString ControllaUsura(const QString &dal, const QString &al, double massimo, const QString &medio,
                       const QString &soglia, int *campo)
{
    const auto esito = [campo](int c, const char *msg) {
        if (campo)
            *campo = c;
        return QString::fromUtf8(msg);
    };
    if (DataVuota(dal))
        return esito(0, "E' necessario indicare la data iniziale");
    if (DataVuota(al))
        return esito(1, "E' necessario indicare la data finale");
    if (massimo == 0)
        return esito(2, "E' necessario indicare l'importo massimo");
    if (medio.trimmed().isEmpty())
        return esito(3, "E' necessario indicare il tasso medio");
    if (soglia.trimmed().isEmpty())
        return esito(4, "E' necessario indicare il tasso soglia");
    if (campo)
        *campo = -1;
    return QString();
}

bool DatiUsuraAmmessi(const DatiUsura &d)
{
    return d.dal.isValid() && d.al.isValid() && d.dal <= UltimaDataDeiCalcoli() &&
           d.al <= UltimaDataDeiCalcoli() && d.minimo >= 0 && d.minimo <= ImportoUsuraMassimo &&
           d.massimo >= 0 && d.massimo <= ImportoUsuraMassimo && limiti::TassoTabelleAmmesso(d.medio) &&
           limiti::TassoTabelleAmmesso(d.soglia);
}

long InserisciUsura(dao::Database &db, const DatiUsura &d)
{
    controlla(db, d);
    dao::TransactionGuard t;
    const long id = ProssimoID(db, QStringLiteral("Tas_Usura"), QStringLiteral("IDTassoUsura"));
    dao::Params p{Variant(qint64(id))};
    p << valori(d);
    db.Execute(
        QStringLiteral("INSERT INTO Tas_Usura (IDTassoUsura, PeriodoDal, PeriodoAl, IDCategoriaOperazione, "
                       "ImportoMinimo, ImportoMassimo, TassoMedio, TassoSoglia, Causale, TassoAuto, "
                       "ValutaOriginaria) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, False, \"E\");"),
        p, true);
    t.commit();
    return id;
}

Esito ModificaUsura(dao::Database &db, long id, const DatiUsura &d)
{
    controlla(db, d);
    dao::TransactionGuard t;
    if (const std::optional<Esito> no = rigaNonModificabile(db, id))
        return *no;
    dao::Params p = valori(d);
    p << Variant(qint64(id));
    db.Execute(
        QStringLiteral(
            "UPDATE Tas_Usura SET PeriodoDal = ?, PeriodoAl = ?, IDCategoriaOperazione = ?, "
            "ImportoMinimo = ?, ImportoMassimo = ?, TassoMedio = ?, TassoSoglia = ?, Causale = ?, "
            "TassoAuto = False, ValutaOriginaria = \"E\" WHERE IDTassoUsura = ? And TassoAuto = False;"),
        p, true);
    t.commit();
    return Esito::Ok;
}

Esito CancellaUsura(dao::Database &db, long id)
{
    dao::TransactionGuard t;
    if (const std::optional<Esito> no = rigaNonModificabile(db, id))
        return *no;
    db.Execute(QStringLiteral("DELETE * FROM Tas_Usura WHERE IDTassoUsura = ? And TassoAuto = False;"),
               {Variant(qint64(id))}, true);
    t.commit();
    return Esito::Ok;
}

} // namespace tabelle
