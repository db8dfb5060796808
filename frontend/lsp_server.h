// "pascal lsp": a language server over the standard streams.
#pragma once

// argv[0] is "lsp"; argv0 is the front end's own name, to find the
// compilers beside it. Returns the exit status: 0 after "shutdown" and
// "exit", 1 when the stream ended without them, 111 for a bad command line.
int lsp_main(int argc, char *argv[], const char *argv0);
