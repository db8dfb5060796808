program strings(output);
{ Strings as packed arrays of char: assignment from literals, from string
  constants and from strings of the same length with other bounds, the six
  comparisons, WRITE with and without a width, strings as value and VAR
  parameters, in records and arrays, character access, a sort of names.
  Strings of one length with other bounds: string_bounds. }
const greeting = 'Hello, Pascal';
      blank8 = '        ';
type name8 = packed array [1..8] of char;
     word13 = packed array [1..13] of char;
     person = record
       nick: name8;
       age: integer
     end;
var a, b: name8;
    g: word13;
    people: array [1..5] of person;
    tmp: person;
    i, j: integer;
    c: char;

procedure upper(var s: name8);
var k: integer;
begin
  for k := 1 to 8 do
    if (s[k] >= 'a') and (s[k] <= 'z') then s[k] := chr(ord(s[k]) - ord('a') + ord('A'))
end;

function count(s: name8; ch: char): integer;
var k, m: integer;
begin
  m := 0;
  for k := 1 to 8 do if s[k] = ch then m := m + 1;
  count := m
end;

procedure rev(s: name8; var r: name8);
var k: integer;
begin
  for k := 1 to 8 do r[9 - k] := s[k]
end;

procedure cmp(x, y: name8);
begin
  writeln(x, ' ', y, ord(x < y):2, ord(x <= y):2, ord(x = y):2, ord(x <> y):2, ord(x > y):2, ord(x >= y):2)
end;

begin
  g := greeting;
  writeln(g);
  writeln(g:15, '|', 'abc':5, '|', 'x':3, '|');
  a := 'pascal  '; b := a;
  writeln(a, '|', b, '|');
  upper(b);
  writeln(a, '|', b, '|', count(a, 'a'):2, count(b, 'a'):2);
  rev(a, b); writeln(b, '|');
  b := blank8; writeln('[', b, ']');
  cmp('apple   ', 'apricot '); cmp('same    ', 'same    '); cmp('zebra   ', 'Zebra   ');
  cmp('abc     ', 'abcd    '); cmp('        ', 'a       ');
  writeln(ord(a = 'pascal  '):2, ord('pascal  ' = a):2, ord(greeting = g):2, ord(g > 'Hello, Pascak'):2);
  { build a string one character at a time }
  for i := 1 to 8 do a[i] := chr(ord('a') + (i * 3) mod 26);
  writeln(a);
  { records holding strings, sorted by name }
  people[1].nick := 'wirth   '; people[1].age := 90;
  people[2].nick := 'hoare   '; people[2].age := 89;
  people[3].nick := 'dijkstra'; people[3].age := 72;
  people[4].nick := 'knuth   '; people[4].age := 86;
  people[5].nick := 'backus  '; people[5].age := 82;
  for i := 1 to 4 do
    for j := i + 1 to 5 do
      if people[j].nick < people[i].nick then begin
        tmp := people[i]; people[i] := people[j]; people[j] := tmp
      end;
  for i := 1 to 5 do writeln(people[i].nick, people[i].age:4);
  c := people[3].nick[1];
  writeln(c, people[5].nick[5], people[1].nick[8], '|')
end.
