program kinds(input, output);
label 7;
const n = 3; r = -1.5; c = 'c'; s = 'ab'; m = n;
type color = (red, blue);
  sub = 'a'..'c';
  flags = set of boolean;
  tx = text;
  chars = file of char;
  link = ^cell;
  cell = record
    v: integer;
    case k: color of
      red: (x: real);
      blue: (p: link)
  end;
  grid = array [color, 1..2] of char;
var t: text;
  g: grid;
procedure outer(a: integer; var b: sub; procedure q(z: char); function f: color);
var l: flags;
  function inner(d: real): real;
  begin
  end;
begin
end;
begin
end.
