// The source line each line of the compiler's assembly text belongs to:
// the compiler writes "; source line N" before the code of line N, so a
// line belongs to the last such comment above it (0 before the first).
export function source_lines_of_assembly(assembly) {
  let current = 0;
  return assembly.replace(/\n$/, '').split('\n').map((line) => {
    const found = /^; source line (\d+)/.exec(line);
    if (found) current = Number(found[1]);
    return current;
  });
}
