// Jet SQL to SQLite: a statement is tokenized, then rewritten on the token
// list (queries and row changes here, data definition in JetDefinitions.cpp).
// Anything it does not know fails with 3075 and the statement in the
// message, so that a gap shows at once.

#include "platform/dao/JetTranslator.h"

namespace dao {
namespace detail {
namespace jet {

namespace {

// Where the statement's own WHERE stands from `from` on (one inside
// parentheses is a subquery's), or the end of the statement.
int whereOfStatement(const Tokens &t, int from)
{
    // `from` must lie outside any parentheses, as the depth counts from there. In DELETE FROM a
    // WHERE x IN (SELECT y FROM b WHERE z) the first WHERE is found at depth 0.
    int depth = 0;
    for (int k = from; k < int(t.size()); ++k) {
        if (t[k].isPunct("("))
            ++depth;
        else if (t[k].isPunct(")"))
            --depth;
        else if (depth == 0 && t[k].is("where"))
            return k;
    }
    return int(t.size());
}

} // namespace

// Expects tokens that mapTokens and rewriteConcat have already worked on. It takes its own copy
// because it cuts TOP and INTO out of the list. The cuts come first, so that the positions and
// texts taken later fit the shortened list.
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
        // The count is kept as text and both tokens are removed, because SQLite wants the limit at
        // the end. SELECT TOP 10 a FROM t becomes SELECT "a" FROM "t" LIMIT 10.
        limit = t[i + 1].text;
        t.erase(t.begin() + i, t.begin() + i + 2);
    }
    // Top-level keywords.
    int depth = 0, from = -1, into = -1;
    bool hasGroup = false, hasUnion = false;
    // Only words outside parentheses count, so a FROM or GROUP BY inside a subquery does not
    // influence the outer statement. INTO is recognised only before the first FROM.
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
        // Exactly one token, the new table's name, may stand between INTO and FROM. In SELECT a
        // INTO b FROM c, INTO is at 2 and FROM at 4; after the cut FROM is at 2, hence the
        // correction of `from`.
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
            // Functions are Raw tokens by now, so the test compares the names that the function
            // map gives out, not Jet's. If the map's spelling of an aggregate changes, this list
            // has to follow.
            if (t[k].kind == Token::Raw && k + 1 < from && t[k + 1].isPunct("(")) {
                const QString fn = t[k].text;
                if (fn == QLatin1String("COUNT") || fn == QLatin1String("SUM") || fn == QLatin1String("MIN")
                    || fn == QLatin1String("MAX") || fn == QLatin1String("AVG") || fn == QLatin1String("jet_first")
                    || fn == QLatin1String("jet_last"))
                    aggregate = true;
            }
        }
        int k = from + 2;
        // Without an alias the table's own name serves. The branches below accept AS x, a quoted
        // name, or a bare word that is no keyword: in FROM Orders o the alias is o, in FROM Orders
        // WHERE it stays Orders.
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
        // After the table and its alias only WHERE, ORDER or the end may come. A comma or a join
        // means a second table, and then the select is not marked as simple.
        const bool endsClean = k >= int(t.size()) || t[k].is("where") || t[k].is("order");
        // The table of the statement, unless it names an attached file.
        const bool qualified = from + 2 < int(t.size()) && t[from + 2].isPunct(".");
        if (!aggregate && !distinct && endsClean && !qualified) {
            s.simpleSelect = true;
            s.baseTable = t[from + 1].text;
            s.baseAlias = alias;
            // SELECT, selectList, FROM and fromRest put together give the statement back, with
            // WHERE and ORDER BY inside fromRest. A limit is added only to s.sql below and is not
            // in these parts.
            s.selectList = emitSql(t, 1, from - 1);
            s.fromRest = emitSql(t, from + 1, int(t.size()) - 1);
        }
    }
    s.sql = emitAll(t);
    if (!limit.isEmpty())
        s.sql += QStringLiteral(" LIMIT ") + limit;
    return s;
}

// Handles INSERT INTO with or without a column list, followed by SELECT or by one row of VALUES.
// With a table lookup, the values of typed columns go through wrapPut and columns left out are
// completed; without one the statement is only rewritten.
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
    // The qualifier stays in s.table, so the lookup below is asked for "x.t" and not for "t"
    // alone.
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
            // A column must be a single token; a qualified name or an expression in the list
            // fails.
            if (a != b)
                fail();
            cols << name(t[a]);
        }
        i = colClose + 1;
    }
    if (i >= int(t.size()))
        fail();
    const TableInfo *info = m_lookup ? m_lookup(s.table) : nullptr;
    // The target is written again from its tokens, up to the column list or to the word after the
    // table. In INSERT INTO t (a) VALUES (1) the list opens at 3, so only token 2 is taken.
    const QString head = QStringLiteral("INSERT INTO ") + emitSql(t, 2, (colOpen < 0 ? i - 1 : colOpen - 1));
    if (t[i].is("select")) {
        Tokens sel(t.begin() + i, t.end());
        Statement inner = select(sel);
        // SELECT INTO inside an INSERT would name a second target, so it fails.
        if (inner.kind != Statement::Select)
            fail();
        if (cols.isEmpty()) {
            // The engine matches the columns of a copy by name.
            s.kind = Statement::InsertSelectByName;
            // For this kind s.sql holds only the SELECT and inserts nothing by itself. The caller
            // has to pair the result columns with the fields of s.table.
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
    // The parenthesis after VALUES must close on the last token, so a second row or other trailing
    // text is refused.
    if (vClose != int(t.size()) - 1)
        fail();
    auto values = splitCommas(t, vOpen + 1, vClose - 1);
    QStringList outCols, outVals;
    for (int k = 0; k < int(values.size()); ++k) {
        QString expr = emitSql(t, values[k].first, values[k].second);
        QString col = cols.isEmpty() ? QString() : (k < cols.size() ? cols[k] : QString());
        if (info) {
            // Without a column list the values match the table's columns by position, otherwise by
            // name. If no column is found, or it has no type, the expression goes in unwrapped.
            const int ci = cols.isEmpty() ? (k < int(info->cols.size()) ? k : -1) : info->find(col);
            if (ci >= 0 && info->cols[ci].typed)
                expr = wrapPut(expr, info->cols[ci].def, info->name);
        }
        if (!cols.isEmpty())
            outCols << quoteIdent(col);
        outVals << expr;
    }
    // Only a statement with a column list can leave columns out by name. For t (a, b) with default
    // 5 on b, INSERT INTO t (a) VALUES (1) also gets column b with 5.
    if (info && !cols.isEmpty()) {
        // Defaults and required fields for the columns the statement leaves out.
        for (const ColumnInfo &c : info->cols) {
            if (cols.contains(c.def.name, Qt::CaseInsensitive) || c.def.autoIncrement)
                continue;
            if (!c.def.defaultValue.isNull()) {
                outCols << quoteIdent(c.def.name);
                outVals << wrapPut(sqlLiteral(c.def.defaultValue), c.def, info->name);
            } else if (c.def.required) {
                // The missing value is written out as NULL so that it reaches jet_put with the
                // required flag set. sqliteColumnType puts no such rule on most columns, so SQLite
                // by itself would store the Null without an error.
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

// Splits the statement into its target, the assignments and the condition, and rewrites each
// assignment so that typed columns receive their value through wrapPut.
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
    const int where = whereOfStatement(t, setPos + 1);
    const TableInfo *info = m_lookup ? m_lookup(s.table) : nullptr;
    QStringList sets;
    // Each part is one assignment. In UPDATE t SET a = 1, b = 2 WHERE id = 3 the parts are 3 to 5
    // and 7 to 9, and WHERE is at 10.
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
    // Must come before the WHERE is appended, because markRowWise copies s.sql as the head of the
    // statement.
    markRowWise(s, t, where);
    if (where < int(t.size()))
        s.sql += QLatin1Char(' ') + emitSql(t, where, int(t.size()) - 1);
    return s;
}

// `t[where]` is the top-level WHERE of an UPDATE or DELETE (t.size(): none),
// and s.sql its text so far (up to the condition).
void Translator::markRowWise(Statement &s, const Tokens &t, int where) const
{
    // A SELECT token anywhere, in an assignment as well as in the condition, leaves the statement
    // unmarked, and the two texts below are then not filled.
    for (const Token &tok : t)
        if (tok.is("select"))
            return;
    s.rowWise = true;
    s.rowWiseHead = s.sql;
    // Holds the condition without the word WHERE, and stays unset when there is none. For UPDATE t
    // SET a = 1 WHERE id = 3 the head is UPDATE "t" SET "a" = 1 and the condition "id" = 3.
    if (where + 1 < int(t.size()))
        s.rowWiseCondition = emitSql(t, where + 1, int(t.size()) - 1);
}

// Chooses the path by the first word. Definition statements work on the raw tokens and return
// early; the others go through mapTokens and rewriteConcat first. A verb without a branch ends in
// fail().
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
        // The exact token count refuses anything after the table name; DROP INDEX below is checked
        // the same way.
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
            // Must form the name just as createIndex does, or the index will not be found.
            s.sql = QStringLiteral("DROP INDEX ") + quoteIdent(s.table + QLatin1Char('$') + s.index.name);
            return s;
        }
        fail();
    }
    // Collects the names right after these words, those in subqueries included, for concatOperand
    // to look fields up in. This has to happen before rewriteConcat below.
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
        // SQLite knows only DELETE FROM, so the "*" or "t.*" that Jet allows is cut out, after
        // which FROM must stand at position 1.
        int i = 1;
        if (i < int(t.size()) && t[i].isPunct("*"))
            t.erase(t.begin() + i);
        else if (i + 2 < int(t.size()) && t[i].isName() && t[i + 1].isPunct(".") && t[i + 2].isPunct("*"))
            t.erase(t.begin() + i, t.begin() + i + 3);
        if (i >= int(t.size()) || !t[i].is("from"))
            fail();
        // A JOIN is refused wherever it stands, inside a subquery too.
        for (const Token &tok : t)
            if (tok.is("join"))
                fail();
        s.table = i + 1 < int(t.size()) ? t[i + 1].text : QString();
        const int where = whereOfStatement(t, i + 1);
        // s.sql is first cut off before WHERE, so that markRowWise can copy it as the head, and
        // then replaced by the whole statement. With no WHERE both texts are the same.
        s.sql = emitSql(t, 0, where - 1);
        markRowWise(s, t, where);
        s.sql = emitAll(t);
        return s;
    }
    fail();
}

} // namespace jet

// Uses a new Translator for each statement, since run() adds to m_tables and names from an earlier
// statement would mix in. An empty lookup is allowed and turns off what depends on column types:
// jet_put, defaults and date joining.
Statement translate(const QString &jetSql, const TableLookup &lookup)
{
    jet::Translator tr(jetSql, lookup);
    return tr.run();
}

QString translateExpression(const QString &jetExpr)
{
    // Static, so that it outlives the translator whichever way the lookup is held there.
    static const TableLookup none;
    jet::Translator tr(jetExpr, none);
    return tr.expression();
}

// Doubles quotes inside the name, so a"b becomes "a""b" and cannot end the identifier early.
QString quoteIdent(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Only the single quote is doubled: It's becomes 'It''s'. A backslash has no special meaning in an
// SQLite string, so the escapes in a LIKE pattern come through unchanged.
QString quoteString(const QString &s)
{
    QString n = s;
    n.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + n + QLatin1Char('\'');
}

// Null and Empty both become NULL, text is quoted, and other values are written as numbers.
QString sqlLiteral(const Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return QStringLiteral("NULL");
    if (v.isText())
        return quoteString(v.toString());
    // 17 significant digits are enough for a double to read back as the same value, though 0.1
    // appears as 0.10000000000000001. QString::number uses a decimal point in any locale, as SQL
    // needs.
    return QString::number(v.toDouble(), 'g', 17);
}

} // namespace detail

// Returns the text alone, translated without table information. For kinds whose text is not the
// whole work, such as dropping a column, the caller also needs the other members that translate()
// returns.
QString translateJetSql(const QString &jetSql)
{
    return detail::translate(jetSql, detail::TableLookup()).sql;
}

} // namespace dao
