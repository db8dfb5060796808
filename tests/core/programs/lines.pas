program p;

{ statement part }
begin
end.
