#!/usr/bin/env bash
# Writes the benchmark report from the result rows that one run of the benchmarks collected:
# a Markdown page with the machine, every figure beside its anchor and the ratio against the
# goal, and a PNG chart of the ratios with their goals.
#   bench/report.sh RESULTS_TSV OUT_DIR
# Each row of RESULTS_TSV: work, anchor, project value, anchor value, unit, goal operator
# ("<" below, "<=" at most) and goal, tab-separated; the ratio is project / anchor. A row whose
# operator and goal are "-" has no goal: it stands in the report for scale.
set -euo pipefail
results=$1
out=$2
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
[ -s "$results" ] || { echo "report.sh: no result rows in $results" >&2; exit 1; }

# Rows with their ratio and whether the goal is met, as one more TSV for the table and chart.
awk -F'\t' -v OFS='\t' '{
  ratio = ($4 > 0) ? $3 / $4 : 0
  met = ($6 == "<") ? (ratio < $7) : (ratio <= $7)
  print $1, $2, $3, $4, $5, $6, $7, sprintf("%.2f", ratio), ($6 == "-") ? "for scale" : (met ? "met" : "NOT met")
}' "$results" >"$out/results.tsv"

machine() {
  local cpu cores mem fs
  cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
  cores=$(nproc)
  mem=$(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
  fs=$(df -T "${TMPDIR:-/tmp}" | awk 'NR == 2 { print $2 }')
  echo "- Machine: ${cpu:-unknown processor}, $cores cores, $mem of memory"
  echo "- System: $(. /etc/os-release && echo "$PRETTY_NAME"), Linux $(uname -r); scratch files on $fs (${TMPDIR:-/tmp})"
  echo "- Commit: $(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo unknown), run at $(date -u '+%Y-%m-%d %H:%M UTC')"
}

{
  echo "# Benchmark report"
  echo
  machine
  echo
  echo "Every ratio is the project's figure divided by its anchor's, both measured in this one run"
  echo "on this machine, one after the other. Lower is better; the goal says how low it must be."
  echo
  echo "| Work | Anchor | Project | Anchor | Unit | Ratio | Goal | |"
  echo "|---|---|---:|---:|---|---:|---|---|"
  # A "|" inside a cell (a pattern such as (a|aa)*b) would end the cell: it is escaped.
  awk -F'\t' '{
    for (i = 1; i <= NF; i++) gsub(/\|/, "\\|", $i)
    goal = ($6 == "-") ? "none" : (($6 == "<" ? "below " : "at most ") $7)
    printf "| %s | %s | %s | %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, $5, $8, goal, $9
  }' "$out/results.tsv"
  echo
  echo "![Ratios against their goals](ratios.png)"
} >"$out/report.md"

# One horizontal bar a row: the ratio, green when its goal is met, red when not and grey for a
# row without a goal, with the goal as a black mark on the same line.
rows=$(wc -l <"$out/results.tsv")
height=$((160 + rows * 44))
# The labels sit left of the bars: the margin and the picture grow with the longest one.
label=$(awk -F'\t' '{ n = length($1 " / " $2); if (n > m) m = n } END { print m + 2 }' "$out/results.tsv")
width=$((800 + label * 7))
awk -F'\t' -v OFS='\t' '{ print NR - 1, $8, ($6 == "-" ? "NaN" : $7), ($9 == "met" ? 1 : ($9 == "NOT met" ? 0 : 0.5)), $1 " / " $2 }' "$out/results.tsv" >"$out/chart.dat"
gnuplot <<GNUPLOT
set terminal pngcairo size $width,$height font "Sans,10"
set output "$out/ratios.png"
# Labels are shown as written: "_" in lo_import is no subscript.
set termoption noenhanced
set datafile separator "\t"
set title "Project / anchor, measured in the same run (lower is better; black mark = goal)"
set xlabel "ratio"
set yrange [$rows - 0.3:-0.7]
set xrange [0:*]
set grid xtics
set key off
set lmargin $label
set ytics scale 0
set style fill solid 0.8
set palette defined (0 "#d62728", 0.5 "#9e9e9e", 1 "#2ca02c")
unset colorbox
set cbrange [0:1]
plot "$out/chart.dat" using (\$2 / 2):1:(\$2 / 2):(0.35):4:ytic(5) with boxxyerror lc palette, \
     "" using 3:(\$1 - 0.21):(0):(0.42) with vectors nohead lw 3 lc rgb "black", \
     "" using 2:1:(sprintf(" %.2f", \$2)) with labels left offset 0.5,0
GNUPLOT
rm -f "$out/chart.dat"
echo "report: $out/report.md and $out/ratios.png"
