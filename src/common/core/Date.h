#pragma once

// Checking and completing the dates typed into date fields ("dd-mm-yyyy",
// empty content "  -  -    ") and small date arithmetic.

#include "platform/dao/Variant.h"

#include <QDate>
#include <QString>

// The empty content of a masked date field.
inline const QString MascheraDataVuota = QStringLiteral("  -  -    ");

// Days of the month of the date (28..31). A text that is no date raises 13.
int GiorniNelMese(const QDate &data);
int GiorniNelMese(const QString &data);
int GiorniNelMese(const dao::Variant &data);

// True when the day after the date is the first of a month. A text that is
// no date raises 13.
bool UltimoGiornoDelMese(const QString &data);

// True when the text is a date whose day (first two characters) lies in its
// month and whose month (fourth and fifth characters) is 1..12. Never raises.
bool DataValida(const QString &testo);

// The date field's text as "dd-mm-yyyy", with two-digit years completed
// (57..99 -> 1900s, 00..56 -> 2000s); the empty mask when it is no date.
QString NormalizzaData(const QString &testo);

// A year of one to three digits completed to the latest year with those final
// digits not after `annoCorrente` (the current year when 0); other lengths
// come back unchanged. A text that is not all digits raises 13.
QString CompletaAnno(const QString &testo, int annoCorrente = 0);

// Date plus months, the day clamped to the new month's last day (DateAdd "m").
QDate AggiungiMesi(const QDate &data, int mesi);
