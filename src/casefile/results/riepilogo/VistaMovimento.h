#pragma once
// The movement detail tab: the totals of the computed movements and every
// caption and amount of the view of one movement (sections A to E, residues
// and notes), as texts and display states a window copies onto its controls.

#include "casefile/computation/RisultatoMovimento.h"
#include "casefile/results/riepilogo/Cifre.h"

#include <QColor>
#include <QMap>
#include <QString>
#include <QVector>
#include <array>

struct ContestoCalcolo;
struct RecordPratica;

namespace risultati
{

// The totals line above the movement.
struct TotaliMovimenti {
    QString Label39; // "Totale movimenti: n. 3"
    QString Label40; // movements without amount
    QString Label41; // "Saldo totale: €. 1.234,56"
    bool bCambioIndiceScalaMobile = false;
};

// Requires at least one computed movement.
TotaliMovimenti MostraTotaliMovimenti(const QVector<RisultatoMovimento> &movimenti,
                                      const QString &simboloEuro);

// The case's choices the view reads.
struct OpzioniVista {
    bool bTas_Rimborsi = false;
    bool bRivalutazione = false;
    bool bInteressiSuCapitaleRivalutato = false;
    bool bRivalutazioneViaVia = false;
    int intMetodo = 0;
    bool bValutaLire = false; // optValuta(0)
    bool MesiDi30GG = false;
    bool MaggiorDanno = false;
    bool VerificaUsura = false;
    int SuperamentoSoglia = 0;
    bool bTas_Prim = false; // the creditor rate is the prime rate (no longer published from 2005)
    // Social-security contributions due from 2001: what accrues is named
    // civil sanctions and interest (NomeInteressi).
    bool bSanzioniCivili = false;
    ImportiIniziali iniziali; // the credit and capital as typed, for the lire ledger
};

// What the last computation ran with, for the screen and (DatiProspetto) the
// reports alike: the one mapping from the computation's context to the
// options the results are shown with.
OpzioniVista OpzioniDaContesto(const ContestoCalcolo &ctx, const RecordPratica &pratica);

// Background of an amount row.
enum class Sfondo { Normale, Pulsante, Evidenziato, Bianco };
// Colour of an amount row's background: Pulsante the system's button face,
// Evidenziato RGB(255, 206, 196), Bianco white; Normale: the box's own.
QColor ColoreSfondo(Sfondo sfondo);

struct VistaMovimento {
    // Captions of the label array, by index (4, 7, 15, 21, 22, 25 to 42, 45).
    QMap<int, QString> Label;
    QString lblPeriodoMovimento;
    QString lblValutaCapitale;
    QString lblValutaMovimento;
    // Amount rows 0 to 15 (11 unused): lire and euro boxes.
    std::array<QString, 16> Text;
    std::array<QString, 16> TextE;

    // Section C2 (usury check only).
    bool c2Visibile = false;
    QColor coloreLabel15 = Qt::black;
    Sfondo sfondoRiga0 = Sfondo::Normale;
    Sfondo sfondoRiga7 = Sfondo::Normale;

    // The ISTAT note box (lblMessaggio and shpMessaggio).
    bool messaggioVisibile = false;
    QString lblMessaggio;

    // The index note (Label(4) with Shape(4) behind it).
    bool nota4Visibile = false;
    bool forma4Visibile = false;
    bool nota4Grassetto = false;
    QColor coloreNota4 = Qt::black;

    bool segnaleAcustico = false; // the capital reached zero
};

// The view of movement `indice` (0 .. n - 1); `totali` from MostraTotaliMovimenti.
VistaMovimento MostraMovimentoAnalitico(const QVector<RisultatoMovimento> &movimenti, int indice,
                                        const OpzioniVista &opzioni, const TotaliMovimenti &totali);

// The capital wording of the interest lines, and the same for a capital at
// or below zero ("residuo" becomes "negativo").
QString DicituraCapitale(const OpzioniVista &opzioni);

// Navigation of the four buttons over n movements.
enum class Spostamento { Ultimo, Successivo, Precedente, Primo };
int NuovoIndice(int indice, int n, Spostamento spostamento);

} // namespace risultati
