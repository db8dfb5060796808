program broken;
const a = undeclared;
var i: integer;
begin
end.
