program p;
procedure q(a: integer; r: real);
var
  f: text;
  x: integer;
begin
end;
function g: real;
var rec: record n: integer; f: text end;  { a local record holding a text is cleared too }
begin
end;
function h(var v: integer): integer;
begin
end;
begin
end.
