# Shared set-up for scripts/run and scripts/test: installs what is missing
# from scripts/packages.txt (as root, or through sudo) and configures and
# builds the build folder. Sourced, not run.

KV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KV_BUILD="${KV_BUILD:-$KV_ROOT/build}"

kv_die() {
  echo "$(basename "$0"): $*" >&2
  return 1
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
    command -v sudo >/dev/null \
      || kv_die "these Debian packages are missing and installing them needs root or sudo: ${missing[*]}" \
      || return 1
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -q || kv_die "apt-get update failed" || return 1
  # env, since sudo does not pass the caller's environment on
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}" \
    || kv_die "apt-get install failed" || return 1
}

# A value of the build folder's CMakeCache.txt.
kv_cached() {
  sed -n "s/^$1:[A-Z]*=//p" "$KV_BUILD/CMakeCache.txt" 2>/dev/null | head -n 1
}

kv_configure_and_build() {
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
    cmake -S "$KV_ROOT" -B "$KV_BUILD" -G "$gen" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      || kv_die "configuring $KV_BUILD failed" || return 1
  fi
  cmake --build "$KV_BUILD" --parallel "$(nproc)" || kv_die "the build failed" || return 1
}
