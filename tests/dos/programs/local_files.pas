program localfiles(output);
{ A local file variable opened by each call and never closed: every call
  finds a new variable at the place of the old one, whose file the library
  closes, so that the calls never run out of DOS files. }
var k, total: integer;
procedure count(n: integer);
var f: text; c: char; i: integer;
begin
  assign(f, 'local.txt');
  rewrite(f);
  for i := 1 to n do write(f, 'x');
  writeln(f);
  reset(f);
  i := 0;
  while not eoln(f) do begin read(f, c); i := i + 1 end;
  total := total + i
end;
begin
  total := 0;
  for k := 1 to 40 do count(k);
  writeln(total)
end.
