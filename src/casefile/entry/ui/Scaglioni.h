#pragma once

// The tiered-rate band editor window over EditorScaglioni. The caller sets
// strChiave, bTassoDebitore and the case dates (and, to follow a moved end
// date, `correzioneDataFinale`), then runs it modally.

#include "casefile/entry/EditorScaglioni.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class NumberValidator;
class QTableWidget;

class Scaglioni : public QDialog, public entry::ServiziScaglioni
{
    Q_OBJECT
  public:
    Scaglioni(const QString &strChiave, bool bTassoDebitore, QWidget *parent = nullptr);

    // The case window's dates; the correction dialog may move the end date
    // (the caller's function writes it into the case window).
    void ImpostaDatePratica(const QString &inizio, const QString &fine);
    std::function<void(const QString &)> correzioneDataFinale;

    void Carica();
    entry::EditorScaglioni &editor() { return m_editor; }

    // ServiziScaglioni
    void MsgAttenzione(const QString &testo) override;
    bool Domanda(const QString &testo) override;
    void CorrezioneDataFinale(const QString &data) override;

    QLineEdit *txtDal = nullptr;
    QLineEdit *txtAl = nullptr;
    QRadioButton *optEuro = nullptr;
    QRadioButton *optLire = nullptr;
    std::array<QLineEdit *, 4> txtImportoMinimo{};
    std::array<QLineEdit *, 4> txtImportoMassimo{};
    std::array<QLineEdit *, 4> txtTasso{};
    std::array<QPushButton *, 4> cmdSenzaMassimo{};
    QTableWidget *grdScaglioni = nullptr;
    QPushButton *imgHelp = nullptr;
    QPushButton *cmdProsegui = nullptr, *cmdTermina = nullptr, *cmdModifica = nullptr, *cmdCancella = nullptr,
                *cmdCancellaTutto = nullptr, *cmdAnnulla = nullptr;

  protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

  private:
    void leggiCampi();
    void prosegui();
    void mostra();
    template <typename F> void esegui(F &&f);

    entry::EditorScaglioni m_editor;
    std::array<NumberValidator *, 8> m_validatoriImporto{};
    bool m_aggiornamento = false;
};
