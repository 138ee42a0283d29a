# Sourced by the benchmarks that measure in interleaved rounds: the figures of every round kept
# by key, and their summaries.

# Median, lowest and highest of the numbers after the printf format, as "median (lowest-highest)";
# "-" for none.
summary() {
  local format=$1
  shift
  [ $# -eq 0 ] && { echo "-"; return; }
  printf '%s\n' "$@" | sort -g | awk -v f="$format" '{v[NR] = $1}
    END {m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
         printf f, m; if (NR > 1) printf " (" f "-" f ")", v[1], v[NR]}'
}
# The largest of the numbers after the printf format; "-" for none.
largest() {
  local format=$1
  shift
  [ $# -eq 0 ] && { echo "-"; return; }
  printf '%s\n' "$@" | sort -g | tail -1 | awk -v f="$format" '{printf f, $1}'
}
# The distinct numbers, joined by commas; "-" for none.
distinct() {
  [ $# -eq 0 ] && { echo "-"; return; }
  printf '%s\n' "$@" | sort -gu | paste -sd, -
}
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0) ? a / b : 0}'
}
# The numbers of one kind of a case, all rounds, under a key of the caller's.
declare -A results
values() { echo "${results["$1"]:-}"; }
record() { results["$1"]="$(values "$1") $2"; }
# The last number recorded under the key.
latest() {
  local all
  read -r -a all <<<"$(values "$1")"
  echo "${all[-1]:-0}"
}

# Configures a Release build in the folder and builds the targets, and the peer
# (bench/peer_scene.cpp) where Irrlicht is installed; peer is then its path, else empty.
build_with_peer() {
  local build=$1
  shift
  local targets=("$@")
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  peer=""
  if cmake --build "$build" --target help | grep rollwisp_peer_scene >/dev/null; then
    targets+=(rollwisp_peer_scene)
    peer="$build/bench/rollwisp_peer_scene"
  else
    echo "Irrlicht is not installed (libirrlicht-dev): the peer is left out"
  fi
  cmake --build "$build" --target "${targets[@]}" -j "$(nproc)" >/dev/null
}
