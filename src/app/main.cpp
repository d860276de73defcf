#include "app/Main.h"
#include "mainwindow/MDIMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The main window decides when the program ends.
    app.setQuitOnLastWindowClosed(false);
    const int esito = Main();
    if (esito != 0 || !MDIMain::Istanza())
        return esito;
    return app.exec();
}
