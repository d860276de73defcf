// Jet SQL to SQLite: one tokenizer that respects quotes and brackets, then
// rewrites on the token list. Anything it does not know fails with 3075 and
// the statement in the message, so that a gap shows at once.

#include "platform/dao/Internal.h"

#include <QSet>

namespace dao {
namespace detail {

namespace {

struct Token {
    enum Kind { Ident, QIdent, String, Number, Param, Punct, Raw };
    Kind kind = Raw;
    QString text; // identifier name, string value, number text, punctuation, raw SQL
    bool is(const char *kw) const
    {
        return kind == Ident && text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    bool isPunct(const char *p) const { return kind == Punct && text == QLatin1String(p); }
    bool isName() const { return kind == Ident || kind == QIdent; }
};

using Tokens = std::vector<Token>;

[[noreturn]] void unsupported(const QString &sql)
{
    raise(err::SyntaxError, errorText(err::SyntaxError, sql));
}

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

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
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const QChar q = c;
            QString v;
            ++i;
            bool closed = false;
            while (i < n) {
                if (sql[i] == q) {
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
            if (!closed)
                unsupported(sql);
            t.kind = Token::String;
            t.text = v;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('`');
            const int end = int(sql.indexOf(close, i + 1));
            if (end < 0)
                unsupported(sql);
            t.kind = Token::QIdent;
            t.text = sql.mid(i + 1, end - i - 1);
            i = end + 1;
        } else if (c == QLatin1Char('#')) {
            const int end = int(sql.indexOf(QLatin1Char('#'), i + 1));
            if (end < 0)
                unsupported(sql);
            double serial;
            if (!parseUsDate(sql.mid(i + 1, end - i - 1), &serial))
                unsupported(sql);
            t.kind = Token::Number;
            t.text = QString::number(serial, 'g', 17);
            i = end + 1;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
            int j = i;
            while (j < n && sql[j].isDigit())
                ++j;
            if (j < n && sql[j] == QLatin1Char('.')) {
                ++j;
                while (j < n && sql[j].isDigit())
                    ++j;
            }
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
            static const char *two[] = {"<=", ">=", "<>", "!="};
            bool matched = false;
            for (const char *op : two) {
                if (sql.mid(i, 2) == QLatin1String(op)) {
                    t.kind = Token::Punct;
                    t.text = QLatin1String(op);
                    if (t.text == QLatin1String("!="))
                        t.text = QStringLiteral("<>");
                    i += 2;
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                static const QString single = QStringLiteral("()=<>+-*/&,;.!\\");
                if (!single.contains(c))
                    unsupported(sql);
                t.kind = Token::Punct;
                t.text = c == QLatin1Char('!') ? QStringLiteral(".") : QString(c);
                ++i;
            }
        }
        out.push_back(t);
    }
    // A trailing semicolon ends the statement; more than one statement is not taken.
    while (!out.empty() && out.back().isPunct(";"))
        out.pop_back();
    for (const Token &t : out)
        if (t.isPunct(";"))
            unsupported(sql);
    return out;
}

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

// Words of Jet SQL that SQLite lacks and the layer does not rewrite.
const QSet<QString> &unsupportedWords()
{
    static const QSet<QString> k = {
        QStringLiteral("right"), QStringLiteral("full"), QStringLiteral("xor"), QStringLiteral("eqv"),
        QStringLiteral("imp"), QStringLiteral("transform"), QStringLiteral("pivot"), QStringLiteral("parameters"),
        QStringLiteral("percent"), QStringLiteral("procedure"),
    };
    return k;
}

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
            const int end = int(jet.indexOf(QLatin1Char(']'), i + 1));
            if (end != i + 2)
                unsupported(sql); // character classes
            const QChar lit = jet[i + 1];
            if (lit == QLatin1Char('%') || lit == QLatin1Char('_') || lit == QLatin1Char('\\'))
                out += QLatin1Char('\\');
            out += lit;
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

class Translator
{
public:
    Translator(const QString &sql, const TableLookup &lookup) : m_sql(sql), m_lookup(lookup) {}

    Statement run();
    QString expression();

private:
    [[noreturn]] void fail() const { unsupported(m_sql); }
    void mapTokens(Tokens &t) const;
    void rewriteConcat(Tokens &t) const;
    QString concatOperand(const Tokens &t, int from, int to) const;
    QStringList m_tables; // tables the statement names, for the types of '&' operands
    QString emitSql(const Tokens &t, int from, int to) const; // inclusive range
    QString emitAll(const Tokens &t) const { return t.empty() ? QString() : emitSql(t, 0, int(t.size()) - 1); }
    QString name(const Token &t) const
    {
        if (!t.isName())
            fail();
        return t.text;
    }
    FieldDef parseFieldType(const Tokens &t, int &i, const QString &fieldName) const;
    Statement createTable(const Tokens &t);
    Statement createIndex(const Tokens &t, int i);
    Statement alterTable(const Tokens &t);
    Statement select(Tokens t);
    Statement insert(Tokens t);
    Statement update(Tokens t);
    QString wrapPut(const QString &expr, const FieldDef &f, const QString &table) const;
    static std::vector<std::pair<int, int>> splitCommas(const Tokens &t, int from, int to);

    QString m_sql;
    const TableLookup &m_lookup;
};

void Translator::mapTokens(Tokens &t) const
{
    Tokens out;
    out.reserve(t.size());
    for (int i = 0; i < int(t.size()); ++i) {
        Token tok = t[i];
        const bool callNext = i + 1 < int(t.size()) && t[i + 1].isPunct("(");
        const bool afterDot = i > 0 && t[i - 1].isPunct(".");
        if (tok.kind == Token::Ident && !afterDot) {
            const QString l = tok.text.toLower();
            if (l == QLatin1String("distinctrow"))
                continue;
            if ((l == QLatin1String("true") || l == QLatin1String("false")) && !callNext) {
                tok.kind = Token::Number;
                tok.text = l == QLatin1String("true") ? QStringLiteral("-1") : QStringLiteral("0");
            } else if (l == QLatin1String("mod")) {
                tok.kind = Token::Punct;
                tok.text = QStringLiteral("%");
            } else if (callNext) {
                const Token *prev = out.empty() ? nullptr : &out.back();
                const bool objectName = prev
                    && (prev->is("into") || prev->is("table") || prev->is("on") || prev->is("index")
                        || prev->is("from") || prev->is("join") || prev->is("update"));
                const bool keywordFunction = l == QLatin1String("left") || l == QLatin1String("right");
                if (!objectName && (keywordFunction || !keywords().contains(l))) {
                    auto it = functionMap().find(l);
                    if (it == functionMap().end())
                        fail();
                    tok.kind = Token::Raw;
                    tok.text = it.value();
                }
            } else if (unsupportedWords().contains(l)) {
                fail();
            }
        } else if (tok.kind == Token::Punct && tok.text == QLatin1String("\\")) {
            fail();
        } else if (tok.kind == Token::String && !out.empty() && out.back().is("like")) {
            tok.kind = Token::Raw;
            tok.text = quoteString(likePattern(tok.text, m_sql)) + QStringLiteral(" ESCAPE '\\'");
        } else if (tok.kind == Token::Param && !out.empty() && out.back().is("like")) {
            tok.kind = Token::Raw;
            tok.text = QStringLiteral("jet_likepat(?) ESCAPE '\\'");
        }
        out.push_back(tok);
    }
    t.swap(out);
}

// Jet's '&' joins the text forms of its operands, Null counting as "".
// Innermost chains first, so an operand never holds an unrewritten '&'.
void Translator::rewriteConcat(Tokens &t) const
{
    for (;;) {
        int best = -1, bestDepth = -1, depth = 0;
        for (int i = 0; i < int(t.size()); ++i) {
            if (t[i].isPunct("("))
                ++depth;
            else if (t[i].isPunct(")"))
                --depth;
            else if (t[i].isPunct("&") && depth > bestDepth) {
                best = i;
                bestDepth = depth;
            }
        }
        if (best < 0)
            return;
        // Walk back to the first '&' of this chain at the same depth.
        // Operands reach over arithmetic, which binds tighter than '&'.
        auto isArith = [&](int k) {
            return k >= 0 && k < int(t.size())
                && (t[k].isPunct("+") || t[k].isPunct("-") || t[k].isPunct("*") || t[k].isPunct("/")
                    || t[k].isPunct("%"));
        };
        auto isPrimaryEnd = [&](int k) {
            if (k < 0)
                return false;
            const Token &x = t[k];
            if (x.isPunct(")"))
                return true;
            if (x.kind == Token::Ident)
                return !keywords().contains(x.text.toLower());
            return x.kind != Token::Punct;
        };
        auto primaryStart = [&](int end) {
            if (end < 0)
                fail();
            int j = end;
            if (t[j].isPunct(")")) {
                j = matchParenBack(t, j);
                if (j < 0)
                    fail();
                if (j > 0 && (t[j - 1].kind == Token::Raw || t[j - 1].kind == Token::Ident)
                    && !keywords().contains(t[j - 1].text.toLower()))
                    --j;
            } else if (!isPrimaryEnd(j)) {
                fail();
            }
            while (j >= 2 && t[j - 1].isPunct(".") && t[j - 2].isName())
                j -= 2;
            return j;
        };
        auto operandStart = [&](int end) {
            int j = primaryStart(end);
            while (isArith(j - 1) && isPrimaryEnd(j - 2))
                j = primaryStart(j - 2);
            if (j >= 1 && (t[j - 1].isPunct("-") || t[j - 1].isPunct("+"))
                && (j == 1 || (t[j - 2].kind == Token::Punct && !t[j - 2].isPunct(")"))
                    || (t[j - 2].kind == Token::Ident && keywords().contains(t[j - 2].text.toLower()))))
                --j;
            return j;
        };
        auto primaryEnd = [&](int start) {
            int j = start;
            while (j < int(t.size()) && (t[j].isPunct("-") || t[j].isPunct("+")))
                ++j;
            if (j >= int(t.size()))
                fail();
            if (t[j].isPunct("(")) {
                j = matchParen(t, j);
            } else if (j + 1 < int(t.size()) && t[j + 1].isPunct("(")
                       && (t[j].kind == Token::Raw || t[j].kind == Token::Ident)) {
                j = matchParen(t, j + 1);
            } else {
                if (!isPrimaryEnd(j))
                    fail();
                while (j + 2 < int(t.size()) && t[j + 1].isPunct(".") && t[j + 2].isName())
                    j += 2;
            }
            if (j < 0)
                fail();
            return j;
        };
        auto operandEnd = [&](int start) {
            if (start >= int(t.size()))
                fail();
            int e = primaryEnd(start);
            while (isArith(e + 1) && e + 2 < int(t.size()))
                e = primaryEnd(e + 2);
            return e;
        };
        int first = best;
        for (;;) {
            const int s = operandStart(first - 1);
            if (s >= 1 && t[s - 1].isPunct("&"))
                first = s - 1;
            else
                break;
        }
        const int start = operandStart(first - 1);
        QStringList parts;
        parts << concatOperand(t, start, first - 1);
        int k = first;
        while (k < int(t.size()) && t[k].isPunct("&")) {
            const int e = operandEnd(k + 1);
            parts << concatOperand(t, k + 1, e);
            k = e + 1;
        }
        Token raw;
        raw.kind = Token::Raw;
        raw.text = QLatin1Char('(') + parts.join(QStringLiteral(" || ")) + QLatin1Char(')');
        t.erase(t.begin() + start, t.begin() + k);
        t.insert(t.begin() + start, raw);
    }
}

// A date field joined as text reads as the short date, as the engine writes it.
QString Translator::concatOperand(const Tokens &t, int from, int to) const
{
    const QString sql = emitSql(t, from, to);
    if (m_lookup && t[to].isName() && (from == to || (from + 2 == to && t[from + 1].isPunct(".") && t[from].isName()))) {
        const QStringList tables = from == to ? m_tables : QStringList{t[from].text};
        for (const QString &table : tables) {
            const TableInfo *info = m_lookup(table);
            const int ci = info ? info->find(t[to].text) : -1;
            if (ci >= 0 && info->cols[ci].typed) {
                if (info->cols[ci].def.type == JetType::Date)
                    return QStringLiteral("jet_datestr(%1)").arg(sql);
                break;
            }
        }
    }
    return QStringLiteral("jet_str(%1)").arg(sql);
}

QString Translator::emitSql(const Tokens &t, int from, int to) const
{
    QString out;
    for (int i = from; i <= to; ++i) {
        const Token &tok = t[i];
        QString piece;
        switch (tok.kind) {
        case Token::Ident:
            if (keywords().contains(tok.text.toLower()) && !(i > 0 && t[i - 1].isPunct(".")))
                piece = tok.text.toUpper();
            else
                piece = quoteIdent(tok.text);
            break;
        case Token::QIdent:
            piece = quoteIdent(tok.text);
            break;
        case Token::String:
            piece = quoteString(tok.text);
            break;
        case Token::Punct:
            // Jet's '/' always divides as floating point.
            piece = tok.text == QLatin1String("/") ? QStringLiteral("* 1.0 /") : tok.text;
            break;
        default:
            piece = tok.text;
        }
        const bool glue = out.isEmpty() || out.endsWith(QLatin1Char('(')) || out.endsWith(QLatin1Char('.'))
            || tok.isPunct(")") || tok.isPunct(",") || tok.isPunct(".")
            || (tok.isPunct("(") && i > from && (t[i - 1].kind == Token::Raw));
        if (!glue)
            out += QLatin1Char(' ');
        out += piece;
    }
    return out;
}

std::vector<std::pair<int, int>> Translator::splitCommas(const Tokens &t, int from, int to)
{
    std::vector<std::pair<int, int>> parts;
    int depth = 0, start = from;
    for (int i = from; i <= to; ++i) {
        if (t[i].isPunct("("))
            ++depth;
        else if (t[i].isPunct(")"))
            --depth;
        else if (depth == 0 && t[i].isPunct(",")) {
            parts.emplace_back(start, i - 1);
            start = i + 1;
        }
    }
    if (start <= to)
        parts.emplace_back(start, to);
    return parts;
}

FieldDef Translator::parseFieldType(const Tokens &t, int &i, const QString &fieldName) const
{
    if (i >= int(t.size()) || t[i].kind != Token::Ident)
        raise(3292, errorText(3292));
    const QString typeName = t[i].text;
    ++i;
    int size = 0;
    if (i < int(t.size()) && t[i].isPunct("(")) {
        if (i + 2 >= int(t.size()) || t[i + 1].kind != Token::Number || !t[i + 2].isPunct(")"))
            raise(3292, errorText(3292));
        size = t[i + 1].text.toInt();
        i += 3;
    }
    FieldDef f;
    if (!jetTypeFromName(typeName, size, &f))
        raise(3292, errorText(3292));
    f.name = fieldName;
    return f;
}

Statement Translator::createTable(const Tokens &t)
{
    Statement s;
    s.kind = Statement::CreateTable;
    if (t.size() < 5)
        fail();
    s.table = name(t[2]);
    s.def.name = s.table;
    if (!t[3].isPunct("(") || matchParen(t, 3) != int(t.size()) - 1)
        fail();
    for (auto [a, b] : splitCommas(t, 4, int(t.size()) - 2)) {
        int i = a;
        if (t[i].is("constraint")) {
            IndexDef idx;
            idx.name = name(t[i + 1]);
            i += 2;
            if (i < b && t[i].is("primary") && t[i + 1].is("key")) {
                idx.primary = idx.unique = true;
                i += 2;
            } else if (t[i].is("unique")) {
                idx.unique = true;
                ++i;
            } else {
                fail();
            }
            if (!t[i].isPunct("("))
                fail();
            const int close = matchParen(t, i);
            for (auto [c, d] : splitCommas(t, i + 1, close - 1))
                idx.fields << name(t[c]);
            s.def.indexes << idx;
            continue;
        }
        FieldDef f;
        const QString fname = name(t[i++]);
        f = parseFieldType(t, i, fname);
        while (i <= b) {
            if (t[i].is("not") && i + 1 <= b && t[i + 1].is("null")) {
                f.required = true;
                i += 2;
            } else if (t[i].is("primary") && i + 1 <= b && t[i + 1].is("key")) {
                IndexDef idx;
                idx.name = QStringLiteral("PrimaryKey");
                idx.primary = idx.unique = true;
                idx.fields << fname;
                s.def.indexes << idx;
                i += 2;
            } else if (t[i].is("unique")) {
                IndexDef idx;
                idx.name = fname;
                idx.unique = true;
                idx.fields << fname;
                s.def.indexes << idx;
                ++i;
            } else if (t[i].is("constraint") && i + 3 <= b) {
                IndexDef idx;
                idx.name = name(t[i + 1]);
                i += 2;
                if (t[i].is("primary") && t[i + 1].is("key")) {
                    idx.primary = idx.unique = true;
                    i += 2;
                } else if (t[i].is("unique")) {
                    idx.unique = true;
                    ++i;
                } else {
                    fail();
                }
                idx.fields << fname;
                s.def.indexes << idx;
            } else {
                fail();
            }
        }
        f.ordinalPosition = int(s.def.fields.size());
        s.def.fields << f;
    }
    QStringList cols;
    for (const FieldDef &f : s.def.fields)
        cols << quoteIdent(f.name) + QLatin1Char(' ') + sqliteColumnType(f);
    s.sql = QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(s.table), cols.join(QStringLiteral(", ")));
    return s;
}

Statement Translator::createIndex(const Tokens &t, int i)
{
    // CREATE [UNIQUE] INDEX name ON table (col [ASC|DESC], ...) [WITH PRIMARY | DISALLOW NULL | IGNORE NULL]
    Statement s;
    s.kind = Statement::CreateIndex;
    if (t[1].is("unique"))
        s.index.unique = true;
    if (i + 3 >= int(t.size()))
        fail();
    s.index.name = name(t[i]);
    if (!t[i + 1].is("on"))
        fail();
    s.table = name(t[i + 2]);
    int open = i + 3;
    if (!t[open].isPunct("("))
        fail();
    const int close = matchParen(t, open);
    if (close < 0)
        fail();
    for (auto [a, b] : splitCommas(t, open + 1, close - 1)) {
        s.index.fields << name(t[a]);
        if (b > a && !(b == a + 1 && (t[b].is("asc") || t[b].is("desc"))))
            fail();
    }
    int k = close + 1;
    if (k < int(t.size())) {
        if (!t[k].is("with"))
            fail();
        for (++k; k < int(t.size()); ++k) {
            if (t[k].is("primary"))
                s.index.primary = s.index.unique = true;
            else if (t[k].is("disallow") || t[k].is("ignore") || t[k].is("null"))
                continue;
            else
                fail();
        }
    }
    QStringList cols;
    for (const QString &c : s.index.fields)
        cols << quoteIdent(c);
    s.sql = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                .arg(s.index.unique ? QStringLiteral("UNIQUE ") : QString(),
                     quoteIdent(s.table + QLatin1Char('$') + s.index.name), quoteIdent(s.table),
                     cols.join(QStringLiteral(", ")));
    return s;
}

Statement Translator::alterTable(const Tokens &t)
{
    Statement s;
    if (t.size() < 5 || !t[1].is("table"))
        fail();
    s.table = name(t[2]);
    int i = 4;
    if (i < int(t.size()) && t[i].is("column"))
        ++i;
    if (i >= int(t.size()))
        fail();
    if (t[3].is("add")) {
        s.kind = Statement::AlterAdd;
        const QString fname = name(t[i++]);
        FieldDef f = parseFieldType(t, i, fname);
        if (i + 1 < int(t.size()) && t[i].is("not") && t[i + 1].is("null")) {
            f.required = true;
            i += 2;
        }
        if (i != int(t.size()))
            fail();
        s.def.fields << f;
        s.column = fname;
        s.sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                    .arg(quoteIdent(s.table), quoteIdent(fname), sqliteColumnType(f));
    } else if (t[3].is("drop")) {
        s.kind = Statement::AlterDrop;
        s.column = name(t[i++]);
        if (i != int(t.size()))
            fail();
        s.sql = QStringLiteral("-- rebuild %1 without %2").arg(quoteIdent(s.table), quoteIdent(s.column));
    } else if (t[3].is("alter")) {
        s.kind = Statement::AlterAlter;
        const QString fname = name(t[i++]);
        FieldDef f = parseFieldType(t, i, fname);
        if (i != int(t.size()))
            fail();
        s.def.fields << f;
        s.column = fname;
        s.sql = QStringLiteral("-- rebuild %1 with %2 %3")
                    .arg(quoteIdent(s.table), quoteIdent(fname), sqliteColumnType(f));
    } else {
        fail();
    }
    return s;
}

QString Translator::wrapPut(const QString &expr, const FieldDef &f, const QString &table) const
{
    if (f.autoIncrement)
        return expr;
    const int flags = (f.required ? 1 : 0) | (f.allowZeroLength ? 2 : 0);
    return QStringLiteral("jet_put(%1, %2, %3, %4, %5)")
        .arg(expr)
        .arg(int(f.type))
        .arg(f.size)
        .arg(flags)
        .arg(quoteString(table + QLatin1Char('.') + f.name));
}

Statement Translator::select(Tokens t)
{
    Statement s;
    s.kind = Statement::Select;
    // TOP n becomes LIMIT n.
    QString limit;
    int i = 1;
    while (i < int(t.size()) && (t[i].is("distinct") || t[i].is("all")))
        ++i;
    if (i < int(t.size()) && t[i].is("top")) {
        if (i + 1 >= int(t.size()) || t[i + 1].kind != Token::Number)
            fail();
        limit = t[i + 1].text;
        t.erase(t.begin() + i, t.begin() + i + 2);
    }
    // Top-level keywords.
    int depth = 0, from = -1, into = -1;
    bool hasGroup = false, hasUnion = false;
    for (int k = 0; k < int(t.size()); ++k) {
        if (t[k].isPunct("("))
            ++depth;
        else if (t[k].isPunct(")"))
            --depth;
        else if (depth == 0) {
            if (t[k].is("from") && from < 0)
                from = k;
            else if (t[k].is("into") && from < 0)
                into = k;
            else if (t[k].is("group") || t[k].is("having"))
                hasGroup = true;
            else if (t[k].is("union"))
                hasUnion = true;
        }
    }
    if (into >= 0) {
        if (into + 1 >= int(t.size()) || (from >= 0 && from != into + 2))
            fail();
        s.kind = Statement::SelectInto;
        s.table = name(t[into + 1]);
        t.erase(t.begin() + into, t.begin() + into + 2);
        if (from >= 0)
            from -= 2;
    }
    // Single table without grouping: rows can be edited through it.
    if (from > 0 && !hasGroup && !hasUnion && from + 1 < int(t.size()) && t[from + 1].isName()) {
        bool aggregate = false, distinct = false;
        for (int k = 1; k < from; ++k) {
            if (t[k].is("distinct"))
                distinct = true;
            if (t[k].kind == Token::Raw && k + 1 < from && t[k + 1].isPunct("(")) {
                const QString fn = t[k].text;
                if (fn == QLatin1String("COUNT") || fn == QLatin1String("SUM") || fn == QLatin1String("MIN")
                    || fn == QLatin1String("MAX") || fn == QLatin1String("AVG") || fn == QLatin1String("jet_first")
                    || fn == QLatin1String("jet_last"))
                    aggregate = true;
            }
        }
        int k = from + 2;
        QString alias = t[from + 1].text;
        if (k < int(t.size()) && t[k].is("as") && k + 1 < int(t.size()) && t[k + 1].isName()) {
            alias = t[k + 1].text;
            k += 2;
        } else if (k < int(t.size()) && t[k].kind == Token::QIdent) {
            alias = t[k].text;
            ++k;
        } else if (k < int(t.size()) && t[k].kind == Token::Ident && !keywords().contains(t[k].text.toLower())) {
            alias = t[k].text;
            ++k;
        }
        const bool endsClean = k >= int(t.size()) || t[k].is("where") || t[k].is("order");
        // The table of the statement, unless it names an attached file.
        const bool qualified = from + 2 < int(t.size()) && t[from + 2].isPunct(".");
        if (!aggregate && !distinct && endsClean && !qualified) {
            s.simpleSelect = true;
            s.baseTable = t[from + 1].text;
            s.baseAlias = alias;
            s.selectList = emitSql(t, 1, from - 1);
            s.fromRest = emitSql(t, from + 1, int(t.size()) - 1);
        }
    }
    s.sql = emitAll(t);
    if (!limit.isEmpty())
        s.sql += QStringLiteral(" LIMIT ") + limit;
    return s;
}

Statement Translator::insert(Tokens t)
{
    Statement s;
    s.kind = Statement::Insert;
    if (t.size() < 4 || !t[1].is("into"))
        fail();
    int i = 2;
    QString target = name(t[i]);
    QString schemaPrefix;
    if (i + 2 < int(t.size()) && t[i + 1].isPunct(".") && t[i + 2].isName()) {
        schemaPrefix = target;
        target = t[i + 2].text;
        i += 2;
    }
    s.table = schemaPrefix.isEmpty() ? target : schemaPrefix + QLatin1Char('.') + target;
    ++i;
    QStringList cols;
    int colOpen = -1, colClose = -1;
    if (i < int(t.size()) && t[i].isPunct("(")) {
        colOpen = i;
        colClose = matchParen(t, i);
        if (colClose < 0)
            fail();
        for (auto [a, b] : splitCommas(t, i + 1, colClose - 1)) {
            if (a != b)
                fail();
            cols << name(t[a]);
        }
        i = colClose + 1;
    }
    if (i >= int(t.size()))
        fail();
    const TableInfo *info = m_lookup ? m_lookup(s.table) : nullptr;
    const QString head = QStringLiteral("INSERT INTO ") + emitSql(t, 2, (colOpen < 0 ? i - 1 : colOpen - 1));
    if (t[i].is("select")) {
        Tokens sel(t.begin() + i, t.end());
        Statement inner = select(sel);
        if (inner.kind != Statement::Select)
            fail();
        if (cols.isEmpty()) {
            // The engine matches the columns of a copy by name.
            s.kind = Statement::InsertSelectByName;
            s.sql = inner.sql;
            return s;
        }
        QStringList q;
        for (const QString &c : cols)
            q << quoteIdent(c);
        s.sql = head + QStringLiteral(" (") + q.join(QStringLiteral(", ")) + QStringLiteral(") ") + inner.sql;
        return s;
    }
    if (!t[i].is("values") || i + 1 >= int(t.size()) || !t[i + 1].isPunct("("))
        fail();
    const int vOpen = i + 1;
    const int vClose = matchParen(t, vOpen);
    if (vClose != int(t.size()) - 1)
        fail();
    auto values = splitCommas(t, vOpen + 1, vClose - 1);
    QStringList outCols, outVals;
    for (int k = 0; k < int(values.size()); ++k) {
        QString expr = emitSql(t, values[k].first, values[k].second);
        QString col = cols.isEmpty() ? QString() : (k < cols.size() ? cols[k] : QString());
        if (info) {
            const int ci = cols.isEmpty() ? (k < int(info->cols.size()) ? k : -1) : info->find(col);
            if (ci >= 0 && info->cols[ci].typed)
                expr = wrapPut(expr, info->cols[ci].def, info->name);
        }
        if (!cols.isEmpty())
            outCols << quoteIdent(col);
        outVals << expr;
    }
    if (info && !cols.isEmpty()) {
        // Defaults and required fields for the columns the statement leaves out.
        for (const ColumnInfo &c : info->cols) {
            if (cols.contains(c.def.name, Qt::CaseInsensitive) || c.def.autoIncrement)
                continue;
            if (!c.def.defaultValue.isNull()) {
                outCols << quoteIdent(c.def.name);
                outVals << wrapPut(sqlLiteral(c.def.defaultValue), c.def, info->name);
            } else if (c.def.required) {
                outCols << quoteIdent(c.def.name);
                outVals << wrapPut(QStringLiteral("NULL"), c.def, info->name);
            }
        }
    }
    s.sql = head;
    if (!outCols.isEmpty())
        s.sql += QStringLiteral(" (") + outCols.join(QStringLiteral(", ")) + QLatin1Char(')');
    s.sql += QStringLiteral(" VALUES (") + outVals.join(QStringLiteral(", ")) + QLatin1Char(')');
    return s;
}

Statement Translator::update(Tokens t)
{
    Statement s;
    s.kind = Statement::Update;
    if (t.size() < 5)
        fail();
    int i = 1;
    s.table = name(t[i]);
    if (t[i + 1].isPunct(".")) {
        s.table += QLatin1Char('.') + name(t[i + 2]);
        i += 2;
    }
    ++i;
    if (!t[i].is("set"))
        fail(); // joins in UPDATE and aliases are not taken
    const int setPos = i;
    int where = int(t.size());
    int depth = 0;
    for (int k = setPos + 1; k < int(t.size()); ++k) {
        if (t[k].isPunct("("))
            ++depth;
        else if (t[k].isPunct(")"))
            --depth;
        else if (depth == 0 && t[k].is("where")) {
            where = k;
            break;
        }
    }
    const TableInfo *info = m_lookup ? m_lookup(s.table) : nullptr;
    QStringList sets;
    for (auto [a, b] : splitCommas(t, setPos + 1, where - 1)) {
        int c = a;
        // "Table.Field = ..." names the field only.
        while (c + 2 <= b && t[c + 1].isPunct("."))
            c += 2;
        if (c + 1 > b || !t[c + 1].isPunct("="))
            fail();
        const QString col = name(t[c]);
        QString expr = emitSql(t, c + 2, b);
        if (info) {
            const int ci = info->find(col);
            if (ci >= 0 && info->cols[ci].typed)
                expr = wrapPut(expr, info->cols[ci].def, info->name);
        }
        sets << quoteIdent(col) + QStringLiteral(" = ") + expr;
    }
    s.sql = QStringLiteral("UPDATE ") + emitSql(t, 1, setPos - 1) + QStringLiteral(" SET ")
        + sets.join(QStringLiteral(", "));
    if (where < int(t.size()))
        s.sql += QLatin1Char(' ') + emitSql(t, where, int(t.size()) - 1);
    return s;
}

Statement Translator::run()
{
    Tokens raw = tokenize(m_sql);
    if (raw.empty() || raw[0].kind != Token::Ident)
        fail();
    const QString verb = raw[0].text.toLower();
    // Data definition: parsed before expression rewriting, types look like calls.
    if (verb == QLatin1String("create")) {
        if (raw.size() > 2 && raw[1].is("table"))
            return createTable(raw);
        if (raw.size() > 2 && raw[1].is("index"))
            return createIndex(raw, 2);
        if (raw.size() > 3 && raw[1].is("unique") && raw[2].is("index"))
            return createIndex(raw, 3);
        fail();
    }
    if (verb == QLatin1String("alter"))
        return alterTable(raw);
    if (verb == QLatin1String("drop")) {
        Statement s;
        if (raw.size() == 3 && raw[1].is("table")) {
            s.kind = Statement::DropTable;
            s.table = name(raw[2]);
            s.sql = QStringLiteral("DROP TABLE ") + quoteIdent(s.table);
            return s;
        }
        if (raw.size() == 5 && raw[1].is("index") && raw[3].is("on")) {
            s.kind = Statement::DropIndex;
            s.index.name = name(raw[2]);
            s.table = name(raw[4]);
            s.sql = QStringLiteral("DROP INDEX ") + quoteIdent(s.table + QLatin1Char('$') + s.index.name);
            return s;
        }
        fail();
    }
    for (size_t i = 0; i + 1 < raw.size(); ++i)
        if ((raw[i].is("from") || raw[i].is("join") || raw[i].is("update") || raw[i].is("into"))
            && raw[i + 1].isName())
            m_tables << raw[i + 1].text;
    Tokens t = raw;
    mapTokens(t);
    rewriteConcat(t);
    if (verb == QLatin1String("select"))
        return select(t);
    if (verb == QLatin1String("insert"))
        return insert(t);
    if (verb == QLatin1String("update"))
        return update(t);
    if (verb == QLatin1String("delete")) {
        // DELETE * FROM t / DELETE t.* FROM t
        Statement s;
        s.kind = Statement::Delete;
        int i = 1;
        if (i < int(t.size()) && t[i].isPunct("*"))
            t.erase(t.begin() + i);
        else if (i + 2 < int(t.size()) && t[i].isName() && t[i + 1].isPunct(".") && t[i + 2].isPunct("*"))
            t.erase(t.begin() + i, t.begin() + i + 3);
        if (i >= int(t.size()) || !t[i].is("from"))
            fail();
        for (const Token &tok : t)
            if (tok.is("join"))
                fail();
        s.table = i + 1 < int(t.size()) ? t[i + 1].text : QString();
        s.sql = emitAll(t);
        return s;
    }
    fail();
}

QString Translator::expression()
{
    Tokens t = tokenize(m_sql);
    if (t.empty())
        fail();
    mapTokens(t);
    rewriteConcat(t);
    return emitAll(t);
}

} // namespace

Statement translate(const QString &jetSql, const TableLookup &lookup)
{
    Translator tr(jetSql, lookup);
    return tr.run();
}

QString translateExpression(const QString &jetExpr)
{
    static const TableLookup none;
    Translator tr(jetExpr, none);
    return tr.expression();
}

QString quoteIdent(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString quoteString(const QString &s)
{
    QString n = s;
    n.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + n + QLatin1Char('\'');
}

QString sqlLiteral(const Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return QStringLiteral("NULL");
    if (v.isText())
        return quoteString(v.toString());
    return QString::number(v.toDouble(), 'g', 17);
}

bool jetTypeFromName(const QString &typeName, int size, FieldDef *f)
{
    const QString l = typeName.toLower();
    f->size = 0;
    f->autoIncrement = false;
    if (l == QLatin1String("text") || l == QLatin1String("char") || l == QLatin1String("varchar")
        || l == QLatin1String("string") || l == QLatin1String("alphanumeric") || l == QLatin1String("nvarchar")) {
        f->type = JetType::Text;
        f->size = size > 0 ? size : 255;
        if (f->size > 255)
            return false;
    } else if (l == QLatin1String("memo") || l == QLatin1String("longtext") || l == QLatin1String("longchar")
               || l == QLatin1String("note") || l == QLatin1String("ntext")) {
        f->type = JetType::Memo;
    } else if (l == QLatin1String("byte") || l == QLatin1String("tinyint") || l == QLatin1String("integer1")) {
        f->type = JetType::Byte;
    } else if (l == QLatin1String("short") || l == QLatin1String("smallint") || l == QLatin1String("integer2")) {
        f->type = JetType::Integer;
    } else if (l == QLatin1String("integer") || l == QLatin1String("long") || l == QLatin1String("int")
               || l == QLatin1String("integer4")) {
        // In Jet SQL INTEGER is the 32-bit Long.
        f->type = JetType::Long;
    } else if (l == QLatin1String("counter") || l == QLatin1String("autoincrement")
               || l == QLatin1String("identity")) {
        f->type = JetType::Long;
        f->autoIncrement = true;
    } else if (l == QLatin1String("single") || l == QLatin1String("real") || l == QLatin1String("float4")
               || l == QLatin1String("ieeesingle")) {
        f->type = JetType::Single;
    } else if (l == QLatin1String("double") || l == QLatin1String("float") || l == QLatin1String("float8")
               || l == QLatin1String("number") || l == QLatin1String("numeric")
               || l == QLatin1String("ieeedouble")) {
        f->type = JetType::Double;
    } else if (l == QLatin1String("currency") || l == QLatin1String("money")) {
        f->type = JetType::Currency;
    } else if (l == QLatin1String("datetime") || l == QLatin1String("date") || l == QLatin1String("time")
               || l == QLatin1String("timestamp")) {
        f->type = JetType::Date;
    } else if (l == QLatin1String("logical") || l == QLatin1String("bit") || l == QLatin1String("yesno")
               || l == QLatin1String("logical1") || l == QLatin1String("boolean")) {
        f->type = JetType::Boolean;
    } else {
        return false;
    }
    return true;
}

QString sqliteColumnType(const FieldDef &f)
{
    switch (f.type) {
    case JetType::Text:
    case JetType::Memo:
        return QStringLiteral("TEXT COLLATE JETTEXT");
    case JetType::Boolean:
        // A Yes/No field is never Null, as in Jet, where its one bit cannot
        // tell Null from No: a row that gives no value, or gives Null by any
        // road, holds False. Null is turned into False rather than refused
        // with an error because older backups and older preference rows are
        // copied field by field, and may carry Null there.
        return QStringLiteral("INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0");
    case JetType::Byte:
    case JetType::Integer:
    case JetType::Long:
        return QStringLiteral("INTEGER");
    default:
        return QStringLiteral("REAL");
    }
}

} // namespace detail

QString translateJetSql(const QString &jetSql)
{
    return detail::translate(jetSql, detail::TableLookup()).sql;
}

} // namespace dao
