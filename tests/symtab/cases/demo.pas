program demo(input, output);
const limit = -5; rate = 2.5; star = '*'; greeting = 'hello'; top = limit;
type color = (red, green, blue);
     small = 1..10;
     colors = set of color;
     link = ^node;
     node = record value: integer; next: link end;
var v: array [small] of color;
    r: node;
    f: file of char;
    i: integer;
procedure calc(n: integer; var s: colors; procedure fp(k: char));
var x: small;
    c: char;
  function twice(a: integer): integer;
  begin
  end;
begin
end;
begin
end.
