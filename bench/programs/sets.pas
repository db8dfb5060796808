program sets(output);
{ Set operations: a sieve of Eratosthenes on a set of 0..255, repeated,
  with unions, differences, intersections and membership tests. }
type numbers = set of 0..255;
var primes, multiples, odd: numbers;
    i, k, pass, count: integer;
begin
  odd := [];
  for i := 0 to 127 do
    odd := odd + [2 * i + 1];
  for pass := 1 to 5000 do
  begin
    primes := [2..255];
    for i := 2 to 15 do
      if i in primes then
      begin
        multiples := [];
        k := i * i;
        while k <= 255 do
        begin
          multiples := multiples + [k];
          k := k + i
        end;
        primes := primes - multiples
      end;
    count := 0;
    for i := 0 to 255 do
      if i in primes * odd then count := count + 1
  end;
  writeln(count)
end.
