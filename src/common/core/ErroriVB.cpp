/*
 * Turns an error number into its Italian text and throws it as a dao::DaoError. Callers use errore
 * to raise, or descrizione alone when they report without raising, as UnisciFile does.
 */
#include "common/core/ErroriVB.h"

namespace vb {

QString descrizione(int numero)
{
    switch (numero) {
    case InvalidArgument: return QStringLiteral("Chiamata di routine o argomento non valido");
    case Overflow: return QStringLiteral("Overflow");
    case TypeMismatch: return QStringLiteral("Tipo non corrispondente");
    case FileNotFound: return QStringLiteral("Impossibile trovare il file");
    case PathFileAccess: return QStringLiteral("Errore di accesso al percorso/file");
    case PathNotFound: return QStringLiteral("Impossibile trovare il percorso");
    // A number without a text of its own still gets one, for example "Errore 9".
    default: return QStringLiteral("Errore %1").arg(numero);
    }
}

void errore(int numero, const QString &dettaglio)
{
    QString d = descrizione(numero);
    // The detail, often a path, follows the fixed text after a colon; the number stays the thing
    // to test.
    if (!dettaglio.isEmpty())
        d += QStringLiteral(": ") + dettaglio;
    throw dao::DaoError(numero, d);
}

} // namespace vb
