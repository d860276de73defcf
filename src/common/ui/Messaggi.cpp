#include "common/ui/Messaggi.h"

#include "common/globals/Globals.h"
#include "common/ui/msgform.h"
#include "platform/dao/DaoError.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace {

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

QString righe(const QString &testo)
{
    QString t = testo;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void casella(const QString &testo, bool beep, QMessageBox::Icon icona)
{
    if (beep) {
        ++segnali();
        QApplication::beep();
    }
    QMessageBox box(icona, strTitoloMessaggi, righe(testo), QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    EseguiDialogo(box);
}

} // namespace

void ImpostaEsecutoreDialoghi(EsecutoreDialogo e)
{
    esecutore() = std::move(e);
}

int EseguiDialogo(QDialog &dialogo)
{
    if (esecutore())
        return esecutore()(dialogo);
    if (qEnvironmentVariableIsSet("VESTRO_NO_DIALOGS")) {
        // Unattended runs: say what would have been asked and take the safe answer.
        QString testo;
        if (auto *box = qobject_cast<QMessageBox *>(&dialogo))
            testo = box->text();
        else if (auto *f = qobject_cast<msgform *>(&dialogo))
            testo = f->strMessaggio;
        qWarning("%s: %s", qPrintable(dialogo.windowTitle()), qPrintable(testo));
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
    return EseguiDialogo(box) == QMessageBox::Yes;
}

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

bool EseguiAzione(const std::function<void()> &azione, const QString &premessa)
{
    try {
        azione();
        return true;
    } catch (const dao::DaoError &e) {
        // A write the archive refused because it is open read-only is no
        // fault: the user is told why, in the archive's own words.
        if (e.number() == dao::err::NotUpdatable) {
            MsgAttenzione(premessa.isEmpty() ? e.description() : premessa + QLatin1Char('\r') + e.description());
            return false;
        }
        const QString testo = TestoErroreCorrente();
        MsgErrore(premessa.isEmpty() ? testo : premessa + QLatin1Char('\r') + testo);
        return false;
    } catch (...) {
        const QString testo = TestoErroreCorrente();
        MsgErrore(premessa.isEmpty() ? testo : premessa + QLatin1Char('\r') + testo);
        return false;
    }
}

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
