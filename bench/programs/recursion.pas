program recursion(output);
{ Recursive calls: Fibonacci numbers, the towers of Hanoi and Ackermann's
  function, with value and variable parameters. }
var pass, total, moves: integer;

function fib(n: integer): integer;
begin
  if n < 2 then fib := n
  else fib := fib(n - 1) + fib(n - 2)
end;

procedure hanoi(n: integer; var moves: integer);
begin
  if n > 0 then
  begin
    hanoi(n - 1, moves);
    moves := (moves + 1) mod 10000;
    hanoi(n - 1, moves)
  end
end;

function ack(m, n: integer): integer;
begin
  if m = 0 then ack := n + 1
  else if n = 0 then ack := ack(m - 1, 1)
  else ack := ack(m - 1, ack(m, n - 1))
end;

begin
  total := 0;
  for pass := 1 to 300 do
    total := (total + fib(20)) mod 10000;
  moves := 0;
  hanoi(21, moves);
  writeln(total, moves, ack(3, 7))
end.
