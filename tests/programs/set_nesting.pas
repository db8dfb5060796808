program setnesting(output);
{ Set values inside set values: constructor elements that test membership
  in another set, call a function that builds sets of its own, or hold a
  constructor themselves; a set operand whose other operand calls such a
  function; IN with a set computed by a function. }
type small = set of 0..15;
var a, b, c: small;
    i: integer;

procedure show(s: small);
var k: integer;
begin
  write('[');
  for k := 0 to 15 do if k in s then write(' ', k:1);
  writeln(' ]')
end;

function count(s: small): integer;
var k, n: integer;
begin
  n := 0;
  for k := 0 to 15 do if k in [k] * s then n := n + 1;
  count := n
end;

function spread(k: integer): integer;
var t: small;
begin
  t := [k, k + 1, k + 2] - [k + 1];
  spread := count(t) + k
end;

begin
  a := [1, 3, 5]; b := [2, 3];
  c := [ord(3 in a), 4 + ord(2 in b), 10 + ord(9 in a)];
  show(c);
  c := [count(a), spread(6), 15];
  show(c);
  c := [1, 2] + [count([4, 5, 6]) .. spread(8)];
  show(c);
  c := a * [1 .. count(a + b) + 1];
  show(c);
  c := [];
  for i := 0 to 7 do c := c + [i * 2 - ord(i in a)];
  show(c);
  writeln(ord(count(a) in [1, 2, 3]):2, ord(spread(2) in a + [4]):2, ord([ord(1 in a)] = [1]):2)
end.
