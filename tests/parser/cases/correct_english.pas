program sample(input, output);
const
  limit = 10;
  name = 'abc';
  neg = -2.5;
type
  color = (red, green, blue);
  small = 1..limit;
  vec = array [1..10] of integer;
  grid = packed array [1..2, 1..3] of char;
  rec = record
    a: integer;
    case tag: boolean of
      true: (b: char);
      false: (c: real)
  end;
  link = ^rec;
  bits = set of small;
  numbers = file of integer;
var
  i, j: integer;
  v: vec;
  r: rec;
  p: link;
  s: bits;
  hue: color;
procedure show(n: integer; var m: integer); forward;
function twice(n: integer): integer;
begin
  twice := n * 2
end;
procedure show;
begin
  m := n + 1
end;
begin
  i := 0; ;
  j := twice(3) div 2 mod 5;
  if (i < j) and not (i = 5) or false then
    if i >= 1 then i := 1 else i := 2;
  while i <= limit do i := i + 1;
  repeat i := i - 1 until i <> 0;
  for i := 1 to 10 do v[i] := i;
  for i := 10 downto 1 do ;
  case i of
    1, 2: j := 0;
    3: begin j := 1; hue := red end
  end;
  with r do a := 3;
  r.a := v[2] * (j + 1) div 2;
  if r.a / 2 > 1.5 then r.a := 0;
  new(p);
  p^.a := -1;
  s := [1, 3..5];
  s := [];
  if 3 in s then writeln('in', i:4, 1.5:6:2);
  show(i, j);
  if p = nil then p := nil
end.
