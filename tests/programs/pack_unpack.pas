program packunpack(output);
{ PACK and UNPACK (ISO 7185 6.6.5.4): arrays of integers, of chars, of an
  enumeration and of records, index types of integers, chars and an
  enumeration, the start index at both ends of the room it has, and a
  packed array of char written as a string. }
type colour = (red, green, blue, cyan, magenta);
     point = record x, y: integer end;
var a: array [1..10] of integer;
    z: packed array [1..4] of integer;
    letters: array ['a'..'h'] of char;
    word: packed array [1..3] of char;
    shades: array [colour] of integer;
    pair: packed array [0..1] of integer;
    points: array [-2..2] of point;
    two: packed array [1..2] of point;
    i: integer;
    c: char;
    k: colour;
begin
  for i := 1 to 10 do a[i] := i * i;
  pack(a, 3, z);
  for i := 1 to 4 do write(z[i]:4);
  writeln;
  pack(a, 7, z);
  for i := 1 to 4 do write(z[i]:4);
  writeln;
  for i := 1 to 4 do z[i] := -i;
  unpack(z, a, 1);
  unpack(z, a, 7);
  for i := 1 to 10 do write(a[i]:4);
  writeln;
  for c := 'a' to 'h' do letters[c] := chr(ord(c) - ord('a') + ord('A'));
  pack(letters, 'c', word);
  writeln(word);
  word := 'xyz';
  unpack(word, letters, 'f');
  for c := 'a' to 'h' do write(letters[c]);
  writeln;
  for k := red to magenta do shades[k] := 10 * ord(k);
  pack(shades, blue, pair);
  writeln(pair[0]:4, pair[1]:4);
  pair[0] := 7; pair[1] := 8;
  unpack(pair, shades, cyan);
  for k := red to magenta do write(shades[k]:4);
  writeln;
  for i := -2 to 2 do begin points[i].x := i; points[i].y := i * i end;
  pack(points, 0, two);
  writeln(two[1].x:4, two[1].y:4, two[2].x:4, two[2].y:4);
  two[1].x := 100; two[2].y := 200;
  unpack(two, points, -2);
  for i := -2 to 2 do write(points[i].x:4, points[i].y:4);
  writeln
end.
