program empty(output);
begin
end.
