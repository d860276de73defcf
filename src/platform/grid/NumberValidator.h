#pragma once

// Keeps a typed number inside its range while the user types it: Italian
// separators ("1.234,56"), at most `decimals` decimals, no minus sign when the
// range starts at zero. A currency mark before the number ("€ ", "L ") is
// allowed, as the boxes that show one keep it in their text. An empty box is
// acceptable and reads as zero.

#include <QValidator>

class NumberValidator : public QValidator
{
  public:
    NumberValidator(double minimum, double maximum, int decimals, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals) { m_decimals = decimals; }

    // The value of a text as the validator reads it (mark and thousands
    // separators dropped); false when it holds no number.
    static bool read(const QString &text, double *value);

  private:
    double m_minimum;
    double m_maximum;
    int m_decimals;
};
