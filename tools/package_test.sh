#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root and runs the
# program from there: --version, a few headless frames, and the one-line error
# of a missing assets folder. Also installs with `cmake --install` into a
# scratch prefix and validates the desktop entry and the AppStream metainfo.
# Exit 77 (skipped) when the packaging tools are not on this machine.
set -euo pipefail
build="${1:?usage: package_test.sh BUILD_DIR SOURCE_DIR}"
source_dir="${2:?usage: package_test.sh BUILD_DIR SOURCE_DIR}"
app_id=com.grimhollow.Grimhollow

for tool in cpack dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "package test skipped: $tool is missing (Debian packages cmake and dpkg-dev)"
    exit 77
  fi
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

# Runs an installed program with its own data folder; no window is opened.
run_installed() {
  local program="$1"; shift
  ALSOFT_DRIVERS=null SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$program" --data-dir "$scratch/data" "$@"
}

check_tree() {
  local prefix="$1"
  local program="$prefix/bin/grimhollow"
  [ -x "$program" ] || fail "no program at $program"
  run_installed "$program" --version | grep -q "^grimhollow " || fail "$program --version printed no version"
  run_installed "$program" --headless --frames 5 --seed 1 --screenshot "$scratch/shot.png" ||
    fail "$program did not run headless"
  [ -s "$scratch/shot.png" ] || fail "$program wrote no screenshot"
  for f in "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
           "share/doc/grimhollow/LICENSE" "share/doc/grimhollow/copyright" "share/doc/grimhollow/CREDITS" \
           "share/grimhollow/CREDITS" "share/grimhollow/data/DungeonData.csv"; do
    [ -f "$prefix/$f" ] || fail "$prefix/$f is not installed"
  done
  for size in 64 128 256 512; do
    [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png" ] || fail "no ${size}px icon"
  done
  # Without its assets the program says which folder it looked in, in one line, and exits 1.
  mv "$prefix/share/grimhollow" "$prefix/share/grimhollow.away"
  set +e
  err="$(run_installed "$program" --headless --frames 1 2>&1 >/dev/null)"
  code=$?
  set -e
  mv "$prefix/share/grimhollow.away" "$prefix/share/grimhollow"
  [ "$code" -eq 1 ] || fail "without assets the exit status was $code, not 1"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "without assets stderr was not one line: $err"
  case "$err" in grimhollow:*assets*) ;; *) fail "unexpected message without assets: $err" ;; esac
}

# 1. cmake --install into a scratch prefix.
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
check_tree "$scratch/prefix"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$scratch/prefix/share/applications/$app_id.desktop"
else
  echo "desktop entry not validated: desktop-file-validate is missing (Debian package desktop-file-utils)"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$scratch/prefix/share/metainfo/$app_id.metainfo.xml" >/dev/null ||
    { appstreamcli validate --no-net "$scratch/prefix/share/metainfo/$app_id.metainfo.xml"; fail "metainfo does not validate"; }
else
  echo "metainfo not validated: appstreamcli is missing (Debian package appstream)"
fi

# 2. The Debian package, unpacked into a scratch root.
(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/deb" >/dev/null)
deb="$(ls "$scratch"/deb/*.deb 2>/dev/null | head -n1)"
[ -n "$deb" ] || fail "cpack made no .deb"
depends="$(dpkg-deb -f "$deb" Depends)"
case "$depends" in *libsdl2*) ;; *) fail "the package's dependencies do not name SDL2: $depends" ;; esac
dpkg -x "$deb" "$scratch/root"
check_tree "$scratch/root/usr"
echo "package test passed: $(basename "$deb"), Depends: $depends"
