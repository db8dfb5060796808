program p;
const c = 1
var x: integer;
begin
end.
