program strings(output);
{ String comparison: sorting eight-letter words by insertion, again and
  again, with comparisons and assignments of packed character arrays. }
const n = 40;
type word = packed array [1..8] of char;
var words: array [1..n] of word;
    key: word;
    i, j, pass, seed, check: integer;
    moved: boolean;
begin
  check := 0;
  for pass := 1 to 7500 do
  begin
    seed := pass mod 1000;
    for i := 1 to n do
    begin
      key := 'aaaaaaaa';
      for j := 1 to 8 do
      begin
        seed := (seed * 25 + 13) mod 1024;
        if seed mod 3 = 0 then key[j] := chr(ord('a') + seed mod 26)
      end;
      words[i] := key
    end;
    for i := 2 to n do
    begin
      key := words[i];
      j := i - 1;
      moved := true;
      while moved do
        if j < 1 then moved := false
        else if words[j] > key then
        begin
          words[j + 1] := words[j];
          j := j - 1
        end
        else moved := false;
      words[j + 1] := key
    end;
    for i := 1 to n - 1 do
      if words[i] <= words[i + 1] then check := (check + i) mod 10000;
    check := (check + ord(words[pass mod n + 1][pass mod 8 + 1])) mod 10000
  end;
  writeln(check, ' ', words[1], ' ', words[n])
end.
