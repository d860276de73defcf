#pragma once

#include <QString>
#include <stdexcept>

namespace dao {

// An error of the database layer, carrying the Jet/DAO error number that
// callers probe for (3265 item not found, 3031 not a valid password, 3021 no
// current record...) and an Italian description.
class DaoError : public std::runtime_error
{
public:
    DaoError(int number, const QString &description);

    int number() const { return m_number; }
    const QString &description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

// Error numbers the program tests for.
namespace err {
constexpr int InvalidUseOfNull = 94;       // "Uso non valido di Null"
constexpr int TypeMismatch = 13;           // "Tipo non corrispondente"
constexpr int Overflow = 6;                // "Overflow"
constexpr int NoCurrentRecord = 3021;      // "Nessun record corrente."
constexpr int FileNotFound = 3024;         // "Impossibile trovare il file ..."
constexpr int NotValidPassword = 3031;     // "Password non valida."
constexpr int SyntaxError = 3075;          // syntax error in an expression / unsupported construct
constexpr int UpdateWithoutEdit = 3020;    // "Update o CancelUpdate senza AddNew o Edit."
constexpr int FieldTooSmall = 3163;        // "Il campo è troppo piccolo per accettare la quantità di dati"
constexpr int ItemNotFound = 3265;         // "Elemento non trovato in questo insieme."
constexpr int PropertyNotFound = 3270;     // "Proprietà non trovata."
constexpr int NotADatabase = 3343;         // "Formato di database non riconosciuto"
constexpr int DuplicateKey = 3022;         // duplicate value in an index or primary key
constexpr int TableExists = 3010;          // "La tabella ... esiste già."
constexpr int TableNotFound = 3078;        // "Impossibile trovare la tabella o la query di input"
constexpr int FieldRequired = 3314;        // a required field is Null
constexpr int ZeroLengthNotAllowed = 3315; // zero-length text in a field that forbids it
constexpr int NoTransaction = 3034;        // commit or rollback without BeginTrans
constexpr int EngineError = 3146;          // any other engine failure ("Errore ODBC" in Jet terms)
constexpr int NotUpdatable = 3027;         // the file is read-only
constexpr int DiskFull = 3026;             // "Spazio su disco insufficiente"
constexpr int DiskError = 3043;            // a read or write of the disk failed
constexpr int Damaged = 3049;              // the file is damaged or incomplete
constexpr int NoPermission = 3051;         // the file cannot be opened as asked
constexpr int FileInUse = 3045;            // "file già in uso"
constexpr int Locked = 3260;               // another program holds the file's lock
} // namespace err

} // namespace dao
