program p;
begin
  then
end.
