#!/usr/bin/env bash
# Short fuzz runs of the content readers, a regression guard: each harness of the sanitizer build
# (scripts/test-sanitizers.sh makes it) fuzzes for ROLLWISP_FUZZ_SECONDS (default 25) from its
# committed seeds and the real content. A crash, a hang, an allocation past 256 MB or a process
# past 1 GB fails the run, and the input that did it is kept in the build folder; the inputs found
# along the way are thrown away. bench/fuzz.sh runs them for longer.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${ROLLWISP_SANITIZE_BUILD:-build-asan}
seconds=${ROLLWISP_FUZZ_SECONDS:-25}

if [ ! -x "$build/tests/fuzz/fuzz_x_reader" ]; then
  echo "test-fuzz.sh: no fuzz harnesses in $build (they need clang)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$root/$build/fuzz-findings"
mkdir -p "$findings"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=0
for entry in x_reader:x:Models dds_reader:dds:Textures effect_parser:effect:Shaders \
  font_atlas_file:font_atlas:- hlsl_effect:hlsl_effect:-; do
  IFS=: read -r name seeds content <<<"$entry"
  mkdir -p "$work/$name"
  # The font atlas file and the HLSL effect have no file in Content/: their seeds are all they
  # start from.
  content_seeds=("Content/$content")
  [ "$content" = "-" ] && content_seeds=()
  echo "fuzzing $name for $seconds s"
  if ! "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
    -rss_limit_mb=1024 -malloc_limit_mb=256 -dict="tests/fuzz/$seeds.dict" \
    -artifact_prefix="$findings/$name-" -print_final_stats=1 \
    "$work/$name" "tests/fuzz/corpus/$seeds" "${content_seeds[@]}" >"$work/$name.log" 2>&1; then
    tail -n 60 "$work/$name.log" >&2
    echo "FAIL: fuzzing $name found a fault; the input is in $findings" >&2
    failed=1
    continue
  fi
  grep -E '^stat::number_of_executed_units|^#[0-9]+[[:space:]]*DONE' "$work/$name.log" || true
done
exit "$failed"
