// Reads what the assembly text tells the debugger beyond the symbol
// listing: where each routine's code lies ("$N_n proc" to "endp"), where
// each statement begins (the first instruction after "; source line N"),
// the offsets of record fields ("$N_n EQU offset ;NAME"), the size of each
// block's with slot area ("$W_n EQU size") and the with statements that
// keep a record's address in a slot; and the data offsets of the global
// variables, laid out as the data segment is written.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>

#include "debug_info.h"

namespace {

// The fields of a line split at tabs: label, operation, operands, comment.
std::vector<std::string> columns(const std::string& line) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return parts;
    start = tab + 1;
  }
}

// The number n of "$N_n" or "$W_n" with that prefix, or -1.
int symbol_number(const std::string& text, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (text.compare(0, n, prefix) != 0 || text.size() == n) return -1;
  char* end = nullptr;
  long value = std::strtol(text.c_str() + n, &end, 10);
  return *end == '\0' ? int(value) : -1;
}

bool is_number(const std::string& text) {
  if (text.empty()) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct FIELD_LINE {
  int number;
  int offset;
  std::string name;  // as the comment holds it: at most 50 bytes
};

// A routine's code as the text marks it.
struct ROUTINE_LINES {
  uint32_t proc_line = 0, endp_line = 0;
  bool real_result = false;
};

struct CODE_TEXT {
  std::map<int, ROUTINE_LINES> routines;  // by $N number; the main program under 0
  std::map<int, int> with_sizes;          // $W_n -> bytes
  std::vector<FIELD_LINE> fields;
  std::vector<std::pair<uint32_t, uint32_t>> statement_lines;  // asm line of the comment, source line
};

CODE_TEXT read_text(const std::string& assembly) {
  CODE_TEXT code;
  std::vector<std::string> lines = split_text_lines(assembly);
  int open_routine = -1;
  for (uint32_t i = 0; i < lines.size(); i++) {
    const std::string& line = lines[i];
    uint32_t number = i + 1;
    static const char source_line[] = "; source line ";
    if (line.compare(0, sizeof source_line - 1, source_line) == 0) {
      code.statement_lines.push_back({number, uint32_t(std::strtoul(line.c_str() + sizeof source_line - 1, nullptr, 10))});
      continue;
    }
    std::vector<std::string> c = columns(line);
    if (c.size() < 2) continue;
    c.resize(std::max<size_t>(c.size(), 3));
    int routine = c[0] == "_main" ? 0 : symbol_number(c[0], "$N_");
    if (routine >= 0 && c[1] == "proc") {
      code.routines[routine].proc_line = number;
      open_routine = routine;
    } else if (routine >= 0 && c[1] == "endp") {
      code.routines[routine].endp_line = number;
      open_routine = -1;
    } else if (c[1] == "EQU" && symbol_number(c[0], "$W_") >= 0) {
      code.with_sizes[symbol_number(c[0], "$W_")] = std::atoi(c[2].c_str());
    } else if (c[1] == "EQU" && routine > 0 && is_number(c[2]) && c.size() >= 4 && !c[3].empty() &&
               c[3][0] == ';') {
      code.fields.push_back({routine, std::atoi(c[2].c_str()), c[3].substr(1)});
    } else if (open_routine >= 0 && line.find("; HIGH RETURN VALUE") != std::string::npos) {
      code.routines[open_routine].real_result = true;
    }
  }
  return code;
}

// Asm line numbers of the instructions, by slot, for finding the first
// instruction after a line.
class SLOTS {
 public:
  explicit SLOTS(const PROGRAM& program) {
    for (uint32_t slot = FIRST_CODE; slot < FIRST_CODE + program.code_count; slot++)
      lines_.push_back(program.place(slot).asm_line);
  }
  // The first slot whose line comes after `line` (one past the last if none).
  uint32_t after(uint32_t line) const {
    return FIRST_CODE + uint32_t(std::upper_bound(lines_.begin(), lines_.end(), line) - lines_.begin());
  }

 private:
  std::vector<uint32_t> lines_;
};

// Statement starts: the first instruction after each source line comment,
// except the comment before a block's prologue (the line of its BEGIN).
void mark_statements(const CODE_TEXT& code, const SLOTS& slots, DEBUG_INFO& info) {
  std::set<uint32_t> prologues;
  for (const auto& r : code.routines) prologues.insert(slots.after(r.second.proc_line));
  for (const auto& s : code.statement_lines) {
    uint32_t slot = slots.after(s.first);
    if (slot >= info.statement_line.size() || prologues.count(slot)) continue;
    info.statement_line[slot] = s.second;  // the nearest comment wins, as in the run's messages
  }
}

// The slots of each line: where a run of statements of that line begins.
void index_lines(DEBUG_INFO& info) {
  uint32_t previous = 0;
  const DEBUG_BLOCK* previous_block = nullptr;
  for (uint32_t slot = 0; slot < info.statement_line.size(); slot++) {
    uint32_t line = info.statement_line[slot];
    if (!line) continue;
    const DEBUG_BLOCK* block = info.block_at(slot);
    if (line != previous || block != previous_block) info.line_slots[line].push_back(slot);
    previous = line, previous_block = block;
  }
}

void place_blocks(const CODE_TEXT& code, const SLOTS& slots, DEBUG_INFO& info) {
  for (DEBUG_BLOCK& block : info.blocks) {
    auto r = code.routines.find(block.use == PROG_ID ? 0 : block.label);
    if (r == code.routines.end()) continue;
    block.first_slot = slots.after(r->second.proc_line);
    block.end_slot = slots.after(r->second.endp_line);
    block.real_result = r->second.real_result;
    auto w = code.with_sizes.find(block.label);
    block.with_slots = w == code.with_sizes.end() ? 0 : w->second / 2;
  }
}

// The first statement of each block, after its prologue.
void find_bodies(DEBUG_INFO& info) {
  for (DEBUG_BLOCK& block : info.blocks) {
    block.body_slot = block.end_slot;
    for (uint32_t slot = block.first_slot; slot < block.end_slot; slot++)
      if (info.statement_line[slot]) {
        block.body_slot = slot;
        break;
      }
  }
}

// Field offsets: the field lines of a record, found among all field lines
// by their names in declaration order, their numbers rising, the first at
// offset 0, each within the record and starting at or before the end of
// the one before (at it, or where the variants begin), the record's size
// reached. Without such lines the fields follow one another.
class FIELD_MATCHER {
 public:
  explicit FIELD_MATCHER(const std::vector<FIELD_LINE>& lines) : lines_(lines), used_(lines.size()) {}

  // Sets the offsets; returns the field lines taken (none when they follow
  // one another for want of lines). Lines no record has taken are tried
  // first, so that two records with fields of the same names each get
  // their own.
  std::vector<size_t> place(DEBUG_TYPE& record) {
    std::vector<size_t> chosen;
    budget_ = 100000;
    if (search(record, 0, 0, 0, 0, true, chosen) || search(record, 0, 0, 0, 0, false, chosen)) {
      for (size_t i = 0; i < chosen.size(); i++) {
        record.fields[i].offset = lines_[chosen[i]].offset;
        used_[chosen[i]] = true;
      }
      return chosen;
    }
    int offset = 0;
    for (DEBUG_FIELD& field : record.fields) {
      field.offset = offset;
      offset += field.type ? field.type->size : 0;
    }
    return chosen;
  }

 private:
  bool search(const DEBUG_TYPE& record, size_t field, size_t from, int previous_end, int reached, bool fresh,
              std::vector<size_t>& chosen) {
    if (field == record.fields.size()) return reached == record.size;
    if (--budget_ < 0) return false;  // too many ways to try: the fields then follow one another
    const DEBUG_FIELD& f = record.fields[field];
    int size = f.type ? f.type->size : 0;
    std::string name = f.name.substr(0, 50);  // the comment's cut
    for (size_t i = from; i < lines_.size(); i++) {
      const FIELD_LINE& line = lines_[i];
      if (line.name != name || (fresh && used_[i])) continue;
      bool fits = field == 0 ? line.offset == 0 : line.offset <= previous_end;
      if (!fits || line.offset + size > record.size) continue;
      chosen.push_back(i);
      int end = line.offset + size;
      if (search(record, field + 1, i + 1, end, std::max(reached, end), fresh, chosen)) return true;
      chosen.pop_back();
    }
    return false;
  }

  const std::vector<FIELD_LINE>& lines_;
  std::vector<bool> used_;
  long budget_ = 0;
};

// Global variables lie in the data segment after INPUT and OUTPUT (11 bytes
// each), in declaration order: CHAR itself 1 byte, REAL 4, a structured
// type its size, any other 2.
void place_globals(DEBUG_INFO& info) {
  if (!info.program) return;
  uint32_t offset = 22;
  for (const DEBUG_SYMBOL* variable : info.program->locals) {
    info.global_offsets[variable->label] = uint16_t(offset);
    const DEBUG_TYPE* type = variable->type;
    int size = 2;
    if (type && type->form == SCALAR_FORM && (type->size == 1 || type->size == 4)) size = type->size;
    if (type && (type->form == ARRAY_FORM || type->form == RECORD_FORM || type->form == SET_FORM ||
                 type->form == FILE_FORM || type->form == TEXT_FORM))
      size = type->size;
    offset += uint32_t(size);
  }
}

// An instruction as the loader keeps it: blanks made one space.
const std::string& insn_text(const PROGRAM& program, uint32_t slot) { return program.place(slot).text; }

// The with statements of a block: a store "mov WORD PTR [bp-d],ax" into a
// slot opens one; the slot's loads followed by "add ax,$N_f" reach its
// fields and tell its record; it stays open to the end of the statement of
// its last such load, and a new store into the same or an outer slot ends
// it.
void find_withs(const PROGRAM& program, const std::map<int, const DEBUG_TYPE*>& field_records, DEBUG_INFO& info,
                DEBUG_BLOCK& block) {
  std::map<int, int> slot_of;  // displacement -> slot
  int base = block.use == PROG_ID ? 0 : block.local_size + (block.use == FUNC_ID ? 4 : 0);
  for (int k = 0; k < block.with_slots; k++) slot_of[base + 2 * (k + 1)] = k;
  auto displacement = [&](const std::string& text, const char* head, const char* tail) {
    size_t h = std::strlen(head), t = std::strlen(tail);
    if (text.size() <= h + t || text.compare(0, h, head) != 0 || text.compare(text.size() - t, t, tail) != 0) return -1;
    std::string digits = text.substr(h, text.size() - h - t);
    return is_number(digits) && slot_of.count(std::atoi(digits.c_str())) ? std::atoi(digits.c_str()) : -1;
  };
  std::vector<WITH_RANGE> open;
  auto close = [&](WITH_RANGE& w) {
    if (w.record) block.withs.push_back(w);
  };
  for (uint32_t slot = block.first_slot; slot < block.end_slot; slot++) {
    const std::string& text = insn_text(program, slot);
    int store = displacement(text, "mov WORD PTR [bp-", "],ax");
    if (store >= 0) {
      int k = slot_of[store];
      while (!open.empty() && open.back().slot >= k) {
        close(open.back());
        open.pop_back();
      }
      WITH_RANGE w;
      w.slot = k, w.displacement = store, w.first = slot + 1, w.end = slot + 1;
      open.push_back(w);
      continue;
    }
    int load = displacement(text, "mov ax,WORD PTR [bp-", "]");
    if (load < 0 || open.empty()) continue;
    const std::string& next = insn_text(program, slot + 1);
    int field = next.compare(0, 7, "add ax,") == 0 ? symbol_number(next.substr(7), "$N_") : -1;
    for (WITH_RANGE& w : open)
      if (w.displacement == load && field_records.count(field)) {
        w.record = field_records.at(field);
        uint32_t end = slot + 1;
        while (end < block.end_slot && !info.statement_line[end]) end++;
        w.end = end;
      }
  }
  for (WITH_RANGE& w : open) close(w);
}

}  // namespace

void read_code(const PROGRAM& program, const std::string& assembly, DEBUG_INFO& info) {
  CODE_TEXT code = read_text(assembly);
  SLOTS slots(program);
  info.statement_line.assign(FIRST_CODE + program.code_count + 1, 0);
  place_blocks(code, slots, info);
  mark_statements(code, slots, info);
  find_bodies(info);
  index_lines(info);
  FIELD_MATCHER matcher(code.fields);
  std::map<int, const DEBUG_TYPE*> field_records;  // field $N number -> its record
  for (DEBUG_TYPE& type : info.types) {
    if (type.form != RECORD_FORM || type.named != &type || type.fields.empty()) continue;
    for (size_t line : matcher.place(type)) field_records.emplace(code.fields[line].number, &type);
  }
  for (DEBUG_BLOCK& block : info.blocks) find_withs(program, field_records, info, block);
  place_globals(info);
}
