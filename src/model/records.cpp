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

  auto& page = ChartData.Options.ChartPageConfig;
  // A decimal count beyond what a double holds (or below 0) from a hand-made file is held
  // to 0..15.
  page.DeciPlaces = Config.DecimalSize < 0 ? 0 : Config.DecimalSize > 15 ? 15 : Config.DecimalSize;
  page.SpecLinesVisible = true;
  page.HighLight_OutSpec = true;
}
