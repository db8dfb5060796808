program textfiles(output);
{ Text files: ASSIGN, REWRITE, WRITE and WRITELN of every kind of item,
  CLOSE, RESET, READ of integers, reals and chars, READLN, EOLN and EOF
  loops, the buffer variable f^ with GET, two files open at once (a copy
  that changes the text), a file rewritten over an old one, and a file
  local to a procedure. A last line without a line end and PAGE:
  text_edges. }
var f, g: text;
    c: char;
    i, n, lines, chars: integer;
    x, sum: real;
    s: packed array [1..5] of char;

procedure dump(var t: text);
var ch: char;
begin
  reset(t);
  while not eof(t) do begin
    write('|');
    while not eoln(t) do begin read(t, ch); write(ch) end;
    readln(t);
    writeln('|')
  end
end;

procedure tally(name: char);
var h: text;
    k, total: integer;
begin
  assign(h, name);
  rewrite(h);
  for k := 1 to 5 do writeln(h, k * k:4);
  close(h);
  reset(h);
  total := 0;
  while not eof(h) do begin read(h, k); readln(h); total := total + k end;
  close(h);
  writeln('tally', total:5)
end;

begin
  assign(f, 'conf_a.txt');
  rewrite(f);
  writeln(f, 'first line');
  writeln(f, 12:4, -345:6, 7:3);
  writeln(f, 2.5:8:2, -0.125:8:3);
  s := 'abcde';
  write(f, s, ' ', s:7, 'x':3);
  writeln(f);
  writeln(f);
  writeln(f, 'last line');
  close(f);
  dump(f);
  close(f);
  { numbers read back }
  reset(f);
  readln(f);
  read(f, i, n); writeln(i:5, n:5);
  read(f, i); writeln(i:5);
  readln(f);
  read(f, x); sum := x; read(f, x); sum := sum + x;
  writeln(sum:8:3);
  close(f);
  { characters through f^ and GET }
  reset(f);
  write(f^);
  get(f); write(f^);
  get(f); get(f); write(f^);
  writeln;
  lines := 0; chars := 0;
  while not eof(f) do begin
    if eoln(f) then lines := lines + 1 else chars := chars + 1;
    get(f)
  end;
  writeln(lines:4, chars:4);
  close(f);
  { a copy that turns letters to upper case and numbers each line }
  reset(f);
  assign(g, 'conf_b.txt');
  rewrite(g);
  n := 0;
  while not eof(f) do begin
    n := n + 1;
    write(g, n:2, ': ');
    while not eoln(f) do begin
      read(f, c);
      if (c >= 'a') and (c <= 'z') then c := chr(ord(c) - 32);
      write(g, c)
    end;
    readln(f);
    writeln(g)
  end;
  close(f); close(g);
  dump(g);
  close(g);
  { rewriting replaces the old contents }
  rewrite(f);
  write(f, 'ab');
  writeln(f, 'cd');
  close(f);
  reset(f);
  while not eoln(f) do begin read(f, c); write(ord(c):4) end;
  writeln;
  close(f);
  tally('t')
end.
