#pragma once

// The one judge of a figure of a case's tables (Dati, ScalTot, Scaglioni)
// that the box which takes it would not take when typed, on either bound
// (limiti::CasellaCampo, UltimaDataDeiCalcoli): an amount past its digits or
// below 0 where it cannot be (a capital; a payment may), a rate past its
// limit or below 0, a date past the last usable one. Such a figure is one a disk damaged (an
// exponent bit of a Double turned makes 2,5 into 3,4·10^154), which the
// field's type holds all the same. The restore of a copy and the start's
// recovery of an archive judge by it alike and name it in the same words.

#include "platform/dao/Database.h"
#include "platform/dao/Variant.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// Whether the field's figure `valore` is past what a box of the program
// takes (an empty one never is), or, of a text, whether the reader of the
// copy could not read it whole (dao::TestoGuasto: a disk zeroed it in part).
// Fields whose figures are not typed that way (keys, counts, codes) are
// never; a key is weighed by the rule of the keys.
bool ValoreDanneggiato(const QString &tabella, const QString &campo, const dao::Variant &valore);

// "il campo Tasso di un movimento ha un valore danneggiato, fuori dai limiti
// che il programma accetta (un tasso da 0 a 100)", "il campo Creditore ha un
// testo danneggiato, che non si legge per intero": never the figure itself.
// `nome`, when given, names the field in its place (the field of an older
// copy the figure was read from).
QString TestoValoreDanneggiato(const QString &tabella, const QString &campo, const QString &nome = {});

// "… (un tasso da 0 a 100), lasciato vuoto": how the restore and the start's
// recovery alike name a damaged figure they emptied (SvuotaValoriDanneggiati).
QString TestoValoreSvuotato(const QString &tabella, const QString &campo, const QString &nome = {});

// A damaged figure emptied: the case's key, the table and the field.
struct ValoreSvuotato {
    QString chiave;
    QString tabella;
    QString campo;
};

// The one treatment of a damaged figure of a case the archive takes in:
// every figure of Dati, ScalTot and Scaglioni in `db` that ValoreDanneggiato
// judges damaged becomes empty (Null, as one never typed), so that nothing
// else the case holds is lost, and each is returned once per case and field,
// to be named (TestoValoreSvuotato). Only the cases whose keys (case folded)
// `chiavi` holds, or every case when `chiavi` is null. The caller holds the
// transaction.
QList<ValoreSvuotato> SvuotaValoriDanneggiati(dao::Database &db, const std::optional<QSet<QString>> &chiavi = {});
