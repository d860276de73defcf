// Text comparison as the engine made it: the general sort order and LIKE
// without case for every letter, accented ones included.

#include "platform/dao/TextCompare.h"

#include "platform/dao/Internal.h"

namespace dao {
namespace detail {

namespace {

// Text order of the engine's general sort: letters without case, accented
// letters beside their base letter; equal only when they differ in case alone.
QChar baseLetter(QChar c)
{
    // Lower case comes first because capitals are not to count in the order; for a plain ASCII
    // letter that is the whole work.
    c = c.toLower();
    if (c.unicode() < 0x80)
        return c;
    // A letter such as é decomposes into e and a combining accent, and the first part alone is
    // kept. Compatibility forms are no accented letters and pass through unchanged.
    if (c.decompositionTag() == QChar::Canonical) {
        const QString d = c.decomposition();
        if (!d.isEmpty())
            return d.at(0).toLower();
    }
    return c;
}

// Base letters decide first, then length, and accents only when both tie. "caffè" comes before
// "caffeina" because it is shorter, and after "CAFFE" because the last comparison sees è against
// e.
int slowCompare(const QString &a, const QString &b)
{
    const int n = int(std::min(a.size(), b.size()));
    for (int i = 0; i < n; ++i) {
        const ushort x = baseLetter(a[i]).unicode(), y = baseLetter(b[i]).unicode();
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Called by SQLite with byte lengths and no promise of a closing zero. ASCII text is compared in
// place, without building a QString; this path must order ASCII exactly as slowCompare does, or
// the order of a column would depend on which path a pair takes.
int jetTextCollation(void *, int n1, const void *p1, int n2, const void *p2)
{
    const auto *a = static_cast<const unsigned char *>(p1);
    const auto *b = static_cast<const unsigned char *>(p2);
    const int n = std::min(n1, n2);
    for (int i = 0; i < n; ++i) {
        unsigned char x = a[i], y = b[i];
        // The first byte beyond ASCII hands both whole texts to slowCompare. Starting over changes
        // nothing, since the bytes passed so far were equal but for case.
        if ((x | y) & 0x80)
            return slowCompare(QString::fromUtf8(reinterpret_cast<const char *>(a), n1),
                               QString::fromUtf8(reinterpret_cast<const char *>(b), n2));
        if (x >= 'A' && x <= 'Z')
            x += 32;
        if (y >= 'A' && y <= 'Z')
            y += 32;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
}

// LIKE without case for every letter, not only ASCII ones: '%' any run, '_'
// one character, the escape character takes the next one literally.
bool likeMatch(const QString &pat, const QString &str, QChar esc)
{
    // starP is the last '%' met and starS the place in the text where its run ends for now. Going
    // back to the last '%' is enough; earlier ones need no second try.
    int p = 0, s = 0, starP = -1, starS = 0;
    const int np = int(pat.size()), ns = int(str.size());
    while (s < ns) {
        if (p < np) {
            QChar pc = pat[p];
            bool literal = false;
            // The escape character counts only when another character follows it; a null `esc`, as
            // the two-argument form gives, turns this off.
            if (!esc.isNull() && pc == esc && p + 1 < np) {
                pc = pat[p + 1];
                literal = true;
            }
            if (!literal && pc == QLatin1Char('%')) {
                starP = p++;
                starS = s;
                continue;
            }
            if ((!literal && pc == QLatin1Char('_')) || pc.toCaseFolded() == str[s].toCaseFolded()) {
                p += literal ? 2 : 1;
                ++s;
                continue;
            }
        }
        if (starP < 0)
            return false;
        // On a mismatch the last '%' takes one more character and matching resumes after it: "%ab"
        // on "aab" fails at the second a, restarts at position 1 and matches.
        p = starP + 1;
        s = ++starS;
    }
    // The text is used up, so what is left of the pattern may only be '%' signs standing for empty
    // runs.
    while (p < np && pat[p] == QLatin1Char('%') && (esc.isNull() || pat[p] != esc))
        ++p;
    return p == np;
}

// SQLite turns `x LIKE y` into like(y, x), hence the pattern first. A Null in any argument makes
// the result Null, not false.
void fnLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // like(pattern, value [, escape])
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL
        || (argc > 2 && sqlite3_value_type(argv[2]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto text = [&](int i) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[i])), sqlite3_value_bytes(argv[i]));
    };
    QChar esc;
    if (argc > 2) {
        const QString e = text(2);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        esc = e[0];
    }
    sqlite3_result_int(ctx, likeMatch(text(0), text(1), esc) ? 1 : 0);
}

} // namespace

// Functions and collations belong to one connection, so this must run on each connection before a
// statement that needs them.
void registerTextComparison(sqlite3 *db)
{
    sqlite3_create_function_v2(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnLike, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnLike, nullptr, nullptr, nullptr);
    // SQLite keeps an index on a JETTEXT column sorted by this collation; a change in the order
    // calls for such indexes to be rebuilt.
    sqlite3_create_collation_v2(db, "JETTEXT", SQLITE_UTF8, nullptr, jetTextCollation, nullptr);
}

} // namespace detail

int compareText(const QString &a, const QString &b)
{
    return detail::slowCompare(a, b);
}

} // namespace dao
