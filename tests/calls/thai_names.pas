program names(output);
{ Every standard routine called once in each of its forms. The test
  replaces each routine's name by its Thai name; both programs must give
  the same assembly text, which the English edition must give too. }
type regs = record ax, bx, cx, dx, bp, si, di, ds, es, flags: integer end;
     shape = record case k: boolean of true: (x: integer); false: () end;
var i: integer; r: real; c: char; b: boolean; p: ^integer; rg: regs;
    f: text; g: file of integer;
    q: ^shape; a: array [1..4] of integer; z: packed array [1..2] of integer;
begin
  i := abs(i); r := abs(r); i := sqr(i); r := sqr(r);
  r := arctan(r); r := cos(i); r := exp(r); r := ln(i); r := sin(r); r := sqrt(i);
  i := round(r); i := trunc(r);
  c := chr(i); i := ord(c); b := odd(i); c := pred(c); i := succ(i);
  i := inport(i); c := inportb(i); outport(i, i); outportb(i, c);
  c := readmem(i, i); writemem(i, i, c); intr(33, rg);
  new(p); dispose(p); i := ofs(i); i := seg(r);
  new(q, true); dispose(q, true); pack(a, 1, z); unpack(z, a, 3);
  sound(i); nosound; delay(i); srand(i); i := rand;
  assign(f, 'names.txt'); assign(g, 'n'); rewrite(f); reset(g); close(f);
  get(f); get(g); get; put(f); put(g); put; page(f); page;
  b := eof(f); b := eof(g); b := eof; b := eoln(f); b := eoln;
  read(i); read(f, c, i, r); read(g, i); readln; readln(f); readln(c, r);
  write(i:3, r, c, 'abc', b:2); write(f, r:5:1); write(g, i);
  writeln; writeln(f); writeln(i, r:8:2)
end.
