#pragma once

// The maintenance list of one dated rate or yield table (AggTassi) and its
// two entry dialogs: AggTasso for the plain rates, AggTasso_Rend for the
// yields. The dialogs write the table through the logic of TabelleTassi,
// which keeps the supplied rows out of reach.

#include "tables/logica/TabelleTassi.h"
#include "tables/ui/SupportoTabelle.h"

#include <QDate>
#include <QString>
#include <functional>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace tabelle
{

class AggTassi : public FinestraTabella
{
    Q_OBJECT
  public:
    explicit AggTassi(QWidget *padre = nullptr);

    int intElemento = 0; // rate code, set before the window is shown

    // Load: caption, grids, buttons. Runs at the first showing when not called before.
    void Carica();
    // Shows another code in the same window (the main window reuses one instance).
    void ImpostaCodice(int codice);
    void CaricaTassi();
    GrigliaDati *GrigliaMostrata() const;
    // The "Data" cell of the last row of the shown grid: the newest date.
    QString UltimaData() const;

    void Nuovo();
    void Modifica();
    void Cancella();
    void Stampa();

    GrigliaDati *grdTassi = nullptr;
    GrigliaDati *grdTassi_Rend = nullptr;
    QPushButton *cmdMenu[5] = {};
    QStatusBar *StatusBar = nullptr;

  protected:
    void showEvent(QShowEvent *e) override;
    bool event(QEvent *e) override;

  private:
    void aggiornaPulsanti(bool dopoCaricamento);
    bool rigaScelta(int *riga, const QString &msgFornita);
    // The entry dialog of the table's kind: a new row (nullptr) or a change of `riga`.
    void ApriVoce(const RigaTasso *riga);
    QList<RigaTasso> m_righe; // the rows the grid shows, in its order
    bool m_caricato = false;
};

// What the entry windows of a rate and of a yield share: the date box with
// its calendar and its check on leaving, the two buttons, and at loading the
// title and, for a change, the key date.
class FinestraDataTasso : public FinestraTabella
{
    Q_OBJECT
  public:
    QString strStato;
    QString strData;
    qint64 lngIDRiga = 0; // the row to change

    virtual void Carica() = 0;
    virtual void Registra() = 0;
    // Leaving the date box: normalise, and ask when the date is not after the newest one.
    bool ValidaData();

    QLineEdit *txtData = nullptr;
    QToolButton *cmdCalendario = nullptr;
    QPushButton *cmdMenu[2] = {};

  protected:
    FinestraDataTasso(QWidget *padre, const QString &nome, AggTassi *manutenzione);
    // The buttons Registra and Chiudi, made after the window's own fields so
    // that Tab reaches them last.
    void CreaPulsanti();
    // The window's grid: "&Data" with the date box and its calendar in
    // row 0, the buttons on the right of row 2 across `colonne` columns;
    // the window puts its own fields in row 1.
    QGridLayout *CreaGriglia(int colonne);
    // The title; for a change also the key date, written into the date box.
    // False for a new rate (nothing more to load).
    bool CaricaData();
    // The date box holds an accepted date (a message and the focus otherwise).
    bool DataPronta();
    // The date typed and, for a change, the key date the row had.
    void DateDaRegistrare(QDate *data, QDate *chiave) const;
    // A question of the window's own on a date typed (empty: none), asked
    // when the date box is left, after the one on a date not after the newest.
    virtual QString DomandaSullaData(const QDate &nuova) const;
    // The row being changed; 0 for a new one.
    qint64 RigaCambiata() const;
    // A date that a supplied rate already holds: the user is asked, naming it.
    bool ConfermaSuFornita(int codice, const QDate &data, const QDate &chiave);
    // Writes the row and closes; an outcome other than Ok, or the engine's
    // refusal, is told and the dialog stays with what the user typed.
    void Scrivi(const std::function<Esito()> &scrittura);
    void showEvent(QShowEvent *e) override;

  private:
    QString m_dataChiave;
    QString m_dataAccettata;
    AggTassi *m_manutenzione;
    bool m_caricato = false;
};

// Entry of one plain rate: "Nuovo" adds a user row, "Modifica" changes the
// date and rate of the user row lngIDRiga.
class AggTasso : public FinestraDataTasso
{
    Q_OBJECT
  public:
    AggTasso(QWidget *padre, AggTassi *manutenzione);

    double sngTasso = 0; // the row's rate as stored
    int intElemento = 0;

    void Carica() override;
    void Registra() override;

    QLineEdit *txtTasso = nullptr;
};

// Entry of one yield: gross, tax and the net yield computed from them.
class AggTasso_Rend : public FinestraDataTasso
{
    Q_OBJECT
  public:
    AggTasso_Rend(QWidget *padre, AggTassi *manutenzione);

    double sngLordo = 0, sngImposta = 0, sngNetto = 0; // the row's values as stored
    int intElemento = 2;

    void Carica() override;
    void Registra() override;
    void RicalcolaNetto(bool daLordo);
    // A date that would leave months of the table without a yield names them.
    QString DomandaSullaData(const QDate &nuova) const override;

    QLineEdit *txtLordo = nullptr;
    QLineEdit *txtImposta = nullptr;
    QLineEdit *txtNetto = nullptr;

  private:
    bool m_caricamento = false;
};

// The grids of one rate table, the plain rates and the yields, as the
// maintenance list and the modal viewer show them: the key column hidden;
// the window shows the one of its code.
void CreaGriglieTasso(QWidget *padre, GrigliaDati **tassi, GrigliaDati **rendimenti);
// The rows of a rate table in its grid, the user's rows marked, the newest in view.
void MostraRigheTasso(GrigliaDati *griglia, const QList<QStringList> &celle);

// The message of an outcome of a write that did not take place; empty for Ok.
QString MessaggioEsito(Esito e, bool cancellazione);

} // namespace tabelle
