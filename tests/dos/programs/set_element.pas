program s;
var s: set of 0..255; i: integer;
begin
  i := 300;
  writeln('x');
  s := [i]
end.
