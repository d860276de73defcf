/*
 * Gives the case windows their shared services: help, icon, archive errors and a way to open the
 * case window. That window is reached through a function stored by RegistraFinestraPratica, so
 * nothing here depends on its class. The function has to be registered before the first
 * MostraFinestraPratica, which does nothing while none is stored.
 */
#include "casefile/management/ui/SupportoGestione.h"
#include "common/core/Agganci.h"

#include "common/core/Programma.h"
#include "common/dbhelpers/ChiaviPratiche.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/ui/Guida.h"
#include "common/ui/Messaggi.h"
#include "platform/dao/DaoError.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QWidget>

namespace gestione
{

namespace
{

// A local static is created at first use, so it is ready even for code that runs during static
// initialisation.
ApriFinestraPraticaFn &finestraPratica()
{
    static ApriFinestraPraticaFn f;
    return f;
}

// The hooks the start-up wiring fills.
[[maybe_unused]] const bool agganciDichiarati = agganci::Dichiara({
    {QStringLiteral("pratiche: finestra della pratica"), [] { return bool(finestraPratica()); }},
});

} // namespace

// The buttons are shown whenever the preference cannot be had: no archive, a null value or a
// failed read.
bool MostraPulsantiAiuto()
{
    try {
        if (!dbArchivio)
            return true;
        const dao::Variant v = LeggiPreferenza(QStringLiteral("MostraPulsantiAiuto"), dao::Variant(true));
        return v.isNull() ? true : v.toBool();
    } catch (const std::exception &) {
        return true;
    }
}

void ApriGuida(QWidget *finestra, int contesto)
{
    MostraGuidaContesto(finestra, QStringLiteral("main"), contesto);
}

void RegistraFinestraPratica(ApriFinestraPraticaFn apri)
{
    finestraPratica() = std::move(apri);
}

void MostraFinestraPratica(QWidget *padre, const QString &stato, const QString &chiave,
                           bool stampaDirettamente)
{
    if (finestraPratica())
        finestraPratica()(padre, stato, chiave, stampaDirettamente);
}

void MostraErroreArchivio(const std::exception &e)
{
    // The order goes from the special case to the general: read-only notice, refused write,
    // numbered database error, then the plain text of whatever else was thrown.
    if (MostraAvvisoSolaLettura(e))
        return;
    // A write the program refuses itself says why in words alone.
    if (const auto *c = dynamic_cast<const ScritturaRifiutata *>(&e)) {
        MsgAttenzione(c->description());
        return;
    }
    if (const auto *d = dynamic_cast<const dao::DaoError *>(&e))
        MsgErrore(QStringLiteral("Errore #%1 - %2").arg(d->number()).arg(d->description()));
    else
        MsgErrore(QString::fromLocal8Bit(e.what()));
}

void ImpostaIcona(QWidget *finestra)
{
    const QString icona = QDir(CartellaRisorse()).filePath(QStringLiteral("iconaRiv.ico"));
    // Without the icon file the window keeps the icon it has.
    if (QFile::exists(icona))
        finestra->setWindowIcon(QIcon(icona));
}

} // namespace gestione
