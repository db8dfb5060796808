PROGRAM Lexical(Output);
{ Expected output by hand: the tokens of the language in their less usual
  spellings. Comments in braces and in round brackets with stars, one
  opened with the one and closed with the other (so a comment cannot hold
  either closer); round brackets with points for brackets and @ for the
  pointer symbol; reserved words and identifiers in any letter case; an
  underscore inside a name; labels written with leading zeros; real
  numbers with and without a fraction or an exponent; 1..3 read as a
  range; a quote doubled inside a string. Free Pascal ends a comment only
  with the closer of its own opener, and @ is its address operator. }
LABEL 007, 10;
CONST Max_Len = 3; Big = 1E3; Small = 1.5E-2; Mid = 2.0e+1;
TYPE Ptr = @Integer;
VAR a: ARRAY (.1..Max_Len.) OF Integer;
    p: Ptr;
    i, Count: INTEGER;
    s: packed array [1..4] of char;
(* a comment in round brackets *)
{ a comment opened by a brace and closed by the other closer *)
(* and one opened by a round bracket and closed by a brace }
BeGiN
  count := 0;
  FOR i := 1 TO MAX_LEN DO BEGIN a(.i.) := i * 10; COUNT := Count + A[I] END;
  writeln(count:4, a[max_len]:4);
  new(p); p@ := 5; p^ := p@ + 1; WriteLn(p@:3); dispose(p);
  WRITELN(Big:8:1, Small:8:3, Mid:6:1, 1e0:4:1, 3.25:6:2);
  s := 'it''s';
  writeln(s, '|', '''', '|', 'a''''b');
  i := 0;
  goto 7;
  i := 1;
07: writeln(i:2);
  if i = 0 then goto 010;
  writeln('skipped');
10: writeln('end')
eNd.
