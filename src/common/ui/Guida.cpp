#include "common/ui/Guida.h"

#include "common/core/COpSysInfo.h"
#include "common/core/Programma.h"
#include "common/ui/Messaggi.h"
#include "platform/sys/Desktop.h"

#include <QFileInfo>

namespace {

std::function<bool(const QString &)> &apriDocumento()
{
    static std::function<bool(const QString &)> f;
    return f;
}

bool apri(const QString &percorso)
{
    return apriDocumento() ? apriDocumento()(percorso) : sys::openDocument(percorso);
}

QString cartellaGuida()
{
    return CartellaProgramma() + QStringLiteral("/Guida/");
}

// The file itself, or a PDF/HTML edition of it with the same name.
QString fileDisponibile(const QString &percorso)
{
    if (QFileInfo::exists(percorso))
        return percorso;
    const QString base = percorso.left(percorso.lastIndexOf(QLatin1Char('.')));
    for (const char *ext : {".pdf", ".html", ".htm"})
        if (QFileInfo::exists(base + QLatin1String(ext)))
            return base + QLatin1String(ext);
    if (QFileInfo::exists(base + QStringLiteral("/index.html")))
        return base + QStringLiteral("/index.html");
    return QString();
}

void apriGuida(const QString &nome)
{
    const bool win95 = objSistemaOperativo && objSistemaOperativo->Platform() == QLatin1String("Windows 95");
    const QString percorso = cartellaGuida() + nome + (win95 ? QStringLiteral(".hlp") : QStringLiteral(".chm"));
    const QString file = fileDisponibile(percorso);
    if (file.isEmpty()) {
        MsgAttenzione(QStringLiteral("Non trovo il file \"") + percorso + QLatin1Char('"'));
        return;
    }
    apri(file);
}

} // namespace

void ImpostaApriDocumento(std::function<bool(const QString &)> f)
{
    apriDocumento() = std::move(f);
}

void ApriGuidaDottrina(QWidget *)
{
    apriGuida(QStringLiteral("Dottrina"));
}

void ApriGuidaGiurisprudenza(QWidget *)
{
    apriGuida(QStringLiteral("Giurisprudenza"));
}

QString PercorsoGuida(const QString &tipoFinestra)
{
    const QString percorso = cartellaGuida() + QStringLiteral("Zudadar_Azizuzoze.chm");
    if (fileDisponibile(percorso).isEmpty()) {
        MsgAttenzione(QStringLiteral("Non trovo il file \"") + percorso + QLatin1Char('"'));
        return QString();
    }
    return percorso + QLatin1Char('>') + tipoFinestra;
}

void MostraGuida(const QString &tipoFinestra)
{
    const QString p = PercorsoGuida(tipoFinestra);
    if (!p.isEmpty())
        apri(fileDisponibile(p.section(QLatin1Char('>'), 0, 0)));
}

void MostraGuidaContesto(QWidget *, const QString &tipoFinestra, int)
{
    MostraGuida(tipoFinestra);
}
