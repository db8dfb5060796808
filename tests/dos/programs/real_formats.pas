program realformats(output);
{ WRITE of random reals made from their bits (normal and denormal, both
  signs, every exponent), of exact powers of two whose tenth or eleventh
  digit is a tie, of zeros and of values that round up to a new digit, in
  the floating-point form with widths 1 to 20 and in fixed point with 1 to
  12 decimals: the library must print what run86 prints. }
type bits = record case boolean of
       true: (r: real);
       false: (lo, hi: integer)
     end;
var x: bits; k, e: integer; y: real;
function word16: integer;
begin word16 := (rand - 16384) * 2 + rand mod 2 end;
begin
  for k := 1 to 400 do begin
    e := rand mod 255;
    x.lo := word16;
    if rand mod 2 = 0 then x.hi := e * 128 + rand mod 128
    else x.hi := (-32767 - 1) + e * 128 + rand mod 128;
    write(x.r:k mod 21);
    if e < 140 then write(x.r:1:1 + k mod 12);
    writeln
  end;
  y := 1;
  for k := 1 to 40 do begin
    y := y / 2;
    writeln(y, y:20, y:1:12, -y:3:1)
  end;
  y := 1;
  for k := 1 to 38 do begin
    y := y * 10;
    writeln(y:1:1, y, (y - 1):1:3, y:9)
  end;
  writeln(0.0, -0.0:1:2, 0.0:8, 9.9999999:1:1, 0.95:1:1, 0.05:1:1, 0.04:1:1);
  writeln(999999.5:1:0, 9.5e-5, 9.99999e-5:10, -9.9999999e30:12, 1.5:0:3);
  writeln(2.5:1:0, 0.5:1:0, 1.25:1:1, 1.35:1:1, 123.456:-5:2, 1e-5:1:3)
end.
