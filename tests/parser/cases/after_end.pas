program p;
begin
end.
x := 1;
