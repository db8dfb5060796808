program p;
var ข: integer; b: char; ก: จำนวนเต็ม;
begin
end.
