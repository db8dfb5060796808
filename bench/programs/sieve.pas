program sieve(output);
var flags: array [0..8190] of boolean;
    i, k, count, pass: integer;
begin
  for pass := 1 to 300 do
  begin
    count := 0;
    for i := 0 to 8190 do flags[i] := true;
    for i := 0 to 8190 do
      if flags[i] then
      begin
        k := i + i + 3;
        while k <= 8190 do
        begin
          flags[k] := false;
          k := k + i + i + 3
        end;
        count := count + 1
      end
  end;
  writeln(count)
end.
