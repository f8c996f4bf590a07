#!/usr/bin/env bash
# Builds the Debian package from a configured build folder, installs it and checks that the server
# manager from it starts. Usage: scripts/check_package.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

cmake --build "$build" --target tarvo_dist
# The distribution folder the wizard installs from.
test -x "$build/dist/Tarvo" && test -x "$build/dist/data00.vrk"
pictures=$(find "$build/dist" -maxdepth 1 -name '*.bmp' | wc -l)
[ "$pictures" -eq 32 ] || { echo "expected 32 map pictures in $build/dist, found $pictures" >&2; exit 1; }

(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls -t "$build"/tarvo_*.deb | head -n 1)
echo "Package: $package"

work=$(mktemp -d)
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

if [ "$(id -u)" -eq 0 ]; then
  dpkg -i "$package" >/dev/null
  root=
else
  # Without root the package is unpacked instead of installed.
  dpkg-deb -x "$package" "$work/root"
  root="$work/root"
fi
for file in /usr/bin/TarvoSrv /usr/bin/Tarvo /usr/lib/tarvo/Tarvo /usr/lib/tarvo/data00.vrk \
            /usr/lib/tarvo/q3dm17.bmp /usr/share/applications/tarvo-server.desktop \
            /usr/share/applications/tarvo-setup.desktop /usr/share/icons/hicolor/128x128/apps/tarvo-server.png \
            /usr/share/icons/hicolor/128x128/apps/tarvo-setup.png; do
  [ -e "$root$file" ] || { echo "missing from the package: $file" >&2; exit 1; }
done

mkdir -p "$work/home" "$work/config" "$work/data"
HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen \
  "$root/usr/bin/TarvoSrv" >"$work/out.log" 2>&1 &
pid=$!
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  echo "TarvoSrv from the package did not keep running:" >&2
  cat "$work/out.log" >&2
  exit 1
fi
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "TarvoSrv from the package started and ran."
