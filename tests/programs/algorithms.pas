program algorithms(output);
{ Classic programs: quicksort and insertion sort on an array, binary
  search, the sieve of Eratosthenes on an array of booleans, matrix
  multiplication on two-dimensional arrays, Fibonacci numbers, the
  greatest common divisor by recursion, Ackermann's function, the towers
  of Hanoi and the eight queens. }
const n = 20;
type vector = array [1..n] of integer;
     matrix = array [1..3, 1..3] of integer;
var v, w: vector;
    i, j, k, seed, moves, solutions: integer;
    prime: array [2..200] of boolean;
    a, b, c: matrix;
    fib: array [0..22] of integer;
    col: array [1..8] of boolean;
    up: array [2..16] of boolean;
    down: array [-7..7] of boolean;
    place: array [1..8] of integer;
    first: array [1..8] of integer;

procedure quicksort(var x: vector; lo, hi: integer);
var i, j, pivot, t: integer;
begin
  i := lo; j := hi; pivot := x[(lo + hi) div 2];
  repeat
    while x[i] < pivot do i := i + 1;
    while pivot < x[j] do j := j - 1;
    if i <= j then begin t := x[i]; x[i] := x[j]; x[j] := t; i := i + 1; j := j - 1 end
  until i > j;
  if lo < j then quicksort(x, lo, j);
  if i < hi then quicksort(x, i, hi)
end;

procedure insertion(var x: vector);
var i, j, t: integer; done: boolean;
begin
  for i := 2 to n do begin
    t := x[i]; j := i - 1; done := false;
    while not done do
      if j < 1 then done := true
      else if x[j] <= t then done := true
      else begin x[j + 1] := x[j]; j := j - 1 end;
    x[j + 1] := t
  end
end;

function find(var x: vector; key: integer): integer;
var lo, hi, mid: integer;
begin
  lo := 1; hi := n; find := 0;
  while lo <= hi do begin
    mid := (lo + hi) div 2;
    if x[mid] = key then begin find := mid; lo := hi + 1 end
    else if x[mid] < key then lo := mid + 1
    else hi := mid - 1
  end
end;

function gcd(a, b: integer): integer;
begin
  if b = 0 then gcd := a else gcd := gcd(b, a mod b)
end;

function ack(m, n: integer): integer;
begin
  if m = 0 then ack := n + 1
  else if n = 0 then ack := ack(m - 1, 1)
  else ack := ack(m - 1, ack(m, n - 1))
end;

procedure hanoi(count: integer; from, via, onto: char);
begin
  if count > 0 then begin
    hanoi(count - 1, from, onto, via);
    moves := moves + 1;
    if count = 4 then write(from, onto, ' ');
    hanoi(count - 1, via, from, onto)
  end
end;

procedure queens(row: integer);
var c, r: integer;
begin
  for c := 1 to 8 do
    if col[c] and up[row + c] and down[row - c] then begin
      place[row] := c;
      if row = 8 then begin
        solutions := solutions + 1;
        if solutions = 1 then for r := 1 to 8 do first[r] := place[r]
      end
      else begin
        col[c] := false; up[row + c] := false; down[row - c] := false;
        queens(row + 1);
        col[c] := true; up[row + c] := true; down[row - c] := true
      end
    end
end;

begin
  seed := 7;
  for i := 1 to n do begin seed := (seed * 61 + 11) mod 401; v[i] := seed - 200; w[i] := v[i] end;
  quicksort(v, 1, n); insertion(w);
  for i := 1 to n do write(v[i]:5);
  writeln;
  k := 0;
  for i := 1 to n do if v[i] <> w[i] then k := k + 1;
  writeln(k:3, find(v, v[13]):3, find(v, 1000):3, find(v, v[1]):3, find(v, v[n]):3);
  for i := 2 to 200 do prime[i] := true;
  for i := 2 to 14 do
    if prime[i] then begin
      j := i * i;
      while j <= 200 do begin prime[j] := false; j := j + i end
    end;
  k := 0;
  for i := 2 to 200 do if prime[i] then begin k := k + 1; if i > 170 then write(i:4) end;
  writeln(k:5);
  for i := 1 to 3 do
    for j := 1 to 3 do begin a[i, j] := i + 2 * j; b[i][j] := i * j - 3 end;
  for i := 1 to 3 do
    for j := 1 to 3 do begin
      c[i, j] := 0;
      for k := 1 to 3 do c[i, j] := c[i, j] + a[i, k] * b[k, j]
    end;
  for i := 1 to 3 do begin for j := 1 to 3 do write(c[i][j]:5); writeln end;
  fib[0] := 0; fib[1] := 1;
  for i := 2 to 22 do fib[i] := fib[i - 1] + fib[i - 2];
  writeln(fib[10]:6, fib[20]:6, fib[22]:6);
  writeln(gcd(1071, 462):5, gcd(17, 5):5, ack(2, 3):5, ack(3, 3):5);
  moves := 0;
  hanoi(6, 'A', 'B', 'C');
  writeln(moves:5);
  for i := 1 to 8 do col[i] := true;
  for i := 2 to 16 do up[i] := true;
  for i := -7 to 7 do down[i] := true;
  solutions := 0;
  queens(1);
  write(solutions:4, ':');
  for i := 1 to 8 do write(first[i]:2);
  writeln
end.
