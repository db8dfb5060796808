program realrange(input, output);
{ READ of a real beyond the largest one (it rounds up past it): run-time
  error 106 after the first number was written. }
var x: real;
begin
  read(x); writeln(x);
  read(x); writeln(x)
end.
