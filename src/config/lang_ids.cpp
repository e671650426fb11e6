#include "config/lang_ids.h"

#include <cctype>
#include <cstdlib>
#include <iterator>

namespace {

struct TLangIdRec {
  int Id;
  const char* Abbr;
  const char* Locale;  // language_TERRITORY
};

// The first entry of a language is its main id.
constexpr TLangIdRec kLangIds[] = {
    {2052, "CHS", "zh_CN"}, {1028, "CHT", "zh_TW"}, {3076, "ZHH", "zh_HK"},
    {4100, "ZHI", "zh_SG"}, {5124, "ZHM", "zh_MO"}, {1033, "ENU", "en_US"},
    {2057, "ENG", "en_GB"}, {3081, "ENA", "en_AU"}, {4105, "ENC", "en_CA"},
    {5129, "ENZ", "en_NZ"}, {6153, "ENI", "en_IE"}, {1031, "DEU", "de_DE"},
    {3079, "DEA", "de_AT"}, {2055, "DES", "de_CH"}, {1036, "FRA", "fr_FR"},
    {2060, "FRB", "fr_BE"}, {3084, "FRC", "fr_CA"}, {1040, "ITA", "it_IT"},
    {3082, "ESN", "es_ES"}, {2058, "ESM", "es_MX"}, {1041, "JPN", "ja_JP"},
    {1042, "KOR", "ko_KR"}, {1049, "RUS", "ru_RU"}, {1046, "PTB", "pt_BR"},
    {2070, "PTG", "pt_PT"}, {1043, "NLD", "nl_NL"}, {1053, "SVE", "sv_SE"},
    {1045, "PLK", "pl_PL"}, {1055, "TRK", "tr_TR"}, {1029, "CSY", "cs_CZ"},
    {1035, "FIN", "fi_FI"}, {1030, "DAN", "da_DK"}, {1044, "NOR", "nb_NO"},
    {1038, "HUN", "hu_HU"}, {1032, "ELL", "el_GR"}, {1037, "HEB", "he_IL"},
    {1025, "ARA", "ar_SA"}, {1054, "THA", "th_TH"}, {1066, "VIT", "vi_VN"},
    {1058, "UKR", "uk_UA"},
};

}  // namespace

std::string langAbbreviation(int langId) {
  for (const auto& r : kLangIds)
    if (r.Id == langId) return r.Abbr;
  return {};
}

int langIdFromLocaleName(std::string_view localeName) {
  const auto cut = localeName.find_first_of(".@");
  if (cut != std::string_view::npos) localeName = localeName.substr(0, cut);
  std::string name(localeName);
  const auto us = name.find_first_of("_-");
  std::string lang = name.substr(0, us);
  for (auto& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string territory = us == std::string::npos ? std::string() : name.substr(us + 1);
  for (auto& c : territory) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (lang.empty() || lang == "c" || lang == "posix") return kLangIdENU;
  const std::string full = lang + "_" + territory;
  for (const auto& r : kLangIds)
    if (full == r.Locale) return r.Id;
  for (const auto& r : kLangIds)
    if (std::string_view(r.Locale).substr(0, lang.size()) == lang && r.Locale[lang.size()] == '_')
      return r.Id;
  return kLangIdENU;
}

int systemDefaultLangId(const TEnvLookup& env) {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = env ? env(var) : nullptr;
    if (v && *v) return langIdFromLocaleName(v);
  }
  return kLangIdENU;
}

int systemDefaultLangId() {
  return systemDefaultLangId([](const char* n) { return std::getenv(n); });
}

int lngKindToLangId(TLngKind kind) { return kind == lkCHS ? kLangIdCHS : kLangIdENU; }

TLngKind langIdToLngKind(int langId) { return langId == kLangIdCHS ? lkCHS : lkENU; }
