program unpackrange(output);
{ UNPACK into an index below a's low bound: run-time error 208 in line 8. }
var a: array ['b'..'f'] of char;
    z: packed array [1..2] of char;
begin
  z := 'ok';
  unpack(z, a, 'e');
  unpack(z, a, 'a')
end.
