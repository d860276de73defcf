#include "archive/backup/Backup.h"
#include "archive/backup/ComandoBackup.h"

#include "common/core/ErroriVB.h"
#include "common/core/File.h"
#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/Recordset.h"
#include "platform/sys/Cartelle.h"
#include "platform/sys/FilePrivati.h"
#include "startup/schema/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

using dao::DaoError;
using dao::Params;
using dao::RecordsetType;
using dao::Variant;

namespace archivio
{

Backup *objBackup = nullptr;

namespace
{

constexpr int kSpazioInsufficiente = 6310;

// A backup onto a medium or share that refuses writing: what the user chose
// is named, and the archive, which nothing touched, is not.
[[noreturn]] void cartellaNonScrivibile(const QString &cartella)
{
    throw DaoError(vb::PathFileAccess,
                   QStringLiteral("Impossibile scrivere nella cartella \"%1\": la cartella non è scrivibile (per "
                                  "esempio una chiavetta protetta dalla scrittura o una cartella condivisa in sola "
                                  "lettura). Scegliere un'altra cartella; l'archivio delle pratiche non è stato "
                                  "toccato.")
                       .arg(QDir::toNativeSeparators(cartella)));
}

// Halves to even, as the rounding of the older system.
qint64 arrotondaPari(double x)
{
    return qint64(std::nearbyint(x));
}

} // namespace

Backup::Backup() = default;

Backup::~Backup()
{
    if (m_db)
        m_db->close();
    if (objBackup == this)
        objBackup = nullptr;
}

void Backup::richiedi(bool impostata, int numero, const char *proprieta) const
{
    if (!impostata)
        throw DaoError(
            numero,
            QStringLiteral("Non è stata impostata la proprietà \"%1\"").arg(QLatin1String(proprieta)));
}

bool Backup::registraEsito(const std::function<void()> &passo)
{
    try {
        passo();
        m_ok = true;
        m_errore.clear();
    } catch (const DaoError &e) {
        m_ok = false;
        m_errore = e.description();
    }
    return m_ok;
}

void Backup::controllaNomeTabella() const
{
    if (!NomeSqlValido(m_tabella))
        throw DaoError(dao::err::SyntaxError,
                       QStringLiteral("Nome di tabella non valido: %1").arg(m_tabella));
}

QString Backup::testoData(const QDateTime &dt)
{
    if (dt.time() == QTime(0, 0))
        return dt.toString(QStringLiteral("dd/MM/yyyy"));
    return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

void Backup::apri(const QString &percorso)
{
    m_db = dao::Database::open(percorso, m_password);
}

void Backup::setDB(const QString &percorso)
{
    richiedi(!m_tabella.isEmpty(), 6301, "setTable");
    if (m_db) {
        m_db->close();
        m_db.reset();
    }
    apri(percorso);
    bool presente = false;
    try {
        presente = NomeSqlValido(m_tabella) && m_db->hasTable(m_tabella);
    } catch (...) {
        presente = false;
    }
    if (!presente)
        createTable();
}

void Backup::createTable()
{
    registraEsito([&] {
        controllaNomeTabella();
        // The catalogue's layout is the program's own; its numbers start at 0
        // and the folder may be an empty text.
        dao::TableDef def = DefinizioneTabella(QStringLiteral("Salvataggi"));
        def.name = m_tabella;
        for (dao::FieldDef &f : def.fields) {
            if (f.type == dao::JetType::Long || f.type == dao::JetType::Byte)
                f.defaultValue = f.type == dao::JetType::Byte ? Variant::byte(0) : Variant(0);
            if (f.name == QLatin1String("Percorso"))
                f.allowZeroLength = true;
        }
        m_db->createTable(def);
    });
}

QStringList Backup::getBackups()
{
    richiedi(!m_tabella.isEmpty(), 6301, "setTable");
    richiedi(m_db != nullptr, 6303, "setDB");
    QStringList righe;
    const bool letti = registraEsito([&] {
        controllaNomeTabella();
        // Only the two directions reach the statement.
        const QString direzione = m_ordine.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0
                                      ? QStringLiteral("DESC")
                                      : QStringLiteral("ASC");
        auto rs = m_db->OpenRecordset(
            QStringLiteral("SELECT * FROM %1 ORDER BY Data %2;").arg(m_tabella, direzione),
            RecordsetType::Snapshot);
        m_found = false;
        while (!rs->eof()) {
            m_found = true;
            const Variant data = rs->Fields(QStringLiteral("Data"));
            righe << QString::number(dao::nzLong(rs->Fields(QStringLiteral("IDBackup")))) + QLatin1Char('|') +
                         (data.isNull() ? QString() : testoData(data.toDateTime())) + QLatin1Char('|') +
                         dao::nzString(rs->Fields(QStringLiteral("Percorso"))) + QLatin1Char('|') +
                         QString::number(dao::nzLong(rs->Fields(QStringLiteral("Pratiche")))) +
                         QLatin1Char('|') +
                         QString::number(dao::nzLong(rs->Fields(QStringLiteral("Versione_Major")))) +
                         QLatin1Char('.') +
                         QString::number(dao::nzLong(rs->Fields(QStringLiteral("Versione_Minor")))) +
                         QLatin1Char('.') +
                         QString::number(dao::nzLong(rs->Fields(QStringLiteral("Versione_Revision"))));
            rs->MoveNext();
        }
    });
    if (!letti) {
        righe.clear();
        m_found = false;
    }
    return righe;
}

long Backup::nextID()
{
    return ProssimoID(*m_db, m_tabella, QStringLiteral("IDBackup"));
}

void Backup::save()
{
    richiedi(!m_tabella.isEmpty(), 6301, "setTable");
    richiedi(m_db != nullptr, 6303, "setDB");
    richiedi(!m_versione.isEmpty(), 6309, "versione");
    registraEsito([&] {
        controllaNomeTabella();
        const QStringList parti = m_versione.split(QLatin1Char('.'));
        auto numero = [&parti](int i) -> Variant {
            bool ok = false;
            const int n = parti.value(i).trimmed().toInt(&ok);
            if (!ok)
                throw DaoError(dao::err::TypeMismatch, QStringLiteral("Tipo non corrispondente"));
            return Variant(n);
        };
        const long id = nextID();
        m_db->Execute(QStringLiteral("INSERT INTO %1 (IDBackup, Data, Percorso, Pratiche, Versione_Major, "
                                     "Versione_Minor, Versione_Revision) VALUES (?, ?, ?, ?, ?, ?, ?);")
                          .arg(m_tabella),
                      Params{Variant(qint64(id)), Variant(m_data.addMSecs(-m_data.time().msec())),
                             Variant(m_base + QLatin1Char('/') + m_backupFolder), Variant(qint64(m_pratiche)),
                             numero(0), numero(1), numero(2)},
                      true);
    });
}

long Backup::getPratiche()
{
    auto rs = m_db->OpenRecordset(QStringLiteral("SELECT COUNT(*) as NumeroPratiche FROM Dati;"),
                                  RecordsetType::Snapshot);
    return long(dao::nzLong(rs->Fields(QStringLiteral("NumeroPratiche"))));
}

void Backup::selectBaseFolder()
{
    registraEsito([&] {
        const QString titolo =
            m_restore ? QStringLiteral("Selezionare una cartella da cui ripristinare i dati di Vestro")
                      : QStringLiteral("Selezionare una cartella in cui salvare i dati di Vestro");
        m_base = sfogliaCartella ? sfogliaCartella(titolo) : QString();
        m_base = sys::senzaSeparatoreFinale(m_base);
        if (!m_sourceFile.isEmpty() && !m_base.isEmpty()) {
            const qint64 libero = std::max<qint64>(0, SpazioLiberoUnita(m_base)) / 1024;
            const qint64 dimensione = arrotondaPari(double(QFileInfo(m_sourceFile).size()) / 1024.0);
            if (dimensione >= libero)
                throw DaoError(kSpazioInsufficiente,
                               QStringLiteral("Non c'è spazio sufficiente sull'unità selezionata"));
        }
    });
}

QString Backup::cartellaBackup() const
{
    return m_base + QLatin1Char('/') + m_backupFolder;
}

int Backup::countFiles()
{
    richiedi(!m_backupFolder.isEmpty(), 6304, "backupFolder");
    richiedi(!m_backupFile.isEmpty(), 6305, "backupFile");
    const QString stem = m_backupFile.left(m_backupFile.size() - 4);
    const QString ext = m_backupFile.right(4);
    return int(QDir(cartellaBackup()).entryList({stem + QLatin1Char('*') + ext}, QDir::Files).size());
}

bool Backup::backupFolderExists()
{
    richiedi(!m_backupFolder.isEmpty(), 6304, "backupFolder");
    richiedi(!m_base.isEmpty(), 6307, "baseFolder");
    return QFileInfo::exists(cartellaBackup());
}

void Backup::createBackupFolder()
{
    richiedi(!m_backupFolder.isEmpty(), 6304, "backupFolder");
    richiedi(!m_base.isEmpty(), 6307, "baseFolder");
    if (!QDir(m_base).mkdir(m_backupFolder))
        cartellaNonScrivibile(m_base);
    sys::rendiPrivato(cartellaBackup());
}

int Backup::ultimoNumero() const
{
    const QString stem = m_backupFile.left(m_backupFile.size() - 4);
    const QString ext = m_backupFile.right(4);
    int ultimo = 0;
    // A link to nothing set aside under a number holds that number too.
    for (const QString &nome :
         QDir(cartellaBackup()).entryList({stem + QLatin1Char('*') + ext}, QDir::Files | QDir::System)) {
        const QString numero = nome.mid(stem.size(), nome.size() - stem.size() - ext.size());
        bool ok = false;
        const int n = numero.toInt(&ok);
        if (ok && n > ultimo && numero == QString::number(n))
            ultimo = n;
    }
    return ultimo;
}

void Backup::seguiRinomina(const QString &numerata)
{
    // The catalogue row of the copy just renamed named the folder, which now
    // holds the next copy: it names the copy's own file from here on.
    const QString cartella = m_base + QLatin1Char('/') + m_backupFolder;
    if (!NomeSqlValido(m_tabella))
        return;
    try {
        auto rs = m_db->OpenRecordset(
            QStringLiteral("SELECT IDBackup FROM %1 WHERE Percorso = ? ORDER BY Data DESC, IDBackup DESC;")
                .arg(m_tabella),
            RecordsetType::Snapshot, Params{Variant(cartella)});
        if (rs->eof())
            return;
        const Variant id = rs->Fields(QStringLiteral("IDBackup"));
        rs.reset();
        m_db->Execute(QStringLiteral("UPDATE %1 SET Percorso = ? WHERE IDBackup = ?;").arg(m_tabella),
                      Params{Variant(numerata), id}, true);
    } catch (const DaoError &) {
        // A path longer than the catalogue holds leaves the row as it was:
        // the copy itself matters more than its row.
    }
}

void Backup::execBackup()
{
    richiedi(m_tabelle.size() > 1, 6302, "backupTables");
    richiedi(m_db != nullptr, 6303, "setDB");
    richiedi(!m_backupFolder.isEmpty(), 6304, "backupFolder");
    richiedi(!m_backupFile.isEmpty(), 6305, "backupFile");
    richiedi(!m_sourceFile.isEmpty(), 6306, "sourceFile");
    richiedi(!m_base.isEmpty(), 6307, "baseFolder");
    richiedi(!m_password.isEmpty(), 6308, "dbPassword");

    QString percorsoConnessione;
    bool chiusa = false;
    const QString copia = cartellaBackup() + QLatin1Char('/') + m_backupFile;
    try {
        // Tried before anything is closed or made: the folder that receives
        // the copy, or the one chosen where it is still to be made.
        const bool esiste = backupFolderExists();
        if (!sys::scrivibile(esiste ? cartellaBackup() : m_base))
            cartellaNonScrivibile(esiste ? cartellaBackup() : m_base);
        if (!esiste)
            createBackupFolder();
        // What an earlier attempt left when it was stopped midway (its scratch
        // copies, and the compacted copy of older versions) is no copy.
        sys::rimuoviProvvisori(copia);
        QFile::remove(copia + QLatin1Char('_'));

        percorsoConnessione = m_db->path();
        m_db->close();
        m_db.reset();
        chiusa = true;

        // The copy is made, stripped and compacted under scratch names; the
        // copies already in the folder are not touched until it is complete.
        const QString grezza = sys::nomeProvvisorio(copia);
        QString perche;
        bool pieno = false;
        if (!sys::copiaFilePrivato(m_sourceFile, grezza, &perche, &pieno)) {
            if (pieno)
                throw DaoError(dao::err::DiskFull, perche);
            if (!QFileInfo::exists(m_sourceFile))
                vb::errore(vb::FileNotFound, m_sourceFile);
            throw DaoError(vb::PathFileAccess, perche);
        }
        {
            auto db = dao::Database::open(grezza, m_password);
            for (const QString &t : db->TableNames()) {
                if (m_tabelle.indexOf(t) < 0 && !t.startsWith(QLatin1String("MSys")))
                    db->Execute(QStringLiteral("DROP TABLE [%1];").arg(t), true);
            }
            if (!m_protezione.isEmpty()) {
                const QString tabella = QString::fromUtf8(kTabellaProtezione);
                dao::TableDef def;
                def.name = tabella;
                dao::FieldDef campo;
                campo.name = QStringLiteral("Impronta");
                campo.type = dao::JetType::Memo;
                def.fields << campo;
                db->createTable(def);
                db->Execute(QStringLiteral("INSERT INTO [%1] (Impronta) VALUES (?);").arg(tabella),
                            dao::Params{dao::Variant(m_protezione)}, true);
            }
            db->close();
        }
        // The compacted copy keeps the archive's key: a copy never holds the
        // case files in the clear when the archive does not.
        const QString compattata = sys::nomeProvvisorio(copia);
        dao::CompactDatabase(grezza, compattata, m_password, m_password);
        QFile::remove(grezza);

        // The newest copy takes the number after the highest in the folder, so
        // that copies deleted or added by hand never stop the next backup.
        // Whatever holds the copy's name goes to that number as it is: a
        // link, even one to nothing, as itself, and the new copy is made
        // here, never where a link points.
        QString numerata;
        if (!sys::cosaStaAlPosto(copia).isEmpty()) {
            numerata = cartellaBackup() + QLatin1Char('/') + m_backupFile.left(m_backupFile.size() - 4) +
                       QString::number(ultimoNumero() + 1) + m_backupFile.right(4);
            if (!sys::daiNome(copia, numerata))
                vb::errore(vb::PathFileAccess, copia);
        }
        if (!sys::daiNome(compattata, copia)) {
            if (!numerata.isEmpty())
                sys::daiNome(numerata, copia);
            vb::errore(vb::PathFileAccess, copia);
        }

        apri(percorsoConnessione);
        chiusa = false;
        if (!numerata.isEmpty())
            seguiRinomina(numerata);
        m_data = QDateTime::currentDateTime();
        m_data = m_data.addMSecs(-m_data.time().msec());
        m_pratiche = getPratiche();
        save();
    } catch (const DaoError &e) {
        m_ok = false;
        m_errore = e.description();
        // The new copy is made under scratch names: the earlier ones are
        // renamed only once it is complete.
        if (e.number() == dao::err::DiskFull)
            m_errore += QStringLiteral("\rI salvataggi fatti in precedenza non sono stati toccati.");
        // A failed copy (a full disk...) leaves nothing of itself behind.
        sys::rimuoviProvvisori(copia);
        if (chiusa)
            apri(percorsoConnessione);
    }
}

} // namespace archivio
