program readreals(input, output);
{ READ of reals: short and long decimal numbers with and without a point
  and an exponent, signs, ties between two reals, the largest real,
  denormals and numbers that round to zero, more digits than are kept:
  the bits of each value read (through a variant record) must be those
  that run86 reads. }
type bits = record case boolean of
       true: (r: real);
       false: (lo, hi: integer)
     end;
var x: bits; n: integer;
begin
  n := 0;
  while not eof do begin
    while not eoln do begin
      read(x.r); n := n + 1;
      writeln(n:4, x.hi:7, x.lo:7)
    end;
    readln
  end
end.
