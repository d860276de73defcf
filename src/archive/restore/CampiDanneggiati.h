#pragma once
// The fields of a copy's table whose names were damaged where the table is
// described (one flipped bit turns "AnticipoE" into "AnticipE"): the rows
// still hold their values, under a name no layout has. A column keeps its
// place among the others and its type whatever happens to its name, so a
// column named as no field of any layout, that sits where the one field the
// table lacks would sit and has its type, is that field.

#include "platform/dao/Database.h"

#include <QString>
#include <QStringList>

namespace archivio
{

struct CampoRinominato {
    QString campo; // the field of the layout
    QString letto; // the name the copy gives it
};

struct CampiDanneggiati {
    // Told by place and type, and given back their names in the copy.
    QList<CampoRinominato> rinominati;
    // Fields that a damaged name may hide and that cannot be told apart:
    // none of the copy's columns can be taken for them.
    QStringList incerti;
};

// Looks for the damaged names of `tabella` in `copia` (a work copy, which is
// written to): when exactly one column is named as no field of any layout
// and exactly one field the table lacks sits in its place with its type,
// the column is given that field's name with its values. Otherwise the
// fields the column may be go to `incerti`.
CampiDanneggiati RiconosciCampiDanneggiati(dao::Database &copia, const QString &tabella);

// The sentence that names a field told by place and type: "la tabella
// ScalTot è danneggiata: il campo AnticipoE vi ha il nome AnticipE, i suoi
// valori si leggono tutti".
QString TestoCampoRinominato(const QString &tabella, const CampoRinominato &campo);

} // namespace archivio
