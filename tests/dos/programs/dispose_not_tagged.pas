program disposenottagged(output);
{ DISPOSE with tag values of a pointer that NEW gave without them:
  run-time error 204 in line 12. }
type figure = record
       case kind: boolean of
         true: (radius: integer);
         false: (side: integer)
     end;
var f: ^figure;
begin
  new(f);
  dispose(f, false)
end.
