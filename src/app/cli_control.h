// The control charts on the command line: the "control" part of the JSON report, the
// short section of the text and tsv reports, and the model both are made from.
#pragma once

#include <QJsonValue>
#include <iosfwd>

#include "charts/control_chart_model.h"

// {"xbar"|"x": {"center","lcl","ucl"}, "r"|"s"|"mr": {...}, "violations": [{"chart","rule","point"}]},
// points counted from 1; limits null without a within sigma; null without points to chart.
QJsonValue controlChartJson(const TControlChartModel& Model);

// A few lines after the report: each chart's centre and limits, then the rules broken.
void writeControlText(const TControlChartModel& Model, std::ostream& out);
void writeControlTsv(const TControlChartModel& Model, std::ostream& out);
