/*
 * Carries out one tag at a time, changing the font, the flow or the list state, or handing the
 * token to the table, image and list item handlers. Font changes apply whether or not layout is
 * set, while most line breaks, indents and list depths change only with it. The gap flag links the
 * block tags: once one has left a blank line, the next does not add another, and drawn text clears
 * the flag. What layout works out, such as wrap indents and item numbers, stays in the token.
 */
#include "htmllabel/render/RenderPass.h"

// Tags that change the font, the flow or the page, and list items.

namespace htmllabel::pass {

void Pass::tagAction(HTMLToken &t)
{
    switch (t.lngTagCode) {
    case TagStrong: sf.font.bold = true; break;
    case TagStrongEnd: sf.font.bold = false; break;
    case TagEm: sf.font.italic = true; break;
    case TagEmEnd: sf.font.italic = false; break;
    case TagU: sf.font.underline = true; break;
    case TagUEnd: sf.font.underline = false; break;
    case TagP:
        if (layout) {
            lineStart();
            newLine();
            setWrapIndent(t, penX - LM);
        } else {
            recomputeLineHeight();
        }
        break;
    case TagPEnd:
        if (layout) {
            lineStart();
            setWrapIndent(t, penX - LM);
            // A gap already there is used up instead of adding a second blank line.
            if (gap) {
                gap = false;
            } else {
                newLine();
                gap = true;
            }
        }
        break;
    case TagBr:
        if (layout) {
            lineStart();
            newLine();
            setWrapIndent(t, penX - LM);
            gap = false;
        }
        break;
    case TagHr:
        if (layout) {
            penX = LM;
            t.lngTop = toField(penY);
        }
        sf.drawLine(double(LM), double(penY), double(RL - 4), double(penY), sf.foreColor);
        penY += 5;
        break;
    case TagUl:
    case TagOl:
        if (layout) {
            // Checked before the increment, since listDepth indexes listNumbered and itemCounter.
            if (listDepth + 1 > kMaxListDepth || listDepth + 1 < 0)
                throw RenderFailure();
            listDepth += 1;
            listNumbered[size_t(listDepth)] = t.lngTagCode == TagOl;
            // Each depth has its own counter, so a nested list starts again while the outer one
            // keeps its count.
            if (t.lngTagCode == TagOl)
                itemCounter[size_t(listDepth)] = 0;
            indentation += indentStep;
            // Wrapped lines go one step deeper than the list: with a step of 20, a first-level
            // list has indentation 20 and passes 40 here.
            setWrapIndent(t, indentation + indentStep);
            // Only an outermost list is set off by a blank line; a nested one follows its item
            // directly.
            if (listDepth == 1 && !gap) {
                newLine();
                gap = true;
            } else {
                gap = false;
            }
        }
        break;
    case TagUlEnd:
    case TagOlEnd:
        if (layout) {
            listDepth -= 1;
            // The floor of 0 keeps an unmatched closing tag from pushing text left of the margin.
            indentation = std::max<qint64>(indentation - indentStep, 0);
            setWrapIndent(t, indentation);
            if (listDepth == 0 && !gap) {
                newLine();
                gap = true;
            } else {
                gap = false;
            }
        }
        break;
    case TagLi: listItem(t); break;
    case TagBlockquote:
        if (layout) {
            penY += lineH;
            if (!gap)
                newLine();
            penX = LM + indentStep;
            indentation += indentStep;
            setWrapIndent(t, indentation);
        }
        break;
    case TagBlockquoteEnd:
        if (layout) {
            newLine();
            penX -= indentStep;
            indentation -= indentStep;
            setWrapIndent(t, indentation);
        }
        break;
    case TagH:
        if (layout)
            lineStart();
        sf.font.size = t.sglFontSize;
        sf.font.bold = true;
        // Must follow the font change, so that the line is measured with the heading's font.
        recomputeBoth();
        // The extra line is left out at the top of the page and inside tables.
        if (layout && sf.currentY > 4 && !inTable)
            newLine();
        break;
    case TagHEnd:
    case TagBigEnd:
    case TagSmallEnd:
        if (layout) {
            lineStart();
            newLine();
        }
        // The size returns to that of the last font tag, or the default after its end, not to the
        // size just before this tag: text set to 12 by a font tag goes back to 12 after a heading
        // of 18.
        sf.font.size = curFontSize;
        sf.font.bold = false;
        recomputeBoth();
        break;
    case TagBig:
    case TagSmall: sf.font.size = t.sglFontSize; break;
    case TagFont:
        tolerant = true;
        sf.font.name = t.strFontName;
        sf.font.size = t.sglFontSize;
        sf.foreColor = color(t.lngColor);
        curFontSize = t.sglFontSize;
        break;
    case TagFontEnd:
        resetFont();
        curFontSize = st.defaultFontSize;
        recomputeBoth();
        break;
    case TagA:
        if (st.enableAnchors) {
            if (!t.strHref.isEmpty()) {
                sf.foreColor = color(doc.linkColor());
                // The underline only waits here; drawPiece first prints a leading blank without
                // it, then switches it on.
                underlinePending = true;
            }
            // An anchor without an address is opened too, but keeps the look of plain text. The
            // index lets textFlow record where the anchor's text lies.
            openAnchor = t.intIndex;
            anchorRight = penX;
        }
        break;
    case TagAEnd:
        if (st.enableAnchors) {
            sf.font.underline = false;
            underlinePending = false;
            sf.foreColor = color(doc.textColor());
            // A closing tag with no open anchor only resets the underline and colour.
            if (openAnchor >= 0) {
                HTMLToken &a = tk[size_t(openAnchor)];
                if (layout)
                    a.lngBottom = toField(penY + lineH - 4);
                a.lngRight = toField(anchorRight);
                openAnchor = -1;
            }
        }
        break;
    case TagImg: image(t); break;
    case TagCenter:
        centring = true;
        rightAlign = false;
        if (layout) {
            lineStart();
            t.blnCenter = true;
        }
        break;
    case TagCenterEnd:
        centring = false;
        if (layout) {
            lineStart();
            t.blnCenter = false;
        }
        break;
    case TagForm:
    case TagScript:
    // A single flag, not a depth: the first closing tag of any of the three ends the skipping.
    case TagStyle: skipping = true; break;
    case TagFormEnd:
    case TagScriptEnd:
    case TagStyleEnd: skipping = false; break;
    case TagTable: tableStart(t); break;
    case TagTableEnd: tableEnd(); break;
    case TagTr: rowStart(t); break;
    case TagTrEnd: rowEnd(); break;
    case TagTd: cellStart(t); break;
    case TagTdEnd: cellEnd(); break;
    default: break;
    }
}

// With layout set, the item's position and number are worked out and kept in the token; without
// it, the stored values are drawn again, so the counters are not needed.
void Pass::listItem(HTMLToken &t)
{
    if (layout) {
        lineStart();
        newLine();
        t.lngTop = toField(penY);
        t.lngWrapIndent = toField(indentation);
        if (listDepth < 0 || listDepth > kMaxListDepth)
            throw RenderFailure();
        if (listNumbered[size_t(listDepth)]) {
            // The counter starts at 0 and rises before use, so the first item is 1.
            itemCounter[size_t(listDepth)] += 1;
            t.blnNumbered = true;
            t.intNumber = qint16(checked16(itemCounter[size_t(listDepth)]));
        }
    }
    sf.currentY = double(penY);
    sf.currentX = double(LM + t.lngWrapIndent);
    if (t.blnNumbered) {
        sf.print(QString::number(t.intNumber) + QStringLiteral(". "), false);
        // The advance is the width of a fixed text, not of the number, so the text of items 9 and
        // 10 starts at the same distance.
        penX = checkedLong(double(penX) + sf.textWidth(QStringLiteral("W. ")));
    } else {
        const QString marker = QString(QChar(0x2022)) + QStringLiteral("  ");
        sf.print(marker, false);
        penX = checkedLong(double(penX) + sf.textWidth(marker));
    }
    // Taken after the marker has moved the pen, so wrapped lines align with the item's text and
    // not with its marker.
    setWrapIndent(t, penX - LM);
}

} // namespace htmllabel::pass
