program p;
var x: integer;
begin
  x := 1 then;
  y := 2
end.
