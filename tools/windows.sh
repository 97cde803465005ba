#!/bin/bash
# The Windows program: cross-built with mingw-w64, tested under wine.
#   tools/windows.sh build   installs what is missing, builds into $BUILD_DIR (build-win)
#   tools/windows.sh test    builds, checks the DLL imports, runs the tests under wine and
#                            compares a TIFF of the Windows build with the Linux build's
# LINUX_BUILD (build-win-linux) is where the Linux converter for the comparison is built.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-build}
build=${BUILD_DIR:-build-win}
linux_build=${LINUX_BUILD:-build-win-linux}
jobs=${JOBS:-2}

sh tools/install-deps.sh g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64

mkdir -p "$build"
# The job's own wine prefix under the build directory; wine's notices stay off
# stderr, and with C.UTF-8 the ANSI code page is 1252 and the OEM one 437.
export WINEPREFIX="$(cd "$build" && pwd)/wineprefix"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
# Stops this prefix's wineserver only.
trap 'wineserver -k 2>/dev/null || true' EXIT
# The prefix exists before the build: test discovery already runs the .exe files.
wineboot -u && wineserver -w

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j"$jobs"

# Only system DLLs: wine carries its own zlib1.dll and would hide a missing one.
status=0
for exe in $(find "$build" -maxdepth 3 -name '*.exe' -not -path "$WINEPREFIX/*"); do
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
  for dll in $dlls; do
    case "${dll,,}" in
      kernel32.dll|msvcrt.dll|user32.dll|advapi32.dll|shell32.dll|ws2_32.dll) ;;
      *) echo "$exe imports $dll, which is no system DLL" >&2; status=1 ;;
    esac
  done
done
[ "$status" -eq 0 ] || exit 1
echo "Windows programs: $build/zdl2tiff.exe, $build/zdl.exe, $build/tools/zdlgen/zdlgen.exe"
[ "$mode" = build ] && exit 0
if [ "$mode" != test ]; then
  echo "usage: tools/windows.sh build|test" >&2
  exit 2
fi

# One wineserver stays up for the whole run: otherwise each test's wine starts
# a server and its services anew, and a start that meets the previous server
# shutting down fails to connect ("a wine server seems to be running, but I
# cannot connect to it"). The services are started here, by a first program
# whose output goes nowhere, so that they do not hold a test's output open.
# A test that still meets a start-up failure of wine gets one more run.
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 300 --repeat until-pass:2

# The same measurement converted by the Linux build and by the Windows build
# gives the same TIFF bytes: one 16-bit and one 8-bit file, made by zdlgen.
# An existing Linux build (LINUX_BUILD=build after `make test`) is only brought up to date.
if [ ! -f "$linux_build/CMakeCache.txt" ]; then
  cmake -S . -B "$linux_build" -DCMAKE_BUILD_TYPE=Release -DZDL_TESTS=OFF >/dev/null
fi
cmake --build "$linux_build" -j"$jobs" --target zdl2tiff zdlgen zdl
work="$build/compare"
rm -rf "$work"
mkdir -p "$work/linux" "$work/windows"
"$linux_build/tools/zdlgen/zdlgen" "$work/linux/leaf.xzdl" --records 3 --seed 7
"$linux_build/tools/zdlgen/zdlgen" "$work/linux/old.zdl" --version 2.52 --records 2 --seed 3
cp "$work/linux/leaf.xzdl" "$work/linux/old.zdl" "$work/windows/"
"$linux_build/zdl2tiff" "$work/linux/leaf.xzdl" >/dev/null
"$linux_build/zdl2tiff" "$work/linux/old.zdl" >/dev/null
wine "$build/zdl2tiff.exe" "$work/windows" >/dev/null
for tif in leaf.tif old.tif; do
  if ! cmp "$work/linux/$tif" "$work/windows/$tif"; then
    echo "$tif: the Windows build wrote other bytes than the Linux build" >&2
    exit 1
  fi
done
echo "TIFF bytes of the Linux and the Windows build are identical ($(stat -c %s "$work/linux/leaf.tif") and $(stat -c %s "$work/linux/old.tif") bytes)"

# The maps of the same measurement: float stacks, pictures, sheets, charts and
# the histogram CSV, byte for byte (one PNG encoder over zlib on both).
"$linux_build/zdl" maps "$work/linux/leaf.xzdl" -o "$work/linux/maps" --png --sheet --hist \
  --grid 2x1 >/dev/null
wine "$build/zdl.exe" maps "$work/windows/leaf.xzdl" -o "$work/windows/maps" --png --sheet --hist \
  --grid 2x1 >/dev/null
maps=$(cd "$work/linux/maps" && ls)
for f in $maps; do
  if ! cmp "$work/linux/maps/$f" "$work/windows/maps/$f"; then
    echo "maps/$f: the Windows build wrote other bytes than the Linux build" >&2
    exit 1
  fi
done
[ "$(cd "$work/windows/maps" && ls)" = "$maps" ] || { echo "maps: other files on Windows" >&2; exit 1; }
echo "zdl maps: the $(echo "$maps" | wc -w) outputs of the Linux and the Windows build are identical"
