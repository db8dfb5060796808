// Pascal files on host files (first version: not yet working).
#include "runtime_state.h"

namespace {
[[noreturn]] void not_yet(Call&) { run_error(RTE_IO_ERROR, "file routines are not ready"); }
}  // namespace

void rt_assign_char_name(Call& c) { not_yet(c); }
void rt_assign_string_name(Call& c) { not_yet(c); }
void rt_reset(Call& c) { not_yet(c); }
void rt_rewrite(Call& c) { not_yet(c); }
void rt_close(Call& c) { not_yet(c); }
void rt_get(Call& c) { not_yet(c); }
void rt_read_integer(Call& c) { not_yet(c); }
void rt_read_real(Call& c) { not_yet(c); }
void rt_read_char(Call& c) { not_yet(c); }
void rt_readln(Call& c) { not_yet(c); }
void rt_eof(Call& c) { not_yet(c); }
void rt_eoln(Call& c) { not_yet(c); }
void rt_put(Call& c) { not_yet(c); }
void rt_write_integer(Call& c) { not_yet(c); }
void rt_write_real(Call& c) { not_yet(c); }
void rt_write_boolean(Call& c) { not_yet(c); }
void rt_write_char(Call& c) { not_yet(c); }
void rt_write_string(Call& c) { not_yet(c); }
void rt_writeln(Call& c) { not_yet(c); }
void rt_page(Call& c) { not_yet(c); }
void open_standard_files(Machine&, Library&) {}
void flush_files(Library&) {}
void close_files(Library&) {}
void write_output(Library& lib, const char* bytes, size_t n) { fwrite(bytes, 1, n, lib.options.output); }
