#include "platform/jet/LetturaMdb.h"
#include "platform/jet/PostiColonne.h"
#include "platform/jet/RigheMdb.h"
#include "platform/jet/TabelleMdb.h"
#include "platform/jet/TipiColonne.h"
#include "platform/jet/ValoriMdb.h"

#include <mdbtools.h>
#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

using dao::DaoError;
using dao::JetType;
using dao::Variant;

namespace jet::lettura
{

namespace
{

// Runs raw statements on the copy, so that its rows are written in one go.
void esegui(dao::Database &db, const char *sql)
{
    char *errore = nullptr;
    if (sqlite3_exec(db.handle(), sql, nullptr, nullptr, &errore) != SQLITE_OK) {
        const QString testoErrore = QString::fromUtf8(errore ? errore : "");
        sqlite3_free(errore);
        throw DaoError(dao::err::EngineError, testoErrore);
    }
}

// The longest text a Text column of the engine holds.
constexpr int kTestoMassimo = 255;

// A text longer than its column's length, within what any Text column
// holds: the lengths in the definition are damaged, not the row (libmdb and
// mdb-export read the text whole). The table is copied once more with every
// Text column as long as any can be: the archive's own lengths still decide
// what the merge takes.
struct TestiDaAllargare {
};

// Copies a table; the rows of the table that cannot be read are returned
// when `perdita` is given, and raise ErroreLettura otherwise.
void copiaTabellaConCampi(FileMdb &file, MdbCatalogEntry *voce, dao::Database &destinazione,
                          std::optional<RigheIlleggibili> *perdita, bool testiLunghi, ControlloTipi *tipi,
                          QList<TipoDanneggiato> &trovati);

void copiaTabella(FileMdb &file, MdbCatalogEntry *voce, dao::Database &destinazione,
                  std::optional<RigheIlleggibili> *perdita, ControlloTipi *tipi)
{
    QList<TipoDanneggiato> trovati;
    try {
        copiaTabellaConCampi(file, voce, destinazione, perdita, false, tipi, trovati);
    } catch (const TestiDaAllargare &) {
        const QString nome = QString::fromUtf8(voce->object_name);
        if (destinazione.hasTable(nome))
            destinazione.dropTable(nome);
        trovati.clear();
        copiaTabellaConCampi(file, voce, destinazione, perdita, true, tipi, trovati);
    }
    if (tipi)
        tipi->danneggiati << trovati;
}

void copiaTabellaConCampi(FileMdb &file, MdbCatalogEntry *voce, dao::Database &destinazione,
                          std::optional<RigheIlleggibili> *perdita, bool testiLunghi, ControlloTipi *tipi,
                          QList<TipoDanneggiato> &trovati)
{
    MdbHandle *mdb = file.mdb.get();
    const QString &percorso = file.percorso;
    bool contoRimesso = false;
    // Pages of the table its map lost are read as its own, and pages past
    // the end of the file it named are left out.
    MappaRiletta mappa;
    TabellaMdb t = leggiTabella(file, voce, &contoRimesso, &mappa);
    const bool jet3 = mdb->f->jet_version == MDB_VER_JET3;

    dao::TableDef def;
    def.name = QString::fromUtf8(voce->object_name);
    const QString danneggiata = QStringLiteral("la tabella %1 è danneggiata").arg(def.name);
    // Checked before a column is read: libmdb reads a column from the place
    // and by the type its definition gives.
    std::vector<bool> escluse;
    std::vector<int> estensioni;
    const QList<TipiDelCampo> nessuno;
    const QList<TipiDelCampo> &attesi = tipi ? tipi->attesi : nessuno;
    if (contoVariabiliDalleColonne(file, t.get()))
        contoRimesso = true;
    if (contoRimesso) {
        TipoDanneggiato d;
        d.tabella = def.name;
        d.letta = true;
        d.conto = true;
        trovati << d;
    }
    controllaPosti(t.get(), def.name, formaRighe(file, t.get()), attesi, trovati, escluse, estensioni);
    if (tipi)
        controllaTipi(t.get(), def.name, jet3, tipi->attesi, estensioni, trovati, escluse);
    std::vector<int> colonne; // index in the Jet table of every copied field
    QStringList nomiVisti;
    for (guint i = 0; i < t->num_cols; ++i) {
        const auto *c = static_cast<const MdbColumn *>(g_ptr_array_index(t->columns, i));
        dao::FieldDef f;
        if (!campo(c, jet3, f))
            continue;
        // Names first: a definition read from garbage has columns whose
        // places contradict each other, and names that say so at once.
        if (!nomeValido(f.name) || nomiVisti.contains(f.name, Qt::CaseInsensitive))
            illeggibile(percorso, danneggiata + QStringLiteral(", i nomi delle sue colonne non sono leggibili"));
        nomiVisti << f.name;
        if (escluse[i])
            continue;
        f.ordinalPosition = int(def.fields.size());
        if (f.type == JetType::Text && testiLunghi)
            f.size = kTestoMassimo;
        def.fields << f;
        colonne.push_back(int(i));
    }
    // Not one column of a known type: the definition is damaged (counts
    // beyond any table's send libmdb to read its columns where none lies),
    // and the table is named, never left out in silence. A count damaged
    // where libmdb's reading does not depend on it (a count of indexes whose
    // product with an entry's size wraps round to the same place) leaves the
    // columns readable, as mdb-export reads them.
    if (def.fields.isEmpty())
        illeggibile(percorso, danneggiata);
    destinazione.createTable(def);

    QStringList nomi, segnaposto;
    for (const dao::FieldDef &f : std::as_const(def.fields)) {
        nomi << QLatin1Char('[') + f.name + QLatin1Char(']');
        segnaposto << QStringLiteral("?");
    }
    const QString inserimento = QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3);")
                                    .arg(def.name, nomi.join(QStringLiteral(", ")),
                                         segnaposto.join(QStringLiteral(", ")));

    std::vector<MdbField> campi(std::max<guint>(t->num_cols, 1));
    // A copy opened inside the program's transaction is already in it.
    const bool propria = sqlite3_get_autocommit(destinazione.handle()) != 0;
    if (propria)
        esegui(destinazione, "BEGIN");
    const int colonneMassime = colonneDellaDefinizione(file, t.get());
    qint64 lette = 0;
    RighePerPagina copiate;
    // Rows passed over, by the stretch of copied rows they lay in.
    QList<dao::LostRows> scartate;
    qint64 scartateQui = 0, ultimoId = 0, scartateCerte = 0;
    try {
        GiroRighe giro(file, t.get());
        int inizio = 0;
        size_t lunghezza = 0;
        qint64 saltate = 0;
        while (giro.prossima(inizio, lunghezza)) {
            // Rows libmdb passed over before this one lay before it.
            scartateQui += giro.saltate() - saltate;
            saltate = giro.saltate();
            const qint64 paginaDelGiroCorrente = giro.pagina();
            // A row moved to another page leaves a pointer to it in its place.
            // The row is read from that page; the page of the walk is kept
            // aside meanwhile (reading a memo uses libmdb's second buffer).
            const bool rimandata = (inizio & kRigaRimandata) != 0;
            QByteArray paginaDelGiro;
            if (rimandata) {
                const int dove = int(mdb_get_int32(mdb->pg_buf, inizio & kMascheraOffset));
                void *buf = nullptr;
                int off = 0;
                size_t len = 0;
                if (mdb_find_pg_row(mdb, dove, &buf, &off, &len))
                    illeggibile(percorso, QStringLiteral("una riga della tabella %1 è danneggiata").arg(def.name));
                paginaDelGiro = QByteArray(reinterpret_cast<const char *>(mdb->pg_buf), mdb->fmt->pg_size);
                std::memcpy(mdb->pg_buf, buf, size_t(mdb->fmt->pg_size));
                inizio = off;
                lunghezza = len;
            }
            // A row whose place in its page's list a bit moved is no row of
            // the table: passed over, and counted as a row lost where it lay.
            if (!rigaDellaTabella(mdb, t.get(), colonneMassime, inizio & kMascheraOffset, lunghezza) ||
                mdb_crack_row(t.get(), inizio & kMascheraOffset, lunghezza, campi.data()) < 0) {
                if (rimandata)
                    std::memcpy(mdb->pg_buf, paginaDelGiro.constData(), size_t(mdb->fmt->pg_size));
                ++scartateQui;
                // At a row's own place: a row lost, whatever the count says.
                if (!rimandata && giro.ultimaAlSuoPosto())
                    ++scartateCerte;
                continue;
            }
            dao::Params valori;
            for (int i : colonne) {
                const auto *c = static_cast<const MdbColumn *>(g_ptr_array_index(t->columns, guint(i)));
                valori << valore(file, c, campi[size_t(i)], def.name);
            }
            if (rimandata)
                std::memcpy(mdb->pg_buf, paginaDelGiro.constData(), size_t(mdb->fmt->pg_size));
            for (qsizetype k = 0; k < def.fields.size(); ++k) {
                const dao::FieldDef &f = def.fields[k];
                if (f.tooLong(valori[k]) && f.textLength(valori[k]) <= kTestoMassimo && f.size < kTestoMassimo)
                    throw TestiDaAllargare{};
            }
            try {
                destinazione.Execute(inserimento, valori, true);
            } catch (const ErroreLettura &) {
                throw;
            } catch (const DaoError &e) {
                // Our own fresh table refuses only what the engine would never
                // have written (a text longer than its field, a value of
                // another type): the row was read from a damaged page.
                if (e.number() == dao::err::DiskFull || e.number() == dao::err::DiskError)
                    throw;
                illeggibile(percorso, danneggiata);
            }
            ++lette;
            const qint64 id = sqlite3_last_insert_rowid(destinazione.handle());
            if (scartateQui > 0)
                scartate << dao::LostRows{def.name, ultimoId, id, scartateQui, {}};
            scartateQui = 0;
            ultimoId = id;
            if (const auto it = copiate.find(paginaDelGiroCorrente); it != copiate.end())
                it->second = id;
            else
                copiate.insert(paginaDelGiroCorrente, {id, id});
        }
        scartateQui += giro.saltate() - saltate;
        if (scartateQui > 0)
            scartate << dao::LostRows{def.name, ultimoId, 0, scartateQui, {}};
        if (const auto r = righeIlleggibili(file, t.get(), def.name, lette, giro, &copiate, scartate, mappa,
                                            scartateCerte)) {
            // A map that lost pages whose rows were all read costs nothing.
            if (!perdita && !r->soloFuoriMappa())
                throw ErroreLettura(percorso, *r);
            if (perdita)
                *perdita = r;
        }
        if (propria)
            esegui(destinazione, "COMMIT");
    } catch (...) {
        if (propria)
            sqlite3_exec(destinazione.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace

void CopiaTabelle(const QString &origine, dao::Database &destinazione, const QStringList &tabelle,
                  QList<RigheIlleggibili> *perdite, ControlloTipi *tipi)
{
    FileMdb file = apri(origine);
    const QHash<QString, MdbCatalogEntry *> presenti = tabelleUtente(file.mdb.get());
    for (const QString &nome : tabelle) {
        MdbCatalogEntry *voce = presenti.value(nome.toLower());
        if (!voce)
            continue;
        if (!perdite) {
            copiaTabella(file, voce, destinazione, nullptr, tipi);
            continue;
        }
        std::optional<RigheIlleggibili> perdita;
        try {
            copiaTabella(file, voce, destinazione, &perdita, tipi);
        } catch (const ErroreLettura &e) {
            // A table that cannot be read at all (its definition damaged,
            // its pages past the end of the file) costs only itself: the
            // other tables of the file are read, and it is left out of the
            // copy, for the caller to name.
            const QString tabella = QString::fromUtf8(voce->object_name);
            if (destinazione.hasTable(tabella))
                destinazione.dropTable(tabella);
            RigheIlleggibili r;
            r.tabella = tabella;
            r.illeggibile = e.motivo();
            *perdite << r;
            continue;
        }
        if (perdita)
            *perdite << *perdita;
    }
}

qint64 ContaRighe(const QString &origine, const QString &tabella)
{
    FileMdb file = apri(origine);
    MdbCatalogEntry *voce = tabelleUtente(file.mdb.get()).value(tabella.toLower());
    if (!voce)
        return -1;
    bool contoRimesso = false;
    MappaRiletta mappa;
    TabellaMdb t = leggiTabella(file, voce, &contoRimesso, &mappa);
    // Counted as they are read, and checked against the table's own count.
    GiroRighe giro(file, t.get());
    const qint64 n = giro.contaLeRestanti();
    QList<dao::LostRows> saltate;
    if (giro.saltate() > 0)
        saltate << dao::LostRows{QString::fromUtf8(voce->object_name), 0, 0, giro.saltate(), {}};
    if (const auto r = righeIlleggibili(file, t.get(), QString::fromUtf8(voce->object_name), n, giro, nullptr, saltate,
                                        mappa);
        r && !r->soloFuoriMappa() && !r->nullaPerso())
        throw ErroreLettura(origine, *r);
    return n;
}

} // namespace jet::lettura

