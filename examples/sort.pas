program sort(output);
{ Procedural parameters: one sort procedure, three orders.

  A routine can be given another routine as a parameter.  The formal
  parameter "function before(a, b : integer) : boolean" says which kind of
  function the caller must pass; insertion_sort calls it to compare two
  numbers.  sort_th.utf8.pas is the same program in Thai words. }
const
  n = 10;
type
  table = array [1..n] of integer;
var
  numbers, t : table;

function ascending(a, b : integer) : boolean;
begin
  ascending := a < b
end;

function descending(a, b : integer) : boolean;
begin
  descending := a > b
end;

function by_last_digit(a, b : integer) : boolean;
{ Compares the last decimal digits only (the numbers are not negative). }
begin
  by_last_digit := a mod 10 < b mod 10
end;

procedure insertion_sort(var t : table;
                         function before(a, b : integer) : boolean);
{ Takes the numbers one by one and moves each left past every number that
  it must come before.  Numbers that compare equal keep their order. }
var
  i, j, x : integer;
  moving : boolean;
begin
  for i := 2 to n do
  begin
    x := t[i];
    j := i;
    moving := true;
    while moving do
      if j = 1 then
        moving := false
      else if before(x, t[j - 1]) then
      begin
        t[j] := t[j - 1];
        j := j - 1
      end
      else
        moving := false;
    t[j] := x
  end
end;

procedure show(t : table);
{ t is a value parameter: the procedure gets a copy of the whole array. }
var
  i : integer;
begin
  for i := 1 to n do
    write(t[i] : 4);
  writeln
end;

begin
  numbers[1] := 31; numbers[2] := 4;  numbers[3] := 15; numbers[4] := 92;
  numbers[5] := 65; numbers[6] := 35; numbers[7] := 89; numbers[8] := 7;
  numbers[9] := 93; numbers[10] := 23;
  show(numbers);
  t := numbers;                     { an array is copied by one assignment }
  insertion_sort(t, ascending);
  show(t);
  t := numbers;
  insertion_sort(t, descending);
  show(t);
  t := numbers;
  insertion_sort(t, by_last_digit);
  show(t)
end.
