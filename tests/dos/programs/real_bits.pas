program realbits(output);
{ Random reals, normal and denormal, made from their bits through a variant
  record, added, subtracted, multiplied, divided and compared: the bits of
  every result are written, so that the library's arithmetic must round
  exactly as run86's does (to the nearest single-precision value). The
  exponents are chosen so that no result overflows. }
type bits = record case boolean of
       true: (r: real);
       false: (lo, hi: integer)
     end;
var a, b, c: bits; k, op, ea, eb, t: integer; sum: integer;
function word16: integer;
begin word16 := (rand - 16384) * 2 + rand mod 2 end;
procedure make(var x: bits; e: integer);
begin
  if e < 0 then e := 0;
  if e > 254 then e := 254;
  x.lo := word16;
  if rand mod 2 = 0 then x.hi := e * 128 + rand mod 128
  else x.hi := (-32767 - 1) + e * 128 + rand mod 128
end;
begin
  sum := 0;
  for k := 1 to 3000 do begin
    op := k mod 4;
    ea := 1 + rand mod 252;
    t := rand mod 276 - 26;
    if op = 0 then eb := ea - (rand mod 30)
    else if op = 1 then eb := ea + (rand mod 30) - 15
    else if op = 2 then eb := t - ea + 127
    else eb := ea - t + 127;
    make(a, ea); make(b, eb);
    if (k mod 97 = 0) and (op < 2) then b.hi := a.hi;
    if (k mod 89 = 0) and (op < 2) then begin b.lo := a.lo; b.hi := a.hi end;
    if op = 0 then c.r := a.r + b.r
    else if op = 1 then c.r := a.r - b.r
    else if op = 2 then c.r := a.r * b.r
    else if (b.lo <> 0) or (b.hi <> 0) and (b.hi <> -32767 - 1) then c.r := a.r / b.r;
    writeln(op:2, a.hi:7, a.lo:7, b.hi:7, b.lo:7, c.hi:7, c.lo:7);
    sum := (sum + c.hi) mod 1000 + (c.lo mod 1000);
    if a.r < b.r then sum := sum + 1;
    if a.r = b.r then sum := sum + 2
  end;
  writeln(sum)
end.
