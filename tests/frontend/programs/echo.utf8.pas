program echo(input, output);
{ copies its input, and counts the letters ก }
var c: char;
    count: integer;
begin
  count := 0;
  while not eof do
    if eoln then begin readln; writeln end
    else begin
      read(c);
      if c = 'ก' then count := count + 1;
      write(c)
    end;
  writeln('ก: ', count : 1)
end.
