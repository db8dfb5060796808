program disposeuntagged(output);
{ DISPOSE without the tag values that NEW was given: run-time error 204 in
  line 12. }
type figure = record
       case kind: boolean of
         true: (radius: integer);
         false: (side: integer)
     end;
var f, g: ^figure;
begin
  new(f, true); new(g);
  dispose(f)
end.
