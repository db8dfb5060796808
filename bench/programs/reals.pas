program reals(output);
{ Real arithmetic: a Mandelbrot set on a coarse grid, counting the
  iterations of every point, drawn again and again. }
const width = 48;
      height = 24;
      limit = 60;
var pass, row, col, count, total: integer;
    x, y, zx, zy, t: real;
begin
  for pass := 1 to 120 do
  begin
    total := 0;
    for row := 0 to height - 1 do
      for col := 0 to width - 1 do
      begin
        x := col * 0.0625 - 2.0;
        y := row * 0.09375 - 1.125;
        zx := 0.0;
        zy := 0.0;
        count := 0;
        while (count < limit) and (zx * zx + zy * zy < 4.0) do
        begin
          t := zx * zx - zy * zy + x;
          zy := 2.0 * zx * zy + y;
          zx := t;
          count := count + 1
        end;
        total := total + count
      end
  end;
  writeln(total)
end.
