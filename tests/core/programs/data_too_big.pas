program p;
var
  a: array[1..20000] of integer;
  b: array[1..20000] of integer;
  i: integer;
begin
end.
