#include "Carattere.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

void ImpostaCarattereProgramma()
{
    const QString famiglia = QStringLiteral("Liberation Sans");
    // Without the package the desktop's own font is the better choice than
    // a substitute picked by name.
    if (!QFontDatabase::hasFamily(famiglia))
        return;
    QFont f = QApplication::font();
    f.setFamily(famiglia);
    f.setPointSize(9);
    QApplication::setFont(f);
}
