// Expressions: Jet's names, functions, literals and operators rewritten into
// SQLite's, '&' chains included, and the token list written back as text.

#include "platform/dao/JetTranslator.h"

namespace dao {
namespace detail {
namespace jet {

// Builds a new list token by token and swaps it in at the end. Tokens that must reach SQLite as
// they are become Raw, which emitSql writes without quoting. It has to run before rewriteConcat,
// which turns operands into finished text.
void Translator::mapTokens(Tokens &t) const
{
    Tokens out;
    out.reserve(t.size());
    for (int i = 0; i < int(t.size()); ++i) {
        Token tok = t[i];
        const bool callNext = i + 1 < int(t.size()) && t[i + 1].isPunct("(");
        // A name after a dot is a field, so t.Mod or t.True stays a name. Quoted names have the
        // kind QIdent and are not touched either.
        const bool afterDot = i > 0 && t[i - 1].isPunct(".");
        if (tok.kind == Token::Ident && !afterDot) {
            const QString l = tok.text.toLower();
            if (l == QLatin1String("distinctrow"))
                continue;
            if ((l == QLatin1String("true") || l == QLatin1String("false")) && !callNext) {
                tok.kind = Token::Number;
                // Jet's True is -1, not 1, so comparisons with stored values depend on this
                // number.
                tok.text = l == QLatin1String("true") ? QStringLiteral("-1") : QStringLiteral("0");
            } else if (l == QLatin1String("mod")) {
                tok.kind = Token::Punct;
                tok.text = QStringLiteral("%");
            } else if (callNext) {
                // Looks at the last token written, not at t[i - 1], since a dropped DISTINCTROW is
                // not in the output. A name before "(" is a table or index when one of these words
                // precedes it, as in INSERT INTO t (a).
                const Token *prev = out.empty() ? nullptr : &out.back();
                const bool objectName = prev
                    && (prev->is("into") || prev->is("table") || prev->is("on") || prev->is("index")
                        || prev->is("from") || prev->is("join") || prev->is("update"));
                const bool keywordFunction = l == QLatin1String("left") || l == QLatin1String("right");
                // LEFT and RIGHT are join words as well as functions, and only the parenthesis
                // tells them apart. Other keywords before "(", such as IN, pass through unchanged.
                // A name that is neither a keyword nor in the function map fails here instead of
                // reaching SQLite.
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
            // A literal pattern is converted now. The value of a parameter is known only when the
            // statement runs, so the next branch leaves that conversion to jet_likepat. Both need
            // ESCAPE, because SQLite's LIKE has no escape character by default.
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
    // Each pass replaces one whole chain by a single Raw token, so the number of "&" falls until
    // none is left. In a & (b & c) the inner pair is joined first, and the outer pass sees only a,
    // "&" and a parenthesis around finished text.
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
        // Tells whether an operand can end at token k. A keyword cannot end one, which stops the
        // walk at words such as SELECT or AND.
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
        // Finds where the primary ending at `end` begins. From ")" it jumps to the matching "("
        // and takes in a function name in front of it; from a field it steps back over the
        // qualifiers, so t.f starts at t.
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
            // A sign belongs to the operand only if nothing to its left could be subtracted from
            // or added to: at the start, after punctuation other than ")", or after a keyword. In
            // SELECT -a & b the operand begins at the minus.
            if (j >= 1 && (t[j - 1].isPunct("-") || t[j - 1].isPunct("+"))
                && (j == 1 || (t[j - 2].kind == Token::Punct && !t[j - 2].isPunct(")"))
                    || (t[j - 2].kind == Token::Ident && keywords().contains(t[j - 2].text.toLower()))))
                --j;
            return j;
        };
        // The forward counterpart: skips leading signs, then takes a parenthesis, a call up to its
        // closing parenthesis, or a name with its qualifiers. matchParen gives a negative result
        // when nothing matches, which the last test catches.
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
        // `start` is the first token of the chain's left operand and `first` its first "&". The
        // loop below then collects operands to the right until a token other than "&" follows,
        // leaving k just behind the chain.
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
        // The operands sit inside calls and the chain inside parentheses, so SQLite's tight
        // binding of || cannot regroup them. 1 + 2 & 3 becomes (jet_str(1 + 2) || jet_str(3)).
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

// Writes tokens `from` to `to`, both included; an empty range gives an empty string. Names are
// quoted and keywords capitalised, except after a dot, where a keyword is a field name. Number,
// Param and Raw tokens go out unchanged.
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
        // 3 / 2 is written 3 * 1.0 / 2 and gives 1.5, where SQLite would divide two integers to 1.
        case Token::Punct:
            // Jet's '/' always divides as floating point.
            piece = tok.text == QLatin1String("/") ? QStringLiteral("* 1.0 /") : tok.text;
            break;
        default:
            piece = tok.text;
        }
        // Decides where no space goes. An opening parenthesis is joined only to a Raw token,
        // giving COUNT( for a mapped function but IN ( for a keyword.
        const bool glue = out.isEmpty() || out.endsWith(QLatin1Char('(')) || out.endsWith(QLatin1Char('.'))
            || tok.isPunct(")") || tok.isPunct(",") || tok.isPunct(".")
            || (tok.isPunct("(") && i > from && (t[i - 1].kind == Token::Raw));
        if (!glue)
            out += QLatin1Char(' ');
        out += piece;
    }
    return out;
}

// Returns first and last positions, both included, and ignores commas inside parentheses. For a,
// f(b, c) starting at 0 the parts are (0, 0) and (2, 7). An empty range gives no parts, and two
// neighbouring commas give a part whose end lies before its start.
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

// Wraps a value on its way into a typed column in jet_put, with the field's type, size, rules and
// name. The type goes into the SQL as the number of the enum value, so jet_put must read the same
// numbering. Counters are left alone.
QString Translator::wrapPut(const QString &expr, const FieldDef &f, const QString &table) const
{
    if (f.autoIncrement)
        return expr;
    // Bit 1 is "required" and bit 2 is "zero length allowed": a required field that takes empty
    // text passes 3, an optional one that does not passes 0.
    const int flags = (f.required ? 1 : 0) | (f.allowZeroLength ? 2 : 0);
    return QStringLiteral("jet_put(%1, %2, %3, %4, %5)")
        .arg(expr)
        .arg(int(f.type))
        .arg(f.size)
        .arg(flags)
        .arg(quoteString(table + QLatin1Char('.') + f.name));
}

// Takes a lone expression through the same steps as a statement, without looking for a verb.
// m_tables stays empty here, so an unqualified field in a chain is joined through jet_str.
QString Translator::expression()
{
    Tokens t = tokenize(m_sql);
    if (t.empty())
        fail();
    mapTokens(t);
    rewriteConcat(t);
    return emitAll(t);
}

} // namespace jet
} // namespace detail
} // namespace dao
