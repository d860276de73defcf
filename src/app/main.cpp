#include "app/Main.h"
#include "common/ui/Carattere.h"
#include "common/ui/Stile.h"
#include "common/ui/TastiAccesso.h"
#include "common/ui/TastoInvio.h"
#include "mainwindow/ui/MDIMain.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    ApplicazioneVestro app(argc, argv);
    InstallaInvioSulPulsante(app);
    InstallaTastiAccesso(app);
    ImpostaCarattereProgramma();
    ImpostaStileProgramma();
    // The standard buttons and file dialogs speak Italian like the rest of
    // the program, whatever the desktop's language.
    QTranslator traduzioneQt;
    if (traduzioneQt.load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&traduzioneQt);
    // The main window decides when the program ends.
    app.setQuitOnLastWindowClosed(false);
    const int esito = Main();
    if (esito != 0 || !MDIMain::Istanza())
        return esito;
    return app.exec();
}
