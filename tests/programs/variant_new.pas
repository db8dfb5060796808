program variantnew(output);
{ NEW and DISPOSE with tag values (ISO 7185 6.6.5.3): variants chosen by
  an enumeration, by a nested BOOLEAN tag, by an integer tag without a tag
  field, by a char and by a signed integer; each DISPOSE gives the values
  its NEW was given; blocks of every kind made and given back in turn. }
type shape = (circle, rectangle, triangle);
     figure = record
       name: char;
       case kind: shape of
         circle: (radius: integer);
         rectangle: (width, height: integer;
                     case filled: boolean of
                       true: (shade: char);
                       false: ());
         triangle: (a, b, c: integer)
     end;
     cell = record
       case integer of
         1: (whole: integer);
         2, -2: (low, high: char)
     end;
     mark = record
       case sign: char of
         '+': (plus: integer);
         '-': (minus: integer)
     end;
     pfigure = ^figure;
     pcell = ^cell;
     pmark = ^mark;
var f, g: pfigure;
    h: pcell;
    m: pmark;
    round: integer;
begin
  for round := 1 to 3 do begin
    new(f, circle);
    f^.name := 'o'; f^.kind := circle; f^.radius := round;
    new(g, rectangle, true);
    g^.name := 'r'; g^.kind := rectangle; g^.filled := true;
    g^.width := 2 * round; g^.height := 3; g^.shade := '#';
    writeln(f^.name, f^.radius:3, ' ', g^.name, g^.width * g^.height:4, ' ', g^.shade);
    dispose(f, circle);
    dispose(g, rectangle, true);
    new(f, triangle);
    f^.kind := triangle; f^.a := round; f^.b := round + 1; f^.c := round + 2;
    writeln('t', f^.a + f^.b + f^.c:4);
    dispose(f, triangle);
    new(g, rectangle);
    g^.width := round;
    dispose(g, rectangle)
  end;
  new(h, 2);
  h^.low := 'p'; h^.high := 'q';
  writeln(h^.low, h^.high);
  dispose(h, 2);
  new(h, -2);
  dispose(h, -2);
  new(h, 1);
  h^.whole := 5;
  writeln(h^.whole:2);
  dispose(h, 1);
  new(m, '-');
  m^.sign := '-'; m^.minus := 4;
  writeln(m^.sign, m^.minus:1);
  dispose(m, '-');
  new(f);
  f^.name := 'x';
  writeln(f^.name);
  dispose(f)
end.
