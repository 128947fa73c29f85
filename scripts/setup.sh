# Shared set-up for scripts/run and scripts/test: installs what is missing
# from scripts/packages.txt and configures the build folder.
# Sourced, not run.

KV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KV_BUILD="${KV_BUILD:-$KV_ROOT/build}"

kv_install_packages() {
  local wanted=() missing=() p
  mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$KV_ROOT/scripts/packages.txt")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q || return 1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" || return 1
}

kv_configure_and_build() {
  local gen=()
  command -v ninja >/dev/null && gen=(-G Ninja)
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  if [ ! -f "$KV_BUILD/CMakeCache.txt" ]; then
    cmake -S "$KV_ROOT" -B "$KV_BUILD" "${gen[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo || return 1
  fi
  cmake --build "$KV_BUILD" --parallel "$(nproc)" || return 1
}
