/*
 * Opens the operating manual and answers requests for the two absent guides with a message. The
 * manual's entry points differ only in the anchor and owner they pass on to one helper, which
 * hands the anchor to a replacement function if one is set, or else checks the file and opens the
 * help window.
 */
#include "common/ui/Guida.h"

#include "common/core/Programma.h"
#include "common/ui/FinestraGuida.h"
#include "common/ui/Messaggi.h"

#include <QFileInfo>

namespace
{

std::function<void(const QString &)> &sostituto()
{
    // Built at the first call, so it is ready even if used while other globals are still being
    // initialised.
    static std::function<void(const QString &)> f;
    return f;
}

void mostra(QWidget *proprietario, const QString &argomento)
{
    // Tested before the path is looked up: with a replacement set, a missing manual raises no
    // warning.
    if (sostituto()) {
        sostituto()(argomento);
        return;
    }
    const QString percorso = PercorsoGuida();
    if (!percorso.isEmpty())
        FinestraGuida::Mostra(percorso, argomento, proprietario);
}

} // namespace

void ImpostaMostraManuale(std::function<void(const QString &)> f)
{
    sostituto() = std::move(f);
}

QString MessaggioGuidaAssente(const QString &guida)
{
    return QStringLiteral("La guida \"") + guida +
           QStringLiteral("\" non fa parte di questa versione del programma.\r"
                          "Per l'uso del programma si può consultare il Manuale operativo (tasto F1).");
}

void ApriGuidaDottrina(QWidget *)
{
    MsgInformazione(MessaggioGuidaAssente(QStringLiteral("Dottrina")), false);
}

void ApriGuidaGiurisprudenza(QWidget *)
{
    MsgInformazione(MessaggioGuidaAssente(QStringLiteral("Giurisprudenza")), false);
}

QString PercorsoGuida()
{
    const QString percorso = CartellaRisorse() + QStringLiteral("/Guida/Manuale/index.html");
    if (!QFileInfo::exists(percorso)) {
        // The warning is given here, so a caller need only test for an empty path.
        MsgAttenzione(QStringLiteral("Non trovo il file \"") + percorso + QLatin1Char('"'));
        return QString();
    }
    return percorso;
}

void MostraGuida(const QString &)
{
    mostra(nullptr, QString());
}

void MostraGuidaContesto(QWidget *proprietario, const QString &, int contesto)
{
    // Context 12 becomes the anchor "12"; zero or a negative number gives the empty anchor, the
    // manual's start.
    mostra(proprietario, contesto > 0 ? QString::number(contesto) : QString());
}

void MostraGuidaArgomento(QWidget *proprietario, const QString &argomento)
{
    mostra(proprietario, argomento);
}
