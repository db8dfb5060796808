program realliterals(output);
{ Expected output by hand: the compiler writes every real literal and real
  constant into the data segment as "dd" with the seven significant digits
  of the "%e" conversion (1234567.8 becomes 1.234568e+06), so a literal of
  eight digits reaches the program rounded to seven; Free Pascal keeps all
  that single precision holds. Worked out: 1234567.8 -> 1234568.0,
  0.12345678 -> 0.1234568 (the single nearest it, 0.12345680 to eight
  places), 3.14159265 -> 3.141593 (single 3.1415930), 8388607.5 ->
  8388608.0, 65535.99 stays, 1.0000001 -> 1.0000000. }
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
