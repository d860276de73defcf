/*
 * Cuts HTML text into tags and text runs and takes single tags apart. normalizeDocument comes
 * first, because tokenize and the attribute reader treat only the plain blank as a separator and
 * decodeEntities knows only numeric references. Token texts stay encoded until decodeEntities is
 * called on them, so a "<" written as a reference is not mistaken for the start of a tag. The
 * functions share no state; malformed references and attributes are reported by throwing
 * HtmlParseError.
 */
#include "htmllabel/parse/HtmlLexer.h"

namespace htmllabel {

// Codes outside 128 to 159 are passed on unchanged. The table is indexed with the code minus 128,
// so it must keep its 32 entries in order.
QChar ansiChar(int code)
{
    // Windows-1252 between 128 and 159; the five codes it leaves undefined keep
    // their own value, as the system conversion does.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    if (code >= 128 && code < 160)
        return QChar(high[code - 128]);
    return QChar(char16_t(code));
}

// Rewrites the listed names as numeric references, not as characters, since a bare "<" would be
// cut as a tag by tokenize. The match is case-sensitive, and names not listed here stay in the
// text as typed.
QString normalizeDocument(const QString &text)
{
    QString s = text;
    s.replace(QChar(10), QChar(' '));
    s.replace(QChar(13), QChar(' '));
    // The order matters: "&amp;" goes after the others, so "&amp;lt;" stays
    // visible as "&lt;".
    s.replace(QStringLiteral("&lt;"), QStringLiteral("&#060;"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral("&#062;"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("&#034;"));
    s.replace(QStringLiteral("&nbsp;"), QStringLiteral("&#032;"));
    s.replace(QStringLiteral("&copy;"), QStringLiteral("&#169;"));
    s.replace(QStringLiteral("&deg;"), QStringLiteral("&#176;"));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&#038;"));
    s.replace(QStringLiteral("&middot;"), QStringLiteral("&#183;"));
    s.replace(QChar(9), QChar(' '));
    // Each pass about halves a run of blanks, so eight become four, two and then one, while nine
    // end as two. Blanks from "&nbsp;" are still references at this point and are not merged.
    for (int i = 0; i < 3; ++i)
        s.replace(QStringLiteral("  "), QStringLiteral(" "));
    return s;
}

namespace {

bool allBlanks(QStringView v)
{
    for (QChar c : v)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

} // namespace

// Each round takes one tag from s to e and then the text up to the next "<" at p. "<B>hi</B>"
// gives "<B>", "hi" and "</B>". Text before the first "<" is skipped, and a run of blanks between
// two tags makes no token.
std::vector<HTMLToken> tokenize(const QString &html)
{
    std::vector<HTMLToken> tokens;
    const qsizetype len = html.size();
    // 0-based positions; a found position beyond the 16-bit range ends the scan
    // as the overflow did in the original addressing.
    auto tooFar = [](qsizetype pos) { return pos + 1 > kMaxPosition; };
    // Returns false when the list is full, which ends the scan and keeps the tokens collected so
    // far. intIndex must equal the position in the vector, because the tree and the anchor list
    // use it as an index.
    auto append = [&](QString text) {
        if (int(tokens.size()) >= kMaxTokens)
            return false;
        HTMLToken t;
        t.strText = std::move(text);
        t.intIndex = int(tokens.size());
        tokens.push_back(std::move(t));
        return true;
    };

    qsizetype s = 0;
    qsizetype p = -1; // "no position yet": the loop runs while p is before the last character
    while (p < len - 1) {
        s = html.indexOf(QLatin1Char('<'), s);
        if (s < 0 || tooFar(s))
            break;
        qsizetype e;
        // A comment runs to "-->" so that a ">" inside it does not end it early. Adding 2 moves e
        // from the first dash to the ">", and a comment that is never closed ends the scan.
        if (QStringView(html).mid(s, 4) == QLatin1String("<!--")) {
            e = html.indexOf(QLatin1String("-->"), s);
            if (e < 0)
                break;
            e += 2;
        } else {
            e = html.indexOf(QLatin1Char('>'), s);
            if (e < 0)
                break; // a "<" that no ">" follows: the rest is dropped
        }
        if (tooFar(e))
            break;
        if (!append(html.mid(s, e - s + 1)))
            break;
        s = e + 1;
        p = html.indexOf(QLatin1Char('<'), s);
        if (p > s) {
            if (tooFar(p))
                break;
            QStringView run = QStringView(html).mid(s, p - s);
            if (!allBlanks(run) && !append(run.toString()))
                break;
            s = p;
        }
        if (p < 0)
            break; // text after the last tag is not shown
    }
    return tokens;
}

// Must be asked of the undecoded text. A run from tokenize holds no "<", so it cannot pass for a
// tag.
bool isTag(const QString &text)
{
    return text.startsWith(QLatin1Char('<')) && text.endsWith(QLatin1Char('>'));
}

// The name ends at the first blank, and a closing tag keeps its slash: "<td width=5>" gives "TD"
// and "</td>" gives "/TD".
QString tagId(const QString &tag)
{
    QString name;
    const qsizetype blank = tag.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        name = tag.mid(1, blank); // from the second character up to and including the blank
    } else {
        const QString t = tag.trimmed();
        name = t.size() >= 2 ? t.mid(1, t.size() - 2) : QString();
    }
    return name.trimmed().toUpper();
}

// Removes the plain blank only, unlike QString::trimmed, which strips other white space too.
QString trimBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

// Walks from one "=" to the next, with the name before it and the value after it. In <TD
// WIDTH="50%" ALIGN=right> the first value ends at its closing quote and the second, with no blank
// after it, at the final ">". Names come back in upper case, values as written. A throw discards
// the attributes already collected.
std::vector<TagAttribute> extractTagAttributes(const QString &tag)
{
    std::vector<TagAttribute> attrs;
    const qsizetype len = tag.size();
    qsizetype pos = tag.indexOf(QLatin1Char(' '));
    if (pos < 0)
        return attrs;
    while (tag.indexOf(QLatin1Char('='), pos) >= 0) {
        const qsizetype q = tag.indexOf(QLatin1Char('='), pos + 1);
        if (q < 0)
            throw HtmlParseError("attribute without a name");
        TagAttribute a;
        a.name = trimBlanks(tag.mid(pos, q - pos).toUpper()).remove(QChar(9));
        qsizetype v = q + 1;
        while (v < len && tag.at(v) == QLatin1Char(' '))
            ++v;
        QChar delim = QLatin1Char(' ');
        if (v < len && (tag.at(v) == QLatin1Char('\'') || tag.at(v) == QLatin1Char('"')))
            delim = tag.at(v);
        // The search starts one character after v, so an opening quote is not taken for the
        // closing one. If no delimiter follows, the value takes the rest of the tag.
        qsizetype end = v + 1 < len ? tag.indexOf(delim, v + 1) : -1;
        if (end < 0)
            end = len - 1; // the closing ">" is left out
        QString value = trimBlanks(tag.mid(v, end - v));
        // Only a quote can match here, since the value has already lost its leading blanks.
        if (value.startsWith(delim))
            value.remove(0, 1);
        a.value = value;
        attrs.push_back(std::move(a));
        pos = end + 1;
    }
    return attrs;
}

// Replaces numeric references by characters: "&#060;" gives "<". A "&#" with no ";" anywhere after
// it stays as text. Codes from 256 to 999 throw, and codes from 1000 to 32767 add nothing to the
// result.
QString decodeEntities(const QString &text)
{
    QString result;
    if (!text.contains(QLatin1String("&#"))) {
        result = text;
    } else {
        const qsizetype len = text.size();
        result.reserve(len);
        qsizetype i = 0;
        while (i < len) {
            if (text.at(i) == QLatin1Char('&') && i + 1 < len && text.at(i + 1) == QLatin1Char('#') &&
                text.indexOf(QLatin1Char(';'), i) >= 0) {
                qsizetype j = i + 2;
                int code = 0;
                while (j < len && text.at(j).isDigit() && text.at(j).unicode() < 128) {
                    code = code * 10 + (text.at(j).unicode() - '0');
                    // Checked at every digit, so a long row of digits throws before the int can
                    // overflow.
                    if (code > 32767)
                        throw HtmlParseError("character reference out of range");
                    ++j;
                }
                // The character after the digits ends the reference, whatever it is.
                if (code < 1000) {
                    if (code > 255)
                        throw HtmlParseError("character outside the character set");
                    result.append(ansiChar(code));
                }
                i = j + 1;
            } else {
                result.append(text.at(i));
                ++i;
            }
        }
    }
    // Done after decoding so that line feeds and tabs written as references become blanks too. The
    // pair goes first, so it leaves one blank and no stray carriage return.
    result.replace(QLatin1String("\r\n"), QLatin1String(" "));
    result.replace(QChar(10), QChar(' '));
    result.replace(QChar(9), QChar(' '));
    return result;
}

} // namespace htmllabel
