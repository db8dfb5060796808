program primes(output);
{ Writes the prime numbers up to 100, found with the sieve of Eratosthenes. }
const limit = 100;
var sieve : array [2..limit] of boolean;
    i, j : integer;
begin
  for i := 2 to limit do sieve[i] := true;
  for i := 2 to limit do
    if sieve[i] then
    begin
      write(i : 4);
      j := i * i;
      while j <= limit do
      begin
        sieve[j] := false;
        j := j + i
      end
    end;
  writeln
end.
