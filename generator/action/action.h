// The grammar reader's semantic actions, which build the terminal and
// nonterminal lists and the alternatives as chains of symbol nodes.
#ifndef TOLVANE_ACTION_ACTION_H
#define TOLVANE_ACTION_ACTION_H

// Reads and parses the whole grammar file; a grammar without any statement
// is an error, since the later phases need a start symbol.
void read_grammar();

#endif
