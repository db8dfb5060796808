PROGRAM tokens (input, output);
LABEL 10;
CONST big = 32767; pi = 3.14; msg = 'it''s';
TYPE ptr = ^rec; alt = @rec;
  rec = PACKED RECORD a : ARRAY [1..5] OF integer;
    b : ARRAY (.1..5.) OF char END;
  s = SET OF char; f = FILE OF integer;
VAR x, y : integer; r : rec;
Procedure p; begin end;
FUNCTION q : real; BEGIN q := 1.5E+2 END;
BEGIN { a comment } (* another *)
10: GOTO 10;
	WHILE x <> y DO x := x + 1;
  REPEAT x := x - 1 UNTIL x <= 0;
  FOR x := 1 TO 9 DO y := y * 2;
  FOR x := 9 DOWNTO 1 DO y := y DIV 2 MOD 3;
  IF (x > 1) AND (y < 2) OR NOT (x >= y) THEN x := 1 ELSE x := 2;
  IF x IN [1, 2] THEN q := x / 2;
  CASE x OF 1: ; 2: p END;
{12345}	WITH r DO r.a[1] := 0;
  r.b[1] := 'x'; ptr := NIL
END.
