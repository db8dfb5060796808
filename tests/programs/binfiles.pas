program binfiles(output);
{ Binary files: files of integer, of records, of reals and of char; the
  buffer variable with PUT and GET; READ and WRITE on binary files; EOF;
  a file read back twice; a file of records copied with changes into a
  second file; a binary file local to a procedure, given as a VAR
  parameter. }
type entry = record
       code: char;
       qty: integer;
       price: real
     end;
     ifile = file of integer;
var fi: ifile;
    fr, fr2: file of entry;
    fx: file of real;
    fc: file of char;
    e: entry;
    i, n, sum: integer;
    x: real;
    c: char;

procedure fill(var f: ifile; count: integer);
var k: integer;
begin
  rewrite(f);
  for k := 1 to count do begin f^ := k * 11; put(f) end;
  close(f)
end;

function total(var f: ifile): integer;
var t: integer;
begin
  reset(f);
  t := 0;
  while not eof(f) do begin t := t + f^; get(f) end;
  close(f);
  total := t
end;

procedure local;
var h: file of integer;
    k, v: integer;
begin
  assign(h, 'conf_h.bin');
  rewrite(h);
  for k := 10 downto 1 do write(h, k);
  close(h);
  reset(h);
  k := 0;
  while not eof(h) do begin read(h, v); k := k * 3 + v; k := k mod 1000 end;
  close(h);
  writeln('local', k:5)
end;

begin
  assign(fi, 'conf_i.bin');
  fill(fi, 6);
  writeln(total(fi):5, total(fi):5);
  { READ and WRITE on a file of integer }
  rewrite(fi);
  for i := 1 to 5 do write(fi, i * i, -i);
  close(fi);
  reset(fi);
  sum := 0; n := 0;
  while not eof(fi) do begin read(fi, i); sum := sum + i; n := n + 1 end;
  close(fi);
  writeln(n:4, sum:6);
  reset(fi);
  write(fi^:4); get(fi); write(fi^:4); read(fi, i); write(i:4, fi^:4);
  writeln;
  close(fi);
  { a file of records }
  assign(fr, 'conf_r.bin');
  rewrite(fr);
  for i := 1 to 4 do begin
    e.code := chr(ord('a') + i); e.qty := i * 3; e.price := i * 1.25;
    write(fr, e)
  end;
  fr^.code := 'z'; fr^.qty := 99; fr^.price := 0.5; put(fr);
  close(fr);
  assign(fr2, 'conf_s.bin');
  reset(fr); rewrite(fr2);
  while not eof(fr) do begin
    read(fr, e);
    if e.qty <> 6 then begin
      e.qty := e.qty * 10;
      fr2^ := e; put(fr2)
    end
  end;
  close(fr); close(fr2);
  reset(fr2);
  while not eof(fr2) do begin
    with fr2^ do writeln(code, qty:5, price:7:2);
    get(fr2)
  end;
  close(fr2);
  { reals and characters }
  assign(fx, 'conf_x.bin');
  rewrite(fx);
  x := 1;
  for i := 1 to 6 do begin write(fx, x); x := x * 1.5 end;
  close(fx);
  reset(fx);
  x := 0;
  while not eof(fx) do begin x := x + fx^; get(fx) end;
  close(fx);
  writeln(x:10:3);
  assign(fc, 'conf_c.bin');
  rewrite(fc);
  for c := 'p' to 't' do write(fc, c);
  fc^ := chr(10); put(fc);
  fc^ := '!'; put(fc);
  close(fc);
  reset(fc);
  n := 0;
  while not eof(fc) do begin read(fc, c); n := n * 2 + ord(c) mod 5 end;
  close(fc);
  writeln(n:6);
  local
end.
