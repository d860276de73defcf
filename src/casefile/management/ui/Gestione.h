#pragma once

// What the main window and the case window call of case-file management.
// `principale` is the main window (a QMainWindow with an MDI area as its
// central widget, and a Finestra); the list windows open inside its MDI area.

#include "casefile/results/testi/TestiReport.h"

#include <QString>

class QWidget;
class Finestra;

namespace gestione
{

class RisultatoRicerca;
class EliminaPratiche;

// "&Selezionare da archivio pratiche...": resets the case record and shows the
// case list of the cases without implied-usury computation; when the list is
// already open it only comes to the front. Returns the list.
RisultatoRicerca *ApriRicercaPratiche(QWidget *principale);
// The same with the opener's own criterion (a condition written by the
// program, never user text).
RisultatoRicerca *ApriRicercaPratiche(QWidget *principale, const QString &criterio);
// The open case list, or null.
RisultatoRicerca *ElencoAperto();
// Closes the case list when it is open.
void ChiudiRicercaPratiche();

// The header window in state `stato` ("Nuovo", "Modifica", "Duplica"),
// modal; the outcome goes into `chiamante.strAzione`. For "Modifica" and
// "Duplica" `chiave` is the case; for "Nuovo" the number, year and
// progressive fields take the given texts. Returns the key of the case
// written or changed, empty when the window was cancelled.
QString MostraTestataPratica(QWidget *padre, Finestra &chiamante, const QString &stato, const QString &chiave,
                             const QString &numero = QString(), const QString &anno = QString(),
                             const QString &progressivo = QString());

// The dialog asking a number and a year; writes the caller's strNumero and
// strAnno ("" cancelled, "-" nothing typed).
void ApriSelezionaPratica(QWidget *padre, Finestra *chiamante);

// "&Elimina pratiche esaurite...": the closing list, or brings it forward.
EliminaPratiche *ApriEliminaPratiche(QWidget *principale);

// The case window's notes button: edits PraticaCorrente.Annotazioni. True
// when the notes were confirmed changed; the case is then marked as not
// saved, so that leaving it asks first.
bool MostraAnnotazioni(QWidget *padre);

// The case window's "Visualizza i dati della pratica".
void MostraRiepilogoDatiPratica(QWidget *padre, const QList<VoceRiepilogo> &voci, bool arrotondamentoAttuale,
                                const ServiziDescrizione &servizi = {});

// The information dialogs. The first is meant for the main window's
// RegistraInformazioniArrotondamento; it reads no preference itself.
void MostraInformazioniCambioArrotondamento(QWidget *padre);
void MostraInformazioniInserimentoDatiGiuridici(QWidget *padre);
void MostraInformazioniInserimentoPagamenti(QWidget *padre);
// 0 "Conferma", 1 "Scegli un'altra categoria", -1 closed otherwise.
int MostraMessaggioCategorieUsura(QWidget *padre, const QString &strMsg);

} // namespace gestione
