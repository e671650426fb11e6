// The engine's result handed to the control charts and the sixpack: the subgroup
// statistics, grand mean and sigmas of one CalcAnalysis, taken over as they are (nothing
// here recomputes a mean or a sigma). Qt-free.
#pragma once

#include "charts/control_chart_model.h"
#include "charts/sixpack_model.h"
#include "engine/analysis.h"
#include "model/records.h"

// The control charts' input from an analysis made with Parts.Subgroups. Method is the
// within-sigma method the analysis used (ChartData.Options.GeneralInfoViewerConfig.CPK).
// The centre of the x-bar / individuals chart is the report's grand mean; the R chart's
// centre is d2 * sigma within (= R-bar); MR-bar of the individuals is d2(2) * sigma within.
TControlChartInput controlChartInputFromAnalysis(const TAnalysisResult& Result, TGsCPKStdType Method);
// The same, taking over the result's subgroup lists (a million values are 8 MB per list).
TControlChartInput controlChartInputFromAnalysis(TAnalysisResult&& Result, TGsCPKStdType Method);

// The control charts' input for a record and its result (the record's method, run rules, Phase I).
TControlChartInput controlChartInputFor(const TSChartDataRec& ChartData, const TAnalysisResult& Result);

// Everything the sixpack shows for a record and its engine result: the control charts,
// the last subgroups (of the values not deleted), the capability figures and spread under
// the model in use, the histogram, and the probability plot made of the same result
// (buildModelProbabilityPlot).
TSixpackInput sixpackInputFor(const TSChartDataRec& ChartData, const TAnalysisResult& Result,
                              TProbabilityPlotModel Probability);
