program disposetags(output);
{ DISPOSE with other tag values than NEW was given: run-time error 204 in
  line 15, after a DISPOSE that gives the right ones. }
type shape = (circle, square);
     figure = record
       case kind: shape of
         circle: (radius: integer);
         square: (side: integer)
     end;
var f, g: ^figure;
begin
  new(f, circle); new(g, square);
  dispose(f, circle);
  writeln('given back');
  dispose(g, circle)
end.
