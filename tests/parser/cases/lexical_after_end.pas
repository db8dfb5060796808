program p;
begin
end. 99999
