program missingfile(output);
{ RESET of a file that does not exist: run-time error 101, naming it. }
var f: text;
begin
  writeln('before');
  assign(f, 'nofile.txt  ');
  reset(f);
  writeln('after')
end.
