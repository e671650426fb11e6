// The control charts on the command line: the "control" part of the JSON report, the
// short section of the text and tsv reports, and the model both are made from.
#pragma once

#include <QJsonValue>
#include <iosfwd>
#include <string>

#include "charts/control_chart_model.h"
#include "engine/between_within.h"
#include "engine/runs_tests.h"

// {"rules": "western"|"nelson", "rules_checked": [1, 2, ...], "xbar"|"x": {"center","lcl","ucl"},
// "r"|"s"|"mr": {...}, "violations": [{"chart","rule","point"}]}: each rule numbered in its set,
// points counted from 1; limits null without a within sigma; null without points to chart.
QJsonValue controlChartJson(const TControlChartModel& Model);

// Reads control limits kept from an earlier study. Either text, one chart a line:
//   # comments and blank lines are skipped
//   xbar 74.00118 73.98805 74.0143      (chart, centre, LCL, UCL)
//   r 0.02276 0 0.04812533
// with the charts named as in the JSON report (xbar, x, r, s, mr), or JSON: the "control"
// object of `report --format json` ({"xbar": {"center", "lcl", "ucl"}, ...}) or the whole
// report holding it. False with a one-line reason naming the file.
bool readStoredLimitsFile(const std::string& Path, TStoredControlLimits& Out, std::string& Error);

// A few lines after the report: each chart's centre and limits, then the rules broken.
void writeControlText(const TControlChartModel& Model, std::ostream& out);
void writeControlTsv(const TControlChartModel& Model, std::ostream& out);

// {"sigma_between", "sigma_bw", "cp", "cpk"} for subgroup data (an index null without its
// limits); null for single values or fewer than two subgroups.
QJsonValue betweenWithinJson(const TBetweenWithin& BW);

// {"clustering", "mixtures", "trends", "oscillation"} (the p-values), with "median",
// "runs_about_median", "expected_runs_about_median", "longest_run_about_median",
// "runs_up_down", "expected_runs_up_down", "longest_run_up_down"; a p-value is null when its
// test cannot be made (all points on one side, fewer than two changes).
QJsonValue runsJson(const TRunsTests& Runs);

// The runs tests after the control charts: two lines (text) or a small table (tsv).
void writeRunsText(const TRunsTests& Runs, std::ostream& out);
void writeRunsTsv(const TRunsTests& Runs, std::ostream& out);
