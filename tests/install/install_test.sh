#!/bin/bash
# Installs the built programs and runs them from where they were installed.
# usage: install_test.sh prefix|deb <build dir> <source dir>
#   prefix  cmake --install into a temporary prefix
#   deb     cpack makes the Debian package, lintian checks it (no error;
#           its warnings are shown), and dpkg-deb unpacks it into a
#           temporary root (no package database is touched); the package
#           holds what cmake --install installs, its programs are stripped
#           and its control fields are a distribution's
# Then every program runs, every manual page (English and Thai) formats
# without a warning and gives its one-line description to whatis, and the
# commands of every page's EXAMPLES run against the installed examples.
# Without DOSBox the examples that use it are left out, and without
# lintian its check; the test then ends with status 77 (skipped) after all
# the rest has passed.
mode=$1
build=$2
source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8 TMPDIR=$work
skipped=()

fail() { echo "FAIL: $*"; exit 1; }

# The files under a root, one relative name a line.
files_under() { (cd "$1" && find . -type f -o -type l | sort); }

install_prefix() {
  cmake --install "$build" --prefix "$1" > "$work/install.log" 2>&1 ||
    fail "cmake --install: $(tail -5 "$work/install.log")"
}

case $mode in
  prefix)
    install_prefix "$work/root"
    prefix=$work/root
    packaged=$prefix ;;
  deb)
    command -v dpkg-deb > /dev/null || { echo "dpkg-deb not found: skipped"; exit 77; }
    (cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg") \
      > "$work/cpack.log" 2>&1 || fail "cpack: $(tail -5 "$work/cpack.log")"
    deb=$(ls "$work"/pkg/*.deb 2> /dev/null | head -1)
    [ -n "$deb" ] || fail "no .deb made"
    dpkg-deb --field "$deb" > "$work/control"
    grep -qx 'Package: ombrik-pascal' "$work/control" || fail "package name"
    grep -qx 'Maintainer: Ombrik Pascal developers <ombrik-pascal@users.noreply.github.com>' "$work/control" ||
      fail "maintainer: $(grep Maintainer "$work/control")"
    grep -q '^Depends: .*libc6 (>= ' "$work/control" || fail "dependencies not computed: $(grep Depends "$work/control")"
    grep -qx 'Suggests: dosbox, g++' "$work/control" || fail "dosbox and g++ (run86 --native) not suggested"
    dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x"
    if command -v lintian > /dev/null; then
      lintian --info "$deb" > "$work/lintian.log" 2>&1
      grep -q '^E: ' "$work/lintian.log" && fail "lintian: $(grep '^E: ' "$work/lintian.log")"
      grep '^W: ' "$work/lintian.log"
    else
      skipped+=("lintian is not installed (Debian package lintian): the package was not checked")
    fi
    prefix=/usr
    packaged=$work/root/usr
    # cmake --install installs the same files.
    install_prefix "$work/prefix"
    [ "$(files_under "$work/prefix")" = "$(files_under "$packaged")" ] ||
      fail "cmake --install and the package differ: $(diff <(files_under "$work/prefix") <(files_under "$packaged"))"
    for program in "$packaged"/bin/*; do
      readelf -S "$program" | grep -q -e '\.symtab' -e '\.debug_' && fail "$program is not stripped"
    done ;;
  *) fail "unknown mode $mode" ;;
esac

bin=$packaged/bin
man=$packaged/share/man
doc=$packaged/share/doc/ombrik-pascal
programs=(pascal-en pascal-th tolvane run86 pascal asm86)
pages=()
for program in "${programs[@]}"; do
  [ -x "$bin/$program" ] || fail "$program not installed in bin/"
  pages+=("$man/man1/$program.1.gz")
done
pages+=("$man/th/man1/pascal-th.1.gz")
[ -f "$packaged/share/ombrik-pascal/dosrun.exe" ] || fail "the DOS helper is not installed"
for kit_file in vscode/package.json vscode/syntaxes/pascal.tmLanguage.json vim/syntax/ombrikpascal.vim \
                vim/compiler/ombrikpascal.vim; do
  [ -f "$packaged/share/ombrik-pascal/editors/$kit_file" ] || fail "the editor kit's $kit_file is not installed"
done
[ -f "$doc/copyright" ] || fail "no copyright file"
[ -f "$doc/changelog.gz" ] || fail "no changelog"
for example in "$source"/examples/*.pas "$source"/examples/*.in "$source"/examples/asm/*; do
  cmp -s "$example" "$doc/examples/${example#"$source"/examples/}" || fail "example $example not installed"
done

# Every page formats without warnings and names its program; whatis finds
# its description; the Thai page is in Thai.
for page in "${pages[@]}"; do
  [ -f "$page" ] || fail "no manual page $page"
  gzip -t "$page" || fail "$page is not gzipped"
  program=$(basename "$page" .1.gz)
  text=$(MANWIDTH=80 MAN_KEEP_FORMATTING=1 man --warnings -l "$page" 2> "$work/man.err" | sed 's/.\x08//g') ||
    fail "man -l $page"
  [ -s "$work/man.err" ] && fail "man -l $page: $(head -3 "$work/man.err")"
  grep -q "^NAME" <<< "$text" || fail "$page has no NAME section"
  lexgrog "$page" | grep -q "\"$program - " || fail "whatis finds no description in $page: $(lexgrog "$page")"
done
text=$(MANWIDTH=80 MAN_KEEP_FORMATTING=1 man -l "$man/th/man1/pascal-th.1.gz" | sed 's/.\x08//g')
for heading in วิธีใช้ คำอธิบาย ตัวเลือก 'สถานะเมื่อจบ' ตัวอย่าง; do
  grep -qx "$heading" <<< "$text" || fail "the Thai page has no section $heading"
done

# The commands of each page's EXAMPLES (their lines between .nf and .fi),
# run in a directory of their own with the installed programs first on
# PATH; the pages name the examples under the prefix they were installed
# for, which for the package is /usr and here its unpacked root.
examples_of() {
  zcat "$1" | sed -n '/^\.SH \(EXAMPLES\|ตัวอย่าง\)/,/^\.SH /p' | sed -n '/^\.nf/,/^\.fi/p' | grep -v '^\.' |
    sed -e 's/\\-/-/g' -e 's/\\e/\\/g' -e "s|$prefix/share/doc/ombrik-pascal|$doc|g"
}
for page in "${pages[@]}"; do
  examples_of "$page" > "$work/example.sh"
  [ -s "$work/example.sh" ] || fail "$page has no EXAMPLES"
  if grep -q -e dosbox -e 'pascal dos' "$work/example.sh" && ! command -v dosbox > /dev/null; then
    skipped+=("dosbox is not installed (Debian package dosbox): the EXAMPLES of $page were not run")
    continue
  fi
  run=$(mktemp -d)
  (cd "$run" && PATH=$bin:$PATH bash -e -o pipefail "$work/example.sh") < /dev/null > "$work/example.out" 2>&1 ||
    fail "the EXAMPLES of $page: $(cat "$work/example.sh") -> $(tail -5 "$work/example.out")"
  [ -s "$work/example.out" ] || fail "the EXAMPLES of $page printed nothing"
done

# The installed compiler, both editions, and the installed runner.
cat > "$work/empty.pas" << 'PAS'
program empty;
begin
end.
PAS
for edition in en th; do
  "$bin/pascal-$edition" "$work/empty.pas" "$work/empty-$edition.asm" "$work/empty-$edition.lst" \
    < /dev/null 2> /dev/null
  status=$?
  [ "$status" = 0 ] || fail "installed pascal-$edition: status $status"
  [ -s "$work/empty-$edition.lst" ] && fail "installed pascal-$edition listed errors"
done
cmp -s "$work/empty-en.asm" "$work/empty-th.asm" || fail "the editions wrote different assembly"
"$bin/run86" "$work/empty-en.asm" < /dev/null > "$work/run.out" 2>&1
status=$?
[ "$status" = 0 ] || fail "installed run86: status $status, $(head -3 "$work/run.out")"
[ -s "$work/run.out" ] && fail "installed run86 printed: $(head -3 "$work/run.out")"
"$bin/run86" --version | grep -q '^run86 ' || fail "installed run86 --version"
"$bin/asm86" --version | grep -q '^asm86 ' || fail "installed asm86 --version"
"$bin/pascal" --version | grep -q '^pascal ' || fail "installed pascal --version"

# The installed run86 builds native programs with the library installed
# beside it (a C compiler given).
if command -v "${CC:-cc}" > /dev/null; then
  XDG_CACHE_HOME=$work/cache "$bin/run86" --native "$work/empty-en.asm" </dev/null >"$work/native.out" 2>&1
  status=$?
  [ "$status" = 0 ] || fail "installed run86 --native: status $status, $(head -3 "$work/native.out")"
  [ -s "$work/native.out" ] && fail "installed run86 --native printed: $(head -3 "$work/native.out")"
  "$bin/run86" -o "$work/empty" "$work/empty-en.asm" >"$work/native.out" 2>&1 ||
    fail "installed run86 -o: $(head -3 "$work/native.out")"
  "$work/empty" </dev/null >"$work/native.out" 2>&1 || fail "the native program of the installed run86: status $?"
fi

# The installed parser generator makes a parser from a small grammar.
printf '<s> : #1 a <s> | @ .\n' > "$work/g.grm"
(cd "$work" && "$bin/tolvane" g.grm g.h g.c g.lst) > /dev/null 2>&1 < /dev/null ||
  fail "installed tolvane: status $?"
grep -q 'llparse' "$work/g.c" || fail "installed tolvane wrote no parser"

echo "installed programs run ($mode)"
if [ ${#skipped[@]} -gt 0 ]; then
  printf 'skipped: %s\n' "${skipped[@]}"
  exit 77
fi
