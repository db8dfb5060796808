program p;
type
  cell = record n: integer; f: text end;
  shape = record
    k: integer;
    case b: boolean of
      true: (x: integer);
      false: (g: file of char)
  end;
  plain = record n: integer; c: char end;
procedure pa;
var t: array[1..2] of text;
begin
end;
procedure pb;
var c: array[1..2] of cell;
begin
end;
procedure pv;
var s: shape;
begin
end;
procedure pn;
var r: plain; q: ^cell; z: array[1..3] of integer;
begin
end;
begin
end.
