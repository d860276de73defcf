#pragma once

// The Jet SQL translator's own parts: tokens, the words it knows, and the
// translator that rewrites a token list into SQLite text. Private to the
// database layer.

#include "platform/dao/Internal.h"

#include <QHash>
#include <QSet>

namespace dao {
namespace detail {
namespace jet {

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


// Raises 3075 quoting the statement: a construct the translator does not take.
[[noreturn]] void unsupported(const QString &sql);
Tokens tokenize(const QString &sql);
const QSet<QString> &keywords();
// Words of Jet SQL that SQLite lacks and the layer does not rewrite.
const QSet<QString> &unsupportedWords();
// Jet function names and the SQL functions that stand in for them.
const QHash<QString, QString> &functionMap();
int matchParen(const Tokens &t, int open);
int matchParenBack(const Tokens &t, int close);
// A LIKE pattern of Jet ('*', '?', '[x]') in SQLite's form with '\' escapes.
QString likePattern(const QString &jet, const QString &sql);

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
    void markRowWise(Statement &s, const Tokens &t, int where) const;
    QString name(const Token &t) const
    {
        if (!t.isName())
            fail();
        return t.text;
    }
    FieldDef parseFieldType(const Tokens &t, int &i, const QString &fieldName) const;
    // "CONSTRAINT name PRIMARY KEY" or "CONSTRAINT name UNIQUE" from t[i], of
    // a table or of one column; `i` is left after it, `last` ends the clause.
    IndexDef constraintClause(const Tokens &t, int &i, int last) const;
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

} // namespace jet
} // namespace detail
} // namespace dao
