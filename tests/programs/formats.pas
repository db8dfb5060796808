program formats(output);
{ Expected output by hand, from the run-time library's number formats:
  the default widths of WRITE (integer 7, real 13 in floating-point form,
  boolean and char 1, a string its length), booleans as TRUE and FALSE,
  a real without a precision in floating-point form in max(width, 8)
  columns with at most 9 decimals, a real with a precision in fixed
  point, widths smaller than the item (only a string is cut, to its first
  width characters), zero and negative widths, negative zero. Free Pascal's
  ISO mode has other default widths, writes booleans in lower case and cuts
  booleans to their width too. }
const pi = 3.14159265;
var i: integer; x, z: real; b: boolean; c: char;
    s: packed array [1..3] of char;
begin
  i := 5;
  write(i); write(-i); write(0); writeln(12345);
  writeln(-32767 - 1, 32767);
  writeln(i:1, i:0, i:-4, '|', 12345:2, '|', -12:3, '|');
  x := pi;
  writeln(x);
  writeln(-x);
  writeln(x:10, '|', x:8, '|', x:1, '|', 0.5:20, '|');
  writeln(123.456:12, '|', 1e-20, '|', -2.5e10:11, '|');
  writeln(0.0, '|', 1.0:9, '|', 99999.5:10, '|');
  writeln(2.5:8:2, '|', 1 / 3:1:3, '|', -0.001:0:2, '|', 0.5:5:1, '|', 7.0:3:1, '|');
  z := 0.0; z := -z;
  writeln(z:6:2, '|', z:9, '|');
  b := true;
  writeln(b, '|', not b, '|', b:6, '|', false:7, '|', b:2, '|', false:0, '|');
  c := 'q'; s := 'abc';
  writeln(c, '|', c:3, '|', c:0, '|', s, '|', s:5, '|', s:2, '|', 'xyz':-1, '|', 'de':4, '|')
end.
