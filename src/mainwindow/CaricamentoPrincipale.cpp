/*
 * Repairs two tables of the database and supplies the texts of the button bar. The two database
 * steps do not depend on each other and can run again without harm: the first leaves no row that
 * its own condition still matches, the second stops once its field exists. Title and tooltip are
 * looked up by the same button index, so the two switches must stay in step.
 */
#include "mainwindow/CaricamentoPrincipale.h"

#include "common/dbhelpers/DbHelpers.h"
#include "startup/schema/Schema.h"

#include <QStringList>

using dao::Variant;

void CorreggiTassoDebitore(dao::Database &db)
{
    // CSng makes the comparison in single precision, where 0.001 is not the same number as the
    // double 0.001.
    db.Execute(QStringLiteral("UPDATE ScalTot SET Tasso_Deb = 0 WHERE Tasso_Deb = CSng(\"0,001\");"), true);
}

void AggiungiAvvisoAggiornamento(dao::Database &db)
{
    if (EsisteCampo(db, QStringLiteral("Preferenze"), QStringLiteral("AvvisoAggiornamentoOnLine")))
        return;
    AggiungiCampi(db, QStringLiteral("Preferenze"),
                  {Variant(QStringLiteral("AvvisoAggiornamentoOnLine")), Variant(1),
                   Variant(QStringLiteral("True/False")), Variant(), Variant()});
    // Comes after AggiungiCampi because the field must exist before it can take a value.
    ScriviPreferenza(db, QStringLiteral("AvvisoAggiornamentoOnLine"), Variant(true));
}

QString TitoloPulsante(int indice)
{
    switch (indice) {
    case 1:
        return QStringLiteral("Ammortamento mutuo");
    case 2:
        return QStringLiteral("Calcolo rapido");
    case 3:
        return QStringLiteral("Calcolo completo");
    default:
        return QString();
    }
}

QString SuggerimentoPulsante(int indice)
{
    QStringList r;
    switch (indice) {
    case 1:
        r = {QStringLiteral("Calcola le rate di un mutuo a tasso fisso."),
             QStringLiteral("Metodo c.d. alla francese."),
             QStringLiteral("Indicando la rata si ottiene il numero di mesi di"),
             QStringLiteral("ammortamento; indicando il numero di rate si"),
             QStringLiteral("ottiene l'importo della rata.")};
        break;
    case 2:
        // The empty entry becomes a blank line in the tooltip.
        r = {QStringLiteral("Calcoli di interessi e/o di rivalutazione monetaria"),
             QStringLiteral("tra due date (una iniziale e una finale)"), QString(),
             QStringLiteral("Possono essere utilizzati numerosi tipi di tassi"),
             QStringLiteral("a scelta dell'utente.")};
        break;
    case 3:
        r = {QStringLiteral("Conteggi più complessi con TASSI SPECIALI variabili"),
             QStringLiteral("(mora per crediti commerciali, T.U.R., Euribor,"),
             QStringLiteral("prime rate, tassi tributari...), RIVALUTAZIONE MONETARIA"),
             QStringLiteral("con vari indici ISTAT (costo vita, costo fabbricati,"),
             QStringLiteral("produzione industriale) e con PAGAMENTI INTERMEDI"),
             QStringLiteral("(con imputazione dei pagamenti) o maturazione di nuovi"),
             QStringLiteral("capitali (es. più cambiali periodiche e ripetitive)")};
        break;
    default:
        break;
    }
    // An index outside 1 to 3 leaves the list empty and so gives an empty string.
    return r.join(QStringLiteral("\r\n"));
}
