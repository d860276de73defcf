/*
 * Asks for a case number and year and answers by writing into the caller's fields, not through its
 * result code. OK and Annulla write the answer, set m_chiusa and go through accept or reject to
 * done, where each way of closing ends; done writes the cancelled answer itself if neither of them
 * ran. The caller must outlive the dialog; a null caller is accepted and simply gets no answer.
 */
#include "casefile/management/ui/SelezionaPratica.h"

#include "casefile/management/ui/SupportoGestione.h"
#include "common/core/Date.h"
#include "common/globals/Globals.h"
#include "common/ui/Controlli.h"
#include "common/ui/Finestre.h"
#include "common/ui/Legenda.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Tasti.h"
#include "common/ui/TastiFunzione.h"
#include "common/ui/UscitaCampo.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>

namespace gestione
{

namespace
{

QFont grassetto()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    return f;
}

} // namespace

SelezionaPratica::SelezionaPratica(Finestra *chiamante, QWidget *parent) : QDialog(parent)
{
    frmChiamante = chiamante;
    setObjectName(QStringLiteral("SelezionaPratica"));
    setModal(true);

    auto *label1 = new QLabel(QStringLiteral("&Numero della pratica"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    txtNumero = new QLineEdit(this);
    txtNumero->setObjectName(QStringLiteral("txtNumero"));
    txtNumero->setMaxLength(7);
    label1->setBuddy(txtNumero);
    auto *label2 = new QLabel(QStringLiteral("/"), this);
    label2->setAlignment(Qt::AlignCenter);
    txtAnno = new QLineEdit(this);
    txtAnno->setObjectName(QStringLiteral("txtAnno"));
    txtAnno->setMaxLength(4);
    for (QWidget *w : {static_cast<QWidget *>(label1), static_cast<QWidget *>(label2),
                       static_cast<QWidget *>(txtNumero), static_cast<QWidget *>(txtAnno)})
        w->setFont(grassetto());
    // One validator, owned by the dialog, serves both fields. The pattern also accepts an empty
    // text, so a field can be cleared; the lengths are limited to 7 and 4 above.
    const auto *soloCifre =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    txtNumero->setValidator(soloCifre);
    txtAnno->setValidator(soloCifre);
    txtNumero->installEventFilter(this);
    txtAnno->installEventFilter(this);
    // Completes the year when the field is left; the check itself never objects, as it returns
    // true in every case.
    ControllaAllUscita(txtAnno, [this] {
        CompletaAnnoCampo();
        return true;
    });

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdAnnulla = new QPushButton(QStringLiteral("&Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    // Buttons in a dialog are auto-default unless told otherwise, and one with the focus would
    // take the default role from "&OK".
    cmdOK->setAutoDefault(false);
    cmdAnnulla->setAutoDefault(false);
    // Enter opens the case: the number and the year are all the dialog asks.
    cmdOK->setDefault(true);

    auto *griglia = new QGridLayout(this);
    auto *riga = new QHBoxLayout;
    riga->addWidget(label1);
    riga->addWidget(txtNumero, 1);
    riga->addWidget(label2);
    riga->addWidget(txtAnno, 1);
    griglia->addLayout(riga, 0, 0, 1, 2);
    griglia->addWidget(cmdOK, 1, 0);
    griglia->addWidget(cmdAnnulla, 1, 1);
    setTabOrder(txtNumero, txtAnno);
    setTabOrder(txtAnno, cmdOK);
    setTabOrder(cmdOK, cmdAnnulla);

    connect(cmdOK, &QPushButton::clicked, this, &SelezionaPratica::OK);
    connect(cmdAnnulla, &QPushButton::clicked, this, &SelezionaPratica::Annulla);

    // Needs frmChiamante, set at the top of the constructor.
    if (dallElenco()) {
        ScriviLegenda(LegendaFinestra, this);
        setWindowTitle(QStringLiteral("Ricerca della pratica"));
    } else {
        ScriviLegenda(LegendaSenzaAiuto, this);
        setWindowTitle(QStringLiteral("Modifica della pratica"));
    }
    GestisciPosizioneFinestra(this, [](QWidget *w) {
        // On a 1920 x 1080 screen this gives 664 x 251 pixels. The screen's own origin is added so
        // that the dialog is centred on that screen when there are several.
        const QRect s = w->screen() ? w->screen()->geometry() : QRect(0, 0, 1024, 768);
        w->resize(int(s.width() * 0.346), int(s.height() * 0.233));
        w->move(s.x() + (s.width() - w->width()) / 2, s.y() + (s.height() - w->height()) / 2);
    });
}

// Finestra and QObject are separate bases, so the cast crosses from one to the other within the
// same object. A null caller, or one that is no QObject, gives false.
bool SelezionaPratica::dallElenco() const
{
    const auto *w = dynamic_cast<const QObject *>(frmChiamante);
    return w && w->objectName() == QLatin1String("RisultatoRicerca");
}

// A blank year is left blank, since OK has to tell an empty field from a filled one.
void SelezionaPratica::CompletaAnnoCampo()
{
    const QString t = txtAnno->text().trimmed();
    if (!t.isEmpty())
        txtAnno->setText(CompletaAnno(t));
}

void SelezionaPratica::OK()
{
    // Enter in the year field calls OK without leaving the field, so the year may not have been
    // completed yet.
    CompletaAnnoCampo();
    const bool numeroVuoto = txtNumero->text().trimmed().isEmpty();
    const bool annoVuoto = txtAnno->text().trimmed().isEmpty();
    if (numeroVuoto && annoVuoto) {
        // Only strNumero is written here; the caller's strAnno keeps its earlier value.
        if (frmChiamante)
            frmChiamante->strNumero = QStringLiteral("-");
    } else if (numeroVuoto || annoVuoto) {
        // One field without the other is refused and the dialog stays open. m_chiusa is still
        // false, so closing the window afterwards counts as cancelling.
        RifiutaCasella(txtNumero, QStringLiteral("E' necessario indicare il numero e l'anno della pratica"));
        return;
    } else if (frmChiamante) {
        frmChiamante->strNumero = txtNumero->text().trimmed();
        frmChiamante->strAnno = txtAnno->text().trimmed();
    }
    m_chiusa = true;
    accept();
}

void SelezionaPratica::Annulla()
{
    if (frmChiamante)
        frmChiamante->strNumero = QString();
    m_chiusa = true;
    reject();
}

bool SelezionaPratica::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn && (o == txtNumero || o == txtAnno)) {
        auto *campo = static_cast<QLineEdit *>(o);
        // Put off until the current event is over, because a mouse click that gives the focus goes
        // on to place the cursor and would undo the selection. With the field as context, the call
        // is dropped if the field is destroyed first.
        QTimer::singleShot(0, campo, [campo] { SelezionaTesto(campo); });
    } else if (e->type() == QEvent::KeyPress && (o == txtNumero || o == txtAnno)) {
        const auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // From the number on to the year; from the year the case opens.
            if (o == txtAnno)
                OK();
            else
                focusNextChild();
            // Consumed, or Enter in the number field would also reach the dialog and confirm it
            // with the year still missing.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void SelezionaPratica::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        Annulla();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // A focused button answers Enter itself ("Annulla" cancels); anywhere
        // else Enter presses the default button.
        OK();
        return;
    }
    QDialog::keyPressEvent(e);
}

void SelezionaPratica::keyReleaseEvent(QKeyEvent *e)
{
    int codice = CodiceTasto(e);
    GestisciTastiFunzione(codice, StatoMaiuscole(e), this);
    QDialog::keyReleaseEvent(e);
}

// accept and reject both end here, so this runs after OK and Annulla as well; m_chiusa keeps it
// from wiping the answer they wrote.
void SelezionaPratica::done(int r)
{
    // The close box cancels, as "&Annulla" does.
    if (!m_chiusa && frmChiamante)
        frmChiamante->strNumero = QString();
    m_chiusa = true;
    // Opened from the list, the dialog used the same legend as the list, which is still on screen
    // and needs it.
    if (!dallElenco())
        ScriviLegenda(LegendaPrincipale, this);
    QDialog::done(r);
}

} // namespace gestione
