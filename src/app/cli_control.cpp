#include "app/cli_control.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>

#include "app/cli_common.h"

namespace {

QJsonValue Number(double x, bool given) {
  if (!given || !std::isfinite(x)) return QJsonValue(QJsonValue::Null);
  return x;
}

QJsonObject chartJson(const TControlChart& C) {
  return {{"center", Number(C.Center, true)},
          {"lcl", Number(C.LCL, C.HasLimits)},
          {"ucl", Number(C.UCL, C.HasLimits)}};
}

std::string Figure(double x, bool given) {
  if (!given || !std::isfinite(x)) return "N/A";
  std::ostringstream s;
  s << std::setprecision(10) << x;
  return s.str();
}

const char* chartName(TControlChartKind Kind) {
  switch (Kind) {
    case cckXBar: return "Xbar chart";
    case cckIndividuals: return "Individuals chart";
    case cckRange: return "R chart";
    case cckStdev: return "S chart";
    case cckMovingRange: return "Moving range chart";
  }
  return "";
}

}  // namespace

QJsonValue controlChartJson(const TControlChartModel& Model) {
  if (Model.Status != ccsDrawn) return QJsonValue(QJsonValue::Null);
  QJsonObject j;
  j[controlChartKey(Model.Primary.Kind)] = chartJson(Model.Primary);
  j[controlChartKey(Model.Dispersion.Kind)] = chartJson(Model.Dispersion);
  QJsonArray violations;
  for (const TControlViolation& v : Model.Violations)
    violations.append(QJsonObject{{"chart", controlChartKey(v.Chart)},
                                  {"rule", v.Rule},
                                  {"point", static_cast<qint64>(v.Point)}});
  j["violations"] = violations;
  return j;
}

void writeControlText(const TControlChartModel& Model, std::ostream& out) {
  out << "\nControl charts";
  if (Model.Status != ccsDrawn) {
    out << ": " << (Model.Status == ccsBadInput ? Model.Problem : std::string("no complete subgroup to chart"))
        << "\n";
    return;
  }
  out << " (subgroups of " << Model.SubgroupSize << ")\n";
  for (const TControlChart* C : {&Model.Primary, &Model.Dispersion})
    out << "  " << std::left << std::setw(20) << chartName(C->Kind) << "CL=" << Figure(C->Center, true)
        << "  LCL=" << Figure(C->LCL, C->HasLimits) << "  UCL=" << Figure(C->UCL, C->HasLimits) << "\n";
  if (Model.Violations.empty()) {
    out << "  Run rules: none broken\n";
    return;
  }
  out << "  Run rules broken (" << Model.Violations.size() << "):\n";
  for (const TControlViolation& v : Model.Violations)
    out << "    " << chartName(v.Chart) << ", point " << v.Point << ": rule " << v.Rule << "\n";
}

void writeControlTsv(const TControlChartModel& Model, std::ostream& out) {
  out << "\n";
  if (Model.Status != ccsDrawn) {
    out << "control\t" << (Model.Status == ccsBadInput ? Model.Problem : std::string("no complete subgroup"))
        << "\n";
    return;
  }
  out << "control chart\tcenter\tlcl\tucl\n";
  for (const TControlChart* C : {&Model.Primary, &Model.Dispersion})
    out << controlChartKey(C->Kind) << "\t" << Figure(C->Center, true) << "\t" << Figure(C->LCL, C->HasLimits)
        << "\t" << Figure(C->UCL, C->HasLimits) << "\n";
  out << "violation chart\trule\tpoint\n";
  for (const TControlViolation& v : Model.Violations)
    out << controlChartKey(v.Chart) << "\t" << v.Rule << "\t" << v.Point << "\n";
}
