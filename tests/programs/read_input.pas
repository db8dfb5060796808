program readinput(input, output);
{ Reading the standard input: READ of integers (signs, blanks and line
  ends before them) and reals, READLN, READ of characters, EOLN and EOF
  without a file argument, the buffer variable input^, a count of lines,
  words and characters. }
var n, i, v, sum, lines, words, chars: integer;
    x, y: real;
    c: char;
    inword: boolean;
begin
  read(n);
  sum := 0;
  for i := 1 to n do begin read(v); sum := sum + v; write(v:5) end;
  writeln(sum:6);
  readln;
  read(x, y);
  readln;
  writeln(x:8:3, y:8:3, x * y:9:3);
  write('next: ', input^);
  writeln;
  lines := 0; words := 0; chars := 0;
  while not eof do begin
    lines := lines + 1;
    inword := false;
    write(lines:2, ' ');
    while not eoln do begin
      read(c);
      chars := chars + 1;
      if c = ' ' then inword := false
      else begin
        if not inword then words := words + 1;
        inword := true;
        write(c)
      end
    end;
    readln;
    writeln
  end;
  writeln(lines:4, words:4, chars:4)
end.
