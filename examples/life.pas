program life(output);
{ John Conway's game of life on a small board whose edges wrap round: the
  row below the last is the first, the column right of the last the first.

  Each cell is alive or dead.  From one generation to the next a live cell
  stays alive when two or three of its eight neighbours live, and a dead
  cell comes alive when exactly three do.  The board starts with a glider,
  five cells that move one cell down and right every four generations.
  life_th.utf8.pas is the same program in Thai words. }
const
  rows = 6;
  cols = 8;
  generations = 4;
type
  row_index = 1..rows;          { subranges: only these values are allowed }
  col_index = 1..cols;
  board = array [row_index, col_index] of boolean;
var
  cells : board;
  r : row_index;
  c : col_index;
  g : integer;

function neighbours(var b : board; r : row_index; c : col_index) : integer;
{ Counts the live cells among the eight around cell (r, c).  b is a VAR
  parameter, so the board is not copied for every cell. }
var
  dr, dc, count : integer;
begin
  count := 0;
  for dr := -1 to 1 do
    for dc := -1 to 1 do
      if (dr <> 0) or (dc <> 0) then
        { (r + dr + rows - 1) mod rows + 1 wraps rows + 1 to 1 and 0 to rows }
        if b[(r + dr + rows - 1) mod rows + 1,
             (c + dc + cols - 1) mod cols + 1] then
          count := count + 1;
  neighbours := count
end;

procedure step(var b : board);
{ Makes the next generation of b. }
var
  next : board;
  r : row_index;
  c : col_index;
begin
  for r := 1 to rows do
    for c := 1 to cols do
      case neighbours(b, r, c) of
        0, 1, 4, 5, 6, 7, 8: next[r, c] := false;
        2: next[r, c] := b[r, c];
        3: next[r, c] := true
      end;
  b := next
end;

procedure show(var b : board; g : integer);
var
  r : row_index;
  c : col_index;
begin
  writeln('generation ', g : 1);
  for r := 1 to rows do
  begin
    for c := 1 to cols do
      if b[r, c] then write('#') else write('.');
    writeln
  end
end;

begin
  for r := 1 to rows do            { every cell dead ... }
    for c := 1 to cols do
      cells[r, c] := false;
  cells[4, 7] := true;             { ... but the five cells of a glider }
  cells[5, 8] := true;
  cells[6, 6] := true;
  cells[6, 7] := true;
  cells[6, 8] := true;
  show(cells, 0);
  for g := 1 to generations do
  begin
    step(cells);
    show(cells, g)
  end
end.
