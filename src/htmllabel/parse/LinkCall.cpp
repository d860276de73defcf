/*
 * Turns the text of a link call into a name and arguments, and runs the host procedure registered
 * under that name. parseLinkCall collects characters until a blank or opening bracket ends the
 * name, then cuts arguments at commas and closing brackets. HostCallRegistry lowers names both
 * when storing and when looking up, so letter case never matters.
 */
#include "htmllabel/parse/LinkCall.h"

#include "htmllabel/parse/HtmlLexer.h"

namespace htmllabel {

namespace {

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

struct StopParsing {
};

// An argument loses its blanks and one pair of enclosing quotes; a lone quote
// cannot lose a pair and ends the parsing.
QString finishArgument(const QString &collected)
{
    QString a = trimBlanks(collected);
    if (!a.isEmpty() && isQuote(a.front()) && a.back() == a.front()) {
        if (a.size() < 2)
            throw StopParsing();
        a = a.mid(1, a.size() - 2);
    }
    return a;
}

} // namespace

LinkCall parseLinkCall(const QString &text)
{
    LinkCall call;
    QString t;
    try {
        for (QChar c : text) {
            if (call.procName.isEmpty()) {
                // A leading blank leaves the name empty, so the search for it simply goes on.
                if (c == QLatin1Char('(') || c == QLatin1Char(' ')) {
                    call.procName = trimBlanks(t);
                    t.clear();
                } else {
                    t.append(c);
                }
                continue;
            }
            if (c == QLatin1Char(')') || c == QLatin1Char(',')) {
                // A separator inside an unclosed quote belongs to the argument: in Proc('b,c') the
                // comma finds 'b and is kept, then the bracket finds matching ends and the
                // argument becomes b,c.
                const bool openQuote = !t.isEmpty() && isQuote(t.front()) && t.back() != t.front();
                if (openQuote) {
                    t.append(c);
                } else {
                    const QString a = finishArgument(t);
                    if (!a.isEmpty())
                        call.args.append(a);
                    t.clear();
                }
            } else {
                t.append(c);
            }
        }
        // Handles what follows the last separator: b in "Proc a,b", or the name itself when the
        // text is just "Proc".
        if (!trimBlanks(t).isEmpty()) {
            if (call.procName.isEmpty()) {
                call.procName = trimBlanks(t);
            } else {
                const QString a = finishArgument(t);
                if (!a.isEmpty())
                    call.args.append(a);
            }
        }
    } catch (const StopParsing &) {
    }
    return call;
}

void HostCallRegistry::registerProcedure(const QString &name, Procedure proc)
{
    mProcedures.insert(name.toLower(), std::move(proc));
}

void HostCallRegistry::unregisterProcedure(const QString &name)
{
    mProcedures.remove(name.toLower());
}

bool HostCallRegistry::contains(const QString &name) const
{
    return !name.isEmpty() && mProcedures.contains(name.toLower());
}

bool HostCallRegistry::call(const LinkCall &call) const
{
    if (call.procName.isEmpty())
        return false;
    const auto it = mProcedures.constFind(call.procName.toLower());
    // A name can be registered with an empty function, which counts as a failed call.
    if (it == mProcedures.constEnd() || !*it)
        return false;
    const QStringList args = (call.args.size() >= 1 && call.args.size() <= 8) ? call.args : QStringList();
    try {
        (*it)(args);
    } catch (...) {
        return false;
    }
    return true;
}

} // namespace htmllabel
