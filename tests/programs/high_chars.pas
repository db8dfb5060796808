program highchars(output);
{ Characters with codes 128 to 255 (the Thai letters of TIS-620 among
  them): literals, ORD and CHR, comparisons, CASE labels, sets of char,
  and strings that contain them, compared and sorted in the same order
  as their characters. }
const ko = '¡';
      khai = '¢';
type name3 = packed array [1..3] of char;
var c, d: char;
    a, b: name3;
    s: set of char;
    i, j, n: integer;
    list: array [1..4] of name3;
    t: name3;
begin
  c := ko; d := 'z';
  writeln(ord(c):4, ord(khai):4, ord(chr(255)):4, ord(succ(c)):4, ord(pred(chr(128))):4);
  writeln(ord(c > d):2, ord(c < d):2, ord(khai > ko):2, ord(chr(200) >= chr(128)):2, ord(chr(127) < chr(128)):2);
  n := 0;
  for i := 120 to 135 do
    case chr(i) of
      'x', 'y': n := n + 1;
      '', '„': n := n + 100
    end;
  writeln(n:5);
  s := [chr(161)..chr(206), 'a'..'z'];
  n := 0;
  for i := 0 to 255 do if chr(i) in s then n := n + 1;
  writeln(n:5, ord(ko in s):2, ord(chr(207) in s):2, ord(chr(255) in s + [chr(255)]):2);
  { strings order as their characters do }
  a := '¡ab'; b := 'zab';
  writeln(ord(a < b):2, ord(a > b):2, ord(a = b):2, ord(a >= b):2);
  a[1] := chr(200); b[1] := chr(100);
  writeln(ord(a > b):2, ord(a[1] > b[1]):2);
  list[1] := 'abc'; list[2] := '¢xy'; list[3] := '¡ab'; list[4] := 'Abc';
  for i := 1 to 3 do
    for j := i + 1 to 4 do
      if list[j] < list[i] then begin t := list[i]; list[i] := list[j]; list[j] := t end;
  for i := 1 to 4 do begin
    for j := 1 to 3 do write(ord(list[i][j]):4);
    writeln
  end
end.
