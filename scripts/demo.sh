#!/usr/bin/env bash
# The demo: for now, the tool's usage.
set -euo pipefail
"$1/bin/qzsettings" --help
