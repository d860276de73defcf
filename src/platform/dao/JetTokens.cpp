// Jet SQL as tokens: one tokenizer that respects quotes and brackets, and the
// words and functions the translator knows.

#include "platform/dao/JetTranslator.h"

namespace dao {
namespace detail {
namespace jet {

// Cuts Jet SQL into typed tokens and supplies the lookups for rewriting them. tokenize() scans the
// text once from left to right; it strips quotes and brackets but records in the token's kind what
// they enclosed. keywords(), unsupportedWords() and functionMap() are constant tables with
// lower-case keys, while matchParen() and matchParenBack() work by index on the finished token
// list. likePattern() converts the value of one LIKE pattern. Text that the scanner or the pattern
// conversion cannot take raises an error, so neither hands back a partial result.
void unsupported(const QString &sql)
{
    raise(err::SyntaxError, errorText(err::SyntaxError, sql));
}

namespace {

// Letters of any script count, so città is one name. A digit cannot start a name: tokenize() tests
// for numbers before it tests for names.
bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

// Tokens come out in source order with white space dropped. Blank text, or a lone semicolon, gives
// an empty list, so check before indexing it. Names keep the case they were written in; lower them
// before looking them up in the word tables.
Tokens tokenize(const QString &sql)
{
    Tokens out;
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        // Either quote character opens a string and only the same one closes it, so the apostrophe
        // in "l'anno" is ordinary text. The token holds the bare value; whoever writes it out
        // again must quote and escape it.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const QChar q = c;
            QString v;
            ++i;
            bool closed = false;
            while (i < n) {
                if (sql[i] == q) {
                    // A doubled quote stands for one quote inside the value: 'l''anno' yields
                    // l'anno. The bound on i + 1 matters when the closing quote is the last
                    // character of the statement.
                    if (i + 1 < n && sql[i + 1] == q) {
                        v += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                v += sql[i++];
            }
            // The index equals n both when the text ran out and when the closing quote came last,
            // so only the flag tells the two apart.
            if (!closed)
                unsupported(sql);
            t.kind = Token::String;
            t.text = v;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('`');
            // Bracketed names have no escape: the name runs to the first closing mark, spaces and
            // punctuation included.
            const int end = int(sql.indexOf(close, i + 1));
            if (end < 0)
                unsupported(sql);
            // Token::is() accepts only Ident, so a field written [order] is never mistaken for the
            // keyword ORDER.
            t.kind = Token::QIdent;
            t.text = sql.mid(i + 1, end - i - 1);
            i = end + 1;
        } else if (c == QLatin1Char('#')) {
            const int end = int(sql.indexOf(QLatin1Char('#'), i + 1));
            if (end < 0)
                unsupported(sql);
            // Left unset here because it is read only after parseUsDate() succeeds; unsupported()
            // does not return.
            double serial;
            if (!parseUsDate(sql.mid(i + 1, end - i - 1), &serial))
                unsupported(sql);
            t.kind = Token::Number;
            // A date literal becomes a plain number token. Seventeen significant digits are enough
            // for a double to be read back unchanged, so the time of day loses nothing on the way
            // through text.
            t.text = QString::number(serial, 'g', 17);
            i = end + 1;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
            // Takes digits, an optional point and more digits, so 12, 1.5, 5. and .5 are each one
            // number. A sign is never part of it: -5 gives the punctuation - and then the number
            // 5.
            int j = i;
            while (j < n && sql[j].isDigit())
                ++j;
            if (j < n && sql[j] == QLatin1Char('.')) {
                ++j;
                while (j < n && sql[j].isDigit())
                    ++j;
            }
            // The exponent is tried with a second index and accepted only if a digit follows. 1e-3
            // is taken whole; in 1e+ the main index stays on the e, and the check below then
            // refuses the text as a number run into a name.
            if (j < n && (sql[j] == QLatin1Char('e') || sql[j] == QLatin1Char('E'))) {
                int k = j + 1;
                if (k < n && (sql[k] == QLatin1Char('+') || sql[k] == QLatin1Char('-')))
                    ++k;
                if (k < n && sql[k].isDigit()) {
                    while (k < n && sql[k].isDigit())
                        ++k;
                    j = k;
                }
            }
            // "6mesi" is a name only between brackets: unbracketed, the
            // engine refuses it rather than read the number 6.
            if (j < n && isIdentChar(sql[j])) {
                // Extends to the end of the word only for the message, which then quotes 6mesi and
                // not just 6.
                int k = j;
                while (k < n && isIdentChar(sql[k]))
                    ++k;
                raise(err::SyntaxError,
                      QStringLiteral("Errore di sintassi (operatore mancante) nell'espressione della query '%1'.")
                          .arg(sql.mid(i, k - i)));
            }
            t.kind = Token::Number;
            t.text = sql.mid(i, j - i);
            i = j;
        } else if (isIdentStart(c)) {
            int j = i;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            t.kind = Token::Ident;
            t.text = sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('?')) {
            t.kind = Token::Param;
            t.text = QStringLiteral("?");
            ++i;
        } else {
            // Two-character operators must be tried before single characters, or <= would come out
            // as < followed by =. At the last character mid() returns just one, which matches none
            // of these.
            static const char *two[] = {"<=", ">=", "<>", "!="};
            bool matched = false;
            for (const char *op : two) {
                if (sql.mid(i, 2) == QLatin1String(op)) {
                    t.kind = Token::Punct;
                    t.text = QLatin1String(op);
                    // Both spellings of "not equal" leave as <>, so later code has one form to
                    // test for.
                    if (t.text == QLatin1String("!="))
                        t.text = QStringLiteral("<>");
                    i += 2;
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                // These are the only single characters taken as punctuation; one outside the list
                // refuses the statement.
                static const QString single = QStringLiteral("()=<>+-*/&,;.!\\");
                if (!single.contains(c))
                    unsupported(sql);
                t.kind = Token::Punct;
                // The ! that separates an object from its member becomes a dot, so a!b and a.b
                // give the same tokens. The != operator was already matched above and never gets
                // here.
                t.text = c == QLatin1Char('!') ? QStringLiteral(".") : QString(c);
                ++i;
            }
        }
        out.push_back(t);
    }
    // A trailing semicolon ends the statement; more than one statement is not taken.
    while (!out.empty() && out.back().isPunct(";"))
        out.pop_back();
    // Trailing semicolons are gone by now, so one still in the list has something after it. A
    // semicolon inside quotes or brackets is part of a String or QIdent token and does not count.
    for (const Token &t : out)
        if (t.isPunct(";"))
            unsupported(sql);
    return out;
}

// Built on the first call and shared afterwards. Lookups are case-sensitive and the entries lower
// case, so SELECT is found only once lowered. "left" is also a key of functionMap(): being in this
// set does not by itself tell LEFT JOIN from a call to left().
const QSet<QString> &keywords()
{
    static const QSet<QString> k = {
        QStringLiteral("select"), QStringLiteral("distinct"), QStringLiteral("all"), QStringLiteral("from"),
        QStringLiteral("where"), QStringLiteral("and"), QStringLiteral("or"), QStringLiteral("not"),
        QStringLiteral("in"), QStringLiteral("is"), QStringLiteral("null"), QStringLiteral("like"),
        QStringLiteral("between"), QStringLiteral("order"), QStringLiteral("by"), QStringLiteral("group"),
        QStringLiteral("having"), QStringLiteral("asc"), QStringLiteral("desc"), QStringLiteral("as"),
        QStringLiteral("on"), QStringLiteral("join"), QStringLiteral("inner"), QStringLiteral("left"),
        QStringLiteral("outer"), QStringLiteral("union"), QStringLiteral("insert"), QStringLiteral("into"),
        QStringLiteral("values"), QStringLiteral("update"), QStringLiteral("set"), QStringLiteral("delete"),
        QStringLiteral("create"), QStringLiteral("table"), QStringLiteral("index"), QStringLiteral("unique"),
        QStringLiteral("drop"), QStringLiteral("alter"), QStringLiteral("add"), QStringLiteral("column"),
        QStringLiteral("primary"), QStringLiteral("key"), QStringLiteral("case"), QStringLiteral("when"),
        QStringLiteral("then"), QStringLiteral("else"), QStringLiteral("end"), QStringLiteral("exists"),
        QStringLiteral("limit"), QStringLiteral("escape"), QStringLiteral("constraint"), QStringLiteral("with"),
        QStringLiteral("cast"), QStringLiteral("collate"), QStringLiteral("nocase"),
    };
    return k;
}

// "right" is also a key of functionMap(), so a match here is not enough to refuse a statement:
// right(x, 2) is a function call, RIGHT JOIN is not.
const QSet<QString> &unsupportedWords()
{
    static const QSet<QString> k = {
        QStringLiteral("right"), QStringLiteral("full"), QStringLiteral("xor"), QStringLiteral("eqv"),
        QStringLiteral("imp"), QStringLiteral("transform"), QStringLiteral("pivot"), QStringLiteral("parameters"),
        QStringLiteral("percent"), QStringLiteral("procedure"),
    };
    return k;
}

// Keys are lower case and looked up exactly. SQLite has no jet_ functions of its own, so the
// connection that runs the rewritten text must have them registered under these names. The
// aggregates COUNT, SUM, MIN, MAX and AVG go to SQLite's built-in ones, and coalesce maps to
// itself so that a lookup still finds it.
const QHash<QString, QString> &functionMap()
{
    static const QHash<QString, QString> m = {
        {QStringLiteral("cdate"), QStringLiteral("jet_cdate")},
        {QStringLiteral("cvdate"), QStringLiteral("jet_cdate")},
        {QStringLiteral("datevalue"), QStringLiteral("jet_datevalue")},
        {QStringLiteral("csng"), QStringLiteral("jet_csng")},
        {QStringLiteral("cdbl"), QStringLiteral("jet_cdbl")},
        {QStringLiteral("ccur"), QStringLiteral("jet_ccur")},
        {QStringLiteral("cint"), QStringLiteral("jet_cint")},
        {QStringLiteral("clng"), QStringLiteral("jet_clng")},
        {QStringLiteral("cbyte"), QStringLiteral("jet_cbyte")},
        {QStringLiteral("cbool"), QStringLiteral("jet_cbool")},
        {QStringLiteral("cstr"), QStringLiteral("jet_cstr")},
        {QStringLiteral("val"), QStringLiteral("jet_val")},
        {QStringLiteral("iif"), QStringLiteral("jet_iif")},
        {QStringLiteral("nz"), QStringLiteral("jet_nz")},
        {QStringLiteral("isnull"), QStringLiteral("jet_isnull")},
        {QStringLiteral("year"), QStringLiteral("jet_year")},
        {QStringLiteral("month"), QStringLiteral("jet_month")},
        {QStringLiteral("day"), QStringLiteral("jet_day")},
        {QStringLiteral("hour"), QStringLiteral("jet_hour")},
        {QStringLiteral("minute"), QStringLiteral("jet_minute")},
        {QStringLiteral("second"), QStringLiteral("jet_second")},
        {QStringLiteral("weekday"), QStringLiteral("jet_weekday")},
        {QStringLiteral("format"), QStringLiteral("jet_format")},
        {QStringLiteral("now"), QStringLiteral("jet_now")},
        {QStringLiteral("date"), QStringLiteral("jet_date")},
        {QStringLiteral("time"), QStringLiteral("jet_time")},
        {QStringLiteral("left"), QStringLiteral("jet_left")},
        {QStringLiteral("right"), QStringLiteral("jet_right")},
        {QStringLiteral("mid"), QStringLiteral("jet_mid")},
        {QStringLiteral("len"), QStringLiteral("jet_len")},
        {QStringLiteral("trim"), QStringLiteral("jet_trim")},
        {QStringLiteral("ltrim"), QStringLiteral("jet_ltrim")},
        {QStringLiteral("rtrim"), QStringLiteral("jet_rtrim")},
        {QStringLiteral("ucase"), QStringLiteral("jet_ucase")},
        {QStringLiteral("lcase"), QStringLiteral("jet_lcase")},
        {QStringLiteral("int"), QStringLiteral("jet_int")},
        {QStringLiteral("fix"), QStringLiteral("jet_fix")},
        {QStringLiteral("abs"), QStringLiteral("jet_abs")},
        {QStringLiteral("round"), QStringLiteral("jet_round")},
        {QStringLiteral("sgn"), QStringLiteral("jet_sgn")},
        {QStringLiteral("dateserial"), QStringLiteral("jet_dateserial")},
        {QStringLiteral("dateadd"), QStringLiteral("jet_dateadd")},
        {QStringLiteral("datediff"), QStringLiteral("jet_datediff")},
        {QStringLiteral("datepart"), QStringLiteral("jet_datepart")},
        {QStringLiteral("instr"), QStringLiteral("jet_instr")},
        {QStringLiteral("replace"), QStringLiteral("jet_replace")},
        {QStringLiteral("space"), QStringLiteral("jet_space")},
        {QStringLiteral("str"), QStringLiteral("jet_vbstr")},
        {QStringLiteral("first"), QStringLiteral("jet_first")},
        {QStringLiteral("last"), QStringLiteral("jet_last")},
        {QStringLiteral("count"), QStringLiteral("COUNT")},
        {QStringLiteral("sum"), QStringLiteral("SUM")},
        {QStringLiteral("min"), QStringLiteral("MIN")},
        {QStringLiteral("max"), QStringLiteral("MAX")},
        {QStringLiteral("avg"), QStringLiteral("AVG")},
        {QStringLiteral("coalesce"), QStringLiteral("coalesce")},
    };
    return m;
}

// `open` must be the index of a "(" token, since the depth starts at zero and that token raises it
// to one. In ( a , ( b ) ) the call with 0 returns 6 and the call with 3 returns 5. Returns -1
// when the parenthesis is never closed, which callers must test before using the result as an
// index.
int matchParen(const Tokens &t, int open)
{
    int depth = 0;
    for (int i = open; i < int(t.size()); ++i) {
        if (t[i].isPunct("("))
            ++depth;
        else if (t[i].isPunct(")")) {
            if (--depth == 0)
                return i;
        }
    }
    return -1;
}

// Mirror of matchParen(), walking towards the start from a ")" token: in ( a , ( b ) ) index 6
// gives 0 and index 5 gives 3, or -1 if nothing opens it.
int matchParenBack(const Tokens &t, int close)
{
    int depth = 0;
    for (int i = close; i >= 0; --i) {
        if (t[i].isPunct(")"))
            ++depth;
        else if (t[i].isPunct("(")) {
            if (--depth == 0)
                return i;
        }
    }
    return -1;
}

// `jet` is the pattern's value without quotes; `sql` serves only for the error text. SQLite's LIKE
// has no escape character by default, so the result needs ESCAPE '\' beside it whenever it
// contains a backslash. For example, 50%* becomes 50\%%, where the first percent sign is literal
// and the second is the wildcard.
QString likePattern(const QString &jet, const QString &sql)
{
    QString out;
    for (int i = 0; i < jet.size(); ++i) {
        const QChar c = jet[i];
        if (c == QLatin1Char('*'))
            out += QLatin1Char('%');
        else if (c == QLatin1Char('?'))
            out += QLatin1Char('_');
        else if (c == QLatin1Char('[')) {
            // Only one character between brackets is taken, which puts the closing bracket at i +
            // 2. A missing bracket gives -1, [] gives i + 1 and [a-z] gives i + 4, so one
            // comparison refuses all three.
            const int end = int(jet.indexOf(QLatin1Char(']'), i + 1));
            if (end != i + 2)
                unsupported(sql); // character classes
            const QChar lit = jet[i + 1];
            // Brackets make a character literal. [*] can leave as a bare *, which means nothing
            // special to SQLite, but %, _ and the backslash still need escaping there.
            if (lit == QLatin1Char('%') || lit == QLatin1Char('_') || lit == QLatin1Char('\\'))
                out += QLatin1Char('\\');
            out += lit;
            // Stops on the closing bracket; the loop's own increment then steps past it.
            i = end;
        } else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace jet
} // namespace detail
} // namespace dao
