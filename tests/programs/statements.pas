program statements(output);
{ Every statement: assignment, compound and empty statements, IF with and
  without ELSE (nested, the dangling ELSE), CASE over integers (negative
  and constant labels, several labels per case), WHILE (also with no
  pass), REPEAT (at least one pass), FOR TO and DOWNTO (no pass, one
  pass, nested, limits from outer variables), procedure calls with and
  without parameters, GOTO forward and backward, out of nested loops and
  to a label on an empty statement. }
label 1, 2, 3, 10, 99;
const lim = 4; neg = -2;
var i, j, k, n, sum: integer;
    done: boolean;

procedure line;
begin
  writeln
end;

procedure classify(v: integer);
begin
  case v of
    neg, -1: write('neg ');
    0: write('zero ');
    1, 2, 3: write('small ');
    lim: write('lim ');
    5, 6, 7, 8, 9: write('mid ')
  end
end;

procedure sign(v: integer);
begin
  if v > 0 then write('+')
  else if v < 0 then write('-')
  else write('0')
end;

begin
  { assignment, compound, empty statements }
  i := 1; j := 2; ; k := i + j;;
  begin begin n := k * 2 end; end;
  writeln(i:3, j:3, k:3, n:3);
  { IF: the ELSE belongs to the nearest IF }
  for i := 1 to 3 do begin
    if i > 1 then
      if i > 2 then write('a') else write('b')
    else write('c');
    if i = 2 then begin write('d'); write('e') end
  end;
  line;
  for i := -2 to 2 do sign(i);
  line;
  { CASE }
  for i := -2 to 9 do classify(i);
  line;
  { WHILE with no pass and with passes }
  n := 0;
  while n > 0 do n := n - 1;
  while n < 5 do n := n + 2;
  writeln(n:3);
  { REPEAT runs at least once }
  n := 10;
  repeat n := n + 1 until true;
  repeat n := n - 3 until n < 0;
  writeln(n:3);
  { FOR loops }
  sum := 0;
  for i := 5 to 4 do sum := sum + 100;
  for i := 4 downto 5 do sum := sum + 100;
  for i := 3 to 3 do sum := sum + 1;
  for i := 3 downto 3 do sum := sum + 1;
  writeln(sum:3);
  for i := 1 to 4 do begin
    for j := i downto 1 do write(j:1);
    write(' ')
  end;
  line;
  sum := 0;
  for i := 1 to 5 do
    for j := 1 to i do
      for k := j to i do sum := sum + 1;
  writeln(sum:4);
  for i := -3 to neg + 1 do write(i:3);
  line;
  { GOTO forward over statements }
  n := 1;
  goto 1;
  n := 2;
1: writeln(n:3);
  { GOTO backward: a loop made of labels }
  n := 0;
2: n := n + 1;
  if n < 5 then goto 2;
  writeln(n:3);
  { GOTO out of three nested loops }
  done := false;
  for i := 1 to 10 do
    for j := 1 to 10 do begin
      k := 1;
      while k <= 10 do begin
        if i * j * k = 24 then goto 3;
        k := k + 1
      end
    end;
  done := true;
3: writeln(i:3, j:3, k:3, ord(done):2);
  { GOTO out of a REPEAT and a CASE, to a label on an empty statement }
  n := 0;
  repeat
    n := n + 1;
    case n of
      1, 2: ;
      3: goto 10
    end
  until false;
10: ;
  writeln(n:3);
  { a label inside a compound statement, reached from the same level }
  begin
    n := 7;
    goto 99;
    n := 8;
99: writeln(n:3)
  end
end.
