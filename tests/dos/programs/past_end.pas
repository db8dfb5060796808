program pastend(input, output);
{ READ of characters up to and past the end of the input: the last line
  end reads as a blank, the next READ is run-time error 100. }
var c: char;
begin
  while true do begin read(c); write(ord(c):4) end
end.
