program dosext(output);
{ Expected output by hand: the DOS extensions as run86 gives them. RAND
  is state := state * 1103515245 + 12345 (32 bits), result bits 16 to 30,
  from the state 1, and SRAND sets the state; OFS and SEG give the place of
  a variable (the first global variable lies at offset 22 of the data
  group, at segment 1810h); WRITEMEM and READMEM reach memory through
  them; ports keep what was written to them (a word port is two byte
  ports); INTR 33 writes a character (function 2), a text up to '$'
  (function 9) and gives the DOS version 5.0 (function 48); SOUND,
  NOSOUND and DELAY do nothing that can be seen. }
type registers = record ax, bx, cx, dx, bp, si, di, ds, es, flags: integer end;
var first: char;
    r: registers;
    msg: packed array [1..6] of char;
    i, a, b: integer;
begin
  for i := 1 to 3 do write(rand:6);
  writeln;
  srand(7);
  a := rand; b := rand;
  writeln(a:6, b:6);
  srand(7);
  writeln(ord(rand = a):2);
  writeln(ofs(first):6, seg(first):6);
  first := 'a';
  writemem(seg(first), ofs(first), 'Q');
  writeln(first, readmem(seg(first), ofs(first)));
  outport(888, 1234);
  outportb(890, 'z');
  writeln(inport(888):6, inportb(890), ord(inportb(888)):4);
  outportb(889, 1);
  writeln(inport(888):6);
  r.ax := 2 * 256; r.dx := ord('X');
  intr(33, r);
  writeln;
  msg := 'hello$';
  r.ax := 9 * 256; r.ds := seg(msg); r.dx := ofs(msg);
  intr(33, r);
  writeln;
  r.ax := 48 * 256;
  intr(33, r);
  writeln(r.ax mod 256:3, r.ax div 256:3);
  sound(440); delay(10); nosound;
  writeln('done')
end.
