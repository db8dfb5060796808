program scopes(output);
{ Scopes: a local variable, a parameter, a constant and a type hiding
  names of the enclosing blocks, a routine hiding a standard function,
  enumeration constants local to a routine, a variable named like a
  standard type, and names reused by sibling routines. }
const k = 10;
type t = integer;
var x, y: integer;
    integer2: t;

function abs(v: integer): integer;
begin
  { hides the standard ABS in the whole program }
  if v < 0 then abs := v * (-100) else abs := v * 100
end;

procedure first;
var x: integer;
begin
  x := 1; y := y + x;
  writeln('first', x:4, y:4, k:4)
end;

procedure second(y: integer);
const k = 20;
var x: char;
begin
  x := 'c';
  writeln('second ', x, y:4, k:4)
end;

procedure third;
type t = char;
     colour = (red, green, blue);
var c: colour;
    v: t;
    real: integer;

  procedure inner;
  var k: boolean;
  begin
    k := c = blue;
    writeln('inner', ord(k):2, ord(c):2, real:4)
  end;

begin
  v := 'v'; c := green; real := 7;
  writeln('third ', v, ord(c):2);
  inner; c := blue; inner
end;

procedure fourth;
var x: integer;
begin
  { a sibling's name again, with another meaning }
  x := k * 2;
  writeln('fourth', x:4)
end;

begin
  x := 5; y := 6; integer2 := abs(-3);
  first; second(x); third; fourth;
  writeln('main', x:4, y:4, k:4, integer2:5, abs(2):5)
end.
