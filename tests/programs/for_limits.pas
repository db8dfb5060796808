program forlimits(output);
{ FOR loops that run up to the ends of their types: integer loops to
  32766 and down to -32767 and a loop from 32767 down, char loops to
  chr(255) and down to chr(0), an enumeration loop to its last value, a
  subrange loop near its upper bound and a loop over BOOLEAN; each must
  stop after its last value. The loops to the very last values (TO 32767,
  DOWNTO -32768) are for_last_values's. }
type level = (low, middle, high);
     top = 32765..32767;
var i, n: integer;
    c: char;
    l: level;
    t: top;
    b: boolean;
begin
  n := 0;
  for i := 32760 to 32767 - 1 do n := n + 1;
  write(n:3);
  n := 0;
  for i := -32766 downto -32767 do n := n + 1;
  write(n:3);
  n := 0;
  for i := 32767 downto 32767 do n := n + 1;
  write(n:3);
  n := 0;
  for c := chr(250) to chr(255) do n := n + 1;
  write(n:3);
  n := 0;
  for c := chr(3) downto chr(0) do n := n + ord(c);
  write(n:3);
  n := 0;
  for l := low to high do n := n + ord(l) + 1;
  write(n:3);
  n := 0;
  for t := 32765 to 32766 do n := n + 1;
  write(n:3);
  n := 0;
  for b := false to true do n := n + 1;
  for b := true downto false do n := n + 10;
  writeln(n:3)
end.
