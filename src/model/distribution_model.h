// The distribution model a capability report uses: the normal model (the default), a
// fitted lognormal or Weibull, Box-Cox, distribution-free percentiles, or the model that
// fits best. Stored in the document; read by the engine and the report. Qt-free.
#pragma once

#include <string_view>

enum TDistributionModel : int { dmNormal, dmLognormal, dmWeibull, dmBoxCox, dmEmpirical, dmBestFit };

// "normal", "lognormal", "weibull", "boxcox", "empirical", "best": the names of the
// command line and of the document's attribute.
std::string_view distributionModelName(TDistributionModel Model);
// The model of such a name; false for an unknown one (Model unchanged).
bool parseDistributionModel(std::string_view Name, TDistributionModel& Model);
