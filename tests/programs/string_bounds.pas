program stringbounds(output);
{ Expected output by hand: two strings of the same length are compatible
  whatever their index bounds (assignment, value parameter, comparison);
  Free Pascal refuses to assign one to the other. }
type s5a = packed array [1..5] of char;
     s5b = packed array [0..4] of char;
     s5c = packed array ['a'..'e'] of char;
var a: s5a; b: s5b; c: s5c;

procedure show(x: s5a);
begin
  writeln(x, '|')
end;

begin
  a := 'abcde';
  b := a; c := b;
  writeln(b, c, b[0], b[4], c['a'], c['e']);
  b[2] := 'X'; a := b;
  show(a); show(b); show(c);
  writeln(ord(a = b):2, ord(b = c):2, ord(c < b):2)
end.
