program reuse;
{ NEW, DISPOSE and NEW again: blocks are zeroed and holes reused }
type node = record v: integer; next: ^node end;
var a, b, c: ^node; i: integer;
begin
  for i := 1 to 50 do begin new(a); a^.v := i; dispose(a) end;
  new(a); new(b); a^.v := 1; b^.v := 2; a^.next := b; b^.next := nil;
  dispose(a); new(c);
  writeln(c^.v, b^.v, ord(c^.next = nil));
  dispose(b); dispose(c)
end.
