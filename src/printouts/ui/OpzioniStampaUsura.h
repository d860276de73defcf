#pragma once
// "Opzioni per la stampa dei tassi di usura": the whole archive or one
// quarter of Tas_Usura. The dialog hides itself on "&Conferma" or
// "&Annulla" and keeps its outcome and the chosen period in its members for
// the caller to read before it releases it.

#include "platform/dao/Database.h"
#include "tables/ui/SupportoTabelle.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace stampe
{

class OpzioniStampaUsura : public tabelle::FinestraTabella
{
    Q_OBJECT
  public:
    // Fills the quarter list from the database given (newest first).
    explicit OpzioniStampaUsura(QWidget *padre, dao::Database &db);

    // "OK" after "&Conferma"; "Annulla" after "&Annulla" and after any other
    // way of closing, so that an earlier confirmation never counts again.
    QString strAzione = QStringLiteral("Annulla");
    QString strDal; // "dd-mm-yyyy", empty for the whole archive
    QString strAl;

    void Conferma();
    void Annulla();
    void ScegliOpzione(int indice);

    QRadioButton *optStampa[2] = {};
    QComboBox *cboTrimestre = nullptr;
    QPushButton *cmdMenu[2] = {};
};

} // namespace stampe
