program textedges(output);
{ Expected output by hand: a last line without a line end still ends with
  one (EOLN true, then EOF after READLN), the buffer variable is a blank
  at a line end, an empty file is at its end at once (EOLN true there
  too), reading an integer stops at the first letter, PAGE writes a form
  feed, to OUTPUT and to a file, and PUT writes output^ (PUT alone too).
  Free Pascal's ISO mode writes the form feed of PAGE(f) to OUTPUT, ends
  a file at its last character, shows a line end in f^ and loses text
  written before PUT(output). }
var f: text;
    c: char;
    i, n: integer;
begin
  assign(f, 'conf_e.txt');
  rewrite(f);
  write(f, 'ab');
  page(f);
  write(f, 'cd');
  close(f);
  reset(f);
  n := 0;
  while not eoln(f) do begin read(f, c); write(ord(c):4); n := n + 1 end;
  writeln(n:3);
  write('[', f^, ']', ord(eoln(f)):2, ord(eof(f)):2);
  readln(f);
  writeln(ord(eof(f)):2, ord(eoln(f)):2);
  close(f);
  rewrite(f); close(f); reset(f);
  writeln(ord(eof(f)):2, ord(eoln(f)):2);
  close(f);
  rewrite(f); writeln(f, '12abc 7'); close(f);
  reset(f); read(f, i); read(f, c); writeln(i:4, c);
  while not eoln(f) do begin read(f, c); write(c) end;
  writeln;
  close(f);
  page;
  writeln('after page');
  output^ := 'P'; put(output);
  output^ := 'Q'; put;
  writeln
end.
