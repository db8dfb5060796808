program pointers(output);
{ Pointers: NEW and DISPOSE, NIL, = and <> of pointers, a pointer type
  declared before its target, a linked list built, reversed and freed,
  a binary search tree with recursive insertion and walk, pointers as VAR
  parameters and function results, WITH over p^, a pointer to a pointer. }
type link = ^node;
     node = record
       value: integer;
       next: link
     end;
     tree = ^leaf;
     leaf = record
       key: integer;
       left, right: tree
     end;
     intp = ^integer;
     intpp = ^intp;
var head, p, q: link;
    root: tree;
    i, n: integer;
    ip, iq: intp;
    ipp: intpp;

procedure push(var l: link; v: integer);
var t: link;
begin
  new(t);
  t^.value := v;
  t^.next := l;
  l := t
end;

procedure print(l: link);
begin
  while l <> nil do begin
    write(l^.value:4);
    l := l^.next
  end;
  writeln
end;

function reversed(l: link): link;
var r, t: link;
begin
  r := nil;
  while l <> nil do begin
    t := l^.next; l^.next := r; r := l; l := t
  end;
  reversed := r
end;

function length(l: link): integer;
begin
  if l = nil then length := 0 else length := 1 + length(l^.next)
end;

procedure insert(var t: tree; k: integer);
begin
  if t = nil then begin
    new(t);
    with t^ do begin key := k; left := nil; right := nil end
  end
  else if k < t^.key then insert(t^.left, k)
  else insert(t^.right, k)
end;

procedure walk(t: tree);
begin
  if t <> nil then begin
    walk(t^.left); write(t^.key:4); walk(t^.right)
  end
end;

function depth(t: tree): integer;
var l, r: integer;
begin
  if t = nil then depth := 0
  else begin
    l := depth(t^.left); r := depth(t^.right);
    if l > r then depth := l + 1 else depth := r + 1
  end
end;

procedure freetree(var t: tree);
begin
  if t <> nil then begin
    freetree(t^.left); freetree(t^.right); dispose(t); t := nil
  end
end;

begin
  head := nil;
  for i := 1 to 8 do push(head, i * i);
  print(head);
  writeln(length(head):4);
  head := reversed(head);
  print(head);
  { remove the odd values }
  while (head <> nil) and odd(head^.value) do begin p := head; head := head^.next; dispose(p) end;
  p := head;
  while p <> nil do begin
    q := p^.next;
    if q <> nil then
      if odd(q^.value) then begin p^.next := q^.next; dispose(q) end
      else p := q
    else p := q
  end;
  print(head);
  p := head; q := head;
  writeln(ord(p = q):2, ord(p <> q):2, ord(p^.next = nil):2, ord(head^.next^.next^.next = nil):2);
  while head <> nil do begin p := head; head := head^.next; dispose(p) end;
  writeln(ord(head = nil):2);
  { a tree }
  root := nil;
  n := 37;
  for i := 1 to 15 do begin insert(root, n); n := (n * 13 + 7) mod 101 end;
  walk(root); writeln;
  writeln(depth(root):4);
  freetree(root);
  writeln(ord(root = nil):2);
  { pointers to integers and to pointers }
  new(ip); ip^ := 5; iq := ip; iq^ := iq^ + 10;
  new(ipp); ipp^ := ip; ipp^^ := ipp^^ * 2;
  writeln(ip^:4, iq^:4, ipp^^:4, ord(ipp^ = iq):2);
  dispose(ipp); dispose(ip);
  { storage given back is reused: a long run of NEW and DISPOSE }
  n := 0;
  for i := 1 to 2000 do begin new(p); p^.value := i; n := (n + p^.value) mod 1000; dispose(p) end;
  writeln(n:4)
end.
