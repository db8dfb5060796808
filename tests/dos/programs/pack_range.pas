program packrange(output);
{ PACK from an index that leaves too few components of a: run-time error
  208 in line 12, after the PACK that fits and the UNPACK that fits. }
var a: array [1..5] of integer;
    z: packed array [1..3] of integer;
    i: integer;
begin
  for i := 1 to 5 do a[i] := i;
  pack(a, 3, z);
  unpack(z, a, 1);
  writeln(z[1]:2, a[3]:2);
  pack(a, 4, z)
end.
