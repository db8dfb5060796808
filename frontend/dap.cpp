// "pascal dap": the Debug Adapter Protocol on the standard input and output.
#include "debug.h"

int dap_command(const SESSION &session) {
  fail_with(session, STATUS_USAGE, text_of(session, TEXT_NO_DAP));
}
