#pragma once

#include "htmllabel/parse/HtmlToken.h"

#include <QString>
#include <optional>
#include <vector>

namespace htmllabel {

// Settings in force when a document is parsed: they stay in its tokens until
// the next document is assigned.
struct ParseSettings {
    QString defaultFontName = QStringLiteral("Arial");
    float defaultFontSize = 10;
    bool enableAnchors = false;
};

// A parsed document: the flat token list linked into an element tree, its
// anchors and the colours and background picture given by BODY.
class HtmlDocument
{
  public:
    // Runs the whole pipeline on a new text: normalisation, tokens, their
    // classification and attributes, anchors, element tree. Nothing of the
    // previous document survives.
    void setDocument(const QString &text, const ParseSettings &settings);

    const QString &html() const { return mstrHTML; }
    std::vector<HTMLToken> &tokens() { return mudtTokens; }
    const std::vector<HTMLToken> &tokens() const { return mudtTokens; }
    int tokenCount() const { return int(mudtTokens.size()); }
    const std::vector<int> &anchors() const { return mintAnchors; }

    ColorValue textColor() const { return mlngTextColor; }
    ColorValue linkColor() const { return mlngLinkColor; }
    const QString &background() const { return mstrBackground; }
    // The last BGCOLOR of a BODY tag: the control takes it as its BackColor.
    std::optional<ColorValue> bodyBackColor() const { return mBodyBackColor; }

    // "Unknown" unless a TITLE tag is followed by a token; then that token's
    // text, references decoded.
    QString documentTitle() const;

    // Anchor under a viewport point with the page scrolled by scrollOffset
    // pixels: hover wants a link strictly inside, a click takes edges as inside
    // and links without HREF as well. Token index, or -1.
    int anchorForHover(double x, double y, int scrollOffset) const;
    int anchorForClick(double x, double y, int scrollOffset) const;
    // The last token whose ID or NAME equals the name exactly, or -1.
    int jumpTarget(const QString &name) const;

    // Parse steps, public so that they can be checked one by one.
    void parseToken(HTMLToken &token);
    void buildHierarchy();

  private:
    ParseSettings mSettings;
    QString mstrHTML;
    std::vector<HTMLToken> mudtTokens;
    std::vector<int> mintAnchors;
    ColorValue mlngTextColor = kColorBlack;
    ColorValue mlngLinkColor = kColorBlue;
    QString mstrBackground;
    std::optional<ColorValue> mBodyBackColor;
};

// The tag code of an upper-case tag name ("B", "/TD", "!--"); 1 when unknown.
int tagCodeFromName(const QString &name);

// Colour of a named colour of HTML 4.01 (case ignored); black for any other name.
ColorValue colorFromName(const QString &name);

// Colour of an attribute value: "#RRGGBB" or "RRGGBB" read as hexadecimal
// pairs, otherwise a colour name. Throws HtmlParseError on a pair that cannot
// be read.
ColorValue colorFromValue(const QString &value);

// Numbers of attribute values, read with the user's number format (the
// C format is accepted too). Throw HtmlParseError when the text is no number
// or an integer does not fit its 16 or 32 bits.
double readNumber(const QString &text);
qint16 readInt16(const QString &text);
qint32 readInt32(const QString &text);

// Scroll range of the control in steps of 10 pixels: far enough to bring the
// point 20 pixels below the page bottom to the viewport's bottom; 0 when the
// page fits.
int scrollMaximum(int pageBottom, double viewportHeight);
int scrollLargeChange(double viewportHeight);

} // namespace htmllabel
