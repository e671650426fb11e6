// The between/within rows of the report: below every other row when the document asks for
// them, for subgroup data. Written from the engine's figures (TAnalysisResult::BetweenWithin).
// Qt-free.
#pragma once

#include "engine/between_within.h"
#include "report/report_grid.h"

// Five rows: a blank one, then "σ(B)", "σ(B/W)", "CP(B/W)", "CPK(B/W)" with their figures
// (N/A where not computed: single values, one subgroup, no limits). Nothing when the grid
// has no figures.
void appendBetweenWithinRows(ReportGrid& Grid, const TBetweenWithin& BW, char decimalSep);
