#pragma once

// Small helpers shared by the statement builders; not part of the library's
// public face.

#include "casefile/statement/ContestoScalare.h"
#include "common/core/Format.h"
#include "common/core/Valori.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace statement::detail {

// The database holding Scal (work database in network mode) and the one
// holding the reference tables. Both raise a clear error when not open.
dao::DatabasePtr dbScalare();
dao::DatabasePtr dbRiferimento();

// The case period, checked: an empty or impossible date raises error 13
// with an Italian message naming the field.
QDate dataInizio(const ContestoScalare &ctx);
QDate dataFine(const ContestoScalare &ctx);

// "dd-mm-yyyy".
QString ggmmaaaa(const QDate &d);

// The description of a rate change that the side's floor `minimo` replaced,
// naming the published rate `r` as the reports' rate column says a rate and
// the side's points, which pulled it there: "decorre tasso minimo (e non
// -0,1650%)", "decorre tasso zero (e non 0,2460% diminuito di 0,5 punti)",
// "decorre tasso debitore minimo (e non ...)" on the debtor side; "tasso
// zero" in place of "tasso minimo" without a floor.
QString causaleTassoMinimo(float r, bool debitore, float minimo, float punti);
// The column that marks such a row: TassoMinimo, or TassoMinimo_Deb.
QString campoTassoMinimo(bool debitore);

// Italian month name in capitals ("GENNAIO").
QString nomeMeseMaiuscolo(int mese);
// Italian month name in small letters ("gennaio").
QString nomeMese(int mese);

// Runs "INSERT INTO Scal (fields) VALUES (?, ...)" on the work database.
void inserisciInScal(const QStringList &campi, const dao::Params &valori);

// Reads a rate field as the figure it was written with (TassoDellaColonna):
// Null stays "no rate", a number is a rate (0 and negative values included).
std::optional<double> tassoDi(const dao::Variant &v);

// Adds a warning once.
void aggiungiAvviso(ContestoScalare &ctx, const QString &testo);
// The same for a warning that names a rate, built in each form.
void aggiungiAvviso(ContestoScalare &ctx, const std::function<QString(FormaTasso)> &testo);

} // namespace statement::detail
