#include "common/ui/TastiFunzione.h"

#include "common/ui/Guida.h"
#include "common/ui/Messaggi.h"
#include "platform/sys/Processes.h"
#include "platform/sys/Settings.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace {

struct Registro
{
    std::function<void(const QString &)> conversione;
    std::function<void(int)> sceltaTassi;
    std::function<void()> tassoUsura;
    std::function<bool(const QString &)> avvia;
};

Registro &registro()
{
    static Registro r;
    return r;
}

bool figlioDellaPrincipale(const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (qobject_cast<const QMdiSubWindow *>(p))
            return true;
    return false;
}

QString scegli(const QString &chiave, const QStringList &predefiniti)
{
    const QString impostato = GetSetting(QStringLiteral("Preferenze"), chiave);
    if (!impostato.isEmpty())
        return impostato;
    for (const QString &p : predefiniti)
        if (!sys::findProgram(p).isEmpty())
            return p;
    return predefiniti.value(0);
}

void avvia(const QString &programma)
{
    if (registro().avvia) {
        registro().avvia(programma);
        return;
    }
    QString errore;
    switch (sys::startDetached(programma, {}, &errore)) {
    case sys::StartResult::Ok: break;
    case sys::StartResult::NotFound: MsgAttenzione(QStringLiteral("Non trovo \"") + programma + QLatin1Char('"')); break;
    case sys::StartResult::Failed: MsgAttenzione(errore); break;
    }
}

} // namespace

QStringList CalcolatriciPredefinite()
{
#ifdef Q_OS_WIN
    return {QStringLiteral("calc.exe")};
#else
    return {QStringLiteral("gnome-calculator"), QStringLiteral("galculator"), QStringLiteral("kcalc"),
            QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
#endif
}

QStringList EditorPredefiniti()
{
#ifdef Q_OS_WIN
    return {QStringLiteral("notepad.exe")};
#else
    return {QStringLiteral("mousepad"), QStringLiteral("gedit"), QStringLiteral("gnome-text-editor"),
            QStringLiteral("kate"), QStringLiteral("pluma"), QStringLiteral("xed"), QStringLiteral("leafpad")};
#endif
}

QString ProgrammaCalcolatrice()
{
    return scegli(QStringLiteral("Calcolatrice"), CalcolatriciPredefinite());
}

QString ProgrammaEditorTesti()
{
    return scegli(QStringLiteral("EditorTesti"), EditorPredefiniti());
}

void RegistraConversione(std::function<void(const QString &)> f)
{
    registro().conversione = std::move(f);
}

void RegistraSceltaTassiDaVisualizzare(std::function<void(int)> f)
{
    registro().sceltaTassi = std::move(f);
}

void RegistraVisTassoUsura(std::function<void()> f)
{
    registro().tassoUsura = std::move(f);
}

void ImpostaAvvioProgrammi(std::function<bool(const QString &)> f)
{
    registro().avvia = std::move(f);
}

void MostraConversione(const QString &modo)
{
    if (!registro().conversione)
        return;
    try {
        registro().conversione(modo);
    } catch (...) {
        // The converter's own errors never reach the window that pressed the key.
    }
}

void GestisciTastiFunzione(int &codiceTasto, int statoMaiuscole, QWidget *finestra)
{
    if (statoMaiuscole != 0)
        return;
    if (codiceTasto == 113)
        ApriGuidaDottrina(finestra);
    if (codiceTasto == 114)
        ApriGuidaGiurisprudenza(finestra);
    const bool figlio = figlioDellaPrincipale(finestra);
    if (codiceTasto == 115 && !figlio)
        avvia(ProgrammaCalcolatrice());
    if (codiceTasto == 116) {
        MostraConversione(figlio ? QStringLiteral("Modeless") : QStringLiteral("Modal"));
        codiceTasto = 0;
    }
    if (codiceTasto == 117 && !figlio)
        avvia(ProgrammaEditorTesti());
    if (codiceTasto == 119 || codiceTasto == 120) {
        if (registro().sceltaTassi)
            registro().sceltaTassi(codiceTasto == 119 ? 1 : 0);
        codiceTasto = 0;
    }
    if (codiceTasto == 121 && registro().tassoUsura)
        registro().tassoUsura();
}
