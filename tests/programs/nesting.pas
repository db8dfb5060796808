program nesting(output);
{ Routines nested six levels deep: each level reads and changes the
  variables and parameters of every enclosing level, VAR parameters are
  handed down the levels, a function nested in a function assigns the
  outer function's result, recursion inside a nested routine reaches the
  right frame of its enclosing routine (static link, not the caller's),
  and sibling routines call each other through FORWARD. }
var g, total: integer;

procedure one(p1: integer);
var v1: integer;

  procedure two(p2: integer);
  var v2: integer;

    procedure three(var r3: integer);
    var v3: integer;

      procedure four(p4: integer);
      var v4: integer;

        procedure five(var r5: integer);
        var v5: integer;

          procedure six(p6: integer);
          var v6: integer;
          begin
            v6 := p6 + 1;
            g := g + 1;
            v1 := v1 + p1; v2 := v2 + p2; v3 := v3 + 3; v4 := v4 + p4;
            v5 := v5 + v6; r5 := r5 + 1; r3 := r3 + 10;
            writeln('six', v1:5, v2:5, v3:5, v4:5, v5:5, v6:5)
          end;

        begin
          v5 := 50; six(5); six(6);
          writeln('five', v5:5, r5:5)
        end;

      begin
        v4 := 40; five(v4); five(v3);
        writeln('four', v4:5, v3:5)
      end;

    begin
      v3 := 30; four(3);
      writeln('three', v3:5, r3:5)
    end;

  begin
    v2 := 20; three(v2); three(v1);
    writeln('two', v2:5, v1:5)
  end;

begin
  v1 := 10; two(p1 * 2);
  writeln('one', v1:5, p1:5, g:5)
end;

function outerf(n: integer): integer;
var acc: integer;

  procedure add(k: integer);
  begin
    acc := acc + k;
    outerf := acc
  end;

  function twice(k: integer): integer;
  begin
    add(k); add(k);
    twice := acc
  end;

begin
  acc := 0;
  outerf := -1;
  if n > 0 then total := total + twice(n)
end;

procedure walk(n: integer);
var mine: integer;

  procedure down(k: integer);
  begin
    { mine belongs to the walk whose down this is, whatever the depth }
    mine := mine + k;
    if k > 1 then down(k - 1)
  end;

begin
  mine := n * 100;
  down(n);
  if n > 1 then walk(n - 1);
  write(mine:6)
end;

procedure ping(n: integer); forward;

procedure pong(n: integer);
begin
  write('o', n:1);
  if n > 0 then ping(n - 1)
end;

procedure ping;
begin
  write('i', n:1);
  if n > 0 then pong(n - 1)
end;

function even(n: integer): boolean; forward;

function odd2(n: integer): boolean;
begin
  if n = 0 then odd2 := false else odd2 := even(n - 1)
end;

function even;
begin
  if n = 0 then even := true else even := odd2(n - 1)
end;

begin
  g := 0;
  one(1);
  total := 0;
  writeln(outerf(5):4, outerf(0):4, total:4);
  walk(4); writeln;
  ping(5); writeln;
  writeln(ord(even(10)):2, ord(even(7)):2, ord(odd2(7)):2)
end.
