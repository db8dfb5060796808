// The run-time checks of the switch -r: the inline compares, the calls of
// the checking routines, and the failure stubs written at the end of each
// block (checks.h).
#include "action1/checks.h"

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "action1/codegen.h"
#include "action1/helpers.h"
#include "scanner/scanner.h"
#include "symtab/symtab.h"

bool run_time_checks = false;

// ---- Ranges of ordinal types -------------------------------------------------------------

namespace {

struct ORDINAL_RANGE {
  int32_t low, high;

  bool within(const ORDINAL_RANGE &r) const { return low >= r.low && high <= r.high; }
};

constexpr ORDINAL_RANGE INTEGER_RANGE = {INT16_MIN, INT16_MAX};
constexpr ORDINAL_RANGE CHAR_RANGE = {0, UINT8_MAX};

// The values a type holds: a subrange its bounds, an enumeration (BOOLEAN
// too) its ordinals, CHAR its 256 codes; anything else may be any word.
ORDINAL_RANGE range_of(const TYPE_NODE *tp) {
  if (tp == nullptr)
    return INTEGER_RANGE;
  switch (tp->form) {
  case SUBRANGE_FORM:
    return {tp->tag.subrange.min, tp->tag.subrange.max};
  case ENUM_FORM:
    return {0, tp->tag.enumeration.max};
  default:
    return tp == char_typep ? CHAR_RANGE : INTEGER_RANGE;
  }
}

// ---- Failure stubs ---------------------------------------------------------------------------

// The stubs of the block being compiled, in the order they were made, and
// the label of each stub's text, so that checks that fail alike (the
// overflows of one statement) share one stub. A routine's block is compiled
// whole before the statement part of the block around it begins, so one
// list serves, emptied at every block's end.
struct FAILURE_STUB {
  LABEL_NUMBER label;
  std::vector<std::string> lines;
};

std::vector<FAILURE_STUB> stubs;
std::map<std::vector<std::string>, LABEL_NUMBER> stub_labels;

std::string formatted(const char *format, int32_t value) {
  char text[ASM_BUFF_SIZE];
  snprintf(text, sizeof text, format, value);
  return text;
}

std::string call_line(RTL_ROUTINE routine) {
  mark_routine(routine);
  return std::string("\tcall\t") + extrn_call[routine].name;
}

// The label of a stub of `lines`, after the comment of source line `line`.
LABEL_NUMBER failure_stub(std::vector<std::string> lines, int32_t line = check_line()) {
  lines.insert(lines.begin(), formatted("; source line %d", line));
  auto known = stub_labels.find(lines);
  if (known != stub_labels.end())
    return known->second;
  LABEL_NUMBER label = new_label_index();
  stub_labels.emplace(lines, label);
  stubs.push_back(FAILURE_STUB{label, std::move(lines)});
  return label;
}

// A stub that passes the value, made again from ax by `restore` when that
// is not empty, and the bounds of `range` to `routine`.
LABEL_NUMBER range_failure(RTL_ROUTINE routine, const ORDINAL_RANGE &range, const std::string &restore = "") {
  std::vector<std::string> lines;
  if (!restore.empty())
    lines.push_back(restore);
  lines.push_back("\tpush\tax");
  lines.push_back(formatted("\tmov\tax,%d", range.low));
  lines.push_back("\tpush\tax");
  lines.push_back(formatted("\tmov\tax,%d", range.high));
  lines.push_back("\tpush\tax");
  lines.push_back(call_line(routine));
  return failure_stub(lines);
}

// A stub that passes the value in ax, made again by `restore` when that is
// not empty.
LABEL_NUMBER value_failure(RTL_ROUTINE routine, const std::string &restore = "") {
  std::vector<std::string> lines;
  if (!restore.empty())
    lines.push_back(restore);
  lines.push_back("\tpush\tax");
  lines.push_back(call_line(routine));
  return failure_stub(lines);
}

void assemble_lines(std::initializer_list<const char *> lines) {
  for (const char *line : lines)
    assembler(line);
}

void gen_jump(const char *jump, LABEL_NUMBER label) { gen_line("\t%s\t$L_%d", jump, label); }

void gen_compare(const char *left, int32_t value) { gen_line("\tcmp\t%s,%d", left, value); }

// The value in ax, of a type holding `source`, against `target`: only the
// bounds that `source` may pass are compared; a lower bound of 0 and an
// upper one take one unsigned compare.
void gen_range_compare(const ORDINAL_RANGE &source, const ORDINAL_RANGE &target, LABEL_NUMBER failure) {
  bool below = source.low < target.low, above = source.high > target.high;
  if (below && above && target.low == 0) {
    gen_compare("ax", target.high);
    gen_jump("ja", failure);
    return;
  }
  if (below) {
    gen_compare("ax", target.low);
    gen_jump("jl", failure);
  }
  if (above) {
    gen_compare("ax", target.high);
    gen_jump("jg", failure);
  }
}

// The value in ax against `target`, with the failure to `routine`.
void gen_value_check(const TYPE_NODE *source, const ORDINAL_RANGE &target, RTL_ROUTINE routine) {
  ORDINAL_RANGE from = range_of(source);
  if (from.within(target))
    return;
  gen_range_compare(from, target, range_failure(routine, target));
}

// A set of a subrange whose elements are not all of 0..255: the elements
// of the set accumulator must lie within the subrange.
void gen_set_check(const TYPE_NODE *set_type) {
  const TYPE_NODE *host = set_type->tag.set.host_typep;
  if (host == nullptr || host->form != SUBRANGE_FORM)
    return;
  ORDINAL_RANGE range = range_of(host);
  if (CHAR_RANGE.within(range))
    return;
  gen_line("\tmov\tax,%d", range.low);
  assembler("\tpush\tax");
  gen_line("\tmov\tax,%d", range.high);
  assembler("\tpush\tax");
  gen_call(RTL_check_set);
}

}  // namespace

// ---- Lines ---------------------------------------------------------------------------------

int32_t check_line() { return last_commented_line(); }

void gen_expression_line() {
  if (run_time_checks && token_line != last_commented_line())
    gen_source_line_comment(token_line);
}

// ---- The checks ----------------------------------------------------------------------------

void gen_index_check(const TYPE_NODE *array, const TYPE_NODE *index_type) {
  if (!run_time_checks)
    return;
  int32_t low = array->tag.array.min_index, high = array->tag.array.max_index;
  if (range_of(index_type).within(ORDINAL_RANGE{low, high}))
    return;
  gen_expression_line();   // a statement of WITH has no line of its own
  std::string restore = low != 0 ? formatted("\tadd\tax,%d", low) : "";
  LABEL_NUMBER failure = range_failure(RTL_index_error, ORDINAL_RANGE{low, high}, restore);
  gen_line("\tcmp\tax,%u", static_cast<unsigned>(high - low));
  gen_jump("ja", failure);
}

void gen_store_check(const TYPE_NODE *target, const TYPE_NODE *source) {
  if (!run_time_checks || target == nullptr)
    return;
  if (target->form == SUBRANGE_FORM)
    gen_value_check(source, range_of(target), RTL_range_error);
  else if (target->form == SET_FORM)
    gen_set_check(target);
}

static bool subrange_store_checked(const TYPE_NODE *target) {
  return run_time_checks && target != nullptr && target->form == SUBRANGE_FORM;
}

void gen_read_check_begin(const TYPE_NODE *target) {
  if (!subrange_store_checked(target))
    return;
  assemble_lines({"\tpop\tax", "\tpop\tbx", "\tpush\tax", "\tpush\tbx", "\tpush\tax"});
}

void gen_read_check_end(const TYPE_NODE *target, const TYPE_NODE *source) {
  if (!subrange_store_checked(target))
    return;
  assemble_lines({"\tpop\tdx", "\tpop\tbx", "\tpush\tdx"});
  if (source == char_typep)
    assemble_lines({"\tmov\tal,BYTE PTR [bx]", "\tsub\tah,ah"});
  else
    assembler("\tmov\tax,WORD PTR [bx]");
  gen_store_check(target, source);
}

void gen_for_checks(const SYM_NODE *var, bool up, const TYPE_NODE *limit_type) {
  if (!run_time_checks || var->typep == nullptr || var->typep->form != SUBRANGE_FORM)
    return;
  ORDINAL_RANGE range = range_of(var->typep);
  // The variable never passes its first value backwards, nor the limit
  // forwards: its first value on the near side, the limit on the far side.
  std::string variable = formatted("WORD PTR $N_%d", var->label_index);
  std::string name = std::string(var->name).substr(0, NAME_COMMENT_MAX);
  std::string load = "\tmov\tax," + variable + "\t;" + name;
  gen_line("\tcmp\t%s,%d\t;%s", variable.c_str(), up ? range.low : range.high, name.c_str());
  gen_jump(up ? "jl" : "jg", range_failure(RTL_for_first_error, range, load));
  ORDINAL_RANGE limit = range_of(limit_type);
  if (up ? limit.high > range.high : limit.low < range.low) {
    gen_compare("ax", up ? range.high : range.low);
    gen_jump(up ? "jg" : "jl", range_failure(RTL_for_last_error, range));
  }
}

void gen_overflow_check() {
  if (run_time_checks)
    gen_jump("jo", failure_stub({call_line(RTL_overflow_error)}));
}

// The step of SUCC or PRED took a value of `tp` past the end of its type;
// `restore` takes it back for the message.
static void gen_step_check(const TYPE_NODE *tp, bool up) {
  if (!run_time_checks)
    return;
  LABEL_NUMBER failure = up ? value_failure(RTL_succ_error, "\tdec\tax")
                            : value_failure(RTL_pred_error, "\tinc\tax");
  if (tp == integer_typep) {
    gen_jump("jo", failure);
  } else if (!up) {
    gen_jump("js", failure);   // below 0, the first value of every other ordinal type
  } else {
    gen_compare("ax", range_of(tp).high);
    gen_jump("jg", failure);
  }
}

void gen_succ_check(const TYPE_NODE *tp) { gen_step_check(tp, true); }

void gen_pred_check(const TYPE_NODE *tp) { gen_step_check(tp, false); }

void gen_chr_check(const TYPE_NODE *tp) {
  if (!run_time_checks)
    return;
  ORDINAL_RANGE from = range_of(tp);
  if (!from.within(CHAR_RANGE))
    gen_range_compare(from, CHAR_RANGE, value_failure(RTL_chr_error));
}

// A value in ax that must be at least `least`.
static void gen_lower_check(const TYPE_NODE *tp, int32_t least, RTL_ROUTINE routine) {
  if (!run_time_checks || range_of(tp).low >= least)
    return;
  gen_compare("ax", least);
  gen_jump("jl", value_failure(routine));
}

void gen_mod_check(const TYPE_NODE *tp) { gen_lower_check(tp, 0, RTL_mod_error); }

void gen_width_check(const TYPE_NODE *tp) { gen_lower_check(tp, 1, RTL_width_error); }

void gen_precision_check(const TYPE_NODE *tp) { gen_lower_check(tp, 1, RTL_precision_error); }

void gen_pointer_check() {
  if (run_time_checks)
    gen_call(RTL_check_pointer);
}

void gen_stack_check() {
  if (run_time_checks)
    gen_call(RTL_check_stack);
}

void gen_case_failure(int32_t line) {
  if (!run_time_checks)
    return;
  gen_jump("jmp", failure_stub({"\tpush\tax", call_line(RTL_case_error)}, line));
}

void gen_failure_stubs() {
  for (const FAILURE_STUB &stub : stubs) {
    gen_number_line("$L_", stub.label, ":");
    for (const std::string &line : stub.lines)
      assembler(line.c_str());
  }
  stubs.clear();
  stub_labels.clear();
}
