program realfunctions(output);
{ SQRT, EXP, LN, SIN, COS and ARCTAN of random reals made from their bits
  (exponents from tiny to large, both signs where the function takes
  them), of zeros and of exact values: the bits of every result must be
  those run86 gives, and EXP of a large number is run-time error 205. }
type bits = record case boolean of
       true: (r: real);
       false: (lo, hi: integer)
     end;
var x, y: bits; k, e: integer;
function word16: integer;
begin word16 := (rand - 16384) * 2 + rand mod 2 end;
procedure show(v: real);
begin y.r := v; write(y.hi:7, y.lo:7) end;
begin
  for k := 1 to 600 do begin
    e := 100 + rand mod 50;
    x.lo := word16;
    x.hi := e * 128 + rand mod 128;
    show(sqrt(x.r)); show(ln(x.r)); show(arctan(x.r)); show(arctan(-x.r));
    if e < 134 then begin show(sin(x.r)); show(cos(-x.r)); show(exp(x.r)); show(exp(-x.r)) end;
    writeln
  end;
  show(sqrt(0.0)); show(sin(0.0)); show(cos(0.0)); show(exp(0.0)); show(ln(1.0)); show(arctan(0.0));
  writeln;
  show(exp(88.7)); writeln;
  show(exp(88.8))
end.
