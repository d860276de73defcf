#pragma once

// The usury thresholds (Tas_Usura) as their list, viewer and entry dialog
// show and change them. A supplied row (TassoAuto True) is never changed or
// deleted here, whatever the caller asks.

#include "common/core/LimitiCampi.h"
#include "tables/logica/TabelleTassi.h"

#include "common/dbhelpers/VigenzaAperta.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tabelle
{

// Columns of the usury grid, in order: IDTassoUsura (hidden), Dal, Al,
// Categoria di operazioni, Scaglione, Tasso, Tasso soglia, ImportoMinimo,
// ImportoMassimo, Valuta, TassoAuto ("A" for a supplied row) — the last four hidden.
QStringList IntestazioniUsura();
enum ColonnaUsura {
    UsuraID = 0,
    UsuraDal,
    UsuraAl,
    UsuraCategoria,
    UsuraFascia,
    UsuraTasso,
    UsuraSoglia,
    UsuraMinimo,
    UsuraMassimo,
    UsuraValuta,
    UsuraAuto
};

// The text of an amount band; `simboloEuro` is the word used for euro rows.
QString DescrizioneFasciaImporto(double minimo, double massimo, const QString &valuta,
                                 const QString &simboloEuro);

// Every threshold row, by period, category order and band, as the eleven cells above.
QList<QStringList> CaricaTassiUsura(dao::Database &db, const QString &simboloEuro);

// The row the viewer opens on: the first of the period in force on `giorno`,
// or, when none is published for it yet, the first of the latest period
// before it; -1 without such a row. The rows are in period order.
int RigaPeriodoInVigore(const QList<QStringList> &righe, const QDate &giorno);

// A category of operations (CategorieOperazioni) as the entry dialog and the
// guided entry offer it.
struct CategoriaUsura {
    long id = -1;
    QString testo;
    QDate dal, al; // its period; invalid when the archive gives none
    // Still in force ("IN VIGORE"): the archive's open end (VigenzaAperta).
    bool InVigoreOggi() const { return VigenzaAperta(al); }
    // In force on some day of `primo`..`ultimo` (both included). A category
    // without its period is in force nowhere; one still in force has no end.
    bool InVigoreTra(const QDate &primo, const QDate &ultimo) const
    {
        return dal.isValid() && al.isValid() && dal <= ultimo && (al >= primo || InVigoreOggi());
    }
};
// The categories in force on some day of `dal`..`al` (both included; an
// invalid `al` reads as `dal`), in their order (Ordine): the eleven of the
// quarters up to 2009, the fourteen of today. A category still in force has
// no end; one without a period is never offered.
QList<CategoriaUsura> CategorieInVigore(dao::Database &db, const QDate &dal, const QDate &al);
// Category `id` as the archive holds it; id -1 when there is none.
CategoriaUsura CategoriaDaID(dao::Database &db, long id);
// The category id of a category text; -1 when no row has that text.
long IDCategoriaDaDescrizione(dao::Database &db, const QString &testo);

struct DatiUsura {
    QDate dal, al;
    long idCategoria = -1;
    double minimo = 0, massimo = 0;
    double medio = 0, soglia = 0;
};

// The checks of "&Registra" in their order, on the fields as typed (dates as
// texts, rates as texts so that an empty box can be told from 0). Returns the
// message of the first failure and the index of the field at fault (0 Dal,
// 1 Al, 2 massimo, 3 medio, 4 soglia), or the empty text.
QString ControllaUsura(const QString &dal, const QString &al, double massimo, const QString &medio,
                       const QString &soglia, int *campo = nullptr);

// The amount and rate ranges of the entry boxes, and the last date a
// threshold may cover: as the program takes them typed.
constexpr double ImportoUsuraMassimo = limiti::ImportoMassimo;
bool DatiUsuraAmmessi(const DatiUsura &d);

// Writes a new user row (TassoAuto False, ValutaOriginaria "E", Causale
// "tasso di usura inserito dall'utente") with ProssimoID; returns its id.
// Values outside their ranges, or an unknown category, raise std::invalid_argument.
long InserisciUsura(dao::Database &db, const DatiUsura &d);
Esito ModificaUsura(dao::Database &db, long id, const DatiUsura &d);
Esito CancellaUsura(dao::Database &db, long id);

} // namespace tabelle
