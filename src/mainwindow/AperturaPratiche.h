#pragma once

// The three roads of a case file from the main window ("&Nuova pratica...",
// "&Modificare pratica (con numero)...", "&Selezionare da archivio
// pratiche..."), without widgets: the windows they drive come in as
// functions, so the order of the dialogs and what is read back from them can
// be tested with stand-ins. The main window's Finestra members are the return
// slots of the dialogs (strAzione, strNumero, strAnno, strProgressivo,
// bLoginOK).

#include "common/core/Finestra.h"

#include <QString>
#include <functional>

struct FinestrePratica {
    // Closes the case list when it is open.
    std::function<void()> chiudiElenco;
    // True while the usury-threshold viewer is open.
    std::function<bool()> visTassoUsuraAperto;
    // AzzeraDatiPratica(false).
    std::function<void()> azzeraPratica;
    // frmLogin over the main window; writes principale.bLoginOK.
    std::function<void(Finestra &principale)> login;
    // SelezionaPratica; writes strNumero (and strAnno on confirmation).
    std::function<void(Finestra &principale)> selezionaPratica;
    // DatiTestataPratica in state `stato`; for "Modifica" the key, for a
    // new case made from the not-found question the number, year and
    // progressive pre-filled. Writes strAzione and returns the key of the
    // case it wrote or changed (empty when cancelled): the user may have
    // corrected the pre-filled number.
    std::function<QString(Finestra &principale, const QString &stato, const QString &chiave,
                          const QString &numero, const QString &anno, const QString &progressivo)>
        testata;
    // DatiPratica, modal.
    std::function<void(const QString &stato, const QString &chiave)> pratica;
    // RisultatoRicerca with strCriterio, modeless.
    std::function<void(const QString &criterio)> elenco;
    // The lowest progressive number of the cases with that number and year; 0 when there is none.
    std::function<int(long numero, long anno)> primoProgressivo;
    // The not-found question: 0 "&Seleziona", 1 "&Correggi numero",
    // 2 "&Nuova pratica", 3 "&Annulla".
    std::function<int(const QString &testo)> chiediPraticaMancante;
};

class AperturaPratiche
{
  public:
    AperturaPratiche(Finestra &principale, FinestrePratica finestre)
        : m_p(principale), m_f(std::move(finestre))
    {
    }

    void NuovaPratica();
    void ApriPraticaEsistente();
    void SelezionaPraticaDaArchivio();

    // The password gate: true when the command may go on.
    bool PassaControlloPassword();

  private:
    Finestra &m_p;
    FinestrePratica m_f;
};
