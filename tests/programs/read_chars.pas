program readchars(input, output);
{ READ of characters across line ends (a line end reads as a blank), an
  integer followed by a blank, READLN with an argument, lines of blanks,
  tabs and empty lines counted with EOLN and EOF. }
var c: char; i, n: integer;
begin
  for i := 1 to 7 do begin read(c); write(ord(c):4) end;
  writeln;
  readln;
  read(n); read(c); writeln(n:4, ord(c):4);
  readln(n); writeln(n:4);
  while not eof do begin
    n := 0;
    while not eoln do begin read(c); n := n + 1 end;
    readln; write(n:3)
  end;
  writeln
end.
