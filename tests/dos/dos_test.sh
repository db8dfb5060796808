#!/bin/bash
# One program under DOS, through the front end: `pascal exe` must write the
# .EXE that asm86 makes of the compiler's assembly, and `pascal dos` must run
# it under DOSBox with the same input as run86 gets, printing what run86
# prints (and EXPECTED when given) on its standard output, with run86's
# exit status, and on its standard error the same compiler summary as
# `pascal` shows and run86's message without run86's "run86: FILE:LINE: " (DOS ends the
# line with CR LF). The files left in the folder must be the same on both
# sides (names without case), and no temporary file of a file without a
# name may stay behind: not in run86's temporary folder (TMPDIR), nor in the
# current folder under DOS, whose TEMP is pascal dos's own folder (DOS_TEMP,
# when set, is given as --dos-temp instead, for example a folder that is not
# there, so that the temporary files go to the current folder).
#
#   dos_test.sh BIN SOURCE [EXPECTED|-] [INPUT]
#
# BIN holds pascal, pascal-th, asm86 and run86. The Thai edition compiles
# every program (it reads the English words too); a source named *.utf8.pas
# is UTF-8, converted with iconv for the compiler by hand. A source named
# *.asm is already the assembly text. The front end compiles without the
# run-time checks (--no-check), as the compiler by hand does (the checks
# have tests of their own, tests/checks). Without DOSBox the test is
# skipped (status 77).
set -u
if [ $# -lt 2 ]; then
  echo "usage: $0 BIN SOURCE [EXPECTED|-] [INPUT]" >&2
  exit 2
fi
bin=$1 source=$2 expected=${3:--} input=${4:-/dev/null}
name=$(basename "${source%.asm}" .pas)
name=${name%.utf8}
command -v dosbox > /dev/null || { echo "skipped $name: dosbox is not installed (Debian package dosbox)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/host" "$work/dos" "$work/tmp"
export LC_ALL=C TMPDIR=$work/tmp
dos_temp=()
[ -n "${DOS_TEMP-}" ] && dos_temp=(--dos-temp="$DOS_TEMP")

fail() {
  echo "FAIL $name: $1"
  exit 1
}

# The program as the compiler and asm86 make it by hand.
if [[ $source == *.asm ]]; then
  cp "$source" "$work/P.ASM"
else
  if [[ $source == *.utf8.pas ]]; then
    iconv -f UTF-8 -t TIS-620 "$source" > "$work/P.PAS" || fail "cannot convert the source to TIS-620"
  else
    cp "$source" "$work/P.PAS"
  fi
  "$bin/pascal-th" "$work/P.PAS" "$work/P.ASM" "$work/P.LST" > /dev/null 2>&1 ||
    { cat "$work/P.LST"; fail "the compiler refuses the program"; }
fi
"$bin/asm86" "$work/P.ASM" -o "$work/P.EXE" 2> "$work/asm86.err" ||
  { cat "$work/asm86.err"; fail "asm86 refuses the program"; }

# pascal exe must make the same .EXE. A source that is not UTF-8 or
# TIS-620 text (bytes the front end refuses, status 113) and an assembly
# text are run from that .EXE with --exe, against run86 on P.ASM.
exe_status=113
if [[ $source == *.pas ]]; then
  (cd "$work/host" && "$bin/pascal" exe --no-check --thai "$source" -o ../made.exe > ../exe.out 2> ../exe.err)
  exe_status=$?
fi
if [ $exe_status = 113 ]; then
  (cd "$work/host" && "$bin/run86" --steps 200000000 ../P.ASM < "$input" > ../ref.out 2> ../ref.err)
  ref_status=$?
  dos=("$bin/pascal" dos ${dos_temp[@]+"${dos_temp[@]}"} --raw --exe "$work/P.EXE")
else
  [ $exe_status = 0 ] || { cat "$work/exe.err"; fail "pascal exe: status $exe_status"; }
  cmp -s "$work/P.EXE" "$work/made.exe" || fail "pascal exe wrote another .EXE than asm86 writes"
  [ -s "$work/exe.out" ] && fail "pascal exe printed on its standard output: $(head -3 "$work/exe.out")"
  (cd "$work/host" && "$bin/pascal" --no-check --thai "$source" -o ../compiled.asm > /dev/null 2> ../compile.err)
  cmp -s "$work/compile.err" "$work/exe.err" ||
    fail "pascal exe: standard error $(head -3 "$work/exe.err"), not the compiler's summary"
  # run86 itself on the same assembly: pascal run tells its messages in a
  # form of its own, while the DOS library writes run86's words
  (cd "$work/host" && "$bin/run86" --steps 200000000 ../P.ASM < "$input" > ../ref.out 2> ../run86.err)
  ref_status=$?
  cat "$work/compile.err" "$work/run86.err" > "$work/ref.err"
  dos=("$bin/pascal" dos ${dos_temp[@]+"${dos_temp[@]}"} --no-check --thai --raw "$source")
fi
[ $ref_status = 4 ] && { cat "$work/ref.err"; fail "run86 does not finish the program"; }
sed -i 's/^run86: [^:]*:[0-9]*: //' "$work/ref.err"

(cd "$work/dos" && "${dos[@]}" < "$input" > ../dos.out 2> ../dos.err)
dos_status=$?

failed=0
if ! cmp -s "$work/ref.out" "$work/dos.out"; then
  echo "the output under DOS differs from run86's:"
  diff <(od -c "$work/ref.out") <(od -c "$work/dos.out") | head -20
  failed=1
fi
if [ "$expected" != - ] && ! cmp -s "$expected" "$work/dos.out"; then
  echo "the output under DOS differs from $(basename "$expected"):"
  diff "$expected" "$work/dos.out" | head -20
  failed=1
fi
[ "$dos_status" = "$ref_status" ] || { echo "exit status $dos_status under DOS, $ref_status on run86"; failed=1; }
if ! tr -d '\r' < "$work/dos.err" | cmp -s "$work/ref.err" -; then
  echo "standard error under DOS:"
  cat "$work/dos.err"
  echo "run86's:"
  cat "$work/ref.err"
  failed=1
fi
made=$(ls "$work/host" | tr a-z A-Z)
left=$(ls "$work/dos" | tr a-z A-Z)
[ "$made" = "$left" ] || { echo "files left under DOS:" $left; echo "by run86:" $made; failed=1; }
[ -z "$(ls "$work/tmp")" ] || { echo "files left in TMPDIR:" $(ls "$work/tmp"); failed=1; }
[ $failed = 0 ] || fail "DOS and run86 differ"
echo "ok $name: status $dos_status, $(wc -c < "$work/dos.out") bytes of output"
