program sets(output);
{ Sets of char, of an enumeration and of subranges: constructors with
  single elements, ranges and expressions, the empty set, union,
  difference, intersection, =, <>, <=, >=, IN, set variables, value and
  VAR set parameters, a sieve on a set. }
type day = (mon, tue, wed, thu, fri, sat, sun);
     days = set of day;
     small = 0..63;
     smallset = set of small;
     letters = set of 'a'..'z';
var vowels, seen: letters;
    cs: set of char;
    work, weekend, all, none: days;
    d: day;
    a, b, primes: smallset;
    i, j, n: integer;
    c: char;
    line: packed array [1..16] of char;

procedure show(s: smallset; hi: integer);
var k: integer;
begin
  write('[');
  for k := 0 to hi do
    if k in s then write(' ', k:1);
  writeln(' ]')
end;

procedure showdays(s: days);
var x: day;
begin
  for x := mon to sun do
    if x in s then write('1') else write('0');
  writeln
end;

procedure addrange(var s: smallset; lo, hi: integer);
begin
  s := s + [lo..hi]
end;

function size(s: smallset): integer;
var k, m: integer;
begin
  m := 0;
  for k := 0 to 63 do if k in s then m := m + 1;
  size := m
end;

begin
  { subrange sets }
  a := [1, 3, 5..9, 2 * 6]; b := [4..7, 12, 20];
  show(a, 20); show(b, 20);
  show(a + b, 20); show(a - b, 20); show(a * b, 20); show(b - a, 20);
  show([], 20); show([7..3], 20); show([0, 63], 63);
  writeln(ord(a = b):2, ord(a <> b):2, ord(a * b <= a):2, ord(a >= a * b):2,
          ord(a <= b):2, ord([] <= a):2, ord(a = a + []):2, ord([5, 6] = [6, 5]):2);
  writeln(ord(5 in a):2, ord(4 in a):2, ord(12 in a * b):2, ord(20 in a + b):2, ord(0 in []):2);
  a := []; addrange(a, 10, 13); addrange(a, 30, 31); show(a, 40);
  writeln(size(a):3, size([0..63]):3, size([]):3);
  { the sieve of Eratosthenes on a set }
  primes := [2..63];
  for i := 2 to 7 do
    if i in primes then begin
      j := i * i;
      while j <= 63 do begin primes := primes - [j]; j := j + i end
    end;
  show(primes, 63);
  { enumeration sets }
  work := [mon..fri]; weekend := [sat, sun]; all := work + weekend; none := [];
  showdays(work); showdays(weekend); showdays(all); showdays(all - [wed]);
  showdays(work * weekend); showdays(none + [thu]);
  writeln(ord(work * weekend = none):2, ord(all >= weekend):2, ord(sat in work):2, ord(sat in all):2);
  n := 0;
  for d := mon to sun do if d in work then n := n + 1;
  writeln(n:2);
  { character sets }
  vowels := ['a', 'e', 'i', 'o', 'u'];
  line := 'sets of letters!';
  seen := []; cs := []; n := 0;
  for i := 1 to 16 do begin
    c := line[i];
    if c in ['a'..'z'] then begin
      seen := seen + [c];
      if c in vowels then n := n + 1
    end
    else cs := cs + [c]
  end;
  for c := 'a' to 'z' do if c in seen then write(c);
  writeln(n:3);
  for c := ' ' to '~' do if c in cs then write('<', c, '>');
  writeln;
  writeln(ord(seen - vowels = seen - ['a', 'e', 'i', 'o', 'u']):2, ord(['e'] <= seen * vowels):2,
          ord('z' in seen):2, ord(chr(ord('a') + 4) in vowels):2)
end.
