#!/usr/bin/env bash
# Long fuzz run of one content reader with the sanitizer build's harness (scripts/test-sanitizers.sh
# makes it), then its line coverage:
#
#   bench/fuzz.sh NAME [RUNS] [JOBS]
#
# NAME is x_reader, dds_reader, effect_parser or font_atlas_file. RUNS executions in all (default 10000000) are
# shared by JOBS processes (default 3) that grow one corpus, kept in build-asan/fuzz-corpus/NAME
# from run to run. Prints the executions, the fuzzer's coverage (edges and features), the
# reader's line coverage over the corpus (from a coverage build of the harness in
# build-fuzz-coverage, when llvm-cov-14 is installed) and the findings, which stay in
# build-asan/fuzz-findings. Exits non-zero when there is a finding.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
name=${1:?usage: bench/fuzz.sh x_reader|dds_reader|effect_parser|font_atlas_file [RUNS] [JOBS]}
runs=${2:-10000000}
jobs=${3:-3}
build=${ROLLWISP_SANITIZE_BUILD:-build-asan}

case $name in
  x_reader) seeds=x content=Models sources='x_tokenizer|x_file_parser|x_mesh_assembly|x_mesh_reader' ;;
  dds_reader) seeds=dds content=Textures sources='dds_reader' ;;
  effect_parser) seeds=effect content=Shaders sources='effect_parser' ;;
  font_atlas_file) seeds=font_atlas content=- sources='font_atlas_file' ;;
  *) echo "bench/fuzz.sh: unknown reader $name" >&2; exit 2 ;;
esac
harness="$root/$build/tests/fuzz/fuzz_$name"
[ -x "$harness" ] || { echo "bench/fuzz.sh: build $harness first (scripts/test-sanitizers.sh)" >&2; exit 1; }

corpus="$root/$build/fuzz-corpus/$name"
findings="$root/$build/fuzz-findings"
logs="$root/$build/fuzz-logs/$name"
mkdir -p "$corpus" "$findings" "$logs"
# The font atlas file has no file in Content/: its seeds are all it starts from.
inputs=("$corpus" "$root/tests/fuzz/corpus/$seeds")
[ "$content" = "-" ] || inputs+=("$root/Content/$content")
rm -f "$logs"/fuzz-*.log
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

start=$(date +%s)
status=0
(cd "$logs" && "$harness" -jobs="$jobs" -workers="$jobs" -runs=$(((runs + jobs - 1) / jobs)) \
  -max_len=8192 -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=256 \
  -dict="$root/tests/fuzz/$seeds.dict" -artifact_prefix="$findings/$name-" -print_final_stats=1 \
  "${inputs[@]}" >/dev/null 2>&1) || status=$?
seconds=$(($(date +%s) - start))

executions=$(cat "$logs"/fuzz-*.log | sed -n 's/^stat::number_of_executed_units: *//p' |
  awk '{s += $1} END {print s + 0}')
coverage=$(cat "$logs"/fuzz-*.log | sed -n 's/^#[0-9]*[[:space:]]*DONE *cov: \([0-9]*\) ft: \([0-9]*\).*/\1 \2/p' |
  sort -n | tail -n 1)
echo "$name: $executions executions in $seconds s by $jobs jobs"
echo "$name: coverage ${coverage:-unknown} (edges, features) at the end of the best job"
echo "$name: corpus $(find "$corpus" -type f | wc -l) inputs"

if command -v llvm-cov-14 >/dev/null && command -v clang++-14 >/dev/null; then
  cover="$root/build-fuzz-coverage"
  cmake --fresh -S . -B "$cover" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROLLWISP_FUZZ_COVERAGE=ON >/dev/null
  cmake --build "$cover" -j "$(nproc)" --target "fuzz_$name" >/dev/null
  rm -f "$cover"/fuzz-*.profraw
  LLVM_PROFILE_FILE="$cover/fuzz-$name.profraw" "$cover/tests/fuzz/fuzz_$name" -runs=0 \
    "${inputs[@]}" >/dev/null 2>&1
  llvm-profdata-14 merge -sparse "$cover/fuzz-$name.profraw" -o "$cover/fuzz-$name.profdata"
  llvm-cov-14 report "$cover/tests/fuzz/fuzz_$name" -instr-profile="$cover/fuzz-$name.profdata" \
    "$root/src/formats" | grep -E "^Filename|^-|($sources)\.cpp"
fi

found=$(find "$findings" -name "$name-*" -type f | wc -l)
echo "$name: $found findings"
if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
  find "$findings" -name "$name-*" -type f >&2
  grep -h -A 30 -E "ERROR|SUMMARY|deadly signal" "$logs"/fuzz-*.log | head -n 80 >&2 || true
  exit 1
fi
