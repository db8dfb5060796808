program p;
var abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz0123456789: integer;
procedure qabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz0123(x: integer);
begin
end;
begin
end.
