program linkedlist(output);
{ Records and pointers: a list of numbers kept in ascending order.

  A record groups named fields.  A pointer holds the place of a record made
  at run time by NEW; p^ is the record that p points to, p^.value one of its
  fields, and NIL a pointer to nothing.  DISPOSE gives the record back. }
type
  link = ^node;                 { may name node before node is declared }
  node = record
           value : integer;
           next : link          { the following node, or nil at the end }
         end;
var
  first : link;                 { the first node; nil while the list is empty }

procedure insert(v : integer);
{ Makes a node for v and links it in before the first value not below v. }
var
  fresh, before, after : link;
  searching : boolean;
begin
  new(fresh);
  fresh^.value := v;
  before := nil;
  after := first;
  { Both operands of AND are always evaluated, so "after <> nil" and
    "after^.value < v" cannot share one condition: the second would follow
    a nil pointer at the end of the list. }
  searching := true;
  while searching do
    if after = nil then
      searching := false
    else if after^.value >= v then
      searching := false
    else
    begin
      before := after;
      after := after^.next
    end;
  fresh^.next := after;
  if before = nil then
    first := fresh
  else
    before^.next := fresh
end;

procedure show;
{ Writes the values from the first node to the last. }
var
  p : link;
begin
  if first = nil then
    write('(the list is empty)');
  p := first;
  while p <> nil do
  begin
    with p^ do                  { inside WITH, value stands for p^.value }
      write(value : 4);
    p := p^.next
  end;
  writeln
end;

procedure reverse;
{ Turns the list round by pointing every node back at the one before it. }
var
  done, rest, p : link;
begin
  done := nil;
  rest := first;
  while rest <> nil do
  begin
    p := rest;
    rest := rest^.next;
    p^.next := done;
    done := p
  end;
  first := done
end;

procedure clear;
{ Gives every node back to the heap. }
var
  p : link;
begin
  while first <> nil do
  begin
    p := first;
    first := first^.next;
    dispose(p)
  end
end;

begin
  first := nil;
  insert(42); insert(7); insert(19); insert(-3); insert(100); insert(19);
  show;
  reverse;
  show;
  clear;
  show
end.
