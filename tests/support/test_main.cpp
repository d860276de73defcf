#include "common/ui/TastiAccesso.h"
#include "common/ui/TastoInvio.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// One QApplication for the whole test program: widgets need it, and the
// offscreen platform lets them run without a display.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A home of its own for every test process: what the program writes under
    // the user's folders (data folder, settings, window geometry) never meets
    // the developer's files or another test running at the same time.
    QTemporaryDir casa;
    if (casa.isValid()) {
        qputenv("HOME", casa.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
    }
    QApplication app(argc, argv);
    // Every window of the program gets Enter on its buttons and the letters
    // of its child windows from here, as the program's own main gives them.
    InstallaInvioSulPulsante(app);
    InstallaTastiAccesso(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
