#include "htmllabel/render/RenderPass.h"

// Text runs, pictures, 3D frames and the page background.

namespace htmllabel::pass {

// A run of text that touches the tag before it in the source (no blank in
// between) still gets a separating blank, so a word split by a tag reads as
// two words; quotes, brackets and closing punctuation are the exception, as
// they belong to the word they touch ("<b>Preferenze</b>" stays together).
bool closesOnPrevious(const QString &word)
{
    if (word.isEmpty())
        return false;
    static const QString marks = QStringLiteral("\"')];:!?\u00BB\u201D\u2019");
    return marks.contains(word.front());
}

// Whether a run's last word leaves a quote or bracket open before a tag, so
// that the next run joins it without a blank. A straight quote opens when the
// word holds an odd number of them ("menu \"" opens, "\"a\"" closes); an
// apostrophe counts as one too ("dell'<i>ISTAT</i>").
bool opensOnNext(const QString &word)
{
    if (word.isEmpty())
        return false;
    const QChar last = word.back();
    if (last == QLatin1Char('"') || last == QLatin1Char('\''))
        return word.count(last) % 2 == 1;
    static const QString marks = QStringLiteral("([\u00AB\u201C\u2018");
    return marks.contains(last);
}

void Pass::textFlow(HTMLToken &t)
{
    const QStringList &words = t.strWords;
    if (!t.blnCenter && !rightAlign) {
        for (qsizetype k = 0; k < words.size(); ++k) {
            const QString &word = words.at(k);
            // The pen standing at the line start is told by its position; a
            // narrow first word may end anywhere, so no other position means
            // "start" (a pen at left margin + 4 used to drop the blank after
            // a word as narrow as "I").
            const bool touchesPrevious = k == 0 && (joinNext || closesOnPrevious(word));
            const bool noBlank = penX == LM + t.lngWrapIndent || word.isEmpty() ||
                                 word.startsWith(QLatin1Char('.')) || word.startsWith(QLatin1Char(',')) ||
                                 touchesPrevious;
            QString piece = noBlank ? word : QLatin1Char(' ') + word;
            if (double(penX) + sf.textWidth(piece) >= double(RL - 4)) {
                if (piece.startsWith(QLatin1Char(' ')))
                    piece.remove(0, 1);
                anchorRight = RL - 4;
                penX = LM + t.lngWrapIndent;
                newLine();
                if (openAnchor >= 0 && k == 0) {
                    tk[size_t(openAnchor)].lngLeft = toField(penX);
                    if (layout)
                        tk[size_t(openAnchor)].lngTop = toField(penY);
                }
                drawPiece(piece);
                if (openAnchor >= 0 && k == 0)
                    anchorRight = penX;
            } else if (!piece.isEmpty()) {
                drawPiece(piece);
                anchorRight = std::max(anchorRight, penX);
            }
        }
        joinNext = !words.isEmpty() && opensOnNext(words.back());
        return;
    }

    joinNext = false;

    qsizetype i = 0;
    const qsizetype n = words.size();
    while (i < n) {
        QString line = words.at(i++);
        while (i < n && double(LM) + sf.textWidth(line + QLatin1Char(' ') + words.at(i)) <= double(RL - 8))
            line += QLatin1Char(' ') + words.at(i++);
        const double w = sf.textWidth(line);
        const double x = rightAlign ? double(RL) - w : (double(RL - LM) - w) / 2 + double(LM);
        sf.currentX = x;
        sf.currentY = double(penY);
        penX = checkedLong(x);
        if (openAnchor >= 0) {
            if (layout)
                tk[size_t(openAnchor)].lngTop = toField(penY);
            anchorRight = checkedLong(double(penX) + w);
        }
        sf.print(line, true);
        gap = false;
        newLine();
    }
}

void Pass::drawPiece(QString piece)
{
    sf.currentX = double(penX);
    sf.currentY = double(penY);
    if (underlinePending) {
        if (piece.startsWith(QLatin1Char(' '))) {
            sf.print(QStringLiteral(" "), false);
            penX = checkedLong(double(penX) + sf.textWidth(QStringLiteral(" ")));
            piece.remove(0, 1);
        }
        sf.font.underline = true;
        underlinePending = false;
    }
    sf.print(piece, true);
    penX = checkedLong(double(penX) + sf.textWidth(piece));
    gap = false;
}

void Pass::image(HTMLToken &t)
{
    joinNext = false;
    QImage picture;
    if (loader)
        loader(t.strSrc, picture);
    if (picture.isNull()) {
        if (t.strAlt.isEmpty())
            return;
        const QString alt = QLatin1Char('[') + t.strAlt + QLatin1Char(']');
        sf.currentX = double(penX);
        sf.currentY = double(penY);
        sf.print(alt, true);
        penX = checkedLong(double(penX) + sf.textWidth(alt + QLatin1Char(' ')));
        anchorRight = penX;
        return;
    }
    if (!inTable && penY > 4 && !gap) {
        if (layout) {
            penY += lineH;
            t.lngTop = toField(penY);
        }
        recomputeLineHeight();
    }
    if (t.lngWidth == 0)
        t.lngWidth = picture.width();
    if (t.lngHeight == 0)
        t.lngHeight = picture.height();
    const qint64 w = t.lngWidth, h = t.lngHeight, border = t.intBorder;
    const qint64 hs = t.intHSpace, vs = t.intVSpace;
    if (centring || t.blnCenter) {
        t.blnCenter = true;
        penX = std::max<qint64>((RL - LM - w) / 2 + LM, LM);
    }
    penX += hs;
    if (border >= 1)
        frame3D(true, penX, penY + vs, penX + w + border, penY + vs + h + border);
    penX += border;
    penY += border;
    sf.drawPicture(picture, double(penX), double(penY + vs), double(w), double(h));
    penX += w + border + hs;
    lineH = std::max(lineH, h + 2 * border + 2 * vs);
    anchorRight = penX;
}

void Pass::frame3D(bool sunken, qint64 x1, qint64 y1, qint64 x2, qint64 y2)
{
    const QColor saved = sf.foreColor;
    const QColor light = st.backColor.rgb() == QColor(Qt::white).rgb() ? st.buttonFace : QColor(Qt::white);
    const QColor shadow = st.buttonShadow;
    const QColor topLeft = sunken ? shadow : light;
    const QColor bottomRight = sunken ? light : shadow;
    sf.drawLine(double(x1), double(y1), double(x2), double(y1), topLeft);
    sf.drawLine(double(x1), double(y1), double(x1), double(y2), topLeft);
    sf.drawLine(double(x2), double(y1), double(x2), double(y2), bottomRight);
    sf.drawLine(double(x1), double(y2), double(x2 + 1), double(y2), bottomRight);
    sf.foreColor = saved;
}

void Pass::paintBackground()
{
    QImage picture;
    if (loader)
        loader(doc.background(), picture);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return;
    const qint64 w = picture.width(), h = picture.height();
    const qint64 rows = roundEven(sf.scaleHeight() / double(h)) + 1;
    const qint64 cols = roundEven(sf.scaleWidth() / double(w));
    const qint64 shift = scroll % h;
    for (qint64 i = 0; i <= rows; ++i)
        for (qint64 j = 0; j <= cols; ++j)
            sf.drawPicture(picture, double(w * j), double(h * i - shift), double(w), double(h));
}

} // namespace htmllabel::pass
