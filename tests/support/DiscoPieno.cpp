/*
 * Puts a layer in front of SQLite's default file system that counts the bytes written and stops
 * them at a limit. The constructor makes the layer the default, so databases then opened without
 * naming another pass through apri(), which pairs each real file with a table of our methods.
 * scrivi() spends the allowance; the other methods pass the call on. Allowance, filter and kill
 * flag are globals, so only one object of either class may live at a time.
 */
#include "support/DiscoPieno.h"

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

#include <QByteArray>

#include <atomic>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace {

sqlite3_vfs *g_base = nullptr;
sqlite3_vfs g_vfs;
std::atomic<qint64> g_rimasti{0};
std::atomic<int> g_rifiutate{0};
std::atomic<bool> g_uccidi{false};
QByteArray g_filtro;

// The engine holds only a sqlite3_file pointer and finds the methods through it, so `base` must
// stay the first member for the casts to hold.
struct File {
    sqlite3_file base;   // our methods
    bool sorvegliato;
    sqlite3_file *reale; // the real file, allocated behind this struct
};

sqlite3_io_methods g_metodi;

sqlite3_file *reale(sqlite3_file *f)
{
    return reinterpret_cast<File *>(f)->reale;
}

int scrivi(sqlite3_file *f, const void *buf, int n, sqlite3_int64 off)
{
    if (reinterpret_cast<File *>(f)->sorvegliato) {
        // fetch_sub returns the value before the subtraction, and a refused write is subtracted
        // too. With 100 allowed, a write of 60 leaves 40; a second 60 is refused and leaves -20,
        // so even one byte is refused after that. Rewriting the same page spends again.
        if (g_rimasti.fetch_sub(n) < n) {
            // The kill comes before the real write, so none of this write's bytes reach the file.
            if (g_uccidi)
                ::kill(::getpid(), SIGKILL);
            ++g_rifiutate;
            return SQLITE_FULL;
        }
    }
    return reale(f)->pMethods->xWrite(reale(f), buf, n, off);
}

int chiudi(sqlite3_file *f)
{
    const int rc = reale(f)->pMethods->xClose(reale(f));
    return rc;
}

#define INOLTRA(nome, firma, argomenti)                                                                      \
    int nome firma { return reale(f)->pMethods->nome argomenti; }

INOLTRA(xRead, (sqlite3_file * f, void *b, int n, sqlite3_int64 o), (reale(f), b, n, o))
INOLTRA(xTruncate, (sqlite3_file * f, sqlite3_int64 s), (reale(f), s))
INOLTRA(xSync, (sqlite3_file * f, int fl), (reale(f), fl))
INOLTRA(xFileSize, (sqlite3_file * f, sqlite3_int64 *s), (reale(f), s))
INOLTRA(xLock, (sqlite3_file * f, int l), (reale(f), l))
INOLTRA(xUnlock, (sqlite3_file * f, int l), (reale(f), l))
INOLTRA(xCheckReservedLock, (sqlite3_file * f, int *r), (reale(f), r))
INOLTRA(xFileControl, (sqlite3_file * f, int op, void *a), (reale(f), op, a))
INOLTRA(xSectorSize, (sqlite3_file * f), (reale(f)))
INOLTRA(xDeviceCharacteristics, (sqlite3_file * f), (reale(f)))
INOLTRA(xShmMap, (sqlite3_file * f, int i, int s, int e, void volatile **p), (reale(f), i, s, e, p))
INOLTRA(xShmLock, (sqlite3_file * f, int o, int n, int fl), (reale(f), o, n, fl))
INOLTRA(xShmUnmap, (sqlite3_file * f, int d), (reale(f), d))

void xShmBarrier(sqlite3_file *f)
{
    reale(f)->pMethods->xShmBarrier(reale(f));
}

int apri(sqlite3_vfs *, const char *nome, sqlite3_file *f, int flags, int *out)
{
    File *p = reinterpret_cast<File *>(f);
    // The engine allocates szOsFile bytes for each file; the constructor enlarged that by
    // sizeof(File), which leaves room for the real file here.
    p->reale = reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(p) + sizeof(File));
    // A file opened without a name, as temporary ones are, is not watched; an empty filter watches
    // every named one.
    p->sorvegliato = nome && (g_filtro.isEmpty() || std::strstr(nome, g_filtro.constData()));
    const int rc = g_base->xOpen(g_base, nome, p->reale, flags, out);
    // The engine calls xClose whenever pMethods is set, even after a failed open, so ours must be
    // null exactly when the real one is.
    p->base.pMethods = p->reale->pMethods ? &g_metodi : nullptr;
    if (p->reale->pMethods) {
        g_metodi = *p->reale->pMethods;
        g_metodi.xClose = chiudi;
        g_metodi.xRead = xRead;
        g_metodi.xWrite = scrivi;
        g_metodi.xTruncate = xTruncate;
        g_metodi.xSync = xSync;
        g_metodi.xFileSize = xFileSize;
        g_metodi.xLock = xLock;
        g_metodi.xUnlock = xUnlock;
        g_metodi.xCheckReservedLock = xCheckReservedLock;
        g_metodi.xFileControl = xFileControl;
        g_metodi.xSectorSize = xSectorSize;
        g_metodi.xDeviceCharacteristics = xDeviceCharacteristics;
        // Version 1 tables have no shared-memory methods to forward to.
        if (g_metodi.iVersion >= 2) {
            g_metodi.xShmMap = xShmMap;
            g_metodi.xShmLock = xShmLock;
            g_metodi.xShmBarrier = xShmBarrier;
            g_metodi.xShmUnmap = xShmUnmap;
        }
        if (g_metodi.iVersion >= 3) {
            g_metodi.iVersion = 2; // no memory-mapped reads: every page goes through xRead
            g_metodi.xFetch = nullptr;
            g_metodi.xUnfetch = nullptr;
        }
    }
    return rc;
}

} // namespace

DiscoPieno::DiscoPieno(qint64 byteConsentiti, const QString &filtro)
{
    g_base = sqlite3_vfs_find(nullptr);
    // The copy keeps the base's other functions and data, so deleting or looking up files works as
    // before.
    g_vfs = *g_base;
    g_vfs.zName = "vestro_disco_pieno";
    g_vfs.szOsFile = int(sizeof(File)) + g_base->szOsFile;
    g_vfs.xOpen = apri;
    g_rimasti = byteConsentiti;
    g_rifiutate = 0;
    g_uccidi = false;
    g_filtro = filtro.toUtf8();
    sqlite3_vfs_register(&g_vfs, 1);
}

DiscoPieno::~DiscoPieno()
{
    sqlite3_vfs_unregister(&g_vfs);
    // Once the default is unregistered the engine's choice of another is arbitrary, so the base is
    // named again.
    sqlite3_vfs_register(g_base, 1);
}

int DiscoPieno::rifiutate() const
{
    return g_rifiutate;
}

UccisoAllaScrittura::UccisoAllaScrittura(qint64 byteConsentiti, const QString &filtro)
    : m_disco(byteConsentiti, filtro)
{
    // Set here and not earlier, because the constructor of m_disco clears the flag.
    g_uccidi = true;
}

UccisoAllaScrittura::~UccisoAllaScrittura()
{
    g_uccidi = false;
}
