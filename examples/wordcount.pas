program wordcount(input, output);
{ A filter: counts the lines, words and characters of its standard input,
  as the Unix tool wc does.  Give it a file as its input:
      pascal run examples/wordcount.pas < examples/wordcount.in
  or type some lines and end them with Ctrl-D.

  A word is a run of characters that are not blanks; the line ends are not
  counted as characters.  Integers have 16 bits here, so each count can go up
  to MAXINT = 32767.

  wordcount_th.utf8.pas is the same program with the Thai reserved words
  and standard names; its assembly is the same, byte for byte. }
var
  c : char;               { the character just read }
  in_word : boolean;      { true while c belongs to a word }
  lines, words, chars : integer;
begin
  lines := 0;
  words := 0;
  chars := 0;
  { EOF is true once the whole input is read, EOLN at the end of each line.
    Without a file argument both look at INPUT. }
  while not eof do
  begin
    in_word := false;
    while not eoln do
    begin
      read(c);
      chars := chars + 1;
      if c <= ' ' then                  { a blank, or a tab }
        in_word := false
      else if not in_word then
      begin                             { the first character of a word }
        in_word := true;
        words := words + 1
      end
    end;
    readln;                             { pass over the line end }
    lines := lines + 1
  end;
  { ":n" after a value writes it right-aligned in n columns }
  writeln('lines: ', lines : 5);
  writeln('words: ', words : 5);
  writeln('chars: ', chars : 5)
end.
