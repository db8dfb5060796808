program realliterals(output);
{ Real literals and real constants keep all the precision of single
  precision: about eight significant digits pass from the literal to the
  value, written here with as many digits as both precisions agree on. }
const big = 1234567.8; tiny = 0.12345678; pi = 3.14159265;
var x: real;
begin
  x := 1234567.8;
  writeln(x:11:1, big:11:1, 1234567.8:11:1, -big:12:1);
  writeln(tiny:12:8, 0.12345678:12:8, pi:11:7, 3.14159265:11:7);
  writeln(round(x - 1234560.0):4, round(big - 1234567.0):4, trunc(tiny * 1e4):6);
  x := 8388607.5;
  writeln(x:11:1, 65535.99:10:2, 1.0000001:10:7)
end.
