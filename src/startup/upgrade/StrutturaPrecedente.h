#pragma once

// How a value of a file of an earlier layout becomes today's. The upgrade
// chain rewrites a file in place at start; the restore reads a copy of any
// earlier layout row by row. Both take every rule from here, so that a copy
// restored and the same file brought up at start hold the same cases with
// the same figures. Three kinds of change: the fields later releases added
// (filled in the rows already there), the Yes/No rate kinds that became
// codes, and the single-precision amounts widened at the precision they
// show.

#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// --- the Yes/No rate kinds, now codes -----------------------------------

// TassoFisso and TassoFisso_Deb of Dati and PraticheEsaurite, once Yes/No.
bool CampoTassoFisso(const QString &tabella, const QString &campo);
// The code a Yes/No rate kind becomes: True 1, False 0. A Yes/No field
// holds no Null (it reads False), so an empty one becomes 0 too.
int CodiceTassoFisso(bool sino);

// --- the rate family, once an integer -----------------------------------

struct CodiceFamigliaVecchio {
    int vecchio;
    QString codice;
};
// The old integer codes with the family code each becomes, in the chain's order.
const QList<CodiceFamigliaVecchio> &CodiciFamigliaTasso();
// "MORA7" for 0 ... "LIBERO" for 12, the zero-length text for 255, and a
// null QString for any other value (the new field stays empty).
QString CodiceFamigliaTassoVecchio(int vecchioCodice);
// The old integer field a family field is filled from (TassoDaUtilizzare
// for TassoDaUtilizzare_19_1_9, the _Deb one for the _Deb one); empty for
// any other field.
QString OrigineFamigliaTasso(const QString &campo);

// --- the amounts, once single precision ---------------------------------

// The places an amount of Dati or PraticheEsaurite shows (0 for lire, 2
// for euro) when `campo` is one of the four money columns that older files
// hold in single precision; nothing for any other field.
std::optional<int> DecimaliImporto(const QString &tabella, const QString &campo);
// An amount of such a column as it is widened: rounded to the places it
// shows. An empty one becomes 0 in the euro columns of Dati (they were read
// as ValoreSingle reads them) and stays empty in the others.
dao::Variant ImportoAllargato(const QString &tabella, const QString &campo, const dao::Variant &importo);

// --- the euro bounds of the bands ---------------------------------------

struct CambioScaglione {
    QString valuta;  // the band's Valuta
    double divisore; // its bound divided by this is the euro bound
};
// "L" by the lire per euro, "E" by 1; a band of any other Valuta gets no
// euro bound.
const QList<CambioScaglione> &CambiScaglioni();
// The euro bound a band's bound gets (Currency), or empty.
dao::Variant LimiteEuroScaglione(const dao::Variant &limite, const dao::Variant &valuta);
// The bound an euro bound (ImportoMinimoE, ImportoMassimoE) is filled from;
// empty for any other field.
QString OrigineLimiteEuro(const QString &campo);

// --- the count of movements, once 16-bit --------------------------------

// Movimenti of Dati and PraticheEsaurite: 16-bit (Integer) in earlier
// layouts, 32-bit (Long) now; its values are the same numbers in both.
bool CampoContoMovimenti(const QString &tabella, const QString &campo);
// The count a case that holds `righe` movements has once the chain has
// brought its file up: `conto` as stored, except the count a 16-bit field
// made of more than 32.767 movements (33.000 stored as -32.536), which is
// `righe` again. A count that says the case is short of movements, or
// holds more, is the case's own word and stays.
dao::Variant ContoMovimentiRiparato(const dao::Variant &conto, qint64 righe);

// --- the types of a field in every layout --------------------------------

// The types the layouts give `campo` of `tabella`: `attuale`, today's, then
// those an earlier layout kept it in (a rate kind as Yes/No, an amount in
// single precision, the count of movements in 16 bits).
QList<dao::JetType> TipiNelleStrutture(const QString &tabella, const QString &campo, dao::JetType attuale);

// --- the other fields the chain adds --------------------------------------

// The value that the rows already there get in a field the chain adds with
// a fixed value (PrimoGiornoProduttivo True, CalcoloTassoUsura False,
// TassoUsura 0, ...); nothing for a field it fills otherwise or leaves
// empty.
std::optional<dao::Variant> ValoreCampoAggiunto(const QString &tabella, const QString &campo);
// That value as the fill statement writes it ("True", "False", "0").
QString LetteraleSql(const dao::Variant &valore);

// --- a table of an earlier layout read as today's -------------------------

class StrutturaPrecedente
{
  public:
    StrutturaPrecedente() = default;
    // `tabella` of a file whose layout is `definizione` (the file's own
    // definition of it, with the types it has there).
    StrutturaPrecedente(const QString &tabella, const dao::TableDef &definizione);

    bool ha(const QString &campo) const;
    // Whether the chain gives `campo`, which this layout lacks, a value in
    // the rows already there: a field a later release added.
    bool aggiunto(const QString &campo) const;
    // Whether this layout holds `campo` in a type the chain changes.
    bool cambiato(const QString &campo) const;

    // The value today's `campo` holds for `riga` (a row of this layout)
    // once the chain has brought the file up: the row's own value when no
    // change touches the field. Only for a field the layout has or the
    // chain adds.
    dao::Variant valore(const QString &campo, const dao::Recordset &riga) const;

  private:
    dao::Variant campoDellaRiga(const QString &campo, const dao::Recordset &riga) const;

    QString m_tabella;
    QHash<QString, dao::JetType> m_tipi; // field (lower case) -> type in this layout
};
