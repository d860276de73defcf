#pragma once

// The header of a case file without widgets: reading it, proposing the
// number of a new case or of a copy, and writing a new case, a changed
// header or a duplicate with all its rows. Every write runs in one
// transaction: it is done whole or not at all. Texts typed by the user
// travel as bound parameters.

#include "common/dbhelpers/ChiaviPratiche.h"
#include "platform/dao/Database.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace gestione
{

struct DatiTestata {
    qint32 Numero = 0;
    qint16 Anno = 0;
    qint16 ProgressivoPratica = 1;
    QString Creditore;
    QString Debitore;
    QString Causale;
    bool Euro = true;
    bool CalcoloTassoUsura = false;
    // The key the case's row carries, as read (LeggiTestata); empty for a
    // header typed in the window.
    QString ChiaveRiga;

    // Number padded to 7, year to 4, progressive to 4 with "0".
    QString Chiave() const;
};

// The header of the case that `riferimento` names (PraticaDelRiferimento:
// the key made of its number names that number's row, whatever key the row
// carries); nothing when it is not in `Dati`.
std::optional<DatiTestata> LeggiTestata(dao::Database &db, const QString &riferimento);

// Some case (any progressive) has this number and year.
bool PraticaEsistente(dao::Database &db, qint32 numero, qint16 anno);
// A case has exactly this key part set.
bool ChiaveEsistente(dao::Database &db, qint32 numero, qint16 anno, qint16 progressivo);
// The lowest progressive number of the cases with this number and year; 0 when there is none.
qint16 PrimoProgressivo(dao::Database &db, qint32 numero, qint16 anno);

// The number proposed for a new case: the next after the highest number of
// the latest year, in that year, whose key nothing holds (NuovoNumeroLibero:
// not a closed case's, not the rows of a case whose own row was lost); 1 of
// `annoCorrente` for an empty archive.
struct PropostaNumero {
    qint32 Numero = 1;
    qint16 Anno = 0;
};
PropostaNumero ProponiNumeroPratica(dao::Database &db, int annoCorrente);

// What the header window shows for a copy of `chiaveOrigine`: with
// `nuovoNumero` the proposed number, progressive 1, the source's cause and
// its currency, empty parties; otherwise the source's number and year with
// the next progressive whose key nothing holds, its creditor and cause, an
// empty debtor. Nothing when the source case is missing.
std::optional<DatiTestata> PropostaDuplicazione(dao::Database &db, const QString &chiaveOrigine,
                                                bool nuovoNumero, int annoCorrente);

enum class EsitoScrittura {
    Scritta,
    GiaInserita, // the key is taken: nothing written
    NonTrovata,  // the case to change or copy is missing: nothing written
};

// A new `Dati` row with progressive 1. A closed case of the same key moves
// first, with its movements, bands and texts, to a key of its own
// (LiberaChiave), so the new case starts empty and the closed one keeps
// everything.
EsitoScrittura InserisciNuovaPratica(dao::Database &db, const DatiTestata &testata, const QDateTime &ora);

// Parties, cause and currency of the case that `riferimento` names, and the
// time of the change, written into its own row (by its number); a header
// confirmed as it stands is left alone, its time included. While another
// case carries the case's key the change is refused (ScritturaRifiutata, naming
// both), as the save of either is.
EsitoScrittura AggiornaTestata(dao::Database &db, const QString &riferimento, const DatiTestata &testata,
                               const QDateTime &ora);

// A copy of the case `riferimentoOrigine` names under the key of `nuova`: its
// `Dati` row (every column but the header ones, which come from `nuova`), and
// the rows of the key its row carries: its texts in RaccoltaInformazioni, its
// movements in ScalTot and its bands in Scaglioni (with new consecutive
// identifiers after the highest one). A closed case of the new key moves
// aside first, as for a new case. Refused (ScritturaRifiutata) while another
// case carries the source's key: the rows under it may be the other's.
EsitoScrittura DuplicaPratica(dao::Database &db, const QString &riferimentoOrigine, const DatiTestata &nuova,
                              const QDateTime &ora);

// Copies the header into PraticaCorrente (number, year, progressive, key —
// the one its row carries when read, else the one its number makes —
// parties, cause, implied-usury flag) and nothing else.
void RiportaInPraticaCorrente(const DatiTestata &testata);

} // namespace gestione
