#pragma once
// Lengths given to the page document: a number of twips (1440 to the inch),
// or a text with its unit as the layouts write them: "15mm", "0.75cm",
// "1in", "12pt", "700tw", or a bare number read as twips ("567").

#include <QString>

namespace print
{

constexpr double TwipsPerInch = 1440.0;
constexpr double TwipsPerMm = TwipsPerInch / 25.4;

inline double mmToTwips(double mm)
{
    return mm * TwipsPerMm;
}
inline double twipsToMm(double twips)
{
    return twips / TwipsPerMm;
}

// Parses a length; false when the text is not one (the value is then 0).
bool parseMeasure(const QString &text, double *twips);

class Measure
{
  public:
    Measure(double twips) : m_twips(twips) {}
    Measure(int twips) : m_twips(twips) {}
    // Throws std::invalid_argument with the text when it is no length: a
    // layout that writes a wrong unit must fail loudly, not print at 0.
    Measure(const QString &text);
    Measure(const char *text);
    double twips() const { return m_twips; }

  private:
    double m_twips;
};

} // namespace print
