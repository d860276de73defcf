#pragma once

// Every box and grid cell where a user types an amount, a rate, an index or
// a count goes through this validator, which applies the one rule of a typed
// number (TypedNumber.h) to the box: keys that would break it are dropped, a
// key or a text pasted past the box's limits, or with a point or a blank out
// of its place, is refused and said so (the box keeps what it held), a box
// left with a figure still unfinished ("1.234.5") goes back to the figure it
// held and says so, the keypad's point types the decimal comma, and the box
// can show its figure in its own form once it is left. An empty box is
// acceptable.

#include "platform/grid/TypedNumber.h"

#include <QValidator>

#include <functional>

class QLineEdit;

class NumberValidator : public QValidator
{
  public:
    NumberValidator(double minimum, double maximum, int decimals, QObject *parent = nullptr);
    NumberValidator(const NumberLimits &limits, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
    // A text on its way to a figure, left as it is: the figure it reads as,
    // in the box's form, when that is one the box takes; one that holds no
    // figure yet ("1.234.5", a lone comma) is handed to the box's watcher
    // (warnOfRefusals), which says so and gives back the text the box held
    // before.
    void fixup(QString &input) const override;
    // The watcher of a box left unfinished: says so and returns the text the
    // box goes back to.
    void whenLeftUnfinished(std::function<QString(const QString &)> watcher) { m_lasciato = std::move(watcher); }

    const NumberLimits &limits() const { return m_limiti; }
    double minimum() const { return m_limiti.minimum; }
    double maximum() const { return m_limiti.maximum; }
    int decimals() const { return m_limiti.decimals; }
    void setDecimals(int decimals) { m_limiti.decimals = decimals; }
    // A box without decimals (lire) takes decimals to round them off, up to
    // DecimaliArrotondati of them; a box with decimals keeps refusing more.
    bool roundsDecimals() const { return m_limiti.roundsDecimals; }
    void setRoundsDecimals(bool arrotonda) { m_limiti.roundsDecimals = arrotonda; }
    static constexpr int DecimaliArrotondati = typednumber::RoundedDecimals;

    // The value of a text as this box reads it.
    bool value(const QString &text, double *value) const;
    // The value a box holds, read by its own validator's rule; false when it
    // is empty, holds no number or has no such validator.
    static bool read(const QLineEdit *box, double *value);
    // The same as a number: 0 when empty or unreadable.
    static double valueOf(const QLineEdit *box);
    // The figure the box keeps of it: a box that rounds typed decimals off
    // (lire) keeps whole lire, halves away from zero ("12,5" is 13).
    static double keptValueOf(const QLineEdit *box);
    // The box holds a text still on its way to a figure ("12 3", "1.234.5",
    // a lone comma): no figure to write anywhere yet, not even 0. Leaving the
    // box (or a command reading it first) puts back the figure it held.
    static bool unfinished(const QLineEdit *box);
    // The box's figure in its own form ("3,500" for "3.5" in a rate box);
    // the text as it stands when it holds no figure.
    static QString figureText(const QLineEdit *box);
    // The box was left with a figure unfinished and holds the figure put
    // back, nothing typed since: the leaving was refused, and whatever the
    // leaving would have done (a grid's cursor moving on, a twin box
    // following the figure) is not done.
    static bool putBack(const QObject *box);

    // A figure beyond the box's limits (more digits than any number holds
    // included) is refused whole: a key typed past the limit, or a text
    // pasted or dropped in that goes past it, is refused with
    // `refusalMessage`, which `avvisa` shows, and the box keeps what it held;
    // a number of that size would otherwise reach the box unread, as no
    // figure at all. So is a decimal typed or pasted into a box of whole
    // numbers, a decimal past the ones the box keeps ("1,234" in an amount
    // box: never 1,23 with the 4 dropped unsaid), and a point or a blank
    // that separates no thousands ("5.5.").
    // The box left with a figure unfinished goes back to the one it held
    // before (as the program last wrote it, or as the user last left it),
    // and `avvisa` says so, naming that figure as the user sees it when the
    // message is said; the cursor still in the box, the figure is selected,
    // so that the next key types over it. A box the user no longer sees (its
    // window closed, by Esc or otherwise, before or after the leaving) goes
    // back unsaid: no message outlives its window.
    // Where the figure is seen: `shownText` gives it as the user sees it
    // (the box's text when not given: a grid cell shows its symbol and its
    // sign around it); `holder`, given for a cell's editor, is the grid the
    // editor is put away in as its editing ends: the grid must still be shown
    // for a message to be said, and the message waits for the editing to end.
    struct Place {
        std::function<QString()> shownText;
        QWidget *holder = nullptr;
    };
    static void warnOfRefusals(QLineEdit *box, const std::function<void(const QString &)> &avvisa);
    static void warnOfRefusals(QLineEdit *box, const std::function<void(const QString &)> &avvisa,
                               Place place);
    QString tooLargeMessage() const;
    // The words of the last refusal that has them: too large, too small, a
    // decimal in a box of whole numbers or past the box's decimals, a point
    // or a blank out of its place.
    QString refusalMessage() const;
    // The last text validated was refused for a reason said in words (its
    // size, a decimal the box does not keep, a misplaced separator).
    bool refusedInWords() const { return m_rifiuto != typednumber::Verdict::Acceptable; }

    enum Option {
        NoOption = 0,
        // Once left, the box shows its figure in its own form.
        ShowFigureOnLeave = 1,
        // The box is wide enough for its widest figure (widestText), with
        // `mark` before it.
        WideEnough = 2,
    };
    // The validator of a box with all it brings: the keypad's point as the
    // decimal comma, the refusal of a figure pasted past the limits (shown
    // by `avvisa`, when given), and the options.
    static NumberValidator *install(QLineEdit *box, const NumberLimits &limits,
                                    const std::function<void(const QString &)> &avvisa,
                                    int options = NoOption, const QString &mark = QString());
    // The keypad's point types the decimal comma in `box` (a box of
    // whole numbers refuses it with words); the grid's cell editors take it too.
    static void keypadPointTypesComma(QLineEdit *box);
    // The least width that shows `text` whole in `box`.
    static int widthFor(const QLineEdit *box, const QString &text);

  private:
    NumberLimits m_limiti;
    // The reason of the last text validated refused in words.
    mutable typednumber::Verdict m_rifiuto = typednumber::Verdict::Acceptable;
    std::function<QString(const QString &)> m_lasciato;
};
