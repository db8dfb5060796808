program intarith(output);
{ Integer arithmetic: + - * DIV MOD with every sign of the left operand,
  unary minus and plus, precedence and parentheses, ABS, SQR, ODD, SUCC,
  PRED, ORD and the six comparisons. Every value stays inside 16 bits;
  MOD is taken of non-negative operands only and MAXINT is not used
  (both differ by design from ISO mode of other compilers: see int16). }
const ten = 10; minus3 = -3; big = 32000;
var i, j, k, n: integer;
    t: array [1..8] of integer;
begin
  i := 17; j := 5;
  writeln(i + j:6, i - j:6, i * j:6, i div j:6, i mod j:6);
  writeln(-i div j:6, -i mod j:6, (-i) div j:6, -(i mod j):6);
  i := -17;
  writeln(i div j:6, (-i) mod j:6, i div (-j):6, (-i) div (-j):6);
  writeln(0 div 7:6, 0 mod 7:6, 6 div 7:6, 6 mod 7:6, -6 div 7:6);
  { precedence: * DIV MOD before + -, left to right within a level }
  writeln(2 + 3 * 4:6, (2 + 3) * 4:6, 20 - 6 - 4:6, 20 - (6 - 4):6);
  writeln(100 div 7 div 2:6, 100 div (7 div 2):6, 7 * 8 mod 5:6, 7 * (8 mod 5):6);
  writeln(-2 * 3 + 10:6, - (2 * 3) + 10:6, +7 - (-0):6, -(-7):6);
  { constants and MAXINT }
  writeln(ten * minus3:6, -minus3:6, big + 767:6, -big - 767:7);
  writeln(big div 2:6, big mod 1000:6, big mod 7:6, -big div 7:6);
  { standard functions on integers }
  writeln(abs(-42):6, abs(42):6, abs(0):6, abs(-32767):6);
  writeln(sqr(12):6, sqr(-12):6, sqr(181):6);
  writeln(ord(odd(7)):2, ord(odd(-7)):2, ord(odd(0)):2, ord(odd(-4)):2);
  writeln(succ(9):6, pred(-9):6, succ(-1):6, ord(123):6);
  { comparisons }
  i := 3; j := 8;
  writeln(ord(i < j):2, ord(i <= j):2, ord(i = j):2, ord(i <> j):2, ord(i > j):2, ord(i >= j):2);
  writeln(ord(j < i):2, ord(i <= i):2, ord(-i < -j):2, ord(-32767 < 32767):2, ord(-i < 1 - j):2);
  { accumulated results }
  k := 0;
  for n := 1 to 8 do begin t[n] := n * n * n - 10 * n; k := k + t[n] end;
  writeln(k:6, t[1]:6, t[8]:6);
  n := 1;
  for i := 1 to 7 do n := n * 3;
  writeln(n:6, n div 3 div 3:6, n mod 100:6);
  { Euclid's algorithm and digit sums }
  i := 12345; j := 27160; k := 0;
  while j <> 0 do begin n := i mod j; i := j; j := n end;
  writeln(i:6);
  i := 29876; k := 0;
  repeat k := k + i mod 10; i := i div 10 until i = 0;
  writeln(k:6)
end.
