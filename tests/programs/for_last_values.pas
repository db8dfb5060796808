program forlastvalues(output);
{ FOR loops whose control variable reaches the last value of its type end
  after the pass with that value: INTEGER TO 32767 and DOWNTO -32768, CHAR
  TO chr(255) and DOWNTO chr(0), an enumeration TO its last constant and
  DOWNTO its first, subranges TO their upper bound and DOWNTO their lower
  one, and BOOLEAN both ways. Each line gives the number of passes and a
  sum of the values the body saw. }
type colour = (red, green, blue);
     top = 32764..32767;
     small = -3..4;
var i, n, sum: integer;
    c: char;
    e: colour;
    t: top;
    s: small;
    b: boolean;
begin
  n := 0; sum := 0;
  for i := 32765 to 32767 do begin n := n + 1; sum := sum + (i - 32760) end;
  writeln(n:4, sum:6);
  n := 0; sum := 0;
  for i := -32766 downto -32767 - 1 do begin n := n + 1; sum := sum + (i + 32767) end;
  writeln(n:4, sum:6);
  n := 0; sum := 0;
  for i := 32767 to 32767 do n := n + 1;
  writeln(n:4);
  n := 0; sum := 0;
  for c := chr(252) to chr(255) do begin n := n + 1; sum := sum + ord(c) - 250 end;
  writeln(n:4, sum:6);
  n := 0; sum := 0;
  for c := chr(2) downto chr(0) do begin n := n + 1; sum := sum + ord(c) end;
  writeln(n:4, sum:6);
  n := 0; sum := 0;
  for e := red to blue do begin n := n + 1; sum := sum + ord(e) end;
  for e := blue downto red do begin n := n + 1; sum := sum + 10 * ord(e) end;
  writeln(n:4, sum:6);
  n := 0; sum := 0;
  for t := 32765 to 32767 do begin n := n + 1; sum := sum + (t - 32760) end;
  for t := 32766 downto 32764 do begin n := n + 1; sum := sum + 10 * (t - 32760) end;
  writeln(n:4, sum:6);
  n := 0; sum := 0;
  for s := 2 to 4 do begin n := n + 1; sum := sum + s end;
  for s := 0 downto -3 do begin n := n + 1; sum := sum + 10 * s end;
  writeln(n:4, sum:6);
  n := 0;
  for b := false to true do n := n + 1;
  for b := true downto false do n := n + 10;
  writeln(n:4)
end.
