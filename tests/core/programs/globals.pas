program p;
const
  half = 1.5;
  ab = 'AB';
  big = 1e5;
var
  c: char;
  i: integer;
  r: real;
  t: text;
  a: array[1..10] of char;
begin
end.
