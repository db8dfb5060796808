program p;
var x: integer;
begin
  repeat
    begin x := 1
  until x = 1
end.
