# Shared helpers of the foundation tests; sourced by every *_test.sh, which are
# called as: SCRIPT COMPILER EDITION PROBE (EDITION is en or th).
set -euo pipefail
export LC_ALL=C

COMPILER=$(realpath "$1")
EDITION=$2
PROBE=$(realpath "$3")
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

passed=0
failed=0

# Readable (UTF-8) text to the bytes the programs read and write.
tis() { iconv -f UTF-8 -t TIS-620; }

pass() { passed=$((passed + 1)); }
fail() {
  failed=$((failed + 1))
  echo "FAIL: $*"
}

# check NAME EXPECTED-FILE ACTUAL-FILE: byte for byte.
check_file() {
  if cmp -s "$2" "$3"; then
    pass
  else
    fail "$1"
    diff <(iconv -c -f TIS-620 -t UTF-8 "$2") <(iconv -c -f TIS-620 -t UTF-8 "$3") | head -20 || true
  fi
}

# check_text NAME EXPECTED-UTF8-TEXT ACTUAL-FILE
check_text() {
  printf '%s' "$2" | tis > "$WORK/expected.$$"
  check_file "$1" "$WORK/expected.$$" "$3"
}

check_status() {
  if [ "$2" = "$3" ]; then pass; else fail "$1: status $3, expected $2"; fi
}

finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

# pick THAI ENGLISH: the text of this edition.
pick() { if [ "$EDITION" = th ]; then printf '%s' "$1"; else printf '%s' "$2"; fi; }

# The console texts of the driver.
BANNER=$(pick 'คอมไพเลอร์ภาษาOmbrikปาสกาลตามมาตรฐาน ISO 7185 ระดับ 0
รุ่น 1.0
ใช้ คัดลอก และดัดแปลงได้โดยเสรี' 'Ombrik Pascal Compiler (compliance with ISO 7185 Standard level 0)
Version 1.0
Free to use, copy and modify.')$'\n'
SRC_F=$(pick 'แฟ้มต้นฉบับชื่อ:' 'SOURCE FILE:')
OBJ_F=$(pick 'แฟ้มเป้าหมายชื่อ:' 'TARGET FILE:')
LST_F=$(pick 'แฟ้มรายงานชื่อ:' 'LISTING FILE:')
COMPILING=$(pick 'กำลังแปล ...' 'Compiling ...')$'\n'

# lexical_summary LINES [WARNINGS ERRORS]: the summary of a trace run.
lexical_summary() {
  printf "$(pick 'แปลทั้งหมด %8d บรรทัด (ทำเฉพาะขั้นตอนตัววิเคราะห์ศัพท์)\n' \
                 '%8d Source lines compiled (lexical analyzer phase only).\n')" "$1"
  if [ "${2:-0}" = 1 ]; then pick $'* มีข้อความเตือน\n' $'* There are some warnings.\n'; fi
  if [ "${3:-0}" -gt 0 ]; then printf "$(pick 'ผิด %8d ที่\n' '%8d Errors.\n')" "$3"; fi
}
# Messages of the scanner, by number.
ERRMSG_TH=('ค่าจำนวนเต็มล้น' 'โทเค็น ยาวเกินไป' 'ค่าจำนวนจริงผิด' 'ค่าจำนวนจริงอยู่นอกช่วง' 'หมายเหตุผิด' 'โทเค็นผิด' 'สายอักขระผิด')
ERRMSG_EN=('integer overflow' 'token too long' 'invalid real number' 'real out of range' 'invalid  comment' 'invalid token' 'invalid string')
WRNMSG_TH=('ไม่รู้จักอักขระกำหนดให้เป็นว่าง' 'ไม่อนุญาติให้มี ; สองตัวติดกัน')
WRNMSG_EN=('unknown character assume blank' '(ISO) consecutive ; not permitted')

# listing_line LINE COLUMN WHAT [ARG]: one expected listing line (UTF-8).
#   WHAT: E n, W n (error, warning), id, int, real, str, kw (with the text),
#   sym (the symbol itself).
listing_line() {
  local l=$1 c=$2 what=$3 arg=${4-}
  case $what in
    E) printf "$(pick '* ผิด * :บรรทัด %d :ข้างสดมภ์ %d %s' '* error * :line %d :column %d %s')\n" \
         "$l" "$c" "$(pick "${ERRMSG_TH[$arg]}" "${ERRMSG_EN[$arg]}")"; return ;;
    W) printf "$(pick '* คำเตือน * :บรรทัด %d :ข้างสดมภ์ %d %s' '* warning * :line %d :column %d %s')\n" \
         "$l" "$c" "$(pick "${WRNMSG_TH[$arg]}" "${WRNMSG_EN[$arg]}")"; return ;;
  esac
  printf "$(pick ' บรรทัด : %d สดมภ์ : %d : ' 'line : %d column : %d : ')" "$l" "$c"
  case $what in
    id) printf '%s%s\n' "$(pick 'ตัวระบุ : ' 'identifier : ')" "$arg" ;;
    int) printf '%s%s\n' "$(pick 'เลขจำนวนเต็มไม่มีเครื่องหมาย : ' 'unsigned integer : ')" "$arg" ;;
    real) printf '%s%s\n' "$(pick 'เลขจำนวนจริงไม่มีเครื่องหมาย : ' 'unsigned real : ')" "$arg" ;;
    str) printf '%s%s\n' "$(pick 'สายอักขระ : ' 'string : ')" "$arg" ;;
    kw) printf '%s%s\n' "$(pick 'คำหลัก : ' 'keyword : ')" "$arg" ;;
    sym) printf '%s\n' "$arg" ;;
    *) echo "bad expectation: $what" >&2; exit 2 ;;
  esac
}

# repeat CHAR N
repeat() { head -c "$2" /dev/zero | tr '\0' "$1"; }
