#include "model/records.h"

TFileConfig initialFileConfig() {
  TFileConfig c;
  c.USL = {0, false};
  c.Target = {0, false};
  c.LSL = {0, false};
  c.SubGroupSize = 5;
  c.DataGroupSize = 0;
  c.SampleSize = 5;
  c.DecimalSize = 2;
  c.CalculateSTDKind = gtStd;
  c.LngKind = lkENU;
  c.ConfidenceLevel = kDefaultFileConfidenceLevel;
  return c;
}

void copyConfigToChartData(const TFileConfig& Config, TSChartDataRec& ChartData) {
  auto& spec = ChartData.Spec_Ctrl.Spec;
  spec.USL.Value = Config.USL.Value;
  spec.USL.Enabled = Config.USL.Enabled;
  spec.USL.Color = 0x008000;
  spec.SL.Value = Config.Target.Value;
  spec.SL.Enabled = Config.Target.Enabled;
  spec.SL.Color = 0x00A8F9;
  spec.SL.nType = ltDot;
  spec.LSL.Value = Config.LSL.Value;
  spec.LSL.Enabled = Config.LSL.Enabled;
  spec.LSL.Color = 0x008000;
  spec.TextVisable = true;

  auto& cpk = ChartData.Options.GeneralInfoViewerConfig.CPK;
  cpk.SubGroupSize = Config.SubGroupSize;
  cpk.GroupCount.Value = Config.DataGroupSize;
  cpk.GroupCount.Enabled = Config.DataGroupSize > 0;
  cpk.GsCPKStdType = Config.CalculateSTDKind;
  cpk.Distribution = Config.Distribution;
  cpk.SampleSize = Config.SampleSize;
  cpk.ConfidenceLevel = Config.ConfidenceLevel;
  cpk.RuleSet = Config.RuleSet;
  cpk.RuleMask = Config.RuleMask;
  cpk.Phase1 = Config.Phase1;
  cpk.ControlZones = Config.ControlZones;
  cpk.BetweenWithin = Config.BetweenWithin;

  auto& page = ChartData.Options.ChartPageConfig;
  // A decimal count beyond what a double holds (or below 0) from a hand-made file is held
  // to 0..15.
  page.DeciPlaces = Config.DecimalSize < 0 ? 0 : Config.DecimalSize > 15 ? 15 : Config.DecimalSize;
  page.SpecLinesVisible = true;
  page.HighLight_OutSpec = true;
}

const char* controlRuleSetName(TControlRuleSet Set) { return Set == crsNelson ? "nelson" : "western"; }

int controlRuleCount(TControlRuleSet Set) { return Set == crsNelson ? 8 : 4; }

bool parseControlRuleSet(const std::string& Text, TControlRuleSet& Set) {
  std::string Lower = Text;
  for (char& c : Lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (Lower == "western") Set = crsWestern;
  else if (Lower == "nelson") Set = crsNelson;
  else return false;
  return true;
}

std::string formatControlRules(TControlRuleSet Set, std::uint8_t Mask) {
  std::string Out = controlRuleSetName(Set);
  const int Count = controlRuleCount(Set);
  const unsigned All = (1u << Count) - 1;
  if ((Mask & All) == All) return Out;
  Out += ' ';
  for (int r = 1; r <= Count; ++r)
    if ((Mask >> (r - 1)) & 1u) Out += static_cast<char>('0' + r);
  if (Out.back() == ' ') Out += '0';  // none checked
  return Out;
}

bool parseControlRules(const std::string& Text, TControlRuleSet& Set, std::uint8_t& Mask) {
  const std::size_t Space = Text.find(' ');
  TControlRuleSet S = crsWestern;
  if (!parseControlRuleSet(Text.substr(0, Space), S)) return false;
  if (Space == std::string::npos) {
    Set = S;
    Mask = 0xFF;
    return true;
  }
  const std::string Digits = Text.substr(Space + 1);
  if (Digits.empty()) return false;
  unsigned M = 0;
  for (char c : Digits) {
    if (c == '0' && Digits.size() == 1) break;
    if (c < '1' || c > '0' + controlRuleCount(S)) return false;
    M |= 1u << (c - '1');
  }
  Set = S;
  Mask = static_cast<std::uint8_t>(M);
  return true;
}
