program records(output);
{ Records and pointers: sorted linked lists made with NEW, walked,
  summed and given back with DISPOSE. }
type link = ^node;
     node = record
       key, weight: integer;
       next: link
     end;
var head, p, q, r: link;
    i, pass, seed, total, count: integer;
begin
  total := 0;
  for pass := 1 to 7500 do
  begin
    head := nil;
    seed := pass mod 1000;
    for i := 1 to 60 do
    begin
      seed := (seed * 17 + 11) mod 1009;
      new(p);
      p^.key := seed;
      p^.weight := i;
      q := nil;
      r := head;
      while r <> nil do
        if r^.key < seed then
        begin
          q := r;
          r := r^.next
        end
        else r := nil;
      if q = nil then
      begin
        p^.next := head;
        head := p
      end
      else
      begin
        p^.next := q^.next;
        q^.next := p
      end
    end;
    count := 0;
    p := head;
    while p <> nil do
    begin
      count := count + 1;
      with p^ do
        total := (total + key mod 100 * count + weight) mod 10000;
      q := p;
      p := p^.next;
      dispose(q)
    end
  end;
  writeln(total)
end.
