#!/bin/bash
# Runs a table of compiler cases and checks each one's exit status, object
# file and listing file, and, where the case asks for it, what the compiled
# program writes when run86 runs it.
# usage: run_cases.sh <compiler> <case table> [en|th] [run86]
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
#   statements in place of source: the program is the table's prelude, these
#              lines and the table's postlude
#   switch     a switch for the command line (for example -s)
#   object     lines that must stand one after the other in the object file;
#              several object sections must be found in this order
#   code [N]   the exact lines of the object file between the line
#              "; source line N" and the next line that begins with
#              "; source line" (or the end of the file); without N, N is
#              the line of the first statement line; several may be given
#   listing    the whole listing file (no section: the listing stays empty)
#   trace      lines that must stand one after the other in the listing file,
#              in place of a whole-listing comparison
#   status     the exit status (no section: 0)
#   edition    "en" or "th": the case is run by that edition only
#   input      standard input of the compiled program
#   output     the whole standard output of the compiled program, run by
#              run86 (stdin the input section, or empty)
#   run-status run86's exit status (no section: 0); with it or output the
#              program is run
#   rows       one row of tab-separated fields a line: the case is run once
#              a row, with {1}, {2}, ... replaced by the row's fields in
#              every other section and in the frame
# Lines "=== prelude" and "=== postlude" outside the cases open the frame
# text that the following cases with a statements section are put in, until
# another replaces it; "=== end" closes it. Lines before the first case and
# after an "=== end" up to the next case are comments; any other line after
# a case's name belongs to its last section.
# A code section takes the first line "; source line N" of the object file.
# With rows, each row's fields also stand in the frame text and in the N of
# "--- code N", and are put in before "\t" is made a tab; a failing row is
# named "<case name> [<first field>]".
# In object, code, listing and trace lines "\t" stands for a tab. Blank lines
# at the end of a section (or frame text) are not part of it.
compiler=$1
table=$2
edition=${3:-}
run86=${4:-}
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

iconv -f UTF-8 -t TIS-620 "$table" >"$work/table" || exit 1
iconv -f UTF-8 -t TIS-620 "$here/messages.txt" >"$work/messages" || exit 1

# Splits the table into one directory per case, with a file a section as it
# is written in the table (code sections as code.1, code.2, ..., each with
# its line number, if any, in code.K.line) and the case's frame as the files
# prelude and postlude.
awk -v dir="$work" '
  function close_out() { if (out != "") close(out); out = ""; blanks = 0 }
  function emit(line) {
    for (; blanks > 0; blanks--) print "" >> out
    print line >> out
  }
  function write_frame(part, file) {
    if (frame[part] == "") return
    printf "%s", frame[part] > file; close(file)
  }
  $0 == "=== prelude" || $0 == "=== postlude" {
    close_out(); section = ""; framing = substr($0, 5); frame[framing] = ""; next
  }
  $0 == "=== end" { close_out(); section = ""; framing = ""; next }
  /^### / {
    close_out(); framing = ""; n++; section = ""; codes = 0
    d = dir "/" n; system("mkdir -p " d)
    print substr($0, 5) > (d "/name"); close(d "/name")
    write_frame("prelude", d "/prelude"); write_frame("postlude", d "/postlude")
    next
  }
  framing != "" {
    if ($0 == "") { blanks++; next }
    for (; blanks > 0; blanks--) frame[framing] = frame[framing] "\n"
    frame[framing] = frame[framing] $0 "\n"; next
  }
  n > 0 && /^--- / {
    close_out(); section = substr($0, 5)
    if (section ~ /^code( |$)/) {
      codes++; out = d "/code." codes; line = section; sub(/^code */, "", line)
      printf "%s", line > (out ".line"); close(out ".line")
    } else
      out = d "/" section
    printf "" >> out
    if (section == "object" || section == "trace") print "\f" >> out
    next
  }
  section == "" { next }
  $0 == "" { blanks++; next }
  { emit($0) }
' "$work/table"

# prepare_run <case dir> <run dir> <row>: writes into the run directory every
# section of the case with the fields of the row (a line of the rows file, or
# 0 for none) put in for {1}, {2}, ..., and "\t" made a tab in object, code,
# listing and trace lines.
prepare_run() {
  local sections
  sections=$(cd "$1" && find . -maxdepth 1 -type f ! -name name ! -name rows | sed 's|^\./||')
  [ -n "$sections" ] || return 0
  (cd "$1" && awk -v run="$2" -v row="$3" '
    function put_fields(line,    out, k) {
      out = ""
      while (match(line, /[{][0-9]+[}]/)) {
        k = substr(line, RSTART + 1, RLENGTH - 2) + 0
        out = out substr(line, 1, RSTART - 1) (k >= 1 && k <= nf ? f[k] : substr(line, RSTART, RLENGTH))
        line = substr(line, RSTART + RLENGTH)
      }
      return out line
    }
    BEGIN {
      if (row > 0) {
        for (i = 0; i < row; i++) getline fields < "rows"
        nf = split(fields, f, "\t")
      }
      for (i = 1; i < ARGC; i++) { printf "" > (run "/" ARGV[i]); close(run "/" ARGV[i]) }
    }
    { line = put_fields($0)
      if (FILENAME ~ /^(object|listing|trace|code\.[0-9]+)$/) gsub(/\\t/, "\t", line)
      print line >> (run "/" FILENAME) }
  ' $sections)
}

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

# code_of_line <N> <object file>: the lines after the first line
# "; source line N" up to the next line that begins with "; source line";
# fails where there is no such line.
code_of_line() {
  awk -v want="; source line $1" '
    taking && index($0, "; source line") == 1 { exit }
    taking { print }
    !found && $0 == want { found = taking = 1 }
    END { exit !found }' "$2"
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
runs=0
fail() { echo "FAIL $label: $1"; failures=$((failures + 1)); }
show_diff() { printf '\n'; diff "$1" "$2" | head -8 | sed 's/^/  /'; }

# check_code <run dir>: each code section against its stretch of the object
# file.
check_code() {
  local d=$1 code line first
  first=$(($(cat "$d/prelude" 2>/dev/null | wc -l) + 1))
  for code in "$d"/code.[0-9]*; do
    case $code in *.line) continue ;; esac
    [ -f "$code" ] || continue
    line=$(cat "$code.line")
    if [ -z "$line" ]; then
      [ -f "$d/statements" ] || { fail "code section without a line and no statements"; continue; }
      line=$first
    fi
    if ! code_of_line "$line" "$d/out.asm" >"$code.got"; then
      fail "code: no line \"; source line $line\" in the object file"
    elif ! cmp -s "$code" "$code.got"; then
      fail "code of source line $line differs:$(show_diff "$code" "$code.got")"
    fi
  done
}

# check_run <run dir>: runs the object file with run86 and checks its exit
# status and its standard output.
check_run() {
  local d=$1 stdin=/dev/null want got
  [ -n "$run86" ] || { fail "output or run-status given, but no run86"; return; }
  [ -f "$d/input" ] && stdin=$d/input
  timeout 60 "$run86" "$d/out.asm" <"$stdin" >"$d/run.out" 2>"$d/run.err"
  got=$?
  want=$(cat "$d/run-status" 2>/dev/null || echo 0)
  [ "$got" = "$want" ] ||
    fail "run86 status $got, expected $want$(head -3 "$d/run.err" | sed 's/^/\n  /')"
  if [ -f "$d/output" ] && ! cmp -s "$d/output" "$d/run.out"; then
    fail "output differs:$(show_diff "$d/output" "$d/run.out")"
  fi
}

# run_case <run dir>: compiles the run's program and checks every section.
run_case() {
  local d=$1 switch got_status want_status msg
  if [ -f "$d/statements" ]; then
    cat "$d/prelude" "$d/statements" "$d/postlude" >"$d/source" 2>/dev/null
  fi
  [ -f "$d/source" ] || { fail "no source"; return; }
  if [ "$edition" = th ]; then
    for section in listing trace; do [ -f "$d/$section" ] && to_thai "$d/$section"; done
  fi
  switch=$(cat "$d/switch" 2>/dev/null)
  "$compiler" $switch "$d/source" "$d/out.asm" "$d/out.lst" >/dev/null 2>&1 </dev/null
  got_status=$?
  want_status=$(cat "$d/status" 2>/dev/null || echo 0)
  [ "$got_status" = "$want_status" ] || fail "status $got_status, expected $want_status"
  if [ -f "$d/object" ]; then
    msg=$(find_blocks "$d/object" "$d/out.asm") || fail "object file: $msg"
  fi
  check_code "$d"
  if [ -f "$d/trace" ]; then
    msg=$(find_blocks "$d/trace" "$d/out.lst") || fail "listing: $msg"
  else
    [ -f "$d/listing" ] || : >"$d/listing"
    cmp -s "$d/listing" "$d/out.lst" || fail "listing differs:$(show_diff "$d/listing" "$d/out.lst")"
  fi
  if [ -f "$d/output" ] || [ -f "$d/run-status" ]; then
    check_run "$d"
  fi
}

cases=$(ls -d "$work"/[0-9]* 2>/dev/null | wc -l)
[ "$cases" -gt 0 ] || { echo "no cases in $table"; exit 1; }
for n in $(seq 1 "$cases"); do
  d=$work/$n
  if [ -f "$d/edition" ] && [ -n "$edition" ] && [ "$(cat "$d/edition")" != "$edition" ]; then
    skipped=$((skipped + 1)); continue
  fi
  name=$(cat "$d/name")
  rows=0
  [ -f "$d/rows" ] && rows=$(grep -c . "$d/rows")
  if [ "$rows" -eq 0 ]; then
    [ -f "$d/rows" ] && { label=$name; fail "empty rows section"; continue; }
    mkdir "$d/run" && prepare_run "$d" "$d/run" 0
    label=$name; runs=$((runs + 1)); run_case "$d/run"
    continue
  fi
  grep -v '^$' "$d/rows" >"$d/rows.all" && mv "$d/rows.all" "$d/rows"
  for r in $(seq 1 "$rows"); do
    mkdir "$d/run.$r" && prepare_run "$d" "$d/run.$r" "$r"
    label="$name [$(sed -n "${r}p" "$d/rows" | cut -f1)]"
    runs=$((runs + 1)); run_case "$d/run.$r"
  done
done

echo "$cases cases ($runs runs), $skipped for the other edition, $failures failed"
[ "$failures" -eq 0 ]
