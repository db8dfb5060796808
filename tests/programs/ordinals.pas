program ordinals(output);
{ Chars, enumerations and subranges: ORD, CHR, SUCC, PRED, comparisons,
  arrays indexed by char, enumeration and subrange, FOR loops and CASE
  over each of them, subrange variables in arithmetic, enumeration
  parameters and function results. }
type colour = (red, orange, yellow, green, blue, violet);
     warm = red..yellow;
     digit = '0'..'9';
     small = -3..3;
     score = 0..100;
var c, d, after: char;
    k: colour;
    w: warm;
    dg: digit;
    s: small;
    sc: score;
    i, n: integer;
    count: array ['a'..'z'] of integer;
    weight: array [colour] of integer;
    sq: array [small] of integer;
    text: packed array [1..12] of char;

function next(x: colour): colour;
begin
  if x = violet then next := red else next := succ(x)
end;

function name(x: colour): char;
begin
  case x of
    red: name := 'R';
    orange: name := 'O';
    yellow: name := 'Y';
    green: name := 'G';
    blue: name := 'B';
    violet: name := 'V'
  end
end;

procedure letters;
var ch: char;
begin
  for ch := 'a' to 'e' do write(ch);
  for ch := 'z' downto 'v' do write(ch);
  writeln
end;

begin
  { characters }
  c := 'A'; d := 'z';
  writeln(ord(c):4, ord(d):4, chr(66), chr(ord(c) + 25), succ(c), pred(d), ord(' '):4, ord('0'):4);
  writeln(ord(c < d):2, ord(c = 'A'):2, ord('a' > 'B'):2, ord('9' >= '0'):2, ord(succ('x') <> 'y'):2);
  letters;
  { a FOR over a char variable of the main program leaves its neighbour alone }
  after := '#';
  n := 0;
  for d := 'a' to 'j' do n := n + ord(d) - ord('a');
  writeln(n:4, after);
  for c := 'a' to 'z' do count[c] := 0;
  text := 'hello, world';
  for i := 1 to 12 do
    if (text[i] >= 'a') and (text[i] <= 'z') then count[text[i]] := count[text[i]] + 1;
  for c := 'a' to 'z' do
    if count[c] > 0 then write(c, count[c]:1);
  writeln;
  { CASE over characters, several labels per case }
  for i := 1 to 12 do
    case text[i] of
      'a', 'e', 'i', 'o', 'u': write('v');
      ',', ' ': write('_');
      'h', 'l', 'w', 'r', 'd': write('c')
    end;
  writeln;
  { enumerations }
  k := green;
  writeln(ord(red):3, ord(k):3, ord(succ(k)):3, ord(pred(k)):3, ord(violet):3);
  writeln(ord(k > yellow):2, ord(k <= green):2, ord(red < violet):2, ord(k <> blue):2, ord(k = succ(yellow)):2);
  for k := red to violet do weight[k] := ord(k) * 10 + 1;
  n := 0;
  for k := violet downto orange do n := n + weight[k];
  writeln(n:5);
  k := blue;
  for i := 1 to 8 do begin write(name(k)); k := next(k) end;
  writeln;
  { subranges }
  w := orange; w := succ(w);
  writeln(ord(w):3, name(w));
  dg := '7'; writeln(ord(dg) - ord('0'):3, succ(dg));
  for s := -3 to 3 do sq[s] := s * s;
  n := 0;
  for s := 3 downto -3 do n := n * 2 + sq[s];
  writeln(n:6);
  s := -2; i := s * 10 + 1; sc := 40 + s;
  writeln(i:4, sc:4, sc div 7:4, s - 1:4, -s:4);
  sc := 99; sc := sc + 1; writeln(sc:4, ord(sc = 100):2);
  for sc := 95 to 100 do write(sc mod 7:2);
  writeln
end.
