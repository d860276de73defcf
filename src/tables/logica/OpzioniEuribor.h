#pragma once

// The Euribor options of one side of a case: which maturity, when a new rate
// is taken, and which table (360 or 365 days). The case keeps them with its
// answers and saves them; the tables' options window edits them and the
// tables read the rate they name, each taking them as a value.

#include <QString>

struct RecordOpzioniEuribor {
    QString Colonna = QStringLiteral("6 mesi"); // maturity; without blanks, the table column
    QString Frequenza = QStringLiteral("1° giorno di ogni mese"); // when a new rate is taken
    QString Giorni = QStringLiteral("360");                       // "360" or "365": Tas_Euribor360/365

    bool operator==(const RecordOpzioniEuribor &) const = default;
};
