program hello(output);
{ The smallest complete program.  The heading names the program and the
  files it uses: OUTPUT is the standard output, the terminal.  The statements
  stand between BEGIN and END, and a full stop ends the program.  Upper and
  lower case letters are the same in words and names: WRITELN is writeln. }
begin
  writeln('Hello, world!')
end.
