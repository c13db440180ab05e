#!/bin/sh
# Writes the seeds of chemkin_fuzz into DIR: each reference mechanism of the
# cache (scripts/fetch-chemistry.sh) small enough to fuzz, as its mechanism
# file, a NUL byte and its thermo file; and the shipped Burke mechanism,
# which carries its own thermo and transport data. The reference files are
# GPL: they are copied into the build folder at run time, never committed.
#
#   chemkin_seeds.sh DIR
set -eu
dir=$1
top=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$dir"
cp "$top/data/burke2011-h2.inp" "$dir/burke"
cases=$(sh "$top/scripts/fetch-chemistry.sh" 2>/dev/null) || cases=""
for name in h2 gri; do
    chem="$cases/$name/chemkin"
    if [ -f "$chem/chem.inp" ] && [ -f "$chem/therm.dat" ]; then
        { cat "$chem/chem.inp"; printf '\000'; cat "$chem/therm.dat"; } >"$dir/$name"
    fi
done
