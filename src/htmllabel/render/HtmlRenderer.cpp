/*
 * Runs one pass over the tokens, either placing them or redrawing them from stored positions. run
 * prepares the surface and pen, looks for the BODY token and hands the tokens from there to step,
 * which passes text to textFlow and tags to tagAction. A paint pass relies on an earlier layout
 * pass, whose lngTop, lngLeft and lngBottom it reads to skip, place and stop. A RenderFailure ends
 * the pass unless tolerant is set.
 */
#include "htmllabel/render/HtmlRenderer.h"
#include "htmllabel/render/RenderPass.h"

// The pass's main loop; its parts live in RenderTags.cpp, RenderText.cpp and
// RenderTables.cpp.

namespace htmllabel {

QColor colorFromValue(ColorValue v, const RenderSettings &st)
{
    // With the top bit set only the low byte chooses the colour: 0x80000010 gives the button
    // shadow, 0x8000000F falls to the default.
    if (v & 0x80000000u) {
        switch (v & 0xFF) {
        case 0x05: return Qt::white;         // window background
        case 0x08: return Qt::black;         // window text
        case 0x10: return st.buttonShadow;   // button shadow
        case 0x12: return Qt::black;         // button text
        case 0x14: return Qt::white;         // button highlight
        default: return st.buttonFace;       // button face and the rest
        }
    }
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

namespace pass {

void Pass::resetFont()
{
    sf.font = SurfaceFont{st.defaultFontName, st.defaultFontSize, false, false, false};
    sf.foreColor = color(doc.textColor());
}

void Pass::run()
{
    const int n = int(tk.size());
    try {
        sf.clear(st.backColor);
        resetFont();
        curFontSize = st.defaultFontSize;
        // Measures with the surface's font, so it must follow resetFont.
        recomputeBoth();
        // Layout keeps scroll at 0, so stored positions are page positions. A scroll value of 3276
        // gives 32760; 3277 would pass the 16-bit limit and end the pass.
        if (!layout && st.enableScroll)
            scroll = checked16(qint64(st.scrollValue) * 10);
        LM = 4;
        RL = checkedLong(sf.scaleWidth());
        penX = LM;
        penY = 4 - scroll;
        indentation = wrapIndent = 0;
        if (!doc.background().isEmpty())
            paintBackground();
    } catch (const RenderFailure &) {
        return;
    }

    int i = 1;
    while (i < n && tk[size_t(i)].lngTagCode != TagBody)
        ++i;
    if (i >= n)
        return; // no BODY: nothing but the background

    if (!layout) {
        // Skip what lies above the viewport, keeping only the font changes.
        for (; i < n; ++i) {
            HTMLToken &t = tk[size_t(i)];
            if (t.lngBottom >= scroll)
                break;
            try {
                if (t.lngTagCode == TagFont) {
                    // Set before the font is measured, so a failure there already costs only this
                    // token.
                    tolerant = true;
                    sf.font.name = t.strFontName;
                    sf.font.size = t.sglFontSize;
                    sf.foreColor = color(t.lngColor);
                    curFontSize = t.sglFontSize;
                    recomputeBoth();
                } else if (t.lngTagCode == TagFontEnd) {
                    resetFont();
                    curFontSize = st.defaultFontSize;
                    recomputeBoth();
                } else if (!t.blnIsTag) {
                    // Kept up to date for skipped runs too, because the first visible run may have
                    // to join the one before it.
                    joinNext = !t.strWords.isEmpty() && opensOnNext(t.strWords.back());
                } else if (t.lngTagCode == TagImg) {
                    joinNext = false;
                }
            } catch (const RenderFailure &) {
                if (!tolerant)
                    return;
            }
        }
        if (i >= n)
            return;
        penX = tk[size_t(i)].lngLeft;
        // Inverse of lineStart with LM at 4: a stored left of 44 gives an indentation of 40, so
        // new lines start at 44 again.
        indentation = tk[size_t(i)].lngLeft - 4;
        penY = tk[size_t(i)].lngTop - scroll;
    }

    for (; i < n; ++i) {
        try {
            if (!step(tk[size_t(i)]))
                return;
        } catch (const RenderFailure &) {
            if (!tolerant)
                return;
        }
    }
}

bool Pass::step(HTMLToken &t)
{
    if (layout) {
        t.lngTop = toField(penY);
        t.lngLeft = toField(penX);
        t.lngWrapIndent = 0;
        if (centring)
            t.blnCenter = true;
    } else {
        // penY is still where the previous token left it; once that is below the surface the pass
        // stops, except inside a table.
        if (penY > sf.scaleHeight() && !inTable)
            return false;
        penY = t.lngTop - scroll;
        penX = t.lngLeft;
        sf.currentX = double(penX);
    }

    if (!t.blnIsTag) {
        if (!skipping) {
            if (layout) {
                t.lngLeft = toField(penX);
                // Replaces the zero stored above with the indent in force when the run begins.
                t.lngWrapIndent = toField(wrapIndent);
            }
            textFlow(t);
        }
    } else {
        tagAction(t);
    }

    if (layout && t.lngTagCode != TagComment) {
        // The paint pass compares this bottom edge with the scroll position: penY 100 and lineH 20
        // give 124, so the token is skipped once scroll exceeds 124.
        t.lngBottom = toField(penY + lineH + 4);
        t.lngRight = toField(anchorRight);
    }
    return true;
}

} // namespace pass

void renderDocument(HtmlDocument &document, HtmlSurface &surface, const RenderSettings &settings,
                    const ImageLoader &loader, bool layout)
{
    pass::Pass(document, surface, settings, loader, layout).run();
}

} // namespace htmllabel
