#include "support/PagineTabella.h"

#include <QFile>
#include <QSet>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <memory>

namespace
{

using Connessione = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

Connessione apri(const QString &file, const QString &chiave)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray k = chiave.toUtf8();
    if (!k.isEmpty())
        sqlite3_key(db, k.constData(), int(k.size()));
    return Connessione(db, &sqlite3_close);
}

QByteArray byte(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QString nome(const QString &identificatore)
{
    return QLatin1Char('"') + identificatore + QLatin1Char('"');
}

} // namespace

QList<qint64> RigheDellaTabella(const QString &file, const QString &chiave, const QString &tabella)
{
    const Connessione db = apri(file, chiave);
    QList<qint64> righe;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db.get(), QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(nome(tabella)).toUtf8().constData(),
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        righe << sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return righe;
}

FogliTabella FogliDellaTabella(const QString &file, const QString &chiave, const QString &tabella,
                               const QString &colonna)
{
    // A scratch copy: the changes are made there.
    const QString prova = file + QStringLiteral(".fogli");
    QFile::remove(prova);
    QFile::copy(file, prova);
    const QList<qint64> righe = RigheDellaTabella(file, chiave, tabella);
    if (righe.size() < 4)
        return {};
    int lato = 0;
    {
        const Connessione db = apri(file, chiave);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db.get(), "PRAGMA page_size", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            lato = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    Connessione db = apri(prova, chiave);
    sqlite3_stmt *cambia = nullptr;
    sqlite3_prepare_v2(db.get(),
                       QStringLiteral("UPDATE %1 SET %2 = %2 WHERE rowid = ?").arg(nome(tabella), nome(colonna)).toUtf8().constData(),
                       -1, &cambia, nullptr);
    bool solo = true;
    const auto foglio = [&](qint64 riga) -> qint64 {
        const QByteArray prima = byte(prova);
        sqlite3_reset(cambia);
        sqlite3_bind_int64(cambia, 1, riga);
        sqlite3_step(cambia);
        sqlite3_reset(cambia);
        const QByteArray dopo = byte(prova);
        QList<qint64> scritte;
        for (qint64 p = 1; p * lato < std::min(prima.size(), dopo.size()); ++p)
            if (prima.mid(p * lato, lato) != dopo.mid(p * lato, lato))
                scritte << p + 1;
        solo = solo && scritte.size() == 1;
        return scritte.value(0);
    };
    FogliTabella f;
    f.lato = lato;
    f.primo = foglio(righe.first());
    // Rows lie on the leaves in the order of their ids: the first row past
    // the first page, by halving.
    qint64 dentro = 0, fuori = righe.size() - 1;
    f.ultimo = foglio(righe.last());
    while (fuori - dentro > 1) {
        const qint64 mezzo = (dentro + fuori) / 2;
        (foglio(righe[mezzo]) == f.primo ? dentro : fuori) = mezzo;
    }
    f.secondo = foglio(righe[fuori]);
    f.mezzo = foglio(righe[righe.size() / 2]);
    sqlite3_finalize(cambia);
    db.reset();
    QFile::remove(prova);
    QFile::remove(prova + QStringLiteral("-journal"));
    const QList<qint64> pagine{f.primo, f.secondo, f.mezzo, f.ultimo};
    if (!solo || QSet<qint64>(pagine.cbegin(), pagine.cend()).size() < 4)
        return {};
    return f;
}

void AzzeraPagina(const QString &file, qint64 pagina, int lato)
{
    QByteArray b = byte(file);
    b.replace((pagina - 1) * lato, lato, QByteArray(lato, '\0'));
    QFile f(file);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(b);
}

QMap<qint64, QString> LetturaDiretta(const QString &file, const QString &chiave, const QString &tabella,
                                     const QString &colonna, const QList<qint64> &righe)
{
    const Connessione db = apri(file, chiave);
    QMap<qint64, QString> lette;
    sqlite3_stmt *st = nullptr;
    // The whole row is read, the column first.
    sqlite3_prepare_v2(db.get(),
                       QStringLiteral("SELECT %2, * FROM %1 WHERE rowid = ?").arg(nome(tabella), nome(colonna)).toUtf8().constData(),
                       -1, &st, nullptr);
    for (const qint64 riga : righe) {
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, riga);
        if (sqlite3_step(st) == SQLITE_ROW)
            lette.insert(riga, QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return lette;
}

QList<PaginaPersa> PaginePerse(const FogliTabella &dati, const FogliTabella &movimenti)
{
    return {
        {"first page of cases", dati.primo, true},
        {"second page of cases", dati.secondo, true},
        {"middle page of cases", dati.mezzo, true},
        {"last page of cases", dati.ultimo, true},
        {"first page of movements", movimenti.primo, false},
        {"second page of movements", movimenti.secondo, false},
        {"middle page of movements", movimenti.mezzo, false},
        {"last page of movements", movimenti.ultimo, false},
    };
}

QMap<qint64, qint64> FogliDelleRighe(const QString &file, const QString &chiave, const QString &tabella,
                                     const QString &colonna, const QList<qint64> &righe)
{
    const QString prova = file + QStringLiteral(".righe");
    QFile::remove(prova);
    QFile::copy(file, prova);
    int lato = 0;
    QMap<qint64, qint64> fogli;
    {
        Connessione db = apri(prova, chiave);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db.get(), "PRAGMA page_size", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            lato = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_stmt *cambia = nullptr;
        const QByteArray sql =
            QStringLiteral("UPDATE %1 SET %2 = %2 WHERE rowid = ?").arg(nome(tabella), nome(colonna)).toUtf8();
        sqlite3_prepare_v2(db.get(), sql.constData(), -1, &cambia, nullptr);
        for (const qint64 riga : righe) {
            const QByteArray prima = byte(prova);
            sqlite3_reset(cambia);
            sqlite3_bind_int64(cambia, 1, riga);
            sqlite3_step(cambia);
            sqlite3_reset(cambia);
            const QByteArray dopo = byte(prova);
            QList<qint64> scritte;
            for (qint64 p = 1; lato > 0 && p * lato < std::min(prima.size(), dopo.size()); ++p)
                if (prima.mid(p * lato, lato) != dopo.mid(p * lato, lato))
                    scritte << p + 1;
            fogli.insert(riga, scritte.size() == 1 ? scritte[0] : 0);
        }
        sqlite3_finalize(cambia);
    }
    QFile::remove(prova);
    QFile::remove(prova + QStringLiteral("-journal"));
    return fogli;
}

FoglioACavallo FoglioTraDueGruppi(const QString &file, const QString &chiave, const QString &tabella,
                                  const QString &colonna, const QString &gruppo)
{
    const QList<qint64> righe = RigheDellaTabella(file, chiave, tabella);
    const QMap<qint64, QString> gruppi = LetturaDiretta(file, chiave, tabella, gruppo, righe);
    // The last two rows of a group and the first two of the next, at every
    // change of group.
    QList<qint64> prove;
    QList<int> cambi;
    const auto diGruppo = [&](int i) { return gruppi.value(righe[i]); };
    for (int i = 2; i + 1 < righe.size(); ++i)
        if (diGruppo(i - 2) == diGruppo(i - 1) && diGruppo(i - 1) != diGruppo(i) && diGruppo(i) == diGruppo(i + 1)) {
            cambi << i;
            prove << righe[i - 2] << righe[i - 1] << righe[i] << righe[i + 1];
        }
    const QMap<qint64, qint64> fogli = FogliDelleRighe(file, chiave, tabella, colonna, prove);
    for (const int i : cambi) {
        const qint64 pagina = fogli.value(righe[i]);
        if (pagina > 0 && fogli.value(righe[i - 2]) == pagina && fogli.value(righe[i - 1]) == pagina &&
            fogli.value(righe[i + 1]) == pagina)
            return {pagina, gruppi.value(righe[i - 1]), gruppi.value(righe[i])};
    }
    return {};
}
