// Every access to a profile file reads or writes the whole file: how long one
// read and one write take on a small and on a large configuration file, and
// how long the configuration manager needs to load its whole record.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/config_mng.h"
#include "config/profile_ini.h"

namespace {

std::string MakeIni(int sections) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("bench_profile_" + std::to_string(sections) + ".ini"))
                               .string();
  std::ofstream out(path, std::ios::binary);
  for (int s = 0; s < sections; ++s) {
    out << "[Section" << s << "]\n";
    for (int k = 0; k < 10; ++k) out << "Key" << k << "=" << s * 10 + k << "\n";
  }
  out << "[Normal]\nLngKind=0x1\nActiveLanguage=English\n";
  return path;
}

void BM_ReadInteger(benchmark::State& state) {
  const std::string path = MakeIni(static_cast<int>(state.range(0)));
  ProfileIni ini(path);
  for (auto _ : state) benchmark::DoNotOptimize(ini.readInteger("Normal", "LngKind", 1));
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadInteger)->Arg(1)->Arg(1000);

void BM_WriteInteger(benchmark::State& state) {
  const std::string path = MakeIni(static_cast<int>(state.range(0)));
  ProfileIni ini(path);
  int v = 0;
  for (auto _ : state) ini.writeInteger("Normal", "LngKind", v++ & 1);
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteInteger)->Arg(1)->Arg(1000);

void BM_ConfigMngLoad(benchmark::State& state) {
  const std::string path = MakeIni(1);
  for (auto _ : state) {
    TConfigMng mng(path, 1033);
    benchmark::DoNotOptimize(mng.Config().ActiveLanguage.size());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ConfigMngLoad);

}  // namespace

BENCHMARK_MAIN();
