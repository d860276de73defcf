/*
 * Builds the program's message boxes and questions, and sends every modal dialog it opens through
 * EseguiDialogo, where an installed runner, the unattended mode or exec() decides how it ends. The
 * three notice routines share casella, and like DomandaSiNo they pass the text through righe and
 * AdattaAlloSchermo before the box opens. EseguiAzione stands between a window's work and the
 * event loop: it catches what the work throws and turns it into one of these boxes. The runner and
 * the beep count are static state shared by the whole program.
 */
#include "common/ui/Messaggi.h"

#include "common/globals/Globals.h"
#include "common/ui/msgform.h"
#include "platform/dao/DaoError.h"
#include "platform/grid/FocusThroughMessage.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace {

// Held inside the function so that it exists at its first use, whatever the order of static
// initialisation. It starts empty, which EseguiDialogo reads as "no runner installed".
EsecutoreDialogo &esecutore()
{
    static EsecutoreDialogo e;
    return e;
}

int &segnali()
{
    static int n = 0;
    return n;
}

// The pair is replaced before the single return: "a\r\nb" becomes one break, where the other order
// would give "a\n\nb". The lone '\r' put between `premessa` and an error text becomes a line break
// here too.
QString righe(const QString &testo)
{
    QString t = testo;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// A text taller than the screen would push the box's buttons out of reach of
// the mouse (a restore lists a line per case, a computation may warn of dozens
// of holidays). Such a text is shown in a pane that scrolls inside a box that
// fits the screen; the box's own label keeps the whole text, hidden, so that
// what the box says is still its text().
void AdattaAlloSchermo(QMessageBox &box)
{
    // This is the name Qt itself gives the label. If no such label or no grid layout is found, the
    // box is left as Qt built it.
    auto *etichetta = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    auto *griglia = qobject_cast<QGridLayout *>(box.layout());
    const QScreen *schermo = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!etichetta || !griglia || !schermo)
        return;
    const QRect area = schermo->availableGeometry();
    // Room left for the title bar, the icon row's margins and the buttons.
    const int altezzaMassima = area.height() * 3 / 5;
    // On an available area of 1920 x 1080 the text may take 648 pixels in height and, since 4/5 of
    // the width is 1536, the cap of 900 in width.
    const int larghezzaMassima = qMin(area.width() * 4 / 5, 900);

    // The copy has no parent while it is measured, so it must be deleted by hand when the text
    // fits; otherwise setWidget hands it to the pane, which the box owns.
    auto *copia = new QLabel(etichetta->text());
    copia->setObjectName(QStringLiteral("testoScorrevole"));
    copia->setTextFormat(Qt::PlainText);
    copia->setWordWrap(true);
    copia->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    copia->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    copia->setContentsMargins(4, 4, 4, 4);
    const int larghezzaTesto = qMin(copia->sizeHint().width(), larghezzaMassima);
    const int altezzaTesto = copia->heightForWidth(larghezzaTesto);
    if (altezzaTesto <= altezzaMassima) {
        delete copia;
        return;
    }

    int riga = 0, colonna = 0, righe = 1, colonne = 1;
    // The pane takes the label's own grid cell and span, so the icon and the buttons keep their
    // places.
    griglia->getItemPosition(griglia->indexOf(etichetta), &riga, &colonna, &righe, &colonne);
    etichetta->hide();
    auto *pannello = new QScrollArea(&box);
    pannello->setObjectName(QStringLiteral("pannelloTesto"));
    pannello->setWidgetResizable(true);
    pannello->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pannello->setWidget(copia);
    // The vertical bar and the frame get width of their own. Without it the text would wrap in
    // less than the width it was measured for, and the horizontal bar is switched off.
    const int barra = box.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * pannello->frameWidth() + 4;
    pannello->setMinimumSize(larghezzaTesto + barra, altezzaMassima);
    pannello->setMaximumHeight(altezzaMassima);
    griglia->addWidget(pannello, riga, colonna, righe, colonne);
}

void casella(const QString &testo, bool beep, QMessageBox::Icon icona)
{
    // Counted before the box runs, so a test sees the beep whichever runner is installed.
    if (beep) {
        ++segnali();
        QApplication::beep();
    }
    QMessageBox box(icona, strTitoloMessaggi, righe(testo), QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    AdattaAlloSchermo(box);
    // The box the user was typing in is as it was when the message closes.
    FocusThroughMessage pausa;
    // `pausa` must outlive this call. Declared after `box`, it is also destroyed before it.
    EseguiDialogo(box);
}

} // namespace

void ImpostaEsecutoreDialoghi(EsecutoreDialogo e)
{
    esecutore() = std::move(e);
}

int EseguiDialogo(QDialog &dialogo)
{
    // An installed runner wins over the environment variable, so tests can answer dialogs even in
    // an unattended run.
    if (esecutore())
        return esecutore()(dialogo);
    // Being set is enough: an empty value counts as well.
    if (qEnvironmentVariableIsSet("VESTRO_NO_DIALOGS")) {
        // Unattended runs: say what would have been asked and take the safe answer.
        QString testo;
        if (auto *box = qobject_cast<QMessageBox *>(&dialogo))
            testo = box->text();
        else if (auto *f = qobject_cast<msgform *>(&dialogo))
            testo = f->strMessaggio;
        qWarning("%s: %s", qPrintable(dialogo.windowTitle()), qPrintable(testo));
        // For a message box this leaves the result 0, which is not Yes, so DomandaSiNo answers
        // false.
        dialogo.reject();
        return dialogo.result();
    }
    return dialogo.exec();
}

int ContatoreSegnaliAcustici()
{
    return segnali();
}

void MsgInformazione(const QString &testo, bool beep)
{
    casella(testo, beep, QMessageBox::Information);
}

void MsgAttenzione(const QString &testo, bool beep)
{
    casella(testo, beep, QMessageBox::Warning);
}

void MsgErrore(const QString &testo, bool beep)
{
    casella(testo, beep, QMessageBox::Critical);
}

QString TitoloProgramma()
{
    return strTitoloVersione.isEmpty() ? strTitoloMessaggi : strTitoloVersione;
}

bool DomandaSiNo(QWidget *padre, const QString &testo)
{
    return DomandaSiNo(padre, testo, TitoloProgramma());
}

bool DomandaSiNo(QWidget *padre, const QString &testo, const QString &titolo)
{
    QMessageBox box(QMessageBox::Question, titolo, righe(testo), QMessageBox::Yes | QMessageBox::No, padre);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    AdattaAlloSchermo(box);
    // Only Yes counts as consent; any other value a runner returns is taken as No.
    return EseguiDialogo(box) == QMessageBox::Yes;
}

// Rethrows the exception in flight to find its type. With none being handled, `throw;` ends the
// program through std::terminate. DaoError must be caught before std::exception, its base, or its
// own number would be lost to EngineError.
QString TestoErroreCorrente()
{
    try {
        throw;
    } catch (const dao::DaoError &e) {
        return QStringLiteral("Errore #%1 - %2").arg(e.number()).arg(e.description());
    } catch (const std::exception &e) {
        return QStringLiteral("Errore #%1 - %2").arg(dao::err::EngineError).arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return QStringLiteral("Errore #%1 - Errore sconosciuto").arg(dao::err::EngineError);
    }
}

bool MostraAvvisoSolaLettura(const std::exception &e, const QString &premessa)
{
    // The user is told why, in the archive's own words.
    const auto *d = dynamic_cast<const dao::DaoError *>(&e);
    // The pointer form of the cast gives null for an error of another type instead of throwing.
    if (!d || d->number() != dao::err::NotUpdatable)
        return false;
    MsgAttenzione(premessa.isEmpty() ? d->description() : premessa + QLatin1Char('\r') + d->description());
    return true;
}

// There is no rollback: what `azione` changed before it threw stays changed. An empty `azione`
// throws std::bad_function_call inside the try and is reported like any other error.
bool EseguiAzione(const std::function<void()> &azione, const QString &premessa)
{
    try {
        azione();
        return true;
    } catch (const dao::DaoError &e) {
        if (MostraAvvisoSolaLettura(e, premessa))
            return false;
        const QString testo = TestoErroreCorrente();
        MsgErrore(premessa.isEmpty() ? testo : premessa + QLatin1Char('\r') + testo);
        return false;
    } catch (...) {
        const QString testo = TestoErroreCorrente();
        MsgErrore(premessa.isEmpty() ? testo : premessa + QLatin1Char('\r') + testo);
        return false;
    }
}

// The fields are filled before Carica(), and the dialog runs only after it. The answer is read
// from `pressed`, so the number a replaced runner returns has no effect here; a test picks a
// button through that field.
int Messaggio(const QString &messaggio, const QString &titolo, int icona, bool centrato, int pulsanteConFuoco,
              bool inPrimoPiano, const QStringList &pulsanti)
{
    msgform f;
    f.bOnTop = inPrimoPiano;
    f.intIcona = icona;
    f.strTitolo = titolo;
    f.strMessaggio = messaggio;
    f.bCentered = centrato;
    f.intPulsanteConFuoco = pulsanteConFuoco;
    f.arrPulsanti = pulsanti;
    f.sngCoefficienteFont = 1.2f;
    f.Carica();
    EseguiDialogo(f);
    return f.pressed;
}
