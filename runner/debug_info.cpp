// The debugger's view of a program: the symbol listing and the assembly
// text read together, and the questions asked of them.
#include "debug_info.h"

std::vector<std::string> split_text_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

const DEBUG_TYPE* full_type(const DEBUG_TYPE* type) { return type && type->named ? type->named : type; }

const DEBUG_TYPE* host_type(const DEBUG_TYPE* type) {
  type = full_type(type);
  while (type && type->form == SUBRANGE_FORM && type->base) type = full_type(type->base);
  return type;
}

SCALAR_KIND scalar_kind(const DEBUG_TYPE* type) {
  type = host_type(type);
  if (!type || type->form != SCALAR_FORM) return SCALAR_OTHER;
  switch (type->size) {
    case 1:
      return SCALAR_CHAR;
    case 2:
      return SCALAR_INTEGER;
    case 4:
      return SCALAR_REAL;
    default:
      return SCALAR_OTHER;
  }
}

bool is_char_array(const DEBUG_TYPE* type) {
  type = full_type(type);
  return type && type->form == ARRAY_FORM && scalar_kind(type->base) == SCALAR_CHAR &&
         full_type(type->base)->form != ARRAY_FORM;
}

const DEBUG_SYMBOL* DEBUG_BLOCK::find(const std::string& wanted) const {
  for (const DEBUG_SYMBOL& symbol : symbols)
    if (symbol.name == wanted) return &symbol;
  return nullptr;
}

const DEBUG_BLOCK* DEBUG_INFO::block_at(uint32_t slot) const {
  for (const DEBUG_BLOCK& block : blocks)
    if (slot >= block.first_slot && slot < block.end_slot) return &block;
  return nullptr;
}

const DEBUG_BLOCK* DEBUG_INFO::block_named(const std::string& wanted) const {
  for (const DEBUG_BLOCK& block : blocks)
    if (block.name == wanted && block.first_slot) return &block;
  return nullptr;
}

const DEBUG_BLOCK* DEBUG_INFO::block_starting(uint32_t slot) const {
  for (const DEBUG_BLOCK& block : blocks)
    if (block.first_slot == slot && slot) return &block;
  return nullptr;
}

void read_debug_info(const PROGRAM& program, const std::string& assembly, const std::string& listing,
                     DEBUG_INFO& info) {
  read_listing(listing, info);
  if (!info.program) throw DEBUG_INFO_ERROR{"the listing holds no symbol tables (compile with -s)"};
  read_code(program, assembly, info);
}
