#pragma once

// The cap of the civil sanctions of the social-security late-payment family:
// the interest at that rate stops at 200% of the capital; from the day it is
// reached capital and sanctions form one capital and the statement carries
// the legal rates.

struct ContestoCalcolo;

// Called by both passes after the imputation of each row, with the row's
// absolute position in the pass's recordset. When the cap acts it rewrites
// Scal from the cap date, replaces the pass's recordset with one positioned
// on the cap row, computes that row again and sets the residues to three
// times the capital. Acts at most once a pass.
void LimitaSanzioniCivili(ContestoCalcolo &ctx, long lngPosizione, bool provvisorio);

// The marker of the cap row's key and its description.
extern const char *const ChiaveRigaSanzioni;  // "xxxxxxxxxxxxxxx"
extern const char *const CausaleRigaSanzioni; // "raggiunto 200% sanzioni civili"
