program procparams(output);
{ Procedural and functional parameters: global and nested routines passed
  as actual parameters, a formal routine passed on to another routine and
  through several levels, a formal routine called from a routine nested
  in the routine that holds it, a nested routine passed out and called
  while its own frame is deeper on the stack, functions with a real
  result, and Knuth's man-or-boy test. }
var calls: integer;

function sq(x: integer): integer;
begin
  sq := x * x
end;

function neg(x: integer): integer;
begin
  neg := -x
end;

function half(x: real): real;
begin
  half := x / 2
end;

procedure hello(n: integer);
begin
  write('hello', n:2, ' ')
end;

function apply(function f(x: integer): integer; v: integer): integer;
begin
  calls := calls + 1;
  apply := f(v)
end;

function twice(function f(x: integer): integer; v: integer): integer;
begin
  twice := apply(f, apply(f, v))
end;

function compose(function f(x: integer): integer; function g(x: integer): integer; v: integer): integer;
begin
  compose := f(g(v))
end;

procedure repeatn(procedure p(n: integer); times: integer);
var i: integer;

  procedure step(k: integer);
  begin
    { the formal routine of the enclosing routine, called from inside }
    p(k)
  end;

begin
  for i := 1 to times do step(i);
  writeln
end;

procedure levels(function f(x: integer): integer; depth: integer);

  procedure down(function h(x: integer): integer; d: integer);
  begin
    if d = 0 then write(h(depth):5) else down(h, d - 1)
  end;

begin
  down(f, depth)
end;

function integrate(function f(x: real): real; a, b: real; n: integer): real;
var s, h: real; i: integer;
begin
  h := (b - a) / n; s := 0;
  for i := 0 to n - 1 do s := s + f(a + (i + 0.5) * h);
  integrate := s * h
end;

function cube(x: real): real;
begin
  cube := x * x * x
end;

procedure scaled(k: integer);
var factor: integer;

  function mul(x: integer): integer;
  begin
    mul := x * factor
  end;

begin
  factor := k;
  write(apply(mul, 7):5, twice(mul, 1):5, compose(mul, sq, 3):5);
  writeln
end;

procedure counter(depth: integer; function f(x: integer): integer);
var base: integer;

  function plus(x: integer): integer;
  begin
    plus := x + base
  end;

begin
  base := depth * 100;
  if depth = 0 then write(f(1):6)
  else if depth = 3 then counter(depth - 1, plus)
  else counter(depth - 1, f)
end;

function a(k: integer; function x1: integer; function x2: integer; function x3: integer;
           function x4: integer; function x5: integer): integer;

  function b: integer;
  begin
    k := k - 1;
    b := a(k, b, x1, x2, x3, x4)
  end;

begin
  if k <= 0 then a := x4 + x5 else a := b
end;

function one: integer; begin one := 1 end;
function minusone: integer; begin minusone := -1 end;
function zero: integer; begin zero := 0 end;

begin
  calls := 0;
  writeln(apply(sq, 9):5, apply(neg, 9):5, twice(sq, 3):5, twice(neg, 5):5, calls:3);
  writeln(compose(sq, neg, 4):5, compose(neg, sq, 4):5, half(5):6:2);
  repeatn(hello, 3);
  levels(sq, 4); levels(neg, 2); writeln;
  writeln(integrate(cube, 0, 2, 100):8:3, integrate(half, 0, 4, 10):8:3);
  scaled(2); scaled(-3);
  counter(5, neg); counter(2, sq); writeln;
  writeln(a(10, one, minusone, minusone, one, zero):5)
end.
