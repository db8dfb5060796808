program int16(output);
{ Expected output by hand: integers are 16 bits here, so MAXINT is 32767
  and every operation wraps around modulo 65536, also inside an
  expression; MOD gives the remainder with the sign of the dividend and
  accepts a negative divisor. ISO mode of Free Pascal has 32-bit integers
  and the ISO MOD (never negative, error for a divisor below 1). }
var i, j, k: integer;
begin
  writeln(maxint:7, -maxint:7);
  i := maxint; i := i + 1;
  writeln(i:7);
  i := -maxint - 1;
  writeln(i:7, i - 1:7, abs(i):7, -i:7);
  writeln(succ(maxint):7, pred(-maxint):7);
  i := 300; j := 200;
  writeln(i * i:7, j * j:7, sqr(256):7, sqr(j):7);
  i := 30000; j := 30000;
  writeln((i + j) div 2:7, (i + j) mod 1000:7, i + j - i:7);
  k := -32767 - 1;
  writeln(k * (-1):7, k div 2:7, k mod 10:7);
  i := -17; j := 5;
  writeln(i mod j:7, i mod (-j):7, 17 mod (-5):7, -17 mod 5:7, (-17) mod 5:7);
  writeln(-7 mod 2:7, (-7) mod 2:7, -1 mod 3:7, (-1) mod 3:7, (-6) mod 3:7)
end.
