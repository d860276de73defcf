#include "platform/jet/ValoriMdb.h"
#include "platform/jet/TipiColonne.h"

#include "platform/dao/TestoGuasto.h"

#include <algorithm>
#include <cstring>

using dao::JetType;
using dao::Variant;

namespace jet::lettura
{

// The field of our format that holds a column, or false for a column that is
// left out.
bool campo(const MdbColumn *c, bool jet3, dao::FieldDef &f)
{
    f.name = QString::fromUtf8(c->name);
    f.size = 0;
    switch (c->col_type) {
    case kSiNo:
        f.type = JetType::Boolean;
        return true;
    case kByte:
        f.type = JetType::Byte;
        return true;
    case kIntero:
        f.type = JetType::Integer;
        return true;
    case kLungo:
        f.type = JetType::Long;
        return true;
    case kValuta:
        f.type = JetType::Currency;
        return true;
    case kSingolo:
        f.type = JetType::Single;
        return true;
    case kDoppio:
    case kNumerico:
        f.type = JetType::Double;
        return true;
    case kData:
        f.type = JetType::Date;
        return true;
    case kTesto: {
        // Jet 4 gives the length in bytes of UCS-2 text.
        const int caratteri = jet3 ? c->col_size : c->col_size / 2;
        f.type = JetType::Text;
        f.size = caratteri > 0 ? caratteri : 255;
        return true;
    }
    case kMemo:
        f.type = JetType::Memo;
        return true;
    default:
        return false;
    }
}

int PrimoZeroGuasto(const unsigned char *p, int n, bool jet3)
{
    if (jet3) {
        const auto *zero = static_cast<const unsigned char *>(std::memchr(p, 0, size_t(n)));
        return zero ? int(zero - p) : -1;
    }
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        // Walked as libmdb walks it: a 0 where a character begins switches.
        bool compresso = true, scambio = false;
        for (int i = 2; i < n;) {
            if (p[i] == 0) {
                if (scambio)
                    return i - 1;
                if (i + 1 == n)
                    return i;
                compresso = !compresso;
                scambio = true;
                ++i;
                continue;
            }
            scambio = false;
            i += compresso ? 1 : 2;
        }
        return -1;
    }
    // Two bytes a character: U+0000, or the compression mark whose first
    // byte a zero took (no text of the engine begins with U+FE00), or, in
    // a text that is no whole number of characters (its mark or its end
    // taken), a character whose low byte is 0.
    if (n >= 2 && p[0] == 0 && p[1] == 0xFE)
        return 0;
    for (int i = 0; i + 1 < n; i += 2)
        if ((p[i] == 0 && p[i + 1] == 0) || (n % 2 == 1 && p[i] == 0))
            return i;
    return -1;
}

namespace
{

qint64 intero64(const unsigned char *p)
{
    quint64 v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return qint64(v);
}

QString converti(MdbHandle *mdb, int inizio, int tipo, int lunghezza)
{
    if (lunghezza <= 0)
        return QStringLiteral("");
    char *s = mdb_col_to_string(mdb, mdb->pg_buf, inizio, tipo, lunghezza);
    const QString r = s ? QString::fromUtf8(s) : QStringLiteral("");
    g_free(s);
    return r;
}

// A text field. libmdb converts it to a C string, which ends at the first
// U+0000 and drops the 0s of a compressed text: a text a disk zeroed in part
// would read as a shorter one, a key as another's, and nothing would tell.
// Such a text is read up to its zeros and marked (dao::kTestoGuasto).
QString testo(MdbHandle *mdb, int inizio, int tipo, int lunghezza)
{
    if (tipo == kTesto && lunghezza > 0) {
        const int sano = PrimoZeroGuasto(mdb->pg_buf + inizio, lunghezza, mdb->f->jet_version == MDB_VER_JET3);
        if (sano >= 0)
            return converti(mdb, inizio, tipo, sano) + QChar(dao::kTestoGuasto);
    }
    return converti(mdb, inizio, tipo, lunghezza);
}

// The long-value pages of a memo must lie inside the file: libmdb reads a
// memo whose pages are missing as an empty text, without a word.
void controllaNota(FileMdb &file, const MdbField &f, const QString &tabella)
{
    MdbHandle *mdb = file.mdb.get();
    const quint32 testa = quint32(mdb_get_int32(mdb->pg_buf, f.start));
    if (testa & 0x80000000u)
        return;
    const QString danneggiata = QStringLiteral("una nota della tabella %1 è danneggiata").arg(tabella);
    qint64 dove = qint64(quint32(mdb_get_int32(mdb->pg_buf, f.start + 4)));
    // A chain of pages, each row beginning with the place of the next; a
    // chain longer than the file has pages runs in a circle. The file's
    // length is a whole number of pages: a page past its end is a damaged
    // pointer, not a file cut short.
    for (qint64 passi = 0; dove != 0; ++passi) {
        if ((dove >> 8) >= file.pagine)
            illeggibile(file.percorso, danneggiata + QStringLiteral(", il suo testo è indicato su una pagina che il "
                                                                    "file non ha"));
        if (passi > file.pagine)
            illeggibile(file.percorso, danneggiata);
        if (testa & 0x40000000u)
            return;
        void *buf = nullptr;
        int inizio = 0;
        size_t lunghezza = 0;
        if (mdb_find_pg_row(mdb, int(dove), &buf, &inizio, &lunghezza) || lunghezza < 4)
            illeggibile(file.percorso, danneggiata);
        dove = qint64(quint32(mdb_get_int32(static_cast<unsigned char *>(buf), inizio)));
    }
}

// A memo whole. libmdb converts a memo into a buffer of its bind size
// (16 KB unless raised) and cuts what does not fit without a word, so the
// buffer is sized from the length the memo's head gives: at most three bytes
// of UTF-8 for each byte of Windows code page or UCS-2 text.
QString memo(FileMdb &file, const MdbField &f, const QString &tabella)
{
    MdbHandle *mdb = file.mdb.get();
    if (f.siz < 12)
        return testo(mdb, f.start, kMemo, f.siz);
    // A head of zeros names no text, and a text in the row holds no zeros
    // but where a disk left them: a note not read whole (see testo).
    const quint32 testa = quint32(mdb_get_int32(mdb->pg_buf, f.start));
    if (testa == 0 || ((testa & 0x80000000u) &&
                       PrimoZeroGuasto(mdb->pg_buf + f.start + 12, std::min(int(testa & 0x3FFFFFFFu), f.siz - 12),
                                       mdb->f->jet_version == MDB_VER_JET3) >= 0))
        return QString(QChar(dao::kTestoGuasto));
    controllaNota(file, f, tabella);
    const quint64 lunghezza = std::max<quint64>(mdb_get_int32(mdb->pg_buf, f.start) & 0x3FFFFFFFu, quint64(f.siz));
    // A note longer than the file is a damaged head: it would only ask for
    // memory the note cannot fill.
    if (lunghezza > quint64(file.pagine) * quint64(mdb->fmt->pg_size))
        illeggibile(file.percorso, QStringLiteral("una nota della tabella %1 è danneggiata").arg(tabella));
    mdb_set_bind_size(mdb, std::max<size_t>(MDB_BIND_SIZE, size_t(3 * lunghezza + 16)));
    const QString r = testo(mdb, f.start, kMemo, f.siz);
    mdb_set_bind_size(mdb, MDB_BIND_SIZE);
    return r;
}

} // namespace

Variant valore(FileMdb &file, const MdbColumn *c, const MdbField &f, const QString &tabella)
{
    MdbHandle *mdb = file.mdb.get();
    if (c->col_type == kSiNo)
        return Variant(!f.is_null);
    if (f.is_null)
        return Variant();
    const unsigned char *p = mdb->pg_buf + f.start;
    switch (c->col_type) {
    case kByte:
        return Variant::byte(p[0]);
    case kIntero:
        return Variant::integer(qint16(quint16(mdb_get_int16(mdb->pg_buf, f.start))));
    case kLungo:
        return Variant(qint64(qint32(quint32(mdb_get_int32(mdb->pg_buf, f.start)))));
    case kValuta:
        return Variant::currency(double(intero64(p)) / 10000.0);
    case kSingolo:
        return Variant::single(mdb_get_single(mdb->pg_buf, f.start));
    case kDoppio:
        return Variant(mdb_get_double(mdb->pg_buf, f.start));
    case kData:
        return Variant::dateSerial(mdb_get_double(mdb->pg_buf, f.start));
    case kNumerico:
        return Variant(testo(mdb, f.start, c->col_type, f.siz).toDouble());
    case kTesto:
        return Variant(testo(mdb, f.start, c->col_type, f.siz));
    case kMemo:
        return Variant(memo(file, f, tabella));
    default:
        return Variant();
    }
}

} // namespace jet::lettura
