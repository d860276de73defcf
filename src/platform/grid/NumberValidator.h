#pragma once

// The one check and the one reading of a number typed into a box or a grid
// cell: Italian separators ("1.234,56"), at most `decimals` decimals, no
// minus sign when the range starts at zero. A currency mark before the
// number ("€ ", "L ", "€. ") is allowed, as the boxes that show one keep it in
// their text. A point is a thousands separator between groups of three
// digits; a single point that cannot be one, in a number without a comma, is
// the decimal point of the numeric keypad ("3.5"). An empty box is
// acceptable. A box that rounds (an amount in lire, which has no decimals)
// takes a comma or a point followed by decimals, and the value is rounded
// to the box's decimals where it is kept: "1000,5" is 1.001, never 10.005.

#include <QValidator>

#include <functional>

class QLineEdit;

class NumberValidator : public QValidator
{
  public:
    NumberValidator(double minimum, double maximum, int decimals, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals) { m_decimals = decimals; }
    // A box without decimals (lire) takes decimals to round them off, up to
    // DecimaliArrotondati of them; a box with decimals keeps refusing more.
    bool roundsDecimals() const { return m_arrotonda; }
    void setRoundsDecimals(bool arrotonda) { m_arrotonda = arrotonda; }
    static constexpr int DecimaliArrotondati = 4;

    // The value of a text as the validator reads it (mark and thousands
    // separators dropped); false when it holds no number.
    static bool read(const QString &text, double *value);

    // A figure beyond the box's limits (more digits than any number holds
    // included) is refused whole: a key typed past the limit is dropped, and
    // a text pasted or dropped in that goes past it is refused with
    // `tooLargeMessage`, which `avvisa` shows; a number of that size would
    // otherwise reach the box unread, as no figure at all.
    static void warnWhenTooLarge(QLineEdit *box, const std::function<void(const QString &)> &avvisa);
    QString tooLargeMessage() const;
    // The last text validated was refused for its size.
    bool refusedTooLarge() const { return m_troppoGrande; }

  private:
    double m_minimum;
    double m_maximum;
    int m_decimals;
    bool m_arrotonda = false;
    // The last text validated was refused for its size.
    mutable bool m_troppoGrande = false;
};
