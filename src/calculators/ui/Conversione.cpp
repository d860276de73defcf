/*
 * Converts between lire and euro as the user types and copies the result as a sentence. The
 * constructor builds the form and links the two boxes through CollegaLireEuro, which also records
 * in m_attivo the box that last took the focus. Copia() reads both boxes and uses that record to
 * decide which currency opens the sentence.
 */
#include "calculators/ui/Conversione.h"

#include "calculators/common/Euro.h"
#include "calculators/converter/ConversioneValuta.h"
#include "common/core/Format.h"
#include "common/core/Valori.h"
#include "platform/sys/Desktop.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace calcolatori;

Conversione::Conversione(QWidget *padre, bool modale)
    : FinestraCalcolatore(padre, modale ? QStringLiteral("ConversioneModale") : QStringLiteral("Conversione"),
                          0)
{
    tastiFunzione = false; // the converter knows only Esc
    setWindowTitle(QStringLiteral("Conversione valuta"));
    PosizionePredefinita(0.55, 0.433, 815);
    // A child widget does not paint its own background by default, so without this the window
    // colour set below would not show when the converter sits inside another window.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(126, 196, 236));
    setPalette(p);

    auto *g = new QGridLayout(this);
    txtLire = CreaCampoImporto(this, QStringLiteral("txtLire"), 0);
    txtEuro = CreaCampoImporto(this, QStringLiteral("txtEuro"), 2);
    // The zeros are written before the boxes are linked further down, so they do not set off a
    // conversion.
    txtLire->setText(QStringLiteral("0"));
    txtEuro->setText(QStringLiteral("0,00"));
    auto *l1 = new QLabel(QStringLiteral("&Lire"), this);
    l1->setObjectName(QStringLiteral("Label1"));
    l1->setBuddy(txtLire);
    auto *l2 = new QLabel(QStringLiteral("&Euro"), this);
    l2->setObjectName(QStringLiteral("Label2"));
    l2->setBuddy(txtEuro);
    chkLettere = new QCheckBox(QStringLiteral("Includi importo in lettere"), this);
    chkLettere->setObjectName(QStringLiteral("chkLettere"));
    chkLettere->setChecked(true);
    cmdCopia = new QPushButton(QStringLiteral("Copia negli &Appunti (clipboard)"), this);
    cmdCopia->setObjectName(QStringLiteral("cmdCopia"));
    // In a dialog an auto-default button can be pressed by Enter from another field; here Enter in
    // an amount must not copy anything.
    cmdCopia->setAutoDefault(false);
    Label3 = new QLabel(
        QStringLiteral("L'utente può convertire importi da Lire ad Euro e viceversa. Scrivendo nella "
                       "casella Lire automaticamente avviene la conversione in Euro. Scrivendo invece "
                       "nella casella Euro l'importo viene convertito in Lire."),
        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(
        QStringLiteral("Il risultato della conversione può essere successivamente \"incollato\" in "
                       "qualsiasi documento. Se si è effettuata una conversione Lire > Euro "
                       "si otterrà il testo: Lire ... (pari ad Euro ...); nel caso di conversione "
                       "Euro > Lire il testo sarà: Euro ... (pari a Lire ...)."),
        this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label3->setWordWrap(true);
    Label4->setWordWrap(true);
    g->addWidget(l1, 0, 0);
    g->addWidget(txtLire, 0, 1);
    g->addWidget(l2, 1, 0);
    g->addWidget(txtEuro, 1, 1);
    g->addWidget(chkLettere, 2, 0, 1, 2);
    g->addWidget(cmdCopia, 3, 0, 1, 2);
    g->addWidget(Label3, 0, 2, 4, 1);
    g->addWidget(Label4, 4, 0, 1, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    setTabOrder(txtLire, txtEuro);
    setTabOrder(txtEuro, chkLettere);
    setTabOrder(chkLettere, cmdCopia);

    // The link keeps the address of m_attivo, a member, so the record lives as long as the window.
    CollegaLireEuro(txtLire, txtEuro, &m_attivo);
    connect(cmdCopia, &QPushButton::clicked, this, &Conversione::Copia);
    txtLire->setFocus();
}

// Works from the texts as they stand in the boxes, so the copied sentence carries the same pair
// the user sees, without converting again.
void Conversione::Copia()
{
    const double lire = ValoreNumero(txtLire);
    const double euro = RoundHalfEven(ValoreNumero(txtEuro), 4); // a currency value
    // With "Lire" in m_attivo the sentence starts from the lire and gives the euro in brackets;
    // with any other value, the empty one included, it starts from the euro.
    const QString testo =
        TestoConversione(lire, euro, m_attivo == QLatin1String("Lire"), chkLettere->isChecked());
    // An empty sentence leaves the clipboard with what it already held.
    if (testo.isEmpty())
        return;
    sys::setClipboardText(testo);
}
