#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cmath>
#include <vector>

namespace htmllabel {

// Colour values of the control: red in the lowest byte, then green, then blue
// (pure red is 0x0000FF, pure blue 0xFF0000). Values with the top bit set name a
// system colour (0x8000000F is the face of buttons).
using ColorValue = quint32;

constexpr ColorValue kColorBlack = 0x000000;
constexpr ColorValue kColorWhite = 0xFFFFFF;
constexpr ColorValue kColorBlue = 0xFF0000;
constexpr ColorValue kSystemButtonFace = 0x8000000F;
constexpr ColorValue kSystemButtonShadow = 0x80000010;

constexpr ColorValue rgbColor(int red, int green, int blue)
{
    return ColorValue(red & 0xFF) | (ColorValue(green & 0xFF) << 8) | (ColorValue(blue & 0xFF) << 16);
}

// Positions are rounded to the nearest integer with ties to even, as every
// conversion of the layout does.
inline qint64 roundEven(double v)
{
    return qint64(std::nearbyint(v));
}

// Documents are addressed with 16-bit positions and indexes: the control
// handles up to this many characters and tokens.
constexpr int kMaxPosition = 32767;
constexpr int kMaxTokens = 32767;

enum TagCode : int {
    TagText = 0,
    TagUnknown = 1,
    TagHead = 2,
    TagHeadEnd = 3,
    TagTitle = 4,
    TagTitleEnd = 5,
    TagBody = 6,
    TagBodyEnd = 7,
    TagComment = 8,
    TagCommentEnd = 9,
    TagStrong = 10,
    TagStrongEnd = 11,
    TagEm = 12,
    TagEmEnd = 13,
    TagU = 14,
    TagUEnd = 15,
    TagP = 16,
    TagPEnd = 17,
    TagBr = 18,
    TagHr = 19,
    TagUl = 20,
    TagUlEnd = 21,
    TagOl = 22,
    TagOlEnd = 23,
    TagLi = 24,
    TagTable = 25,
    TagTableEnd = 26,
    TagThead = 27,
    TagTheadEnd = 28,
    TagTbody = 29,
    TagTbodyEnd = 30,
    TagTfoot = 31,
    TagTfootEnd = 32,
    TagTr = 33,
    TagTrEnd = 34,
    TagTd = 35,
    TagTdEnd = 36,
    TagFont = 37,
    TagFontEnd = 38,
    TagA = 39,
    TagAEnd = 40,
    TagImg = 41,
    TagBlockquote = 42,
    TagBlockquoteEnd = 43,
    TagH = 44,
    TagHEnd = 45,
    TagBig = 46,
    TagBigEnd = 47,
    TagSmall = 48,
    TagSmallEnd = 49,
    TagCenter = 50,
    TagCenterEnd = 51,
    TagSub = 52,
    TagSubEnd = 53,
    TagSup = 54,
    TagSupEnd = 55,
    TagForm = 56,
    TagFormEnd = 57,
    TagScript = 58,
    TagScriptEnd = 59,
    TagStyle = 60,
    TagStyleEnd = 61,
};

// One token of a document: a tag or a run of text between tags. The parse
// fills the kind and attributes, the element tree links the tokens, and every
// layout pass writes the positions.
struct HTMLToken {
    QString strText;
    bool blnIsTag = false;
    qint32 lngTagCode = 0;
    QString strName;
    QStringList strWords;
    QString strFontName;
    float sglFontSize = 0;
    ColorValue lngColor = 0;
    QString strHref;
    QString strLinkTitle;
    qint32 lngTop = 0;
    qint32 lngLeft = 0;
    qint32 lngBottom = 0;
    qint32 lngRight = 0;
    qint32 lngWrapIndent = 0;
    bool blnCenter = false;
    bool blnRight = false;
    QString strSrc;
    QString strAlt;
    qint32 lngWidth = 0;
    qint32 lngHeight = 0;
    qint16 intHSpace = 0;
    qint16 intVSpace = 0;
    bool blnNumbered = false;
    qint16 intNumber = 0;
    float sglTableWidth = 0;
    qint32 lngTableWidthPx = 0;
    float sglCellWidth = 0;
    qint16 intCellWidthPx = 0;
    qint16 intBorder = 0;
    qint16 intCellPadding = 0;
    qint16 intCellSpacing = 0;
    qint16 intColSpan = 0;
    qint16 intChildCount = 0;
    std::vector<int> intChildren;
    int intParent = 0;
    int intChildPos = 0;
    int intIndex = 0;
};

} // namespace htmllabel
