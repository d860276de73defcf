/*
 * Builds the message boxes of the archive commands and the sets of callbacks through which the
 * backup and restore logic talks to the user. The logic calls a callback, which opens a box over
 * the parent window captured when the set was built and turns the pressed button into a bool, an
 * enum value or an optional text. In the restore set the progress callback and the two message
 * callbacks share one progress object, so a message first closes the progress window. The
 * old-format set starts from the restore set and adds its own questions. The parent is held as a
 * plain pointer and must outlive the set.
 */
#include "archive/ui/DialoghiArchivio.h"

#include "archive/ui/UnitaRemovibili.h"
#include "common/core/Cursore.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "common/ui/clsDIALOGS.h"

#include <QApplication>
#include <QInputDialog>
#include <QLocale>
#include <QPointer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

namespace archivio
{

namespace
{

QString righe(QString t)
{
    // The pair goes first: "a\r\nb" becomes "a\nb", while with the two steps swapped it would
    // become "a\n\nb", an extra empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Runs a box with standard buttons and returns the value of the one pressed. Esc counts as `esc`,
// so the callers that compare the result with Retry or Ok get false from it.
int casella(QWidget *parent, QMessageBox::Icon icona, const QString &titolo, const QString &testo,
            QMessageBox::StandardButtons pulsanti, QMessageBox::StandardButton predefinito,
            QMessageBox::StandardButton esc)
{
    QMessageBox box(icona, titolo, righe(testo), pulsanti, parent);
    box.setDefaultButton(predefinito);
    box.setEscapeButton(esc);
    return EseguiDialogo(box);
}

} // namespace

bool ChiediRiprovaErrore(QWidget *parent, int numero, const QString &descrizione)
{
    QApplication::beep();
    CursoreNormale();
    return casella(parent, QMessageBox::Critical, QStringLiteral("Errore #") + QString::number(numero),
                   QStringLiteral(
                       "Si è verificato il seguente errore durante\ril ripristino delle pratiche:\r\"") +
                       descrizione + QLatin1Char('"'),
                   QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry,
                   QMessageBox::Cancel) == QMessageBox::Retry;
}

bool ChiediRiprovaAnnulla(QWidget *parent, const QString &testo, bool conIcona)
{
    return casella(parent, conIcona ? QMessageBox::Question : QMessageBox::NoIcon, TitoloProgramma(),
                   testo, QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry,
                   QMessageBox::Cancel) == QMessageBox::Retry;
}

// Esc gives Cancel whichever button is the default, so `annullaPredefinito` changes only what a
// bare Enter answers.
bool ChiediOkAnnulla(QWidget *parent, const QString &testo, bool annullaPredefinito)
{
    return casella(parent, QMessageBox::Information, TitoloProgramma(), testo,
                   QMessageBox::Ok | QMessageBox::Cancel,
                   annullaPredefinito ? QMessageBox::Cancel : QMessageBox::Ok,
                   QMessageBox::Cancel) == QMessageBox::Ok;
}

void MostraErroreSistema(QWidget *parent, const QString &testo)
{
    casella(parent, QMessageBox::Critical, TitoloProgramma(), testo, QMessageBox::Ok, QMessageBox::Ok,
            QMessageBox::Ok);
}

RispostaNuovoNumero ChiediNuovoNumero(QWidget *parent, const QString &domanda, bool noPredefinito)
{
    // casella leaves the standard captions in place, so this box is built by hand to put its own
    // on the four buttons.
    QMessageBox box(QMessageBox::Question, TitoloProgramma(), righe(domanda),
                    QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sì"));
    box.button(QMessageBox::YesToAll)->setText(QStringLiteral("Sì a &tutte"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&No"));
    box.button(QMessageBox::NoToAll)->setText(QStringLiteral("N&o a tutte"));
    box.setDefaultButton(noPredefinito ? QMessageBox::No : QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    switch (EseguiDialogo(box)) {
    case QMessageBox::Yes:
        return RispostaNuovoNumero::Si;
    case QMessageBox::YesToAll:
        return RispostaNuovoNumero::SiATutte;
    case QMessageBox::NoToAll:
        return RispostaNuovoNumero::NoATutte;
    // No, Esc and any other result end here, so an answer for all the cases comes only from its
    // own button.
    default:
        return RispostaNuovoNumero::No;
    }
}

bool ChiediAnnullaProcedura(const QString &testo)
{
    // The captions are listed with " Si " first, and result 0 stands for it.
    return Messaggio(testo, TitoloProgramma(), 2, true, 0, false, {QStringLiteral(" Si "), QStringLiteral("  No  ")}) == 0;
}

std::optional<QString> ChiediPasswordCopia(QWidget *parent, const QString &domanda)
{
    QInputDialog d(parent);
    d.setObjectName(QStringLiteral("PasswordCopia"));
    d.setWindowTitle(TitoloProgramma());
    d.setLabelText(righe(domanda));
    d.setTextEchoMode(QLineEdit::Password);
    d.setOkButtonText(QStringLiteral("&Conferma"));
    d.setCancelButtonText(QStringLiteral("&Annulla"));
    CursoreNormale();
    if (EseguiDialogo(d) != QDialog::Accepted)
        return std::nullopt;
    // Confirming an empty field returns an empty text, which the caller can tell from the nullopt
    // of a cancelled question.
    return d.textValue();
}

namespace
{

// The progress of a merge: a window-modal dialog without a stop (a merge
// stopped half-way would leave half a case), closed at the end of the merge
// or before any message that ends the restore.
class AvanzamentoRipristino
{
  public:
    explicit AvanzamentoRipristino(QWidget *parent) : m_parent(parent) {}
    // `fatte` counts the cases already finished: 0 of 3 shows "1 di 3", and 3 of 3 closes the
    // window. A merge of no cases, 0 of 0, opens none.
    void operator()(int fatte, int tutte, const QString &pratica)
    {
        if (fatte >= tutte) {
            chiudi();
            return;
        }
        // Created at the first call with work left, and again if the window has gone meanwhile,
        // since the QPointer turns null when the dialog is deleted.
        if (!m_dialogo) {
            m_dialogo = new QProgressDialog(m_parent);
            m_dialogo->setObjectName(QStringLiteral("AvanzamentoRipristino"));
            m_dialogo->setWindowTitle(TitoloProgramma());
            m_dialogo->setCancelButton(nullptr);
            m_dialogo->setWindowModality(Qt::WindowModal);
            m_dialogo->setMinimumDuration(0);
            // On reaching its maximum Qt would by default reset and hide the window; with both
            // switches off it is left to chiudi to end it.
            m_dialogo->setAutoClose(false);
            m_dialogo->setAutoReset(false);
            // Closing the dialog also deletes it, so chiudi needs no delete of its own.
            m_dialogo->setAttribute(Qt::WA_DeleteOnClose);
            m_dialogo->show();
            CursoreAttesa();
        }
        // The figures are grouped the Italian way whatever the system's locale: 12345 shows as
        // 12.345.
        const QLocale italiano(QLocale::Italian, QLocale::Italy);
        // The maximum goes before the value: a new dialog ranges from 0 to 100, so a value of 150
        // out of 200 would fall outside it if set first.
        m_dialogo->setMaximum(tutte);
        m_dialogo->setValue(fatte);
        m_dialogo->setLabelText(QStringLiteral("Ripristino delle pratiche: %1 di %2\nPratica %3")
                                    .arg(italiano.toString(fatte + 1), italiano.toString(tutte), pratica));
        // The window answers (repaints, moves) while the merge goes on.
        QCoreApplication::processEvents();
    }
    // Does nothing when no window is open, so the message callbacks can call it each time; the
    // normal pointer comes back only together with a window that is closed.
    void chiudi()
    {
        if (m_dialogo) {
            m_dialogo->close();
            m_dialogo = nullptr;
            CursoreNormale();
        }
    }

  private:
    QWidget *m_parent;
    QPointer<QProgressDialog> m_dialogo;
};

} // namespace

Interlocutore InterlocutoreRipristino(QWidget *parent)
{
    Interlocutore io;
    // Shared ownership, because the callbacks outlive this function and may be copied: the
    // progress callback and the two message callbacks must act on the same window, and the object
    // lives as long as one of them does.
    auto avanzamento = std::make_shared<AvanzamentoRipristino>(parent);
    io.avanzamento = [avanzamento](int fatte, int tutte, const QString &pratica) {
        (*avanzamento)(fatte, tutte, pratica);
    };
    io.riprova = [parent](int n, const QString &d) { return ChiediRiprovaErrore(parent, n, d); };
    // When the case may already be in the archive, No becomes the default, so a bare Enter does
    // not answer Yes.
    io.nuovoNumero = [parent](const QString &domanda, bool forseGiaPresente) {
        return ChiediNuovoNumero(parent, domanda, forseGiaPresente);
    };
    io.conferma = [parent](const QString &domanda) { return DomandaSiNo(parent, domanda); };
    io.password = [parent](const QString &domanda) { return ChiediPasswordCopia(parent, domanda); };
    io.attenzione = [avanzamento](const QString &t) {
        avanzamento->chiudi();
        MsgAttenzione(t);
    };
    io.informazione = [avanzamento](const QString &t) {
        avanzamento->chiudi();
        MsgInformazione(t);
    };
    return io;
}

InterlocutoreVecchioFormato InterlocutoreVecchiSalvataggi(QWidget *parent)
{
    InterlocutoreVecchioFormato io;
    // The cast assigns the base part alone: the callbacks common to both restores come in with
    // their shared progress window, and those set below are added to them.
    static_cast<Interlocutore &>(io) = InterlocutoreRipristino(parent);
    io.scegliUnita = [parent] { return ScegliUnitaRemovibile(parent); };
    io.riprovaAnnulla = [parent](const QString &t) {
        // The first question of the command has no icon; the others ask.
        const bool conIcona = !t.startsWith(QLatin1String("E' necessario indicare"));
        // The question is recognised by its opening words, so rewording it where the logic builds
        // it would bring the icon back.
        return ChiediRiprovaAnnulla(parent, t, conIcona);
    };
    io.okAnnulla = [parent](const QString &t) {
        // A text with this opening makes Cancel the default, the other questions keep OK. The
        // wording here must match the one the logic sends.
        return ChiediOkAnnulla(parent, t, t.startsWith(QStringLiteral("Il salvataggio sull'unità")));
    };
    io.errore = [parent](const QString &t) { MostraErroreSistema(parent, t); };
    return io;
}

InterlocutoreBackup InterlocutoreSalvataggio(QWidget *parent)
{
    InterlocutoreBackup io;
    io.sfoglia = [parent](const QString &titolo) {
        clsDIALOGS d;
        d.strTitle = titolo;
        return d.fstrBrowseForFolder(parent);
    };
    io.rinuncia = [] {
        return ChiediAnnullaProcedura(QStringLiteral("Non è stata indicata la cartella nella quale salvare i dati.\r"
                                                     "Si vuole annullare la procedura?"));
    };
    io.attenzione = [](const QString &t) { MsgAttenzione(t); };
    io.informazione = [](const QString &t) { MsgInformazione(t); };
    // Returns only once `finito` has answered true, so the loop and the timer can be locals and
    // the timer's lambda can capture them by reference.
    io.attendi = [parent](const QString &testo, const std::function<bool()> &finito) {
        QProgressDialog d(parent);
        d.setObjectName(QStringLiteral("AvanzamentoSalvataggio"));
        d.setWindowTitle(TitoloProgramma());
        d.setLabelText(testo);
        d.setCancelButton(nullptr);
        // An equal minimum and maximum make Qt show a busy bar: no figure of how far the copy has
        // got reaches this callback.
        d.setRange(0, 0);
        d.setWindowModality(Qt::ApplicationModal);
        d.setMinimumDuration(0);
        d.show();
        // The windows repaint meanwhile; what the user types waits: the
        // archive is closed while the copy is made.
        QEventLoop attesa;
        QTimer controllo;
        QObject::connect(&controllo, &QTimer::timeout, &attesa, [&] {
            if (finito())
                attesa.quit();
        });
        controllo.start(50);
        // Asked once before the loop starts, so work that is already finished does not wait for
        // the first tick after 50 ms.
        if (!finito())
            attesa.exec(QEventLoop::ExcludeUserInputEvents);
        d.close();
    };
    return io;
}

} // namespace archivio
