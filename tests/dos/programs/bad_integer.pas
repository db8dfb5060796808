program badinteger(input, output);
{ READ of an integer stops at the first character that is not a digit;
  the next READ finds a letter where a number must start: run-time error
  106 after the first number was written. }
var i: integer;
begin
  read(i); writeln(i);
  read(i); writeln(i)
end.
