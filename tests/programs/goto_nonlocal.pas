program gotononlocal(output);
{ GOTO to a routine's own labels (forward and backward), out of nested
  routines to a label of an enclosing routine and of the main program,
  out of a deep recursion, many times in a loop, with the enclosing
  routine's locals intact afterwards. }
label 7, 8, 9;
var depth, hits, round: integer;

procedure own;
label 1, 2;
var n: integer;
begin
  n := 0;
1: n := n + 1;
  if n < 3 then goto 1;
  if n = 3 then goto 2;
  writeln('skipped');
2: writeln('own', n:3)
end;

procedure outer(limit: integer);
label 5;
var keep, tries: integer;

  procedure middle(k: integer);

    procedure inner(m: integer);
    begin
      if m >= limit then begin tries := tries + 1; goto 5 end;
      inner(m + 1)
    end;

  begin
    keep := keep + k;
    inner(k)
  end;

begin
  keep := 1000; tries := 0;
  middle(1);
  writeln('not reached');
5: writeln('outer', limit:3, keep:6, tries:3)
end;

procedure search(n, target: integer);
begin
  depth := depth + 1;
  if n = target then goto 9;
  if n < 100 then begin
    search(n * 2, target);
    search(n * 2 + 1, target)
  end
end;

procedure loop(n: integer);

  procedure deep(level: integer);
  begin
    if level = 0 then begin hits := hits + 1; goto 7 end;
    deep(level - 1)
  end;

begin
  deep(n)
end;

begin
  own;
  outer(3); outer(6);
  depth := 0;
  search(1, 11);
  writeln('not found');
9: writeln('found after', depth:4);
  hits := 0; round := 0;
7: round := round + 1;
  if round <= 500 then loop(round mod 7);
  writeln('hits', hits:5, round:5);
  goto 8;
  writeln('skipped');
8: own
end.
