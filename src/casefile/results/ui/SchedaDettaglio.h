#pragma once
// The movement detail tab of the case window: the totals of the computed
// movements and, one movement at a time, its period section by section with
// every amount in lire and in euro.

#include "casefile/results/riepilogo/VistaMovimento.h"

#include <QMap>
#include <QWidget>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class SchedaDettaglio : public QWidget
{
    Q_OBJECT
  public:
    // `conPulsanti`: the tab has its own four navigation buttons (the case
    // window may keep its own instead).
    explicit SchedaDettaglio(QWidget *parent = nullptr, bool conPulsanti = true);

    // After a computation (or when the tab opens): the totals, then movement
    // `indice` (the first by default).
    void Imposta(const QVector<RisultatoMovimento> *movimenti, const risultati::OpzioniVista &opzioni,
                 const QString &simboloEuro, int indice = 0);
    // Shows movement `indice` (0 .. n - 1); outside the movements nothing changes.
    void MostraMovimento(int indice);
    void Sposta(risultati::Spostamento spostamento);
    int intMovimentoCorrente() const { return m_indice; }
    int numeroMovimenti() const;

    QMap<int, QLabel *> Label;
    std::array<QLineEdit *, 16> Text{};  // lire
    std::array<QLineEdit *, 16> TextE{}; // euro
    QLabel *lblPeriodoMovimento = nullptr, *lblValutaCapitale = nullptr, *lblValutaMovimento = nullptr;
    QLabel *lblMessaggio = nullptr;
    QFrame *shpMessaggio = nullptr;
    QFrame *Shape4 = nullptr;
    std::array<QPushButton *, 4> cmdMovimento{}; // Primo, Precedente, Successivo, Ultimo

  private:
    void applica(const risultati::VistaMovimento &v);

    const QVector<RisultatoMovimento> *m_movimenti = nullptr;
    risultati::OpzioniVista m_opzioni;
    risultati::TotaliMovimenti m_totali;
    int m_indice = 0;
};
