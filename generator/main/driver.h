// Command line, prompts and files of a parser generator run.
#ifndef TOLVANE_MAIN_DRIVER_H
#define TOLVANE_MAIN_DRIVER_H

#include <string>

void help();
int options(const char *arg, int *s, int *t);
// Reads the command line and the prompts, opens the four files; ends the run
// itself when something is wrong. hname receives the header file's name.
void openfile(int argc, char **argv, std::string &hname, int &max_top_syntax_stack);
// Closes the four files in the order grammar, parser, listing, header, and
// the standard output; one that lost any of its text ends the run with its
// name and the reason, status 5.
void closefiles();

#endif
