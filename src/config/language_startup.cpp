#include "config/language_startup.h"

#include "config/lang_ids.h"

TStartupLanguage decideStartupLanguage(std::optional<int> storedLngKind, int systemLangId) {
  TStartupLanguage r;
  if (storedLngKind) {
    r.LngKind = static_cast<TLngKind>(*storedLngKind & 0xFF);
    r.LangId = r.LngKind == lkENU ? kLangIdENU : kLangIdCHS;
    return r;
  }
  r.LangId = systemLangId == kLangIdCHS ? kLangIdCHS : kLangIdENU;
  r.LngKind = langIdToLngKind(r.LangId);
  r.StoreLngKind = true;
  return r;
}

int applyStartupLanguage(TPublicConfig& config, int systemLangId) {
  std::optional<int> stored;
  if (config.fileExists()) stored = static_cast<int>(config.Data().LngKind);
  const TStartupLanguage d = decideStartupLanguage(stored, systemLangId);
  if (d.StoreLngKind) config.SetData(TPublicConfigRec{d.LngKind});
  return d.LangId;
}
