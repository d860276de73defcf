#include "common/ui/TastiFunzione.h"
#include "common/core/Agganci.h"
#include "common/core/Programma.h"

#include "common/ui/Guida.h"
#include "common/ui/Messaggi.h"
#include "platform/sys/Desktop.h"
#include "platform/sys/FilePrivati.h"
#include "platform/sys/Processes.h"
#include "platform/sys/Settings.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace {

struct Registro
{
    std::function<void(const QString &)> conversione;
    std::function<void(int, QWidget *)> sceltaTassi;
    std::function<void()> tassoUsura;
    std::function<bool(const QString &)> avvia;
    std::function<bool(const QString &)> apriTesto;
};

Registro &registro()
{
    static Registro r;
    return r;
}

// The hooks the start-up wiring fills.
[[maybe_unused]] const bool agganciDichiarati = agganci::Dichiara({
    {QStringLiteral("tasti funzione: conversione (F5)"), [] { return bool(registro().conversione); }},
    {QStringLiteral("tasti funzione: tassi e indici (F8, F9)"), [] { return bool(registro().sceltaTassi); }},
    {QStringLiteral("tasti funzione: tassi d'usura (F10)"), [] { return bool(registro().tassoUsura); }},
});

const char *const kTastiDaiCampi = "vestroTastiFunzioneDaiCampi";

// A text box accepts the release of every key, function keys included, so
// the window around it would never hear F4, F5, F6, F11 or F12 while the
// user types there. The box has no use for them: in the windows that asked,
// the release goes on to the box's parents, the same event as it came, so
// that other filters can tell it is the one they have seen.
class InoltroTastiFunzione : public QObject
{
  public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyRelease)
            return false;
        const int tasto = static_cast<QKeyEvent *>(e)->key();
        if (tasto < Qt::Key_F1 || tasto > Qt::Key_F12)
            return false;
        auto *campo = qobject_cast<QLineEdit *>(o);
        if (!campo || campo->isWindow() || !campo->parentWidget() || !richiesto(campo))
            return false;
        QCoreApplication::sendEvent(campo->parentWidget(), e);
        e->accept(); // taken: the delivery it came from climbs no further
        return true;
    }

  private:
    // A window inside the main window is served by the main window's
    // shortcuts, which act on the press: the release would act a second time.
    static bool richiesto(const QWidget *campo);
};

// The window the key came from is an MDI child when an MDI sub-window holds
// it. The search stops at the first window on the way up: a modal window
// opened over a child (a result window, a case window's calculator) is a
// window of its own, whatever its owner is.
bool figlioDellaPrincipale(const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        if (qobject_cast<const QMdiSubWindow *>(p))
            return true;
        if (p->isWindow())
            return false;
    }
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

// `nonTrovato` is what the user reads when the program is not on the
// computer (by default "Non trovo" and the program's name).
bool avvia(const QString &programma, const QStringList &argomenti = {}, const QString &nonTrovato = {})
{
    if (registro().avvia)
        return registro().avvia(programma);
    QString errore;
    switch (sys::startDetached(programma, argomenti, &errore)) {
    case sys::StartResult::Ok: return true;
    case sys::StartResult::NotFound:
        MsgAttenzione(nonTrovato.isEmpty() ? QStringLiteral("Non trovo \"") + programma + QLatin1Char('"') : nonTrovato);
        break;
    case sys::StartResult::Failed: MsgAttenzione(errore); break;
    }
    return false;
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

QString ProgrammaCalcolatrice()
{
    return scegli(QStringLiteral("Calcolatrice"), CalcolatriciPredefinite());
}

QString MessaggioCalcolatriceAssente(const QString &programma)
{
    return QStringLiteral("Nessun programma di calcolatrice trovato su questo computer "
                          "(si può installare, ad esempio, \"%1\")")
        .arg(programma);
}

QString FileBloccoNote()
{
    // Beside the archive, with everything else the program writes.
    return QDir(CartellaProgramma()).filePath(QStringLiteral("Blocco note.txt"));
}

bool ApriFileTesto(const QString &file)
{
    // An editor named in the settings comes first; otherwise the desktop's
    // own application for text files.
    const QString editor = GetSetting(QStringLiteral("Preferenze"), QStringLiteral("EditorTesti"));
    if (!editor.trimmed().isEmpty())
        return avvia(editor, {file});
    const bool aperto = registro().apriTesto
                            ? registro().apriTesto(file)
                            : sys::hasApplicationFor(file) && sys::openDocument(file);
    if (!aperto)
        MsgAttenzione(QStringLiteral("Nessun programma disponibile per aprire i file di testo (\"%1\")")
                          .arg(QDir::toNativeSeparators(file)));
    return aperto;
}

void ApriBloccoNote()
{
    const QString file = FileBloccoNote();
    QDir().mkpath(QFileInfo(file).absolutePath());
    // The editor writes the file it is given: never one a link in its place
    // points to. A link there goes aside and a new notes file is made.
    QString perche, messo;
    if (!sys::assicuraFile(file, &perche, &messo)) {
        MsgAttenzione(perche);
        return;
    }
    if (!messo.isEmpty())
        MsgAttenzione(sys::testoCollegamentoMessoDaParte(file, messo) +
                      QStringLiteral("\n\nIl blocco note è stato creato nuovo nella cartella \"%1\".")
                          .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath())));
    ApriFileTesto(file);
}

void RegistraConversione(std::function<void(const QString &)> f)
{
    registro().conversione = std::move(f);
}

void RegistraSceltaTassiDaVisualizzare(std::function<void(int, QWidget *)> f)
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

void ImpostaApriFileTesto(std::function<bool(const QString &)> f)
{
    registro().apriTesto = std::move(f);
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
    if (codiceTasto == 115 && !figlio) {
        const QString calcolatrice = ProgrammaCalcolatrice();
        avvia(calcolatrice, {}, MessaggioCalcolatriceAssente(calcolatrice));
    }
    if (codiceTasto == 116) {
        MostraConversione(figlio ? QStringLiteral("Modeless") : QStringLiteral("Modal"));
        codiceTasto = 0;
    }
    if (codiceTasto == 117 && !figlio)
        ApriBloccoNote();
    if (codiceTasto == 119 || codiceTasto == 120) {
        if (registro().sceltaTassi)
            registro().sceltaTassi(codiceTasto == 119 ? 1 : 0, finestra);
        codiceTasto = 0;
    }
    if (codiceTasto == 121 && registro().tassoUsura)
        registro().tassoUsura();
}

bool InoltroTastiFunzione::richiesto(const QWidget *campo)
{
    for (const QWidget *p = campo->parentWidget(); p; p = p->parentWidget()) {
        if (p->property(kTastiDaiCampi).toBool())
            return !figlioDellaPrincipale(p);
        if (p->isWindow())
            return false;
    }
    return false;
}

void TastiFunzioneDaiCampi(QWidget *finestra)
{
    static QPointer<InoltroTastiFunzione> filtro;
    if (!filtro && QCoreApplication::instance()) {
        filtro = new InoltroTastiFunzione(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filtro);
    }
    finestra->setProperty(kTastiDaiCampi, true);
}
