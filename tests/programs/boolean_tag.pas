program booleantag(output);
{ A variant part whose tag type is BOOLEAN, with the case constants TRUE
  and FALSE, with a tag field and without one. }
type number = record
       case exact: boolean of
         true: (i: integer);
         false: (r: real)
     end;
     pair = record
       case boolean of
         false: (a, b: char);
         true: (n: integer)
     end;
var x, y: number;
    p: pair;

procedure show(v: number);
begin
  if v.exact then writeln('exact', v.i:6) else writeln('approx', v.r:8:3)
end;

begin
  x.exact := true; x.i := 12;
  y.exact := false; y.r := 2.5;
  show(x); show(y);
  y := x; y.i := y.i + 1; show(y);
  p.a := 'o'; p.b := 'k';
  writeln(p.a, p.b)
end.
