program twice;
{ DISPOSE of a block already given back: run-time error 204 in line 10 }
type p = ^integer;
var a, b: p;
begin
  new(a); new(b);
  a^ := 7;
  writeln(a^);
  dispose(a);
  dispose(a)
end.
