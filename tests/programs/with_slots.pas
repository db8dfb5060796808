program withslots(output);
{ WITH statements: the record's address is taken once, before the body
  (a pointer or an index changed inside the body does not move it); WITH
  nested many deep, in functions and procedures with locals and
  parameters, in a recursive routine whose every level has its own
  record, and after one another reusing their places. }
type cell = record v, w: integer end;
     link = ^node;
     node = record val: integer; next: link end;
     r1 = record a: integer end;
     r2 = record b: integer end;
     r3 = record c: integer end;
     r4 = record d: integer end;
     r5 = record e: integer end;
     r6 = record f: integer end;
var cells: array [1..5] of cell;
    i, k: integer;
    p, q: link;
    x1: r1; x2: r2; x3: r3; x4: r4; x5: r5; x6: r6;

function total(n: integer): integer;
var c: cell; t: integer;
begin
  with c do begin v := n; w := n * 2 end;
  t := 0;
  with cells[n] do
    with c do t := v + w;
  with cells[1] do t := t + v;
  total := t
end;

procedure rec(n: integer);
var mine: cell;
begin
  with mine do begin
    v := n;
    if n > 0 then rec(n - 1);
    w := v * 10;
    write(w:4)
  end
end;

begin
  for i := 1 to 5 do with cells[i] do begin v := i; w := -i end;
  { the index is taken once }
  i := 2;
  with cells[i] do begin i := 4; v := 100; w := i end;
  for k := 1 to 5 do write(cells[k].v:4, cells[k].w:3);
  writeln;
  { the pointer is taken once }
  new(p); p^.val := 1; new(q); q^.val := 2; p^.next := q; q^.next := nil;
  with p^ do begin p := next; val := val * 10 end;
  writeln(p^.val:4, q^.val:4);
  { six records open at once, then again after one another }
  with x1, x2, x3 do
    with x4, x5 do
      with x6 do begin
        a := 1; b := 2; c := 3; d := 4; e := 5; f := 6;
        a := a + b + c + d + e + f
      end;
  with x1 do a := a * 2;
  with x2 do b := b * 3;
  writeln(x1.a:4, x2.b:4, x3.c:4, x4.d:4, x5.e:4, x6.f:4);
  writeln(total(3):6, total(5):6);
  rec(4);
  writeln
end.
