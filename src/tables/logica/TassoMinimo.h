#pragma once

// The floor of a side's variable rate. A rate at or below the floor the case
// gives runs at the floor; a case without one has a floor of 0, so that a
// published rate below zero never makes the interest on a debt negative. One
// place decides it for the rate changes of every family in the statement, the
// Euribor rows of both sides, the rate the data entry takes at the start date
// and the rate of the computation's first period.

namespace tabelle
{

struct TassoConMinimo {
    double tasso = 0;    // the rate that runs
    bool minimo = false; // the floor replaced the rate
};

// `tasso` is the rate with the case's points already added.
TassoConMinimo ApplicaTassoMinimo(double tasso, double minimo);

} // namespace tabelle
