program p;  { a result whose base type is char is returned as its byte, zero-extended, not as a word whose high byte was never written }
type
  letter = 'a'..'z';
  digit = '0'..'9';
  small = 1..9;
function fc: char;  { a char result is returned zero-extended }
begin
end;
function fl: letter;  { a char subrange result is returned zero-extended }
begin
end;
function fi: integer;  { an integer result is loaded as its word }
begin
end;
function fs: small;
begin
end;
function fb: boolean;
begin
end;
function fd(c: char): digit;  { a char subrange result is returned zero-extended }
var x: char;
begin
end;
begin
end.
