#pragma once

// Saving of the open case file: the answers of PraticaCorrente into the
// case's row of `Dati`, the summary texts into `RaccoltaInformazioni`, and the
// movements of the grid, through `Scal`, into `ScalTot`. All of it in one
// transaction: the case is stored whole or left as it was.

#include "casefile/record/MovimentiScal.h"
#include "casefile/record/RecordPratica.h"

#include <QString>
#include <QStringList>

struct DatiSalvataggio {
    // The whole text of each of the 35 summary items (the label's tooltip
    // where the label shows a shortened text); missing items store "".
    QStringList testiRiepilogo;
    // The grid's movement rows, row 2 to the last, as they stand.
    QList<RigaMovimento> righeMovimento;
    bool grigliaConRighe = true;
    // The case window's Euribor family flags and the entry's Euribor
    // options: the options of a side are written only when its family is
    // Euribor.
    bool bTas_Euribor = false;
    bool bTas_Euribor_Deb = false;
    RecordOpzioniEuribor euribor;
    RecordOpzioniEuribor euribor_Deb;
    // The grid was filled with every movement the case had stored (a new
    // case: always). A grid that was not is never written over them.
    bool movimentiCaricati = true;
};

struct EsitoSalvataggio {
    bool salvata = false; // the save ran to its end
    QString errore;       // the message to show when it failed; empty otherwise
    // The grid's movement rows after the save: sorted by date, incomplete
    // rows gone. The window puts them back into the grid only when `salvata`.
    QList<RigaMovimento> righeMovimento;
};

// Why a case whose grid did not take every stored movement is neither
// computed nor saved.
QString MessaggioMovimentiNonCaricati();

// Does nothing while PraticaCorrente.DatiCompleti is False. Refuses, with
// MessaggioMovimentiNonCaricati in `errore`, while `movimentiCaricati` is
// False: the stored movements stay as they are. On success sets
// PraticaCorrente.PraticaSalvata and .Movimenti. On an error everything is
// rolled back, PraticaCorrente keeps its values and `errore` holds the
// operation's message, a carriage return, "Errore #", the number, " - " and
// the description; a save refused because another case carries the case's
// key (ScritturaRifiutata) says so in words alone, naming both, and so does
// one that finds the archive busy (a colleague's work), saying what to do.
EsitoSalvataggio SalvaPratica(const DatiSalvataggio &dati);

// The text to store for a summary label: its tooltip when the label shows a
// shortened text ending in "...", otherwise its text.
QString TestoCompletoRiepilogo(const QString &testo, const QString &tooltip);
