#pragma once

// The main window: a multiple-document window with the menu bar, the bar of
// eight buttons, the status bar and the MDI area in which the program's
// windows open. The program lives as long as this window.
//
// Commands whose windows belong to other parts of the program start
// disabled; each part, once its window exists, connects its command with
// RegistraComando (or the two code-taking variants) and the item, with any
// twin item and button, becomes available.

#include "common/core/Finestra.h"
#include "mainwindow/AperturaPratiche.h"

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QPushButton;

// Set when the main window loads, cleared at the end of its first activation.
extern bool bPrimaAttivazione;

class MDIMain : public QMainWindow, public Finestra
{
    Q_OBJECT
  public:
    explicit MDIMain(QWidget *parent = nullptr);
    ~MDIMain() override;

    // The one main window: created and loaded on the first call, then shown.
    // Errors of the loading go to the caller.
    static MDIMain *Mostra();
    static MDIMain *Istanza();

    // The load sequence (caption, icon, data fix, notes, preference field,
    // background, status bar, button bar, check marks, tooltips, visibility).
    void Carica();

    QMdiArea *areaMdi() const { return m_area; }
    QAction *Voce(const QString &nome) const;
    QMenu *Menu(const QString &nome) const;
    QPushButton *cmdMenu_Nuovo(int indice) const { return m_pulsanti[indice]; }
    QWidget *barraPulsanti() const { return m_barra; }
    QLabel *pannello(const QString &chiave) const;
    bool pulsantiInAlto() const { return m_inAlto; }
    bool conSfondo() const { return m_conSfondo; }

    // Connects a command to its item (and to the item's twin in a pop-up menu
    // and to its button) and enables it.
    void RegistraComando(const QString &nomeVoce, std::function<void()> azione);
    // The thirteen rate items with their rate code, the index items with their index code.
    void RegistraManutenzioneTassi(std::function<void(int codiceTasso)> azione);
    void RegistraManutenzioneIndici(std::function<void(int codiceIndice)> azione);
    // The information dialog on the rounding of the revaluation, shown at the
    // first activation while its preference is set.
    static void RegistraInformazioniArrotondamento(std::function<void()> mostra);

    // The three case-file items of the pop-up menu of "Calcolo completo",
    // driven through the given windows. The password dialog and the
    // not-found question are the main window's own unless given.
    void RegistraAperturaPratiche(FinestrePratica finestre);

    // How a page is loaded for the update check: `completata` gets the
    // address the load ended at. Until one is registered the check (item and
    // button) stays unavailable: the program itself never loads anything.
    using Navigatore =
        std::function<void(const QString &indirizzo, std::function<void(const QString &)> completata)>;
    void RegistraVerificaAggiornamenti(Navigatore naviga);

    // After a restore, or the windows preferences: the button bar and the
    // check marks of the help buttons and the update notice; with
    // `ancheInformazioni` those of the three information dialogs too.
    void ApplicaPreferenze(bool ancheInformazioni);
    void AllineaBarra(bool inAlto);
    // The status-bar panel "Utente" from the settings.
    void AggiornaUtente();

    // Pref_Stampe over a window (Ctrl+S of the case, calculator and table windows).
    static void MostraPreferenzeStampa(QWidget *padre);
    // How addresses (web pages, mail) reach the desktop. For tests.
    static void ImpostaApriIndirizzo(std::function<bool(const QString &)> apri);
    // How the recovery tool is run and waited for. For tests.
    static void ImpostaEseguiEAttendi(std::function<void(const QString &)> esegui);

    // The closing question: true when the program may end.
    bool ChiediChiusura();

  protected:
    void closeEvent(QCloseEvent *e) override;
    bool event(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

  private:
    void creaMenu();
    void creaPulsanti();
    void aggiornaPulsanti();
    void attivazione();
    // The check marks of the preference items, read again from the archive:
    // the three of the information dialogs (which change them while they are
    // open) and those of the help buttons and the update notice.
    void aggiornaSpunteInformazioni();
    void aggiornaSpunteAiutoEAggiornamenti();
    void apriPopup(int pulsante, QMenu *menu);
    void informazioni();
    void manuale();
    void adattaSfondo();
    void suggerisciNonDisponibile(bool mostra);
    void registraComandiPropri();
    void protezione();
    void datiUtente();
    void manualeSintesi();
    void recovery();
    void apriVoceInternet(const QString &voce);
    void mostraAggiornamenti(bool indici, bool programma);
    void elencoAgenzie();

    QMdiArea *m_area = nullptr;
    QWidget *m_barra = nullptr;
    QPushButton *m_pulsanti[8] = {};
    QLabel *m_utente = nullptr;
    QLabel *m_tasti = nullptr;
    bool m_inAlto = true;
    bool m_conSfondo = false;
    QPixmap m_sfondo;
    bool m_chiusuraConfermata = false;
    std::shared_ptr<class VerificaAggiornamenti> m_verifica;
    Navigatore m_naviga;
};
