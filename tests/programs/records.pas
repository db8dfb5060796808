program records(output);
{ Records: fixed fields, nested records, variant parts with a tag field
  and without one, arrays of records of arrays, whole-record assignment,
  records as value and VAR parameters, WITH over one record, over several
  records at once, over an array element, a nested record and p^, and a
  field hiding a variable of the same name. }
type shape = (circle, rect, tri);
     point = record x, y: integer end;
     figure = record
       name: char;
       origin: point;
       case kind: shape of
         circle: (radius: integer);
         rect: (width, height: integer);
         tri: (a, b, c: integer)
     end;
     row = record
       id: integer;
       cells: array [1..4] of integer;
       total: integer
     end;
     table = array [1..3] of row;
     word2 = record
       case shape of
         circle: (lo, hi: char);
         rect, tri: (both: integer)
     end;
     link = ^item;
     item = record
       val: integer;
       pos: point
     end;
var f, g: figure;
    figs: array [1..3] of figure;
    t: table;
    i, j, x: integer;
    p, q: point;
    w: word2;
    l: link;

function area(f: figure): integer;
begin
  case f.kind of
    circle: area := 3 * f.radius * f.radius;
    rect: area := f.width * f.height;
    tri: area := (f.a * f.b) div 2
  end
end;

procedure move(var f: figure; dx, dy: integer);
begin
  with f.origin do begin x := x + dx; y := y + dy end
end;

procedure describe(f: figure);
begin
  with f, origin do
    writeln(name, ' at', x:4, y:4, ' kind', ord(kind):2, ' area', area(f):6)
end;

begin
  f.name := 'C'; f.origin.x := 1; f.origin.y := 2; f.kind := circle; f.radius := 10;
  describe(f);
  g := f; g.name := 'D'; move(g, 5, -7);
  describe(f); describe(g);
  with figs[1] do begin name := 'R'; origin.x := 0; origin.y := 0; kind := rect; width := 6; height := 7 end;
  with figs[2] do begin name := 'T'; origin := figs[1].origin; kind := tri; a := 3; b := 8; c := 9 end;
  figs[3] := f; figs[3].name := 'E'; figs[3].radius := 2;
  for i := 1 to 3 do begin move(figs[i], i, i * i); describe(figs[i]) end;
  { a field hides a variable of the same name inside WITH }
  x := 100;
  with p do begin x := 7; y := x + 1 end;
  writeln(x:4, p.x:4, p.y:4);
  { WITH over two records: the last named wins for a common field }
  q.x := -1; q.y := -2;
  with p, q do begin x := x * 10; writeln(x:4, y:4) end;
  writeln(p.x:4, q.x:4);
  { an array of records of arrays }
  for i := 1 to 3 do
    with t[i] do begin
      id := i * 100;
      for j := 1 to 4 do cells[j] := i * j;
      total := 0
    end;
  for i := 1 to 3 do
    for j := 1 to 4 do t[i].total := t[i].total + t[i].cells[j];
  for i := 1 to 3 do begin
    write(t[i].id:4);
    for j := 1 to 4 do write(t[i].cells[j]:3);
    writeln(t[i].total:4)
  end;
  t[1] := t[3]; t[1].cells[2] := -1;
  writeln(t[1].id:4, t[1].cells[2]:3, t[3].cells[2]:3);
  { a variant part without a tag field; only the variant written is read }
  w.both := 0; w.lo := 'o'; w.hi := 'k';
  writeln(w.lo, w.hi);
  { WITH over a record reached through a pointer }
  new(l);
  with l^ do begin val := 42; pos.x := 3; pos.y := 4 end;
  with l^, pos do writeln(val:4, x:4, y:4, x * x + y * y:4);
  dispose(l)
end.
