/*
 * Lets the user move a case's end date in a small modal dialog, and supplies the masked date box
 * and calendar opener it uses. Leaving the box rewrites a valid date in full or blanks an invalid
 * one. Confirming then compares the date with the start date, passes it to the caller's callback,
 * stores it in PraticaCorrente and closes the dialog. The proposed date must be set before the
 * first show, which copies it into the message and the box.
 */
#include "casefile/entry/ui/CorrezioneDataFinale.h"

#include "casefile/record/RecordPratica.h"
#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/globals/Globals.h"
#include "common/ui/Cal.h"
#include "common/ui/Controlli.h"
#include "common/ui/Finestre.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Tasti.h"
#include "common/ui/UscitaCampo.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace
{
class FiltroCampoData : public QObject
{
  public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *campo = qobject_cast<QLineEdit *>(o);
        // Deferred to the next pass of the event loop, because the box handles the focus event
        // after this filter and could undo the selection. With the box as context, the call is
        // dropped if the box is destroyed first.
        if (campo && e->type() == QEvent::FocusIn)
            QTimer::singleShot(0, campo, [campo] { SelezionaTesto(campo); });
        return false;
    }
};
} // namespace

QLineEdit *CreaCampoDataPratica(QWidget *padre, const QString &nome)
{
    auto *c = new QLineEdit(padre);
    c->setObjectName(nome);
    c->setInputMask(QStringLiteral("99-99-9999; "));
    c->setMaximumWidth(110);
    InstallaTastiCampoData(c);
    // The filter is a child of the box and is deleted with it.
    c->installEventFilter(new FiltroCampoData(c));
    return c;
}

void ApriCalendario(QLineEdit *campo)
{
    Cal cal(campo ? campo->window() : nullptr);
    cal.txt = campo;
    EseguiDialogo(cal);
}

CorrezioneDataFinale::CorrezioneDataFinale(QWidget *parent)
    : QDialog(parent), strDataInizio(PraticaCorrente.DataInizio)
{
    setObjectName(QStringLiteral("CorrezioneDataFinale"));
    setWindowTitle(QStringLiteral("Correzione della data finale del conteggio"));
    lblMessaggio = new QLabel(this);
    lblMessaggio->setWordWrap(true);
    txtDataFinale = CreaCampoDataPratica(this, QStringLiteral("txtDataFinale"));
    // Qt runs the filter installed last first, so the dialog sees a key before FiltroCampoData
    // does.
    txtDataFinale->installEventFilter(this);
    // A date left is written out in full; a text that is no date is erased.
    ControllaAllUscita(txtDataFinale, [this] {
        if (RimettiDataIncompleta(txtDataFinale))
            return false;
        const DataLetta letta = LeggiDataCampo(TestoCampoData(txtDataFinale));
        // An empty box can be left without a message; Conferma is what refuses it.
        if (letta.esito == EsitoData::Vuota)
            return true;
        // The text is replaced before the warning opens, so the box already shows its final
        // content behind it.
        txtDataFinale->setText(letta.valida() ? letta.testo : MascheraDataVuota);
        if (!letta.valida())
            MsgAttenzione(MessaggioData(letta));
        return letta.valida();
    });
    cmdCalendario = new QPushButton(QStringLiteral("..."), this);
    cmdCalendario->setToolTip(QStringLiteral("Calendario"));
    cmdMenu = new QPushButton(QStringLiteral("&Conferma"), this);
    auto *l = new QGridLayout(this);
    l->addWidget(lblMessaggio, 0, 0, 1, 3);
    l->addWidget(txtDataFinale, 1, 0);
    l->addWidget(cmdCalendario, 1, 1, Qt::AlignLeft);
    l->addWidget(cmdMenu, 2, 2);
    l->setColumnStretch(2, 1);
    connect(cmdCalendario, &QPushButton::clicked, this, [this] { ApriCalendario(txtDataFinale); });
    connect(cmdMenu, &QPushButton::clicked, this, [this] {
        if (Conferma())
            accept();
    });
    GestisciPosizioneFinestra(this, [](QWidget *w) {
        if (const QScreen *s = QGuiApplication::primaryScreen()) {
            const QRect r = s->availableGeometry();
            // Fractions are cut off: an available area of 1920 x 1040 gives 798 x 350. Centring
            // comes after, as it depends on the size.
            w->resize(int(r.width() * 0.416), int(r.height() * 0.337));
        }
        CentraForm(w);
    });
}

void CorrezioneDataFinale::Carica()
{
    // Set here so that an explicit call before showing is not repeated by showEvent, and a later
    // show keeps what was typed.
    m_caricato = true;
    lblMessaggio->setText(
        QStringLiteral("Modificare opportunamente la data finale del conteggio, spostandola almeno "
                       "alla data del ") +
        strNuovaData);
    txtDataFinale->setText(strNuovaData);
}

void CorrezioneDataFinale::showEvent(QShowEvent *e)
{
    if (!m_caricato)
        Carica();
    QDialog::showEvent(e);
}

bool CorrezioneDataFinale::eventFilter(QObject *o, QEvent *e)
{
    if (o == txtDataFinale) {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                focusNextChild();
                // Consumed, so that QDialog does not answer Enter by pressing its default button.
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

bool CorrezioneDataFinale::Conferma()
{
    const QString t = TestoCampoData(txtDataFinale);
    if (DataVuota(t)) {
        RifiutaCasella(txtDataFinale, QStringLiteral("La data non può essere vuota"));
        return false;
    }
    const QDate fine = LeggiDataCampo(t).data, inizio = LeggiDataCampo(strDataInizio).data;
    // Equal dates pass: with a start of 01-03-2020, an end of 01-03-2020 is accepted and
    // 29-02-2020 refused. An unreadable start date sets no limit.
    if (fine.isValid() && inizio.isValid() && fine < inizio) {
        // The end-date step's own refusal.
        RifiutaCasella(txtDataFinale,
                       QStringLiteral("La data iniziale non può essere più recente di quella finale"));
        return false;
    }
    // The callback is optional and runs while PraticaCorrente still holds the old end date.
    if (conferma)
        conferma(t);
    PraticaCorrente.DataFine = t;
    return true;
}
