/*
 * Turns the settings file's text into sections of entries and back, without touching a file
 * itself. leggi cuts the text into logical lines with leggiRiga, decodes keys with chiaveLetta and
 * values with testoDelValore, and keeps each entry's raw line beside its decoded value. imposta
 * drops that raw line, so testo writes changed entries through chiaveScritta and valoreScritto and
 * the others as they were read. The readers and writers are pairs: a change to an escape on one
 * side needs its match on the other. Nothing here locks, so callers that share an object must take
 * turns.
 */
#include "platform/sys/TestoImpostazioni.h"


namespace sys
{

namespace
{

// The characters that end or split a line of the format, and its blanks.
bool spazio(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool speciale(char c)
{
    return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}

// Gives -1 for a character that is no digit, which is how codiceLetto finds the end of an escape.
int daEsadecimale(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int daOttale(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// Must accept the same characters as daEsadecimale: valoreScritto asks here which characters the
// reader would take as part of an escape.
bool cifraEsadecimale(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Only the low four bits count, so callers pass a shifted code unmasked: for 0xE0, a shift by 4
// gives "E" and the code itself "0".
char esadecimale(uint v)
{
    return "0123456789ABCDEF"[v & 0xF];
}

// The next line of `d` from `pos`: where it starts and how long it is, and
// where its first "=" outside quotes stands (-1: none). Blank lines and
// comments (";" at the start) are skipped; a quote or a backslash carries a
// line over the end of the file's line; a ";" outside quotes ends it. False
// at the end of the text.
bool leggiRiga(const QByteArray &d, qsizetype &pos, qsizetype &inizio, qsizetype &lunghezza, qsizetype &uguale)
{
    const qsizetype n = d.size();
    bool virgolette = false;
    uguale = -1;
    inizio = pos;
    while (inizio < n && spazio(d.at(inizio)))
        ++inizio;
    qsizetype i = inizio;
    while (i < n) {
        char ch = d.at(i);
        while (!speciale(ch)) {
            if (++i == n)
                goto fine;
            ch = d.at(i);
        }
        ++i;
        if (ch == '=') {
            // i is already past the "=", hence i - 1. Only the first one splits the line: "a=b=c"
            // is the key "a" with the value "b=c".
            if (!virgolette && uguale == -1)
                uguale = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == inizio + 1) {
                ++inizio;
            } else if (!virgolette) {
                // Steps back onto the line end, which the next call passes over as a blank.
                --i;
                goto fine;
            }
        } else if (ch == '\\') {
            if (i < n) {
                // The character after a backslash is passed over unseen: an escaped quote does not
                // switch virgolette, and an escaped line end does not end the line. A line end of
                // two bytes goes as one.
                const char c1 = d.at(i++);
                if (i < n) {
                    const char c2 = d.at(i);
                    if ((c1 == '\n' && c2 == '\r') || (c1 == '\r' && c2 == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            virgolette = !virgolette;
        } else { // ';'
            if (i == inizio + 1) {
                while (i < n && d.at(i) != '\n' && d.at(i) != '\r')
                    ++i;
                while (i < n && spazio(d.at(i)))
                    ++i;
                inizio = i;
            } else if (!virgolette) {
                // pos stays on the ";", so the next call meets it at its start and skips the rest
                // as a comment: "a=1;note" yields "a=1", then whatever the following line holds.
                --i;
                goto fine;
            }
        }
    }
fine:
    pos = i;
    lunghezza = i - inizio;
    // Blank lines and comments move inizio forward and are never handed out as empty lines, so a
    // length of zero means the text is used up.
    return lunghezza > 0;
}

// A key or a section as the file writes it, in the user's words: "\" is
// "/", "%XX" and "%UXXXX" are the characters they code.
QString chiaveLetta(const QByteArray &scritta)
{
    const QString t = QString::fromUtf8(scritta);
    QString r;
    qsizetype i = 0;
    while (i < t.size()) {
        const char16_t ch = t.at(i).unicode();
        if (ch == '\\') {
            r += QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch != '%' || i == t.size() - 1) {
            r += QChar(ch);
            ++i;
            continue;
        }
        // "%E0" takes two digits after the "%", "%U20AC" four after the "U": prima is the first
        // digit, and reading resumes at prima + cifre.
        int cifre = 2;
        qsizetype prima = i + 1;
        if (t.at(i + 1) == QLatin1Char('U')) {
            ++prima;
            cifre = 4;
        }
        bool ok = false;
        const ushort codice = prima + cifre <= t.size() ? t.mid(prima, cifre).toUShort(&ok, 16) : 0;
        // A code cut short or unreadable as a number is no error: the "%" stands for itself and
        // the characters after it are read as ordinary ones.
        if (!ok) {
            r += QLatin1Char('%');
            ++i;
            continue;
        }
        r += QChar(codice);
        i = prima + cifre;
    }
    return r;
}

// The inverse of chiaveLetta. As "/" takes the backslash, a real backslash is written "%5C" and
// "%" itself "%25", so two different names never share one written form. A character beyond 16
// bits goes out as two "%U" codes, one for each half.
QByteArray chiaveScritta(const QString &chiave)
{
    QByteArray r;
    for (const QChar c : chiave) {
        uint ch = c.unicode();
        if (ch == '/') {
            r += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                   ch == '-' || ch == '.') {
            r += char(ch);
        } else if (ch <= 0xFF) {
            r += '%';
            r += esadecimale(ch >> 4);
            r += esadecimale(ch);
        } else {
            r += "%U";
            r += esadecimale(ch >> 12);
            r += esadecimale(ch >> 8);
            r += esadecimale(ch >> 4);
            r += esadecimale(ch);
        }
    }
    return r;
}

// The value after "=" as text. An unquoted comma makes it a list, which is
// no text: `lista` says so.
QString valoreLetto(const QByteArray &s, bool *lista)
{
    static const char codici[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
                                     {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    *lista = false;
    QString r;
    bool traVirgolette = false;
    bool conVirgolette = false;
    qsizetype i = 0;
    // Trailing blanks are cut only down to this length of r, so that a blank written as a numeric
    // escape survives: "a\x20" followed by two plain blanks gives "a" and one blank.
    qsizetype limite = 0;
    auto togliSpaziFinali = [&r](qsizetype da) {
        qsizetype n = r.size();
        while (n > da && (r.at(n - 1) == QLatin1Char(' ') || r.at(n - 1) == QLatin1Char('\t')))
            --n;
        r.truncate(n);
    };
    auto saltaSpazi = [&] {
        while (i < s.size() && (s.at(i) == ' ' || s.at(i) == '\t'))
            ++i;
        limite = r.size();
    };
    // A character of an escape, by its code: those past the 16 bits of a
    // character keep their last 16 bits, as the format's reader keeps them.
    auto codiceLetto = [&](int base, char16_t valore) {
        // Takes as many digits as follow, with no upper limit. This is why valoreScritto must
        // escape a hex digit that comes right after a code.
        while (i < s.size()) {
            const int c = base == 16 ? daEsadecimale(s.at(i)) : daOttale(s.at(i));
            if (c < 0)
                break;
            valore = char16_t(valore * base + c);
            ++i;
        }
        r += QChar(valore);
    };
    saltaSpazi();
    while (i < s.size()) {
        const char ch = s.at(i);
        if (ch == '\\') {
            ++i;
            if (i >= s.size())
                break;
            const char e = s.at(i++);
            bool fatto = false;
            for (const auto &c : codici)
                if (e == c[0]) {
                    r += QLatin1Char(c[1]);
                    fatto = true;
                    break;
                }
            if (fatto)
                continue;
            if (e == 'x') {
                if (i < s.size() && daEsadecimale(s.at(i)) >= 0)
                    codiceLetto(16, 0);
            } else if (daOttale(e) >= 0) {
                codiceLetto(8, char16_t(daOttale(e)));
            } else if (e == '\n' || e == '\r') {
                if (i < s.size() && (s.at(i) == '\n' || s.at(i) == '\r') && s.at(i) != e)
                    ++i;
            }
            // Any other escaped character is left out.
            limite = r.size();
        } else if (ch == '"') {
            ++i;
            conVirgolette = true;
            traVirgolette = !traVirgolette;
            // Blanks between a closing quote and what follows belong to the file's layout, not to
            // the value.
            if (!traVirgolette)
                saltaSpazi();
        } else if (ch == ',' && !traVirgolette) {
            if (!conVirgolette)
                togliSpaziFinali(limite);
            *lista = true;
            // The items so far are dropped, as testoDelValore turns every list into the empty
            // text; the loop still runs on to the end.
            r.clear();
            conVirgolette = false;
            ++i;
            saltaSpazi();
        } else {
            qsizetype j = i + 1;
            // The run starts with the current byte whatever it is, so a comma inside quotes is
            // taken here and the loop moves on. It stops only at ASCII bytes, which never occur
            // inside a longer UTF-8 character, so no character is cut in two before decoding.
            while (j < s.size() && s.at(j) != '\\' && s.at(j) != '"' && s.at(j) != ',')
                ++j;
            r += QString::fromUtf8(s.mid(i, j - i));
            i = j;
        }
    }
    if (!conVirgolette)
        togliSpaziFinali(limite);
    return r;
}

// A value read as a text: a list, and the marked forms of other kinds of
// value, read as the empty text, as earlier releases read them.
QString testoDelValore(const QByteArray &scritto)
{
    bool lista = false;
    const QString s = valoreLetto(scritto, &lista);
    if (lista)
        return QString();
    if (!s.startsWith(QLatin1Char('@')))
        return s;
    // Tested before the marked forms: a user's own text "@String(x)" is stored as "@@String(x)"
    // and must come back with one "@" removed, not unwrapped to "x".
    if (s.startsWith(QLatin1String("@@")))
        return s.mid(1);
    if (s.endsWith(QLatin1Char(')'))) {
        if (s.startsWith(QLatin1String("@String(")))
            return s.mid(8).chopped(1);
        // Each character between the brackets stands for one byte; the bytes are put together
        // again and read as UTF-8.
        if (s.startsWith(QLatin1String("@ByteArray(")))
            return QString::fromUtf8(s.mid(11).chopped(1).toLatin1());
        if (s.startsWith(QLatin1String("@Invalid(")) || s.startsWith(QLatin1String("@Variant(")) ||
            s.startsWith(QLatin1String("@DateTime(")) || s.startsWith(QLatin1String("@Rect(")) ||
            s.startsWith(QLatin1String("@Size(")) || s.startsWith(QLatin1String("@Point(")))
            return QString();
    }
    return s;
}

// The inverse of testoDelValore for a text: the mark is added first, then the characters are
// escaped, then the whole is quoted if needed. An "@" at the start is not doubled inside
// "@String(", since the reader strips that wrapping and looks no further.
QByteArray valoreScritto(const QString &valore)
{
    // "@" opens the marked forms of other kinds of value; a "\0" the
    // format keeps only inside one of them.
    QString s = valore;
    if (s.contains(QChar(0)))
        s = QStringLiteral("@String(") + s + QLatin1Char(')');
    else if (s.startsWith(QLatin1Char('@')))
        s.prepend(QLatin1Char('@'));
    QByteArray r;
    bool virgolette = false;
    // True after a numeric escape, whose digits the reader would carry on with. The character 0x1F
    // followed by "a" is written "\x1f\x61"; as "\x1fa" it would read back as the single character
    // 0x1FA.
    bool cifraDopoCodice = false;
    // The characters written as they are, in UTF-8 whole (a character
    // beyond 16 bits is two of them).
    QString chiaro;
    auto scriviChiaro = [&] {
        r += chiaro.toUtf8();
        chiaro.clear();
    };
    for (const QChar qc : s) {
        const char16_t ch = qc.unicode();
        if (ch > 0x1F && ch != '"' && ch != '\\' && !(cifraDopoCodice && cifraEsadecimale(ch))) {
            if (ch == ';' || ch == ',' || ch == '=')
                virgolette = true;
            cifraDopoCodice = false;
            chiaro += qc;
            continue;
        }
        // What is waiting in chiaro comes before this character, so it must go out first to keep
        // the order.
        scriviChiaro();
        if (ch == ';' || ch == ',' || ch == '=')
            virgolette = true;
        if (cifraDopoCodice && cifraEsadecimale(ch)) {
            r += "\\x" + QByteArray::number(uint(ch), 16);
            // cifraDopoCodice stays true, as this character went out as a code too: a hex digit
            // after it needs the same treatment.
            continue;
        }
        cifraDopoCodice = false;
        switch (ch) {
        case 0:
            r += "\\0";
            cifraDopoCodice = true;
            break;
        case '\a': r += "\\a"; break;
        case '\b': r += "\\b"; break;
        case '\f': r += "\\f"; break;
        case '\n': r += "\\n"; break;
        case '\r': r += "\\r"; break;
        case '\t': r += "\\t"; break;
        case '\v': r += "\\v"; break;
        case '"':
        case '\\':
            r += '\\';
            r += char(ch);
            break;
        default:
            r += "\\x" + QByteArray::number(uint(ch), 16);
            cifraDopoCodice = true;
        }
    }
    scriviChiaro();
    // The reader drops blanks at both ends of an unquoted value, takes "," as a list, and ends the
    // line at ";".
    if (virgolette || r.startsWith(' ') || r.endsWith(' '))
        r = '"' + r + '"';
    return r;
}

} // namespace

// Lines that are neither a header nor hold an "=" are dropped, and a header alone creates no
// section: imposta makes it with its first key.
TestoImpostazioni TestoImpostazioni::leggi(const QByteArray &testo)
{
    TestoImpostazioni t;
    QString corrente; // the keys before any section stand outside them all
    // A UTF-8 byte order mark would otherwise become part of the first header or key.
    qsizetype pos = testo.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    qsizetype inizio = 0, lunghezza = 0, uguale = -1;
    while (leggiRiga(testo, pos, inizio, lunghezza, uguale)) {
        const QByteArray riga = testo.mid(inizio, lunghezza);
        if (riga.startsWith('[')) {
            const qsizetype chiusa = riga.indexOf(']');
            // A header without its "]" takes the rest of the line as its name.
            const QByteArray nome = (chiusa < 0 ? riga.mid(1) : riga.mid(1, chiusa - 1)).trimmed();
            if (nome.compare("general", Qt::CaseInsensitive) == 0)
                corrente.clear();
            else if (nome.compare("%general", Qt::CaseInsensitive) == 0)
                corrente = QString::fromLatin1(nome.mid(1));
            else
                corrente = chiaveLetta(nome);
            continue;
        }
        if (uguale < 0)
            continue;
        // uguale counts from the start of testo, not of riga. For "a=12" at inizio 10, uguale is
        // 11: the key is 11 - 10 = 1 byte long and the value 10 + 4 - 11 - 1 = 2.
        const QString chiave = chiaveLetta(testo.mid(inizio, uguale - inizio).trimmed());
        const QByteArray scritto = testo.mid(uguale + 1, inizio + lunghezza - uguale - 1);
        // A key written twice is the later; a section written twice, one.
        t.imposta(corrente, chiave, testoDelValore(scritto));
        // imposta has just emptied the raw line, so it is put back only after that call. The
        // section exists for certain here, for the same reason.
        for (Voce &v : t.sezione(corrente)->voci)
            if (v.chiave == chiave)
                v.riga = riga;
    }
    return t;
}

// Sections left without entries are skipped, so one emptied by togli disappears from the file.
// Section names are always written anew, even where the entries below keep their raw lines.
QByteArray TestoImpostazioni::testo() const
{
    QByteArray out;
    for (const Sezione &s : m_sezioni) {
        if (s.voci.isEmpty())
            continue;
        if (!out.isEmpty())
            out += '\n';
        const QByteArray nome = chiaveScritta(s.nome);
        if (nome.isEmpty())
            out += "[General]";
        else if (nome.compare("general", Qt::CaseInsensitive) == 0)
            out += "[%General]";
        else
            out += '[' + nome + ']';
        out += '\n';
        for (const Voce &v : s.voci)
            out += (v.riga.isEmpty() ? chiaveScritta(v.chiave) + '=' + valoreScritto(v.valore) : v.riga) + '\n';
    }
    return out;
}

// Names are compared exactly, case included. The pointer leads into m_sezioni and holds only until
// a section is added.
TestoImpostazioni::Sezione *TestoImpostazioni::sezione(const QString &nome)
{
    for (Sezione &s : m_sezioni)
        if (s.nome == nome)
            return &s;
    return nullptr;
}

const TestoImpostazioni::Sezione *TestoImpostazioni::sezione(const QString &nome) const
{
    for (const Sezione &s : m_sezioni)
        if (s.nome == nome)
            return &s;
    return nullptr;
}

// An absent key gives no value, while a present one with an empty or unreadable value gives the
// empty text: GetSetting falls back to its default only for the first.
std::optional<QString> TestoImpostazioni::valore(const QString &sezione, const QString &chiave) const
{
    if (const Sezione *s = this->sezione(sezione))
        for (const Voce &v : s->voci)
            if (v.chiave == chiave)
                return v.valore;
    return std::nullopt;
}

void TestoImpostazioni::imposta(const QString &sezione, const QString &chiave, const QString &valore)
{
    Sezione *s = this->sezione(sezione);
    if (!s) {
        m_sezioni.append(Sezione{sezione, {}});
        s = &m_sezioni.last();
    }
    for (Voce &v : s->voci)
        if (v.chiave == chiave) {
            v.valore = valore;
            // Without this, testo would write the old line and the change would be lost. It is
            // emptied even when the new value equals the old.
            v.riga.clear();
            return;
        }
    s->voci.append(Voce{chiave, valore, {}});
}

bool TestoImpostazioni::togli(const QString &sezione, const QString &chiave)
{
    Sezione *s = this->sezione(sezione);
    if (!s)
        return false;
    if (chiave.isEmpty()) {
        const bool c = !s->voci.isEmpty();
        // The emptied section stays in the list, unseen by sezioni and testo; a key set later
        // brings it back in its old place. A second removal returns false, which lets cambiaStore
        // leave the file unwritten.
        s->voci.clear();
        return c;
    }
    for (qsizetype i = 0; i < s->voci.size(); ++i)
        if (s->voci.at(i).chiave == chiave) {
            s->voci.removeAt(i);
            return true;
        }
    return false;
}

QStringList TestoImpostazioni::chiavi(const QString &sezione) const
{
    QStringList l;
    if (const Sezione *s = this->sezione(sezione))
        for (const Voce &v : s->voci)
            l << v.chiave;
    return l;
}

QStringList TestoImpostazioni::sezioni() const
{
    QStringList l;
    for (const Sezione &s : m_sezioni)
        if (!s.nome.isEmpty() && !s.voci.isEmpty())
            l << s.nome;
    return l;
}

} // namespace sys
