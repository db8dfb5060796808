#!/bin/bash
# Runs a table of compiler cases and checks each one's exit status, object
# file and listing file.
# usage: run_cases.sh <compiler> <case table> [en|th]
#
# With the edition "th" the message lines of listing and trace sections that
# are written in English (error, warning and fatal lines, "Expected" lines)
# are turned into the Thai edition's lines through messages.txt, the table of
# both editions' line formats, message texts and token names beside this
# script (kind, English text, Thai text, separated by tabs), so that
# one table of cases serves both editions. Lines in any other form are
# compared as written.
#
# The table (UTF-8; Thai text is turned into TIS-620 before use) is a list of
# cases, each a line "### <name>" followed by sections, each opened by a line
# "--- <section>":
#   source     the Pascal program
#   switch     a switch for the command line (for example -s)
#   object     lines that must stand one after the other in the object file;
#              several object sections must be found in this order
#   listing    the whole listing file (no section: the listing stays empty)
#   trace      lines that must stand one after the other in the listing file,
#              in place of a whole-listing comparison
#   status     the exit status (no section: 0)
#   edition    "en" or "th": the case is run by that edition only
# In object, listing and trace lines "\t" stands for a tab. Blank lines at
# the end of a section are not part of it.
compiler=$1
table=$2
edition=${3:-}
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

iconv -f UTF-8 -t TIS-620 "$table" >"$work/table" || exit 1
iconv -f UTF-8 -t TIS-620 "$here/messages.txt" >"$work/messages" || exit 1

# Splits the table into one directory per case.
awk -v dir="$work" '
  /^### / { blanks = 0; if (out != "") close(out); out = ""; n++; name = substr($0, 5); section = "";
            d = dir "/" n; system("mkdir -p " d); print name > (d "/name"); close(d "/name"); next }
  /^--- / { blanks = 0; if (out != "") close(out); section = substr($0, 5); out = d "/" section;
            if (section == "object" || section == "trace") print "\f" >> out; next }
  section == "" { next }
  $0 == "" { blanks++; next }
  { line = $0
    if (section == "object" || section == "listing" || section == "trace")
      gsub(/\\t/, "\t", line)
    for (; blanks > 0; blanks--) print "" >> out
    print line >> out }
' "$work/table"

# Finds every block of <blocks> (blocks separated by form-feed lines) in
# <file>, each as consecutive lines after the end of the one before.
find_blocks() {
  awk '
    NR == FNR { if ($0 == "\f") { b++; len[b] = 0 } else want[b, ++len[b]] = $0; next }
    { got[++m] = $0 }
    END {
      from = 1
      for (k = 1; k <= b; k++) {
        found = 0
        for (i = from; i + len[k] - 1 <= m && !found; i++) {
          ok = 1
          for (j = 1; j <= len[k] && ok; j++) if (got[i + j - 1] != want[k, j]) ok = 0
          if (ok) { found = 1; from = i + len[k] }
        }
        if (!found) { print "block " k " not found, from its line: " want[k, 1]; exit 1 }
      }
    }' "$1" "$2"
}

# Turns the English message lines of the file $1 into the Thai edition's.
# Each message is found as the whole rest of its line or followed by ", "
# and a name; the longest English text that fits is taken.
to_thai() {
  awk -F '\t' '
    NR == FNR { thai[$1, $2] = $3; texts[$1] = texts[$1] "\t" $2; next }
    function message(kind, rest,    n, i, best, m) {
      n = split(substr(texts[kind], 2), m, "\t"); best = ""
      for (i = 1; i <= n; i++)
        if ((rest == m[i] || index(rest, m[i] ", ") == 1) && length(m[i]) > length(best)) best = m[i]
      return best == "" ? rest : thai[kind, best] substr(rest, length(best) + 1)
    }
    match($0, /^\* (error|warning|Warning) \* :line [0-9]+ :column [0-9]+ /) {
      rest = substr($0, RLENGTH + 1); split($0, w, " ")
      if (w[2] == "error")
        text = rest ~ /^Expected / ? sprintf(thai["format", "Expected"], thai["token", substr(rest, 10)]) \
                                   : message("error", rest)
      else
        text = message("warning", rest)
      printf thai["format", w[2] == "error" ? "error" : "warning"] "\n", w[5], w[7], text; next
    }
    /^\* fatal error \* : / { printf thai["format", "fatal"] "\n", message("fatal", substr($0, 19)); next }
    { print }
  ' "$work/messages" "$1" >"$1.th" && mv "$1.th" "$1"
}

failures=0
skipped=0
fail() { echo "FAIL $(cat "$1/name"): $2"; failures=$((failures + 1)); }

cases=$(ls -d "$work"/[0-9]* 2>/dev/null | wc -l)
[ "$cases" -gt 0 ] || { echo "no cases in $table"; exit 1; }
for n in $(seq 1 "$cases"); do
  d=$work/$n
  [ -f "$d/source" ] || { fail "$d" "no source"; continue; }
  if [ -f "$d/edition" ] && [ -n "$edition" ] && [ "$(cat "$d/edition")" != "$edition" ]; then
    skipped=$((skipped + 1)); continue
  fi
  if [ "$edition" = th ]; then
    for section in listing trace; do [ -f "$d/$section" ] && to_thai "$d/$section"; done
  fi
  switch=$(cat "$d/switch" 2>/dev/null)
  "$compiler" $switch "$d/source" "$d/out.asm" "$d/out.lst" >/dev/null 2>&1 </dev/null
  got_status=$?
  want_status=$(cat "$d/status" 2>/dev/null || echo 0)
  [ "$got_status" = "$want_status" ] || fail "$d" "status $got_status, expected $want_status"
  if [ -f "$d/object" ]; then
    msg=$(find_blocks "$d/object" "$d/out.asm") || fail "$d" "object file: $msg"
  fi
  if [ -f "$d/trace" ]; then
    msg=$(find_blocks "$d/trace" "$d/out.lst") || fail "$d" "listing: $msg"
  else
    [ -f "$d/listing" ] || : >"$d/listing"
    cmp -s "$d/listing" "$d/out.lst" ||
      fail "$d" "listing differs:$(diff "$d/listing" "$d/out.lst" | head -8 | sed 's/^/\n  /')"
  fi
done

echo "$cases cases, $skipped for the other edition, $failures failed"
[ "$failures" -eq 0 ]
