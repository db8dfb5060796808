program greet(output);
{ English edition: Thai only in comments and strings, ส่วนนี้เป็นหมายเหตุ }
const greeting = 'สวัสดีครับ';
      initial = 'ก';
type name = packed array [1..10] of char;
var who: name;
    count: integer;
begin
end.
