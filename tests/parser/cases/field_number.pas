program p;
var r: record a: integer end;
begin
  r.1 := 0
end.
