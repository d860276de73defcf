#pragma once

// The rows of the case summary window, made from the description of a case
// (lines separated by CR LF: "Numero: ...", "Pratica: ...", "Causale: ...",
// then one "caption: answer" line per answered item).

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace gestione
{

struct RiepilogoPratica {
    QString numero;  // first line, whole
    QString pratica; // second line, whole
    QString causale; // third line, whole
    // Item caption (the text before the line's first colon) and the rest of
    // the line after that colon, unchanged (leading blank and later colons kept).
    QList<QPair<QString, QString>> righe;
};

RiepilogoPratica DividiDescrizione(const QString &descrizione);

// The validity of a usury category: "(vigenza dal dd-mm-yyyy al IN VIGORE)"
// for a category in force (ending 31-12-2050), "(in vigore dal ... al ...)"
// otherwise; empty when a date is missing (the category is not in the archive).
QString TestoVigenzaCategoria(const QDate &dal, const QDate &al);

} // namespace gestione
