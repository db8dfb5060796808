program declarations(input, output);
const limit = 10; greeting = 'hello'; ratio = 1.5; small = -2.5;
type colour = (red, green, blue);
     cell = record key: integer; next: ^cell; f: text end;
     row = array [1..limit] of char;
var c: char; i: integer; r: real; b: boolean; k: colour; p: ^cell;
    s: set of char; line: row; t: text; data: file of integer; cells: array [0..3] of cell;
procedure outer(x: integer; var y: real; q: colour);
var local: integer; f: text;
  function inner(z: real): real;
  var w: row;
  begin
  end;
begin
end;
function count(n: integer): integer;
begin
end;
begin
end.
