// The parser file and the header file. The parser file is C: the include
// lines, the declarations, the five parse tables as static arrays inside
// llparse, and the fixed table-driven LL(1) driver.
#include <string>

#include "main/tolvane.h"
#include "printab/printab.h"
#include "scanner/scanner.h"
#include "utility/utility.h"

enum { NUMBERS_PER_LINE = 10 };

// The last line opens the body of llparse, so whatever is printed next lands inside that function.
static const char *const declaration_lines[] = {
    "#ifdef __STDC__",
    "#define PARMS(x) x",
    "#else",
    "#define PARMS(x) ()",
    "#endif",
    " ",
    "extern int yylex PARMS((void));",
    "extern void llaction PARMS((int action_no, int *lookahead));",
    "extern int llerror PARMS((int X, int *lookahead));",
    " ",
    "int llstack[LLMAXDEPTH+1],lltop=0;",
    " ",
    "int llparse PARMS((void))",
    "{ int X,lookahead,Production_number,flag,i,j,k;",
};

// One element is one output line. Backslashes and quotes are escaped once more than in the result,
// so \\n here becomes \n in the parser file. llparse.c carries this same driver text, and its
// index arithmetic depends on the table layout printed below.
static const char *const driver_lines[] = {
    " if (lltop >= LLMAXDEPTH) {",
    "  fprintf(stderr,\"Syntax Stack Overflow\\n\");",
    "  exit(1);",
    " }",
    " llstack[++lltop]=LLSTART_SYM;",
    " lookahead=yylex();",
    " do {",
    "  X=llstack[lltop];",
    "#ifdef LLDEBUG",
    "  printf(\"top of stack symbol code: %d\\n\",X);",
    "#endif",
    "  if ((X > LLTERMINAL_RANGE)&&(X<= LLNONTERMINAL_RANGE)) {",
    "   j=Row_Table[X-LLTERMINAL_RANGE+1]-1;",
    "   flag=1;",
    "   for (i=Row_Table[X-LLTERMINAL_RANGE];i<=j;i++)",
    "    if (Column_Table[i]==lookahead) {",
    "     Production_number=Index_Table[i];",
    "     flag=0;",
    "     if (lltop<=0) {",
    "      fprintf(stderr,\"Syntax Stack Underflow\\n\");",
    "      exit(2);",
    "     }",
    "     --lltop;",
    "#ifdef LLDEBUG",
    "  printf(\"top of stack symbol is nonterminal: pop\\n\");",
    "#endif",
    "     k=Production_Table[Production_number+1];",
    "     j=k-Production_Table[Production_number];",
    "     for (i=1;i<=j;++i) {",
    "      if (lltop>=LLMAXDEPTH) {",
    "       fprintf(stderr,\"Syntax Stack Overflow\\n\");",
    "       exit(1);",
    "      }",
    "      llstack[++lltop]=RHS_Table[k-i];",
    "#ifdef LLDEBUG",
    "  printf(\"push: %d\\n\",RHS_Table[k-i]);",
    "#endif",
    "     }",
    "     break;",
    "    }",
    "    if (flag) {",
    "#ifdef LLDEBUG",
    "  printf(\"syntax error\\n\");",
    "#endif",
    "     llerror(X,&lookahead);",
    "#ifndef LLRECOVER",
    "  return (1);",
    "#endif",
    "    }",
    "  }",
    "  else if (X <= LLTERMINAL_RANGE) {",
    "#ifdef LLDEBUG",
    "  printf(\"top of stack symbol is terminal.\\n\");",
    "#endif",
    "   if (X==lookahead) {",
    "    if (lltop<=0) {",
    "     fprintf(stderr,\"Syntax Stack Underflow\\n\");",
    "     exit(2);",
    "    }",
    "    --lltop;",
    "#ifdef LLDEBUG",
    "  printf(\"pop and get next token\\n\");",
    "#endif",
    "    lookahead=yylex();",
    "   }",
    "   else {",
    "#ifdef LLDEBUG",
    "  printf(\"syntax error\\n\");",
    "#endif",
    "    llerror(X,&lookahead);",
    "#ifndef LLRECOVER",
    "  return (1);",
    "#endif",
    "   }",
    "  }",
    "  else {",
    "#ifdef LLDEBUG",
    "  printf(\"top of stack symbol is action: call llaction then pop\\n\");",
    "#endif",
    "   llaction(X-LLNONTERMINAL_RANGE-1,&lookahead);",
    "   if (lltop<=0) {",
    "    fprintf(stderr,\"Syntax Stack Underflow\\n\");",
    "    exit(2);",
    "   }",
    "   --lltop;",
    "  }",
    " }",
    " while (lltop>0);",
    " if (lookahead>LL_EOF) {",
    "#ifdef LLDEBUG",
    "  printf(\"syntax error\\n\");",
    "#endif",
    "  llerror(X,&lookahead);",
    "#ifndef LLRECOVER",
    "  return (1);",
    "#endif",
    " }",
    " return (0);",
    "}",
};

// Written with fputs because the lines contain %d, which a printf call would take as a format of
// its own.
static void print_lines(const char *const *lines, size_t count) {
  for (size_t k = 0; k < count; ++k) {
    fputs(lines[k], f2);
    fputc('\n', f2);
  }
}

// The -1 fills element 0, so real entries start at 1, matching rule and row numbers that count
// from 1.
static void open_table(const char *name) { fprintf(f2, "\n  static int %s[]={ -1 ", name); }

static void close_table() { fputs("\n    };\n", f2); }

// The comma goes in front, which works for every number because the -1 always precedes it and
// leaves no trailing comma.
static void print_element(int number) { fprintf(f2, ",%d", number); }

// Start indices, ten to a line, then the index one past the end; the Row
// table moves that last one to a new line when its line is full.
static void print_indices(const std::vector<int> &starts, int end, bool break_before_end) {
  fputs("\n    ", f2);
  int on_line = 0;
  for (int start : starts) {
    // Checked before printing, so a new line starts only when another number follows.
    if (on_line == NUMBERS_PER_LINE) {
      fputs("\n    ", f2);
      on_line = 0;
    }
    print_element(start);
    ++on_line;
  }
  // With exactly ten starts, as in the Row_Table of llparse.c, the end index 33 moves to its own
  // line.
  if (break_before_end && on_line == NUMBERS_PER_LINE) fputs("\n    ", f2);
  print_element(end);
}

// One row or one right side on a line of its own, with a bare line end
// after every ten numbers.
static void print_run(const std::vector<int> &numbers) {
  fputs("\n    ", f2);
  for (size_t k = 0; k < numbers.size(); ++k) {
    if (k > 0 && k % NUMBERS_PER_LINE == 0) fputc('\n', f2);
    print_element(numbers[k]);
  }
}

// The default branch takes whatever is neither terminal nor nonterminal, so an empty mark would be
// coded as an action; right_side filters those out before calling.
static int symbol_code(const gn *sym) {
  switch (sym->type) {
    case 't': return sym->termbackptr->code;
    case 'n': return sym->nonbackptr->code;
    default: return action_symbol_code(sym->action_code);
  }
}

// An alternative holding only an empty mark gives an empty list, which becomes a production of
// length zero.
static std::vector<int> right_side(const gn *alt) {
  std::vector<int> codes;
  for_each_symbol(sym, alt) if (sym->type != 'e') codes.push_back(symbol_code(sym));
  return codes;
}

// Adds up row sizes to find each start: rows of 3, 3 and 2 entries give 1, 4, 7 and then 9. A
// nonterminal without entries shares its start with the next one.
static void printrow() {
  open_table("Row_Table");
  std::vector<int> starts;
  int index = 1;
  for_each_nonterminal(n) {
    starts.push_back(index);
    index += int(n->RHSFIRST.size());
  }
  print_indices(starts, index, true);
  close_table();
}

// Both callers walk the same RHSFIRST entries in the same order, so position i in Column_Table and
// Index_Table describes one entry. The starts from printrow hold only while that order and count
// agree.
static void print_row_field(const char *name, int rn::*field) {
  open_table(name);
  for_each_nonterminal(n) {
    std::vector<int> numbers;
    for (const rn &entry : n->RHSFIRST) numbers.push_back(entry.*field);
    print_run(numbers);
  }
  close_table();
}

static void printcolumn() { print_row_field("Column_Table", &rn::code); }

static void printindex() { print_row_field("Index_Table", &rn::rule); }

// Lengths come from right_side, the same function printrhs prints from, so the starts stay in step
// with RHS_Table. An empty right side repeats the start: rules 3 and 4 in llparse.c both have 5.
static void printproduction() {
  open_table("Production_Table");
  std::vector<int> starts;
  int index = 1;
  for_each_nonterminal(n) {
    for_each_alternative(alt, n) {
      starts.push_back(index);
      index += int(right_side(alt).size());
    }
  }
  print_indices(starts, index, false);
  close_table();
}

static void printrhs() {
  open_table("RHS_Table");
  // Symbols are written in reading order; the driver reverses them while pushing.
  for_each_nonterminal(n) for_each_alternative(alt, n) print_run(right_side(alt));
  close_table();
}

static const struct {
  const char *progress;
  void (*print)();
} tables[] = {
    {"process print Row_Table[] .....\n", printrow},
    {"process print Column_Table[] .....\n", printcolumn},
    {"process print Index_Table[] .....\n", printindex},
    {"process print Production_Table[] .....\n", printproduction},
    {"process print RHS_Table[] .....\n", printrhs},
};

// The order is fixed: the declaration lines open llparse, the tables follow as its static locals,
// and the driver statements come last, since C89 wants a block's declarations before its
// statements. The header named by hname must supply the LL constants used in that text.
void print_parser(const char *hname) {
  fprintf(f2, "#include <stdio.h>\n#include <stdlib.h>\n#include \"%s\"\n\n", hname);
  print_lines(declaration_lines, sizeof declaration_lines / sizeof declaration_lines[0]);
  for (const auto &table : tables) {
    fputs(table.progress, stdout);
    table.print();
  }
  fputc('\n', f2);
  print_lines(driver_lines, sizeof driver_lines / sizeof driver_lines[0]);
}

// A length of zero means the symbol has no alias, and it then gets no define.
static void print_alias(int ptr, int len, int code) {
  if (len == 0) return;
  fputs("#define ", f4);
  write_text(f4, ptr, len);
  fprintf(f4, " %d\n", code);
}

void print_header(int max_top_syntax_stack) {
  fprintf(f4, "#define LLMAXDEPTH %d\n", max_top_syntax_stack);
  fprintf(f4, "#define LLTERMINAL_RANGE %d\n", term_range);
  fprintf(f4, "#define LLNONTERMINAL_RANGE %d\n", nonterm_range);
  fputs("#define LL_EOF 0\n", f4);
  for_each_terminal(t) print_alias(t->alsnameptr, t->alslength, t->code);
  // The start symbol takes the first code after the terminals. The driver subtracts
  // LLTERMINAL_RANGE from a nonterminal's code to get its row, so codes must run consecutively in
  // the list order printrow uses: with a range of 8, code 9 selects row 1.
  fprintf(f4, "#define LLSTART_SYM %d\n", term_range + 1);
  for_each_nonterminal(n) print_alias(n->alsnameptr, n->alslength, n->code);
}
