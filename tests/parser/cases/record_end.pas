program p;
type r = record a: integer ) ;
begin
end.
