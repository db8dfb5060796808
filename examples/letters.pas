program letters(output);
{ Sets: which letters of the alphabet does a sentence use, and how many of
  its characters are vowels?

  A set holds elements of one ordinal type: here characters.  [ ] builds a
  set, a..b in it stands for all elements from a to b, + joins two sets,
  - takes one from another, and IN asks whether an element is in a set.
  A set has room for the elements 0 to 255, so SET OF CHAR is allowed.

  A string is a packed array of characters of fixed length.  A string value
  given to a variable must have exactly its length, so the sentences are
  padded with blanks to the length of a line. }
const
  width = 44;
type
  line = packed array [1..width] of char;
var
  vowels, alphabet : set of char;

procedure examine(s : line);
{ Writes the sentence s without its trailing blanks, then what it uses. }
var
  used, missing : set of char;
  i, last, count : integer;
  c : char;
begin
  last := width;                     { the last character that is not blank }
  while (last > 1) and (s[last] = ' ') do
    last := last - 1;
  used := [];
  count := 0;
  for i := 1 to last do
  begin
    write(s[i]);
    if s[i] in alphabet then
      used := used + [s[i]];
    if s[i] in vowels then
      count := count + 1
  end;
  writeln;
  missing := alphabet - used;
  write('  ', count : 1, ' vowels; letters not used:');
  if missing = [] then
    write(' none')
  else
    for c := 'a' to 'z' do
      if c in missing then
        write(' ', c);
  writeln
end;

begin
  alphabet := ['a'..'z'];
  vowels := ['a', 'e', 'i', 'o', 'u'];
  examine('the quick brown fox jumps over the lazy dog ');
  examine('pack my box with five dozen liquor jugs     ');
  examine('hello world                                 ');
  examine('sphinx of black quartz, judge my vow        ')
end.
