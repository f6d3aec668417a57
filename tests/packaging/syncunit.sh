#!/bin/bash
# The log-on unit, with its tool's path filled in, passes systemd's own check without a
# single remark, and runs sync at start and push at stop, neither of which may fail the unit.
# usage: syncunit.sh UNIT_TEMPLATE TOOL
set -euo pipefail
template=$1 tool=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unit=$dir/qzsettings-sync.service
sed "s|@QZ_INSTALLED_TOOL@|$tool|" "$template" >"$unit"

remarks=$(systemd-analyze verify --man=no "$unit" 2>&1) || { echo "$remarks"; exit 1; }
if [ -n "$remarks" ]; then
    echo "systemd-analyze has remarks on the unit:"; echo "$remarks"; exit 1
fi
grep -qxF "ExecStart=-$tool sync" "$unit" || { echo "the unit does not run sync at start"; exit 1; }
grep -qxF "ExecStop=-$tool push" "$unit" || { echo "the unit does not run push at stop"; exit 1; }
grep -qxF "RemainAfterExit=yes" "$unit" || { echo "without RemainAfterExit, stop would run at once"; exit 1; }
echo "the unit passes systemd-analyze verify"
