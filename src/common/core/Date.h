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

// True when a date box's text holds nothing but the mask's blanks and dashes
// (the empty mask "  -  -    ", an emptied cell, a blank text).
bool DataVuota(const QString &testo);

// What the text of a date box or a date cell holds. Every box and cell that
// takes a typed date reads it here, so that each refuses alike and says alike
// why: a text that is no "dd-mm-yyyy" date is in an invalid format; a
// well-formed date the calendar has not (31-02-2020) does not exist; a date
// still being typed, the box's mask showing blanks where digits go
// ("01-01-    ", "01-01-20  "), is incomplete (but "dd-mm-yy" and two blanks,
// a date whose year has two digits).
enum class EsitoData { Vuota, Valida, FormatoNonValido, Inesistente, Incompleta };
struct DataLetta {
    EsitoData esito = EsitoData::Vuota;
    // The date, when valid.
    QDate data;
    // The text as "dd-mm-yyyy" (a two-digit year completed) when valid or
    // when it does not exist; the empty mask otherwise.
    QString testo = MascheraDataVuota;
    // The text as it was read.
    QString testoDigitato;
    bool valida() const { return esito == EsitoData::Valida; }
};

// Reads "dd-mm-yyyy" (also with "/" or "." between the parts) or "dd-mm-yy",
// a two-digit year read as 1957..2056; blanks around it are left out.
DataLetta LeggiDataCampo(const QString &testo);

// The warning for a date a box refuses ("La data è in un formato non valido";
// "La data 31-02-2020 è inesistente: febbraio 2020 ha 29 giorni"; "La data
// "01-01-" è incompleta: …"); empty for an empty or a valid date.
QString MessaggioData(const DataLetta &data);
// The warning for a date still being typed that the box gives back the date
// it held before (`tenuta`, the empty mask when it held none): the words of
// MessaggioData, then "La casella torna a 01-01-2015." or "La casella torna
// vuota.".
QString MessaggioDataRimessa(const DataLetta &data, const QString &tenuta);

// True when the text reads as a valid date. Never raises.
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
