#include "report/report_layout.h"

TCPKReportRec shownFigures(const TAnalysisResult& result) {
  TCPKReportRec shown = result.Report;
  const TModelFigures& m = result.Model;
  if (!shown.Computed || (m.Model == dmNormal && m.Available)) return shown;
  shown.Within = m.Within.Indices;
  shown.Overall = m.Overall.Indices;
  shown.ExpectedWithin = m.Within.Expected;
  shown.ExpectedOverall = m.Overall.Expected;
  // The spread row: the within column's, or the overall one's where the model gives no
  // within column (the percentile method).
  const TColumnFigures& spread = m.Within.Given ? m.Within : m.Overall;
  shown.PlusSigma3 = spread.High;
  shown.MinusSigma3 = spread.Low;
  return shown;
}

ReportGrid makeAnalysisReport(const TAnalysisResult& result, const ReportTexts& texts, char decimalSep,
                              bool betweenWithin) {
  const TModelFigures& m = result.Model;
  const TDistributionResult& dist = result.Distribution;
  ReportHeadings headings;
  if (dist.Chosen != dmNormal) {
    const std::string suffix = " (" + modelHeading(dist, texts.Distribution, decimalSep) + ")";
    headings.OverallSuffix = suffix;
    if (m.Within.Given && m.Model != dmNormal) headings.WithinSuffix = suffix;
  }
  if (m.Percentile) {
    headings.PlusLabel = "X99.865%";
    headings.MinusLabel = "X0.135%";
  }
  ReportGrid grid = makeReportGrid(shownFigures(result), texts.Report, decimalSep, headings);
  TCpmAndIntervals intervals;
  intervals.Level = result.Intervals.Level;
  intervals.Cpm = m.Cpm;
  intervals.CpmCI = m.CpmCI;
  intervals.Within = m.Within.CI;
  intervals.Overall = m.Overall.CI;
  appendIntervalRows(grid, intervals, result.Normality, texts.Intervals, decimalSep);
  std::vector<reason::Reason> notes;
  if (m.Available && m.Model != dmNormal) {
    for (const reason::Reason* why : {&m.Within.Why, &m.Overall.CIWhy, &m.CpmWhy})
      if (!why->empty()) notes.push_back(*why);
  }
  addDistributionRows(grid, dist, texts.Distribution, decimalSep, notes);
  if (betweenWithin) appendBetweenWithinRows(grid, result.BetweenWithin, decimalSep);
  return grid;
}
