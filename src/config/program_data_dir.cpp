#include "config/program_data_dir.h"

#include <filesystem>
#include <system_error>

#include "config/user_data_dir.h"

namespace fs = std::filesystem;

namespace {

std::string WithSlash(std::string s) {
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

}  // namespace

std::vector<std::string> ProgramDataDirCandidates(std::string_view programDir) {
  const std::string own = WithSlash(std::string(programDir));
  const std::string prefixShare =
      WithSlash((fs::path(own) / ".." / "share" / "capaview").lexically_normal().string());
  return {prefixShare, "/usr/share/capaview/", own};
}

std::string ChooseProgramDataDir(std::string_view programDir,
                                 const std::function<bool(const std::string&)>& isDir) {
  const std::vector<std::string> candidates = ProgramDataDirCandidates(programDir);
  for (const std::string& dir : candidates)
    if (isDir(dir)) return dir;
  return candidates.back();
}

const std::string& ProgramDataDir() {
  static const std::string dir = ChooseProgramDataDir(ProgramDir(), [](const std::string& d) {
    std::error_code ec;
    return fs::is_directory(d, ec);
  });
  return dir;
}

std::string ProgramDataFile(std::string_view name) { return ProgramDataDir() + std::string(name); }
