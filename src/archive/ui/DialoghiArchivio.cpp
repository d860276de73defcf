#include "archive/ui/DialoghiArchivio.h"

#include "archive/ui/UnitaRemovibili.h"
#include "common/core/Cursore.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "common/ui/clsDIALOGS.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace archivio
{

namespace
{

QString righe(QString t)
{
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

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

RispostaNuovoNumero ChiediNuovoNumero(QWidget *parent, const QString &domanda)
{
    QMessageBox box(QMessageBox::Question, TitoloProgramma(), righe(domanda),
                    QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sì"));
    box.button(QMessageBox::YesToAll)->setText(QStringLiteral("Sì a &tutte"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&No"));
    box.button(QMessageBox::NoToAll)->setText(QStringLiteral("N&o a tutte"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    switch (EseguiDialogo(box)) {
    case QMessageBox::Yes:
        return RispostaNuovoNumero::Si;
    case QMessageBox::YesToAll:
        return RispostaNuovoNumero::SiATutte;
    case QMessageBox::NoToAll:
        return RispostaNuovoNumero::NoATutte;
    default:
        return RispostaNuovoNumero::No;
    }
}

Interlocutore InterlocutoreRipristino(QWidget *parent)
{
    Interlocutore io;
    io.riprova = [parent](int n, const QString &d) { return ChiediRiprovaErrore(parent, n, d); };
    io.nuovoNumero = [parent](const QString &domanda) { return ChiediNuovoNumero(parent, domanda); };
    io.attenzione = [](const QString &t) { MsgAttenzione(t); };
    io.informazione = [](const QString &t) { MsgInformazione(t); };
    return io;
}

InterlocutoreVecchioFormato InterlocutoreVecchiSalvataggi(QWidget *parent)
{
    InterlocutoreVecchioFormato io;
    static_cast<Interlocutore &>(io) = InterlocutoreRipristino(parent);
    io.scegliUnita = [parent] { return ScegliUnitaRemovibile(parent); };
    io.riprovaAnnulla = [parent](const QString &t) {
        // The first question of the command has no icon; the others ask.
        const bool conIcona = !t.startsWith(QLatin1String("E' necessario indicare"));
        return ChiediRiprovaAnnulla(parent, t, conIcona);
    };
    io.okAnnulla = [parent](const QString &t) {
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
        return Messaggio(QStringLiteral("Non è stata indicata la cartella nella quale salvare i dati.\r"
                                        "Si vuole annullare la procedura?"),
                         strTitoloVersione, 2, true, 0, false,
                         {QStringLiteral(" Si "), QStringLiteral("  No  ")}) == 0;
    };
    io.attenzione = [](const QString &t) { MsgAttenzione(t); };
    io.informazione = [](const QString &t) { MsgInformazione(t); };
    return io;
}

} // namespace archivio
