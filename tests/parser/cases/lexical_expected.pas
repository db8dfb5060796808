program p;
const c = 1 99999;
begin
end.
