program p;
type
  letter = 'a'..'z';
  digit = '0'..'9';
  small = 1..9;
function fc: char;
begin
end;
function fl: letter;
begin
end;
function fi: integer;
begin
end;
function fs: small;
begin
end;
function fb: boolean;
begin
end;
function fd(c: char): digit;
var x: char;
begin
end;
begin
end.
