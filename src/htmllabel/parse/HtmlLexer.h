#pragma once

#include "htmllabel/parse/HtmlToken.h"

#include <QString>
#include <stdexcept>
#include <utility>
#include <vector>

namespace htmllabel {

// Raised where the lexical routines cannot go on (a reference outside the
// character set, a malformed attribute list); the token parse catches it token
// by token.
class HtmlParseError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

struct TagAttribute {
    QString name;  // upper case, blanks and tabs removed
    QString value; // as written, outer quote dropped
};

// The character of a code of the Windows ANSI code page (1252): the page the
// documents were written for. Codes 128 to 159 hold the typographic signs.
QChar ansiChar(int code);

// The whole-text normalisation run when a document is assigned: line breaks
// and tabs become blanks, the known named references become numeric ones, runs
// of blanks shrink (n blanks become n/8 rounded up).
QString normalizeDocument(const QString &text);

// Cuts a normalised document into tag tokens and text runs. Text before the
// first tag and after the last one is not kept; a run of blanks alone gives no
// token; a "<" without a ">" after it ends the scan.
std::vector<HTMLToken> tokenize(const QString &html);

// True when the text begins with "<" and ends with ">".
bool isTag(const QString &text);

// The upper-case name of a tag token: "<b>" gives "B", "</b>" "/B", "<br/>" "BR/".
QString tagId(const QString &tag);

// The text without the blanks (spaces only, not tabs or line ends) at its ends.
QString trimBlanks(const QString &s);

// The attributes of a tag in their order. Throws HtmlParseError where an "="
// stands where a name should begin and no further "=" follows.
std::vector<TagAttribute> extractTagAttributes(const QString &tag);

// Replaces decimal character references (codes below 1000; 1000 and more give
// nothing) and turns line breaks and tabs into blanks. Throws HtmlParseError on
// a code from 256 to 999 or a number above 32767.
QString decodeEntities(const QString &text);

} // namespace htmllabel
