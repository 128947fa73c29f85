# Shared set-up for scripts/run and scripts/test: installs what is missing
# from scripts/packages.txt (as root, or through sudo) and configures and
# builds the build folder. Sourced, not run.
#
# Every step keeps its output in build/logs/<step>.log. When a step fails,
# the script says which step failed, repeats the end of its output and says
# what to do next.

KV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KV_BUILD="${KV_BUILD:-$KV_ROOT/build}"
KV_LOGS="$KV_BUILD/logs"
# Parallel build jobs: CMAKE_BUILD_PARALLEL_LEVEL when set, else every core.
KV_JOBS="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# A bare environment (env -i, cron) has no PATH, or one without the sbin
# folders that apt-get and dpkg need. Bash then has a PATH of its own but
# does not pass it on, and CMake, not knowing where it was started from,
# cannot find its modules: the PATH is always exported.
case ":${PATH:-}:" in
  *:/usr/sbin:*) ;;
  *) PATH="${PATH:+$PATH:}/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin" ;;
esac
export PATH

# Qt needs a UTF-8 locale; a bare environment has none.
if [ -z "${LANG:-}" ] && [ -z "${LC_ALL:-}" ]; then
  export LANG=C.UTF-8
fi

kv_die() {
  echo "$(basename "$0"): $*" >&2
  return 1
}

# kv_failed <what failed> <what to do next> [log files...]
# Says what failed, repeats the last lines of each log and what to do next.
kv_failed() {
  local what="$1" next="$2" log
  shift 2
  echo "" >&2
  echo "$(basename "$0"): $what failed." >&2
  for log in "$@"; do
    [ -s "$log" ] || continue
    echo "--- the last lines of $log:" >&2
    tail -n 25 "$log" >&2
    echo "---" >&2
  done
  echo "What to do: $next" >&2
  return 1
}

# kv_step <log name> <what> <what to do next> <command...>
# Runs the command with its output shown and kept in build/logs/<log name>.log.
kv_step() {
  local log="$KV_LOGS/$1.log" what="$2" next="$3" rc
  shift 3
  mkdir -p "$KV_LOGS"
  "$@" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  [ "$rc" -eq 0 ] && return 0
  kv_failed "$what (exit code $rc)" "$next" "$log"
}

# The packages of scripts/packages.txt (comments and blank lines skipped).
kv_wanted_packages() {
  sed -e 's/#.*//' -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' "$KV_ROOT/scripts/packages.txt" | grep -v '^$'
}

kv_install_packages() {
  local wanted=() missing=() p
  mapfile -t wanted < <(kv_wanted_packages)
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      kv_failed "Installing the Debian packages" \
        "these packages are missing and installing them needs root: ${missing[*]}.
Run this script once as root (it installs them and builds), or install sudo
and run it again as a user who may use sudo." || return 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  kv_step apt-update "apt-get update" \
    "check the network and the sources in /etc/apt/, then run this script again
(run it once as root, or with sudo)." \
    "${sudo[@]}" apt-get update -q || return 1
  # env, since sudo does not pass the caller's environment on
  kv_step apt-install "Installing the Debian packages" \
    "see the message above: a package name not found means the package lists are
old (apt-get update) or this is not Debian 12; a lock means another apt-get is
running. Then run this script again (once as root, or with sudo)." \
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}" || return 1
}

# A value of the build folder's CMakeCache.txt.
kv_cached() {
  sed -n "s/^$1:[A-Z]*=//p" "$KV_BUILD/CMakeCache.txt" 2>/dev/null | head -n 1
}

kv_configure() {
  local gen="Unix Makefiles" genfile="Makefile"
  if command -v ninja >/dev/null; then
    gen="Ninja"
    genfile="build.ninja"
  fi
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

  # A build folder made by another generator, for another source folder
  # (a moved or copied clone) or with a launcher that is gone cannot be
  # reused: configure it anew.
  if [ -f "$KV_BUILD/CMakeCache.txt" ]; then
    local old_gen old_home old_launcher
    old_gen="$(kv_cached CMAKE_GENERATOR)"
    old_home="$(kv_cached CMAKE_HOME_DIRECTORY)"
    old_launcher="$(kv_cached CMAKE_CXX_COMPILER_LAUNCHER)"
    if [ "$old_gen" != "$gen" ] || [ "$old_home" != "$KV_ROOT" ] \
       || { [ -n "$old_launcher" ] && ! command -v "$old_launcher" >/dev/null; }; then
      echo "Configuring $KV_BUILD anew (it was made by \"$old_gen\" for $old_home)."
      rm -rf "$KV_BUILD/CMakeCache.txt" "$KV_BUILD/CMakeFiles"
    fi
  fi
  # Configure once; later builds re-run CMake by themselves when needed.
  if [ ! -f "$KV_BUILD/CMakeCache.txt" ] || [ ! -f "$KV_BUILD/$genfile" ]; then
    kv_step configure "Configuring $KV_BUILD" \
      "a library CMake looks for is usually missing: compare the message above with
scripts/packages.txt (run this script as root, or with sudo, to install what is
missing), then remove $KV_BUILD and run this script again." \
      cmake -S "$KV_ROOT" -B "$KV_BUILD" -G "$gen" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      || return 1
  fi
}

# kv_configure_and_build [targets...]: everything when no target is given.
kv_configure_and_build() {
  kv_configure || return 1
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  kv_step build "The build" \
    "the first error is shown above (the whole output is in $KV_LOGS/build.log).
After a change of packages or an interrupted first build, removing $KV_BUILD
and running this script again often helps." \
    cmake --build "$KV_BUILD" --parallel "$KV_JOBS" "${targets[@]}" || return 1
}

# Whether the build folder knows a target of that name.
kv_has_target() {
  cmake --build "$KV_BUILD" --target help 2>/dev/null | grep -Eq "^(\.\.\. )?$1(:| |\$)"
}
