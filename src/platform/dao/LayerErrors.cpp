// The layer's errors: Jet's numbers with their Italian texts.

#include "platform/dao/Internal.h"

#include "platform/sys/FilePrivati.h"

#include <QFile>
#include <QFileInfo>

namespace dao {
namespace detail {

// Turns error numbers, SQLite result codes and failed file creation into DaoError exceptions with
// Italian messages. errorText() only builds a message, putting `arg` where the text has a place
// for it and ignoring it elsewhere; raise() is the one that throws. makeNewFile() and
// raiseEngine() work out which number fits the failure, add the file or statement concerned, and
// finish through raise(). makeNewFile() returns normally on success, whereas raiseEngine() throws
// on every path.
QString errorText(int number, const QString &arg)
{
    switch (number) {
    case err::Overflow:
        return QStringLiteral("Overflow");
    case err::TypeMismatch:
        return QStringLiteral("Tipo non corrispondente");
    case err::InvalidUseOfNull:
        return QStringLiteral("Uso non valido di Null");
    case err::InvalidArgument:
        return QStringLiteral("Argomento non valido.");
    case err::TableExists:
        return QStringLiteral("La tabella '%1' esiste già.").arg(arg);
    case err::UpdateWithoutEdit:
        return QStringLiteral("Update o CancelUpdate senza AddNew o Edit.");
    case err::NoCurrentRecord:
        return QStringLiteral("Nessun record corrente.");
    case err::DuplicateKey:
        return QStringLiteral("Le modifiche richieste alla tabella non sono state apportate perché avrebbero creato "
                              "valori duplicati nell'indice, nella chiave primaria o nella relazione. Modificare i "
                              "dati nel campo o nei campi che contengono i dati duplicati, rimuovere l'indice o "
                              "ridefinirlo per consentire voci duplicate e riprovare.");
    case err::FileNotFound:
        return QStringLiteral("Impossibile trovare il file '%1'.").arg(arg);
    case err::NotUpdatable:
        return QStringLiteral("Impossibile aggiornare. Database o oggetto di sola lettura.");
    case err::NotValidPassword:
        return QStringLiteral("Password non valida.");
    case err::NoTransaction:
        return QStringLiteral("Tentativo di eseguire il commit o il rollback di una transazione senza averla "
                              "prima iniziata.");
    case err::TooFewParameters:
        return QStringLiteral("Parametri insufficienti. Previsto %1.").arg(arg);
    case err::SyntaxError:
        return QStringLiteral("Errore di sintassi o costrutto non supportato nell'istruzione '%1'.").arg(arg);
    case err::TableNotFound:
        return QStringLiteral("Impossibile trovare la tabella o la query di input '%1'. Verificare che esista e "
                              "che il nome sia stato digitato correttamente.")
            .arg(arg);
    case err::UndefinedFunction:
        return QStringLiteral("Funzione '%1' non definita nell'espressione.").arg(arg);
    case err::UnknownInsertField:
        return QStringLiteral("L'istruzione INSERT INTO contiene il seguente nome di campo sconosciuto: '%1'. "
                              "Verificare che il nome sia stato digitato correttamente e riprovare.")
            .arg(arg);
    case err::EngineError:
        return QStringLiteral("Errore del motore di database: %1").arg(arg);
    case err::FieldTooSmall:
        return QStringLiteral("Il campo è troppo piccolo per accettare la quantità di dati che si è tentato di "
                              "aggiungere. Provare a inserire o incollare una quantità minore di dati.");
    case err::FieldNotUpdatable:
        return QStringLiteral("Impossibile aggiornare il campo '%1'.").arg(arg);
    case err::RecordDeleted:
        return QStringLiteral("Record eliminato.");
    case err::DatabaseExists:
        return QStringLiteral("Il database '%1' esiste già.").arg(arg);
    case err::InvalidOperation:
        return QStringLiteral("Operazione non valida.");
    case err::ItemNotFound:
        return QStringLiteral("Elemento non trovato in questo insieme.");
    case err::PropertyNotFound:
        return QStringLiteral("Proprietà non trovata.");
    case err::FieldInIndex:
        return QStringLiteral("Impossibile eliminare un campo che fa parte di un indice.");
    case 3292:
        return QStringLiteral("Errore di sintassi nella definizione del campo.");
    case err::FieldRequired:
        return QStringLiteral("Il campo '%1' non può contenere un valore Null perché la proprietà Required di "
                              "questo campo è impostata a True. Immettere un valore in questo campo.")
            .arg(arg);
    case err::ZeroLengthNotAllowed:
        return QStringLiteral("Il campo '%1' non può essere una stringa di lunghezza zero.").arg(arg);
    case err::NotADatabase:
        return QStringLiteral("Formato di database '%1' non riconosciuto.").arg(arg);
    case err::ObjectExists:
        return QStringLiteral("Impossibile accodare. Un oggetto con lo stesso nome esiste già nell'insieme.");
    case err::TableDoesNotExist:
        return QStringLiteral("Tabella '%1' inesistente.").arg(arg);
    case err::FieldExists:
        return QStringLiteral("Un campo denominato '%1' esiste già.").arg(arg);
    // A number without a text of its own still gives a message, just "Errore" and the number. That
    // is the case for err::DiskFull, err::Damaged, err::Locked, err::DiskError and
    // err::NoPermission, so raiseEngine() always passes its own wording with them.
    default:
        return QStringLiteral("Errore %1").arg(number);
    }
}

// An empty text falls back to the standard message for the number, built without an argument. For
// errors whose message names a table, field or file, pass errorText(number, name) instead, or the
// name will be missing.
void raise(int number, const QString &text)
{
    throw DaoError(number, text.isEmpty() ? errorText(number) : text);
}

// Creation is attempted first and the causes are looked into only after it fails, so the checks
// below choose the error but never decide whether the file gets made. On success the local QFile
// closes itself on return and the file stays on disk.
void makeNewFile(const QString &path)
{
    QFile file(path);
    QString why;
    if (sys::apriFileNuovo(file, &why))
        return;
    bool link = false;
    // A non-empty answer means something already occupies the path. For a link the reason given by
    // the failed opening is shown in place of the usual "already exists" text.
    if (!sys::cosaStaAlPosto(path, &link).isEmpty())
        raise(err::DatabaseExists, link ? why : errorText(err::DatabaseExists, path));
    // The outer QFileInfo looks at the parent folder: for dati/nuovo.db it checks dati. A missing
    // parent, or one that is not a folder, is reported as a path not found.
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        raise(err::FileNotFound, errorText(err::FileNotFound, path));
    // The folder exists and the place is free, so creation itself was refused. Should `why` be
    // empty, raise() supplies the standard text for this number.
    raise(err::NotUpdatable, why);
}

// Starts in lower case because raiseEngine() appends it after a colon; it is not a complete
// message by itself.
QString occupatoDaUnCollega()
{
    // Only a program's own connection holds the file long enough for the
    // engine to give up waiting: in a network installation, a colleague's
    // work on another workstation (a save, a restore, a start's upgrade).
    return QStringLiteral("è in corso il lavoro di un collega su un'altra postazione. Attendere che termini e "
                          "riprovare.");
}

// Call this only after a failure: a code of 0 matches no case and would still raise a general
// engine error. `path` and `sql` may be empty, and the closing lines choose the wording
// accordingly.
void raiseEngine(int rc, const QString &path, const QString &sql)
{
    const QString file = QStringLiteral("\"%1\"").arg(path);
    // The low byte of an extended SQLite code is its primary code, so variants share a case:
    // SQLITE_BUSY_SNAPSHOT, 517, gives 5, which is SQLITE_BUSY. The cases need no break because
    // raise() always throws.
    switch (rc & 0xff) {
    case SQLITE_FULL:
        raise(err::DiskFull, QStringLiteral("Spazio su disco insufficiente: il disco che contiene il file %1 è pieno.")
                                 .arg(file));
    case SQLITE_CORRUPT:
        raise(err::Damaged, QStringLiteral("Il file %1 è danneggiato.").arg(file));
    case SQLITE_NOTADB:
        // Passes the bare path, as this message already puts quotes around its argument.
        raise(err::NotADatabase, errorText(err::NotADatabase, path));
    case SQLITE_READONLY:
        raise(err::NotUpdatable, QStringLiteral("Impossibile aggiornare: il file %1 è di sola lettura.").arg(file));
    case SQLITE_BUSY:
    case SQLITE_PROTOCOL:
        // Giving arg() both strings at once fills the places in a single pass, so a path that
        // itself contains %2 is left intact.
        raise(err::Locked, QStringLiteral("Impossibile aggiornare il file %1: %2").arg(file, occupatoDaUnCollega()));
    // Shares its number with the busy case, so code that catches the error can tell the two apart
    // only by the text.
    case SQLITE_LOCKED:
        // A table of this same connection is still being read.
        raise(err::Locked, QStringLiteral("Impossibile aggiornare il file %1: una sua tabella è ancora in lettura.")
                               .arg(file));
    case SQLITE_IOERR:
    case SQLITE_NOLFS:
        raise(err::DiskError, QStringLiteral("Errore di lettura o scrittura sul disco che contiene il file %1.").arg(file));
    case SQLITE_CANTOPEN: {
        // A write needs a journal beside the file: a folder that cannot be
        // written refuses it.
        const QFileInfo cartella(QFileInfo(path).absolutePath());
        // isWritable() is also false for a folder that does not exist, so exists() keeps a missing
        // folder from being described as read-only. With an empty path there is no folder to
        // blame, and the general message below is used.
        if (!path.isEmpty() && cartella.exists() && !cartella.isWritable())
            raise(err::NotUpdatable, QStringLiteral("Impossibile aggiornare il file %1: la cartella \"%2\" è di sola "
                                                    "lettura.")
                                         .arg(file, cartella.absoluteFilePath()));
        raise(err::NoPermission, QStringLiteral("Impossibile aprire il file %1 o il suo file di appoggio.").arg(file));
    }
    case SQLITE_PERM:
    case SQLITE_AUTH:
        raise(err::NoPermission,
              QStringLiteral("Non si dispone dell'autorizzazione per usare il file %1.").arg(file));
    case SQLITE_NOMEM:
        raise(7, QStringLiteral("Memoria insufficiente."));
    case SQLITE_TOOBIG:
        // No text is passed, so raise() takes the standard one, which needs no argument.
        raise(err::FieldTooSmall);
    case SQLITE_INTERRUPT:
    case SQLITE_ABORT:
        raise(err::EngineError, QStringLiteral("Operazione sul file %1 interrotta.").arg(file));
    default:
        break;
    }
    // The statement says more than the file name, so it is preferred when there is one. It is
    // filled in last, after the code: a LIKE '%1' inside the SQL is therefore not taken for a
    // place to fill.
    if (!sql.isEmpty())
        raise(err::EngineError, QStringLiteral("Errore del motore di database (codice %1) nell'istruzione: %2")
                                    .arg(rc & 0xff)
                                    .arg(sql));
    if (path.isEmpty())
        raise(err::EngineError, QStringLiteral("Errore del motore di database (codice %1).").arg(rc & 0xff));
    // Reached only with a path and no statement. Like the two messages before it, it shows the
    // primary code, not the extended one.
    raise(err::EngineError, QStringLiteral("Errore del motore di database (codice %1) sul file %2.").arg(rc & 0xff).arg(file));
}

} // namespace detail
} // namespace dao
