program realarith(output);
{ Real arithmetic: + - * / on reals and on reals mixed with integers,
  integer / integer, unary minus, the six comparisons (also real against
  integer), ABS, SQR, SQRT, SIN, COS, ARCTAN, EXP, LN, ROUND, TRUNC, real
  constants. Every real is written with a width and a precision, and the
  values are chosen so that single and double precision print the same. }
const pi = 3.14159265; half = 0.5; negc = -2.25;
var x, y, z: real; i, n: integer;
    v: array [1..5] of real;
begin
  x := 1.5; y := 0.25;
  writeln(x + y:8:3, x - y:8:3, x * y:8:3, x / y:8:3);
  i := 3;
  writeln(x + i:8:3, i - x:8:3, i * y:8:3, i / 4:8:3, 7 / 2:8:3);
  writeln(-x:8:3, -x * y:8:3, -(x - y):8:3, negc:8:3, -negc:8:3, half + half:8:3);
  writeln(1e3:9:1, 2.5e-2:9:4, 1.0E+2:9:1, 123.456:9:3, 0.001:9:3);
  z := x; x := i; writeln(x:6:2, z:6:2);
  { comparisons }
  x := 2.5; y := 2.75;
  writeln(ord(x < y):2, ord(x <= y):2, ord(x = y):2, ord(x <> y):2, ord(x > y):2, ord(x >= y):2);
  writeln(ord(x < 3):2, ord(3 > x):2, ord(x = 2.5):2, ord(2 = 2.0):2, ord(-x < -y):2);
  { standard functions }
  writeln(abs(-3.5):7:3, abs(3.5):7:3, sqr(1.5):7:3, sqr(-2.0):7:3, sqrt(2.0):7:4, sqrt(16):7:3);
  writeln(sin(0):8:4, sin(pi / 6):8:4, cos(0):8:4, cos(pi / 3):8:4, cos(pi):8:4);
  writeln(arctan(1) * 4:8:4, arctan(0.0):8:4, arctan(-1.0):8:4);
  writeln(exp(0):8:4, exp(1):8:4, exp(-1.0):8:4, ln(1):8:4, ln(exp(2.0)):8:4, ln(10.0):8:4);
  writeln(round(2.4):4, round(2.6):4, round(-2.4):4, round(-2.6):4, round(2.5):4, round(-2.5):4);
  writeln(trunc(2.9):4, trunc(-2.9):4, trunc(7.0):4, round(0.49):4, trunc(1e4):6);
  writeln(round(pi * 1000):6, trunc(sqrt(1000) * 100):6, round(exp(5)):6);
  { sums, products and a series }
  for n := 1 to 5 do v[n] := n / 8;
  x := 0;
  for n := 1 to 5 do x := x + v[n];
  writeln(x:8:4, v[3]:8:4);
  x := 1; y := 1;
  for n := 1 to 10 do begin y := y / n; x := x + y end;
  writeln(x:10:5);
  { Newton's square root of 10 }
  x := 10; y := 1;
  for n := 1 to 8 do y := (y + x / y) / 2;
  writeln(y:10:5, round(y * y):4);
  { a zero difference, a tiny value and a large one }
  x := 0.1; y := x * 3 - 0.3;
  writeln(ord(abs(y) < 1e-6):2, 1e-20:8:3, 12345.5:9:1, -9876.25:9:2)
end.
