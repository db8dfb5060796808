#!/bin/bash
# One program under DOS: compile SOURCE, run it on run86, turn it into an
# .EXE with asm86 and run that headless under DOSBox with the same input in
# the mounted folder. What the .EXE prints must equal what run86 prints (and
# EXPECTED when given), its exit status run86's, and its standard error
# run86's message without run86's "run86: FILE:LINE: " (DOS ends the line
# with CR LF). The files left in the folder must be the same on both sides
# (names without case): no temporary file of a file without a name stays
# behind, in run86's temporary folder (TMPDIR) or under DOS, whose TEMP is
# C:\TMP, a folder of its own (DOS_TEMP, when set, is TEMP instead; empty:
# no TEMP, so that temporary files go to the current folder).
#
#   dos_test.sh PASCAL_TH ASM86 RUN86 RUN_COM SOURCE [EXPECTED|-] [INPUT]
#
# A source named *.utf8.pas is converted to TIS-620 first. The Thai edition
# compiles every program (it reads the English words too). A source named
# *.asm is already the assembly text.
set -u
if [ $# -lt 5 ]; then
  echo "usage: $0 PASCAL_TH ASM86 RUN86 RUN_COM SOURCE [EXPECTED|-] [INPUT]" >&2
  exit 2
fi
pascal=$1 asm86=$2 run86=$3 run_com=$4 source=$5 expected=${6:--} input=${7:-}
name=$(basename "${source%.asm}" .pas)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/host" "$work/dos" "$work/tmp" "$work/dos/TMP"
dos_temp=${DOS_TEMP-'C:\TMP'}

fail() {
  echo "FAIL $name: $1"
  exit 1
}

if [[ $source == *.asm ]]; then
  cp "$source" "$work/P.ASM"
else
  if [[ $source == *.utf8.pas ]]; then
    iconv -f UTF-8 -t TIS-620 "$source" > "$work/P.PAS" || fail "cannot convert the source to TIS-620"
  else
    cp "$source" "$work/P.PAS"
  fi
  "$pascal" "$work/P.PAS" "$work/P.ASM" "$work/P.LST" > /dev/null 2>&1 ||
    { cat "$work/P.LST"; fail "the compiler refuses the program"; }
fi
: > "$work/dos/IN.TXT"
[ -n "$input" ] && cp "$input" "$work/dos/IN.TXT"

(cd "$work/host" && TMPDIR=$work/tmp "$run86" --steps 200000000 ../P.ASM < ../dos/IN.TXT > ../run86.out 2> ../run86.err)
run86_status=$?
[ $run86_status = 4 ] && { cat "$work/run86.err"; fail "run86 does not finish the program"; }
"$asm86" "$work/P.ASM" -o "$work/dos/P.EXE" 2> "$work/asm86.err" ||
  { cat "$work/asm86.err"; fail "asm86 refuses the program"; }

cp "$run_com" "$work/dos/RUN.COM"
cat > "$work/dosbox.conf" << END
[sdl]
fullscreen=false
output=surface
[dosbox]
memsize=16
[cpu]
core=normal
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
disney=false
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
[joystick]
joysticktype=none
[serial]
serial1=disabled
serial2=disabled
[dos]
xms=false
ems=false
umb=false
[autoexec]
mount c "$work/dos"
c:
${dos_temp:+set TEMP=$dos_temp}
RUN P.EXE < IN.TXT > OUT.TXT
exit
END
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME=$work timeout 120 \
  dosbox -conf "$work/dosbox.conf" -exit > "$work/dosbox.log" 2>&1
[ -f "$work/dos/STATUS.TXT" ] || { tail -5 "$work/dosbox.log"; fail "DOSBox did not run the program to its end"; }
dos_status=$(tr -d ' \r\n' < "$work/dos/STATUS.TXT")

failed=0
if ! cmp -s "$work/run86.out" "$work/dos/OUT.TXT"; then
  echo "the output under DOS differs from run86's:"
  diff <(od -c "$work/run86.out") <(od -c "$work/dos/OUT.TXT") | head -20
  failed=1
fi
if [ "$expected" != - ] && ! cmp -s "$expected" "$work/dos/OUT.TXT"; then
  echo "the output under DOS differs from $(basename "$expected"):"
  diff "$expected" "$work/dos/OUT.TXT" | head -20
  failed=1
fi
[ "$dos_status" = "$run86_status" ] || { echo "exit status $dos_status under DOS, $run86_status on run86"; failed=1; }
want_err=$(sed 's/^run86: [^:]*:[0-9]*: //' "$work/run86.err")
got_err=$(tr -d '\r' < "$work/dos/ERR.TXT")
[ "$want_err" = "$got_err" ] || { echo "standard error under DOS: $got_err"; echo "run86's: $want_err"; failed=1; }
made=$(ls "$work/host" | tr a-z A-Z)
left=$(ls "$work/dos" | grep -vxE 'IN\.TXT|OUT\.TXT|ERR\.TXT|STATUS\.TXT|P\.EXE|RUN\.COM|TMP' | tr a-z A-Z)
[ "$made" = "$left" ] || { echo "files left under DOS:" $left; echo "by run86:" $made; failed=1; }
[ -z "$(ls "$work/tmp")" ] || { echo "run86 left files in TMPDIR:" $(ls "$work/tmp"); failed=1; }
[ -z "$(ls "$work/dos/TMP")" ] || { echo "files left in TEMP under DOS:" $(ls "$work/dos/TMP"); failed=1; }
[ $failed = 0 ] || fail "DOS and run86 differ"
echo "ok $name: status $dos_status, $(wc -c < "$work/dos/OUT.TXT") bytes of output"
