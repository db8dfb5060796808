program p(output);
var i: integer;
begin
  i := 2; writeln(i)
end.
