#pragma once

// The limits of an amount or rate box: no sign can be typed and no value
// above the box's maximum; digits, the Italian separators and the currency
// mark the box shows ("€", "L") are all it takes. What the digits mean is
// read by the box's owner (an unreadable text counts as 0 there).

#include <QValidator>

class ValidatoreImporto : public QValidator
{
  public:
    ValidatoreImporto(double massimo, QObject *parent);
    State validate(QString &testo, int &posizione) const override;

  private:
    double m_massimo;
};
