#pragma once

// The calendar: picks a date with the mouse and writes it, "dd-mm-yyyy",
// into the caller's date field `txt` when the user confirms. Closed any
// other way it leaves the field as it was.

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Cal : public QDialog
{
    Q_OBJECT
public:
    explicit Cal(QWidget *parent = nullptr);

    QPointer<QLineEdit> txt; // the caller's date field, set before showing
    QString strData;         // the date the window opened on

    // Loading: done when first shown, or earlier by a caller or test.
    void Carica();
    // Writes the selected date into txt and closes.
    void Conferma();

    QPushButton *cmdGiorno(int i) const { return m_giorni[i]; }
    QComboBox *cboMese() const { return m_mese; }
    QComboBox *cboAnno() const { return m_anno; }
    QLabel *lblOggi() const { return m_oggi; }
    QPushButton *cmdConferma() const { return m_conferma; }
    int giornoSelezionato() const { return m_selGiorno; }
    int meseSelezionato() const { return m_selMese; }
    int annoSelezionato() const { return m_selAnno; }
    int pulsanteEvidenziato() const { return m_evidenziato; }

    static const QColor ColoreEvidenziato; // light green, &HC0FFC0

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void DisegnaMese();
    int IndicePulsanteGiorno(int giorno) const;
    void evidenzia(int indice);
    void selezionaMeseAnno(int mese, int anno);
    void clicGiorno(int indice);
    void clicOggi();

    bool m_caricato = false;
    int m_selGiorno = 1, m_selMese = 1, m_selAnno = 2000;
    int m_evidenziato = 0;
    int m_puntiIntestazione = 9;
    QLabel *m_oggi = nullptr;
    QComboBox *m_mese = nullptr;
    QComboBox *m_anno = nullptr;
    QLabel *m_intestazioni[7] = {};
    QPushButton *m_giorni[42] = {};
    QPushButton *m_conferma = nullptr;
};
