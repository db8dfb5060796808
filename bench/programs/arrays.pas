program arrays(output);
{ Nested loops over two-dimensional arrays: repeated matrix products. }
const n = 24;
type matrix = array [1..n, 1..n] of integer;
var a, b, c: matrix;
    i, j, k, pass, sum, check: integer;
begin
  for i := 1 to n do
    for j := 1 to n do
    begin
      a[i, j] := (i + j) mod 7;
      b[i, j] := (i * j) mod 5
    end;
  for pass := 1 to 600 do
  begin
    for i := 1 to n do
      for j := 1 to n do
      begin
        sum := 0;
        for k := 1 to n do
          sum := sum + a[i, k] * b[k, j];
        c[i, j] := sum mod 100
      end;
    for i := 1 to n do
      for j := 1 to n do
        a[i, j] := (c[i, j] + pass) mod 7
  end;
  check := 0;
  for i := 1 to n do
    for j := 1 to n do
      check := (check * 3 + c[i, j]) mod 10007;
  writeln(check)
end.
