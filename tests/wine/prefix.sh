#!/usr/bin/env bash
# Wine prefixes for the suites. A prefix takes about 700 MB and wineboot takes a while, so it
# is booted once per machine and Wine version, as a seed that nothing runs in (in
# $KELVO_WINE_SEED, default ~/.cache/kelvo6c; KELVO_WINE_SEED= boots every prefix in place).
# Each build folder's prefix, shared by its suites, is a clone of the seed: its own registry
# and other small files, hard links to Wine's program and data files, which Wine never writes
# after wineboot. Sourced by the suites; run as a script it prepares one prefix:
#   prefix.sh <prefix dir>
# Exit codes of the script: 0 ready (or no Wine on this machine: the suites skip themselves),
# 1 the prefix could not be made.

# Boots a new prefix in $1 (which must not exist), logging to $2.
boot_wine_prefix() {
  mkdir -p "$1" || return 1
  WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >"$2" 2>&1
  WINEPREFIX="$1" wineserver -w 2>/dev/null
  [ -f "$1/system.reg" ] || { echo "wineboot made no prefix in $1 (see $2)"; return 1; }
}

# Makes $2 a private prefix with the contents of the prefix $1 (see above; a plain copy where
# hard links are not possible). Being another folder, it gets a wineserver of its own. The
# registry files are copied, never linked: wineserver rewrites a file with several links in
# place but replaces one with a single link whole, so a copy of a prefix in use is never torn.
clone_wine_prefix() {
  local shared=$1 clone=$2
  local program_files=(\( -name '*.dll' -o -name '*.exe' -o -name '*.drv' -o -name '*.sys'
    -o -name '*.ocx' -o -name '*.cpl' -o -name '*.acm' -o -name '*.tlb' -o -name '*.ds'
    -o -name '*.nls' -o -name '*.msstyles' -o -name '*.com' \))
  rm -rf "$clone"
  mkdir -p "$clone" || return 1
  (
    cd "$shared" || exit 1
    find . -type d -print0 | (cd "$clone" && xargs -0 mkdir -p) || exit 1
    find . -type f "${program_files[@]}" -print0 |
      xargs -0 -r cp -l --parents -t "$clone" 2>/dev/null ||
      find . -type f "${program_files[@]}" -print0 |
      xargs -0 -r cp -a --remove-destination --parents -t "$clone" || exit 1
    find . \( -type l -o -type f ! "${program_files[@]}" \) -print0 |
      xargs -0 -r cp -a --parents -t "$clone"
  ) && [ -f "$clone/system.reg" ]
}

# Prints the seed's folder, booting it first when this machine has none for this Wine; fails
# when seeds are turned off or the folder cannot be written.
wine_seed() {
  local base=${KELVO_WINE_SEED-${XDG_CACHE_HOME:-${HOME:-}/.cache}/kelvo6c}
  [ -n "$base" ] && [ "$base" != /.cache/kelvo6c ] || return 1
  local version
  version=$(wine --version 2>/dev/null | tr -cs 'A-Za-z0-9.~+' '-' | sed 's/-*$//')
  [ -n "$version" ] || return 1
  local seed="$base/$version"
  mkdir -p "$base" 2>/dev/null || return 1
  (
    flock 9
    [ -f "$seed/system.reg" ] && exit 0
    rm -rf "$seed.new"
    boot_wine_prefix "$seed.new" "$seed.log" >&2 && mv "$seed.new" "$seed"
  ) 9>"$seed.lock" || return 1
  printf '%s\n' "$seed"
}

# Makes a Wine prefix at $1 unless one is there. Callers running at the same time wait for the
# first; the prefix is made under another name and renamed when complete, so a run stopped
# half-way never leaves a prefix that looks ready. A clone names its seed in $1.seed; with
# --recheck (the setup test, once per run) a clone of another Wine's seed is made again, as
# Wine's own update of an old prefix would rewrite the program files it shares with the old
# seed and its other clones. Without it a prefix that is there is taken as it is (asking Wine
# its version takes seconds).
ensure_wine_prefix() {
  local prefix=$1 recheck=${2:-}
  mkdir -p "$(dirname "$prefix")" || return 1
  (
    flock 9
    [ -z "$recheck" ] && [ -f "$prefix/system.reg" ] && exit 0
    seed=$(wine_seed) || seed=
    if [ -f "$prefix/system.reg" ]; then
      [ -z "$seed" ] && ! [ -f "$prefix.seed" ] && exit 0
      [ -n "$seed" ] && [ "$(cat "$prefix.seed" 2>/dev/null)" = "$seed" ] && exit 0
    fi
    rm -rf "$prefix.new" "$prefix.seed"
    if [ -n "$seed" ]; then
      clone_wine_prefix "$seed" "$prefix.new" ||
        { echo "the Wine prefix $seed could not be copied to $prefix.new"; exit 1; }
    else
      boot_wine_prefix "$prefix.new" "$prefix.log" || exit 1
    fi
    rm -rf "$prefix"
    mv "$prefix.new" "$prefix"
    [ -z "$seed" ] || printf '%s\n' "$seed" >"$prefix.seed"
  ) 9>"$prefix.lock"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  if [ $# -ne 1 ]; then
    echo "usage: $0 <prefix dir>" >&2
    exit 2
  fi
  for tool in wine wineboot wineserver; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "no $tool on this machine: the Wine suites skip themselves"
      exit 0
    fi
  done
  ensure_wine_prefix "$1" --recheck || exit 1
  echo "the Wine prefix is ready in $1"
fi
