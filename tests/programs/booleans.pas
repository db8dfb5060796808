program booleans(output);
{ Booleans: AND, OR, NOT, the six comparisons of booleans, truth tables,
  boolean variables, arrays, parameters and function results, a FOR loop
  and a CASE over BOOLEAN, ORD, SUCC and PRED. Booleans are written as
  their ordinal or through IF, never by WRITE itself (see formats). }
var a, b, c: boolean;
    t: array [1..4] of boolean;
    i, n: integer;

procedure show(x: boolean);
begin
  if x then write('T') else write('F')
end;

function implies(p, q: boolean): boolean;
begin
  implies := not p or q
end;

function between(x, lo, hi: integer): boolean;
begin
  between := (x >= lo) and (x <= hi)
end;

procedure flip(var x: boolean);
begin
  x := not x
end;

begin
  { truth tables, one line per pair }
  for a := false to true do
    for b := false to true do begin
      show(a); show(b); write(' ');
      show(a and b); show(a or b); show(not a); show(a = b); show(a <> b);
      show(a < b); show(a <= b); show(a > b); show(a >= b); show(implies(a, b));
      writeln
    end;
  { precedence: NOT binds tightest, AND before OR, relations last }
  a := true; b := false; c := true;
  show(not a or c); show(not (a or c)); show(a or b and c); show((a or b) and c);
  show(a and not b); show(b = false); show(not b = a); writeln;
  writeln(ord(false):2, ord(true):2, ord(succ(false)):2, ord(pred(true)):2);
  { booleans from comparisons, stored in an array }
  n := 0;
  for i := 1 to 4 do begin t[i] := odd(i * 3) or (i = 4); if t[i] then n := n + 1 end;
  for i := 1 to 4 do show(t[i]);
  writeln(n:3);
  show(between(5, 1, 10)); show(between(0, 1, 10)); show(between(10, 1, 10)); writeln;
  a := false; flip(a); show(a); flip(a); show(a); flip(t[2]); show(t[2]); writeln;
  { CASE over a boolean selector }
  for i := 1 to 3 do
    case i > 1 of
      true: write('big ');
      false: write('small ')
    end;
  writeln;
  { a boolean drives a WHILE loop }
  a := true; n := 1;
  while a do begin n := n * 2; a := n < 100 end;
  writeln(n:4);
  { boolean expressions as values }
  c := (3 < 4) = (5 < 6);
  show(c); show((1 > 2) <> (2 > 1)); show(false < true); show(true <= false); writeln
end.
