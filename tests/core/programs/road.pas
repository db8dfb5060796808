program p;
var i: integer;
begin
  i := 2; writeln(i)
end.
