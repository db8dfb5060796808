program integrate(output);
{ Real numbers, and a function passed as a parameter: the area under a
  curve by Simpson's rule.

  REAL numbers have single precision here: about seven decimal digits.
  "x : w : d" writes a real in fixed point, d digits after the point, in at
  least w columns; without ": d" it is written with an exponent. }
const
  pi = 3.1415927;

function square(x : real) : real;
begin
  square := x * x
end;

function pi_curve(x : real) : real;
{ The slope of 4 * arctan x: its area from 0 to 1 is 4 * arctan 1 = pi. }
begin
  pi_curve := 4 / (1 + x * x)
end;

function sine(x : real) : real;
{ A standard function cannot be passed itself; a function of our own can. }
begin
  sine := sin(x)
end;

function simpson(function f(x : real) : real; a, b : real;
                 n : integer) : real;
{ Cuts a..b into n strips (n even) and weighs the values at their edges
  1, 4, 2, 4, ..., 2, 4, 1. }
var
  h, sum : real;
  i : integer;
begin
  h := (b - a) / n;
  sum := f(a) + f(b);
  for i := 1 to n - 1 do
    if odd(i) then
      sum := sum + 4 * f(a + i * h)
    else
      sum := sum + 2 * f(a + i * h);
  simpson := sum * h / 3
end;

begin
  writeln('x * x from 0 to 1:     ', simpson(square, 0, 1, 10) : 10 : 5);
  writeln('4 / (1 + x * x), 0..1: ', simpson(pi_curve, 0, 1, 10) : 10 : 5);
  writeln('sin x from 0 to pi:    ', simpson(sine, 0, pi, 10) : 10 : 5);
  writeln('pi with an exponent:   ', pi)
end.
