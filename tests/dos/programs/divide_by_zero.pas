program d;
var i, j: integer;
begin
  i := 5; j := 0;
  writeln('before');
  writeln(i div j)
end.
