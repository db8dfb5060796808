program stress(input, output);
label 10, 20, 9999;
const limit = -5; rate = 2.5; star = '*'; greeting = 'hello world'; top = limit;
      thai = 'กขค'; maxi = maxint; neg = -rate;
type color = (red, green, blue, cyan, magenta);
     small = 1..10;
     letters = 'a'..'z';
     colors = set of color;
     link = ^node;
     node = record value: integer; next: link end;
     grid = packed array [small, color, boolean] of char;
     shape = record
       x, y: integer;
       case kind: color of
         red: (r: real);
         green, blue: (inner: record a: char; case boolean of true: (t: text); false: (n: integer) end);
         cyan: ()
     end;
var v: array [small] of color;
    r: node;
    s: shape;
    g: grid;
    f: file of char;
    t: text;
    i, j, k: integer;
    c: char;
procedure calc(n: integer; var st: colors; procedure fp(k: char); function ff(x: real): real);
var x: small;
    c: char;
    ft: text;
  function twice(a: integer): integer;
  var z: array [1..3] of record q: integer; w: file of integer end;
    procedure deeper(var u: shape);
    label 5;
    begin
    end;
  begin
  end;
begin
end;
function later(a, b: integer): real; forward;
function later;
begin
end;
procedure redefine(x, x: integer);
var y, y: char;
begin
end;
begin
end.
