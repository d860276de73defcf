#pragma once
// The results tab of the case window: the account situation at the end date
// in euro and in lire, the averages and the breakdown of the balance.

#include "casefile/results/riepilogo/SituazioneContabile.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;

class SchedaSituazione : public QWidget
{
    Q_OBJECT
  public:
    explicit SchedaSituazione(QWidget *parent = nullptr);

    // Writes every text of the tab.
    void Mostra(const risultati::SituazioneContabile &s);

    QLabel *lblTitolo = nullptr;
    QLabel *lblCreditoOriginale = nullptr, *lblCapitali = nullptr, *Label33 = nullptr;
    QLabel *lblInteressi = nullptr, *lblMaturati = nullptr, *lblPercInteressi = nullptr;
    QLabel *lblRivalutazione = nullptr, *lblPercRivalutazione = nullptr;
    QLabel *Label44 = nullptr, *lblVersamenti = nullptr, *Label43 = nullptr;
    QLabel *Label40 = nullptr, *Label41 = nullptr, *Label42 = nullptr, *lblDiCui = nullptr;
    std::array<QLineEdit *, 8> txtImporto{};  // lire
    std::array<QLineEdit *, 8> txtImportoE{}; // euro
};
