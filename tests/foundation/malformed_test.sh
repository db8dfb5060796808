# Hostile sources in the three kinds of run: lexical trace (-l), compiling
# run, compiling run with the symbol tables (-s). The sources are seeded
# pseudo-random bytes, bytes mixed with the characters that start or end
# tokens, huge numbers, strings and comments left open at the end of the
# file, and a megabyte line. Every run must end by itself within the time
# limit, with a status below 128 (no signal) and a defined ending:
#   trace run:     status 1 and the lexical summary, or status 2 and the limit
#                  line; every listing line is a trace, error or warning line;
#   compiling run: the summary, a fatal error line (status n + 1), the syntax
#                  stack overflow message (status 1), or the limit line
#                  (status 2).
# A failing source is kept in the test's output directory for replay.
source "$(dirname "$0")/lib.sh"

KEEP=$OLDPWD
TIME_LIMIT=20

# Characters and pairs that start, continue or end tokens, as \xHH escapes
# for printf %b, so that no byte of the fragments can combine with the next.
fragments=()
for text in "'" "''" '{' '}' '(*' '*)' '(' ')' '*' '.' '..' '(.' '.)' 'e' 'E' '+' '-' \
            '0' '1.' '9' '32768' '1e' '1.5e+' ';' ';;' ':' ':=' '<' '>' '=' '_' '@' '^' \
            'x' 'begin' 'end' 'program p;' $'\n' $'\t' $'\r' $'\0'; do
  hex=''
  if [ -z "$text" ]; then hex='\x00'; fi
  for ((k = 0; k < ${#text}; k++)); do
    printf -v h '\\x%02x' "'${text:k:1}"
    hex+=$h
  done
  fragments+=("$hex")
done
# Bytes of the Thai edition's letter classes and bytes of no class.
fragments+=('\xa1' '\xce' '\xcf' '\xd1' '\xda' '\xe0' '\xe5' '\xee' '\xf0' '\xfb' '\xff')

# noise SEED LENGTH MIX: LENGTH pieces from the shell's generator seeded with
# SEED; MIX in 4 of them are fragments, the others any byte value.
noise() {
  RANDOM=$1
  local i out='' h
  for ((i = 0; i < $2; i++)); do
    if ((RANDOM % 4 < $3)); then
      out+=${fragments[RANDOM % ${#fragments[@]}]}
    else
      printf -v h '\\x%02x' $((RANDOM % 256))
      out+=$h
    fi
  done
  printf '%b' "$out"
}

# add NAME: standard input becomes the next source (numbered by the files
# already made, since add runs at the end of pipelines).
add() {
  local made=(src*.pas)
  [ -e "${made[0]}" ] || made=()
  cat > "$(printf 'src%03d-%s.pas' $((${#made[@]} + 1)) "$1")"
}

for seed in 1 2 3 4 5 6; do noise "$seed" 3000 0 | add "bytes$seed"; done
for seed in 7 8 9 10 11 12 13 14 15 16 17 18; do noise "$seed" 3000 3 | add "tokens$seed"; done
for seed in 19 20 21 22; do { printf 'program p;\nbegin\n'; noise "$seed" 2000 3; } | add "program$seed"; done

{ printf 'program p; const a = '; repeat 9 5000; printf '; b = '; repeat 9 254; printf '.5;\n'
  printf 'c = 1e99999999999999999999; d = 0.'; repeat 0 200; printf '1; e = 1.'; repeat 0 100
  printf 'e-99999; f = 99999999999999999999.5e+; g = 1.e; h = 1..; i = 32768.\n'; } | add huge_numbers
repeat 9 1000000 | add megabyte_number
printf "program p; begin x := 'abc" | add open_string_at_end
printf "program p; begin x := '''" | add open_quote_pair_at_end
printf "'" | add lone_quote
printf 'program p; { never closed' | add open_brace_comment
printf 'program p; (* never closed *' | add open_star_comment
printf '(*)' | add star_paren_at_end
printf '{' | add lone_brace
printf 'program p; begin x := 1.' | add period_at_end
printf 'program p; begin x := 1e-' | add exponent_at_end
{ printf 'program p;\nvar '; for ((i = 0; i < 2000; i++)); do printf 'v%d, ' "$i"; done; printf 'w : integer;\nbegin end.\n'; } | add many_names
{ printf 'program p; begin x := '; repeat '(' 5000; printf '1 end.\n'; } | add deep_parentheses
{ printf 'program p; begin '; repeat ';' 100000; printf ' end.\n'; } | add many_semicolons
{ printf 'program p; { '; repeat '*' 1000000; printf ' } begin end.\n'; } | add megabyte_comment
{ printf "program p; begin x := '"; repeat "'" 1000001; printf '\nend.\n'; } | add megabyte_quotes

LIMIT_LINE=$(pick 'ผิดมากกว่า  100 ที่ หยุดแปล' 'Number of error greater than 100 compiler terminate' | tis)
TRACE_LINE=$(pick '^( บรรทัด : -?[0-9]+ สดมภ์ : -?[0-9]+ : |\* (ผิด|คำเตือน) \* :บรรทัด -?[0-9]+ :ข้างสดมภ์ -?[0-9]+ )' \
                  '^(line : -?[0-9]+ column : -?[0-9]+ : |\* (error|warning) \* :line -?[0-9]+ :column -?[0-9]+ )' | tis)
LEXICAL_SUMMARY=$(pick '^แปลทั้งหมด +[0-9-]+ บรรทัด \(ทำเฉพาะขั้นตอนตัววิเคราะห์ศัพท์\)$' \
                       '^ *[0-9-]+ Source lines compiled \(lexical analyzer phase only\)\.$' | tis)
SUMMARY=$(pick '^(แปลทั้งหมด +[0-9-]+ บรรทัด|\* มีข้อความเตือน|ผิด +[0-9]+ ที่)$' \
               '^( *[0-9-]+ Source lines compiled\.|\* There are some warnings\.| *[0-9]+ Errors\.)$' | tis)
FATAL=$(pick '^\* ผิดร้ายแรง \* : ' '^\* fatal error \* : ' | tis)

# ends_with_limit LISTING: the listing's last bytes are the limit line.
ends_with_limit() {
  [ "$(tail -c "${#LIMIT_LINE}" "$1")" = "$LIMIT_LINE" ]
}

# trace_ended STATUS: the trace run of run.pas ended in a defined way.
trace_ended() {
  case $1 in
    1) grep -aqE "$LEXICAL_SUMMARY" run.console || { echo 'no lexical summary'; return 1; } ;;
    2) ends_with_limit run.lst || { echo 'status 2 without the limit line'; return 1; } ;;
    *) echo "status $1"; return 1 ;;
  esac
  # The limit line has no line end; every complete line is a listed token or
  # a report.
  local odd
  odd=$(grep -avcE "$TRACE_LINE" <(head -c "$(($(stat -c %s run.lst) - ($1 == 2 ? ${#LIMIT_LINE} : 0)))" run.lst)) || true
  [ "$odd" = 0 ] || { echo "$odd listing lines that are neither tokens nor reports"; return 1; }
}

# compile_ended STATUS: the compiling run of run.pas ended in a defined way.
compile_ended() {
  local last
  last=$(tail -n 1 run.console)
  if grep -aqE "$SUMMARY" <<< "$last" && [ "$1" -le 100 ]; then return 0; fi
  if grep -aqE "$FATAL" <<< "$last" && [ "$1" -ge 1 ] && [ "$1" -le 18 ]; then return 0; fi
  if [ "$last" = 'Syntax Stack Overflow' ] && [ "$1" = 1 ]; then return 0; fi
  if [ "$1" = 2 ] && ends_with_limit run.lst; then return 0; fi
  echo "status $1, console ends with: $(iconv -c -f TIS-620 -t UTF-8 <<< "$last" | head -c 200)"
  return 1
}

for source in src*.pas; do
  cp "$source" run.pas
  for mode in -l '' -s; do
    set +e
    timeout -k 5 "$TIME_LIMIT" "$COMPILER" $mode run.pas run.obj run.lst < /dev/null 2> run.console
    status=$?
    set -e
    what="$source ${mode:-compiling}"
    if [ "$status" -ge 124 ]; then
      fail "$what: status $status (timeout or signal)"
    elif [ "$mode" = -l ] && ! reason=$(trace_ended "$status"); then
      fail "$what: $reason"
    elif [ "$mode" != -l ] && ! reason=$(compile_ended "$status"); then
      fail "$what: $reason"
    else
      pass
      continue
    fi
    cp "$source" "$KEEP/malformed-$EDITION-$source"
  done
done
sources=(src*.pas)
echo "${#sources[@]} sources"
finish
