#include "config/language_startup.h"

#include "config/lang_ids.h"

TStartupLanguage DecideStartupLanguage(std::optional<int> storedLngKind, int systemLangId) {
  TStartupLanguage r;
  if (storedLngKind) {
    r.LngKind = static_cast<TLngKind>(*storedLngKind & 0xFF);
    r.LangId = r.LngKind == lkENU ? kLangIdENU : kLangIdCHS;
    return r;
  }
  r.LangId = systemLangId == kLangIdCHS ? kLangIdCHS : kLangIdENU;
  r.LngKind = LangIdToLngKind(r.LangId);
  r.StoreLngKind = true;
  return r;
}

int ApplyStartupLanguage(TPublicConfig& config, int systemLangId) {
  std::optional<int> stored;
  if (config.FileExists()) stored = static_cast<int>(config.Data().LngKind);
  const TStartupLanguage d = DecideStartupLanguage(stored, systemLangId);
  if (d.StoreLngKind) config.SetData(TPublicConfigRec{d.LngKind});
  return d.LangId;
}
