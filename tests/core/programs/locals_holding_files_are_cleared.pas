program p;  { every local holding a file at any depth is cleared, not only a local file itself }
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
var t: array[1..2] of text;  { a local array of text is cleared }
begin
end;
procedure pb;
var c: array[1..2] of cell;  { a local array of records holding a text is cleared }
begin
end;
procedure pv;
var s: shape;  { a local record with a file in a variant is cleared }
begin
end;
procedure pn;
var r: plain; q: ^cell; z: array[1..3] of integer;  { no file inside: not cleared }
begin
end;
begin
end.
