# What the scripts share; sourced, not run. Each script sets `usage` (its --help text) first.

# answer_help "$@": prints $usage and exits when an argument asks for help, before anything is
# installed or built.
answer_help() {
  local arg
  for arg in "$@"; do
    if [[ $arg == -h || $arg == --help ]]; then
      printf '%s\n' "$usage"
      exit 0
    fi
  done
}

# usage_error message: the message and the usage on standard error, exit status 2.
usage_error() {
  printf 'scripts/%s: %s\n\n%s\n' "$(basename "$0")" "$1" "$usage" >&2
  exit 2
}

# The one rule every script follows: VELMORA_JOBS=n builds and tests n at a time; one per core when
# unset.
jobs_rule='VELMORA_JOBS=n  build and test n jobs at a time (default: one per core)'
velmora_jobs() {
  local jobs=${VELMORA_JOBS:-$(nproc)}
  [[ $jobs =~ ^[1-9][0-9]*$ ]] || usage_error "VELMORA_JOBS must be a whole number above 0, not '$jobs'"
  echo "$jobs"
}

# build_release [target...]: configures build/release as the release kind of scripts/test does, builds
# all of it and the named targets besides. The demo, the long day and the tests share
# this tree, so whichever runs first leaves it whole for the others (no test of a program left unbuilt).
release_dir=build/release
release_options=(-DCMAKE_BUILD_TYPE=Release -DVELMORA_WERROR=ON)
build_release() {
  local jobs log
  jobs=$(velmora_jobs)
  cmake -S . -B "$release_dir" -G Ninja "${release_options[@]}" >/dev/null
  log="$release_dir/last-build.log"
  echo "(building $release_dir, $jobs at a time; the output goes to $log)"
  if ! cmake --build "$release_dir" -j "$jobs" --target all "$@" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "$(basename "$0"): the build failed; the whole output is in $log" >&2
    exit 1
  fi
}
