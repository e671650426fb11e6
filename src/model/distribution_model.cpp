#include "model/distribution_model.h"

std::string_view distributionModelName(TDistributionModel Model) {
  switch (Model) {
    case dmNormal: return "normal";
    case dmLognormal: return "lognormal";
    case dmWeibull: return "weibull";
    case dmBoxCox: return "boxcox";
    case dmEmpirical: return "empirical";
    case dmBestFit: return "best";
  }
  return "normal";
}

bool parseDistributionModel(std::string_view Name, TDistributionModel& Model) {
  for (int m = dmNormal; m <= dmBestFit; ++m)
    if (Name == distributionModelName(static_cast<TDistributionModel>(m))) {
      Model = static_cast<TDistributionModel>(m);
      return true;
    }
  return false;
}
