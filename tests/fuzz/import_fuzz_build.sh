#!/bin/sh
# Builds the workbook-import fuzz targets with clang's libFuzzer and AddressSanitizer.
# Usage: tests/fuzz/import_fuzz_build.sh OUTDIR   (from the repository root)
set -e
out=${1:-build-fuzz}
mkdir -p "$out"
flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -Isrc"
libs="$(pkg-config --cflags --libs libgsf-1 pugixml)"
srcs="src/exchange/import_common.cpp src/exchange/import_containers.cpp src/exchange/xls_reader.cpp
      src/exchange/xlsx_reader.cpp src/sheet/workbook.cpp src/sheet/number_format.cpp src/sheet/number_parse.cpp
      src/util/utf8.cpp src/util/civil_date.cpp"
for t in xls xlsx; do
  clang++ $flags tests/fuzz/import_${t}_fuzz.cpp $srcs $libs -o "$out/import_${t}_fuzz"
done
