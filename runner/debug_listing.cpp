// Reads the symbol table listing that the compiler writes with -s: one
// section of standard identifiers, then one section a block (nested
// routines before the block that holds them), each with the block's
// routine record and every identifier of the block with its use and type.
// Both editions' line texts are known; this file is compiled from its
// TIS-620 copy, so its Thai texts are the bytes of the listing.
#include <cstdlib>
#include <cstring>

#include "debug_info.h"

namespace {

// The listing's line forms. In a pattern %s stands for a name (up to the
// next literal text, or the end of the line), %d for a number and %r for
// the rest of the line.
enum LINE_FORM {
  LINE_PREDEFINED,
  LINE_BLOCK,
  LINE_BLOCK_LIST,
  LINE_IDENTIFIER,
  LINE_ROUTINE_USE,
  LINE_CONSTANT_USE,
  LINE_USE,
  LINE_LABEL,
  LINE_TYPE_FORM,
  LINE_ENUM_BEGIN,
  LINE_ENUM_END,
  LINE_SUBRANGE,
  LINE_RANGE_TYPE,
  LINE_ARRAY_COUNT,
  LINE_ARRAY_INDEX,
  LINE_ARRAY_ELEMENT,
  LINE_RECORD_BEGIN,
  LINE_RECORD_END,  // also the end of a set
  LINE_SET_BEGIN,
  LINE_FILE_BEGIN,
  LINE_FILE_END,
  LINE_POINTER,
  LINE_ROUTINE_COUNTS,
  LINE_PARAMETERS,
  LINE_PARAMETER,
  LINE_LOCALS,
  LINE_LOCAL,
  LINE_ROUTINE_END,
  LINE_FORM_COUNT
};

struct LINE_TEXT {
  LINE_FORM form;
  const char* english;
  const char* thai;
};

// Tried in this order: a longer form before one that is its beginning.
const LINE_TEXT line_texts[] = {
    {LINE_PREDEFINED, "==== PREDEFINED ID ====", "==== ตัวระบุที่นิยามไว้แล้ว ===="},
    {LINE_BLOCK, "==== BLOCK NAME : %s ====", "==== ชื่อบล็อก : %s ===="},
    {LINE_BLOCK_LIST, "  --- LIST ALL ID IN BLOCK : %s ---", "  --- รายชื่อตัวระบุทั้งหมดในบล็อก : %s ---"},
    {LINE_IDENTIFIER, ">> id = %r", ">> ตัวระบุ = %r"},
    {LINE_ROUTINE_USE, ">  use = %s, label id = %d, level = %d", ">  ใช้สำหรับ = %s, ป้ายระบุ = %d, ระดับ = %d"},
    {LINE_CONSTANT_USE, ">  use = %s, value = %r", ">  ใช้สำหรับ = %s, ค่า = %r"},
    {LINE_USE, ">  use = %r", ">  ใช้สำหรับ = %r"},
    {LINE_LABEL, ">  label = %s, label index = %d level = %d", ">  ป้าย = %s,ป้ายระบุ  = %d ระดับ = %d"},
    {LINE_TYPE_FORM, ">  form = %s, size = %d bytes, type id = %r",
     ">  รูปแบบ = %s, ขนาด = %d ไบต์, ชนิดของตัวระบุ = %r"},
    {LINE_ENUM_BEGIN, ">    --- Enum Constants ---", ">    --- ค่าคงที่แจกแจง ---"},
    {LINE_ENUM_END, ">    ----------------------", ">    ----------------------"},
    {LINE_SUBRANGE, ">  min value = %d, max value = %d", ">  ค่าต่ำสุด = %d, ค่าสูงสุด = %d"},
    {LINE_RANGE_TYPE, ">    --- Range Type ---", ">    --- ชนิดของช่วง ---"},
    {LINE_ARRAY_COUNT, ">  element counts = %d", ">  จำนวนสมาชิก = %d"},
    {LINE_ARRAY_INDEX, ">    --- INDEX TYPE ---", ">    --- ชนิดของดรรชนี ---"},
    {LINE_ARRAY_ELEMENT, ">    --- ELEMENT TYPE ---", ">    --- ชนิดของสมาชิก ---"},
    {LINE_RECORD_BEGIN, ">>   --- Fields ---", ">>   --- เขตข้อมูล ---"},
    {LINE_RECORD_END, ">>   --------------", ">>   --------------"},
    {LINE_SET_BEGIN, ">>   --- set base type ---", ">>   --- ชนิดของเซต ---"},
    {LINE_FILE_BEGIN, ">>   --- file base type ---", ">>   --- ชนิดของแฟ้ม ---"},
    {LINE_FILE_END, ">>   ----------------------", ">>   ----------------------"},
    {LINE_POINTER, ">>  ^%r", ">>  ^%r"},
    {LINE_ROUTINE_COUNTS, ">  parameter counts = %d, total parameter sizes = %d, total local sizes = %d",
     ">  จำนวนพารามิเตอร์ = %d, ขนาดทั้งหมดของพารามิเตอร์ = %d, ขนาดทั้งหมดของตัวแปรท้องถิ่น = %d"},
    {LINE_PARAMETERS, "  ----- PARAMETERS  LIST -----", "  ----- รายชื่อพารามิเตอร์ -----"},
    {LINE_PARAMETER, ">  name = %s, label id = %d, level = %d, offset = %d",
     ">  ชื่อ = %s,ป้ายระบุ = %d, ระดับ = %d, ออฟเซต = %d"},
    {LINE_LOCALS, "  --- LOCAL VARIABLES LIST ---", "  --- รายชื่อตัวแปรท้องถิ่น ---"},
    {LINE_LOCAL, ">  name = %s, label id = %d, level = %d, offset = %d",
     ">  ชื่อ = %s, ป้ายระบุ = %d, ระดับ = %d, ออฟเซต = %d"},
    {LINE_ROUTINE_END, "  ----------------------------", "  ----------------------------"},
};

struct NAME_TEXT {
  int value;
  const char* english;
  const char* thai;
};

const NAME_TEXT use_names[] = {
    {UNDEFINED, "undefined", "ไม่กำหนด"},
    {LABEL_ID, "label", "ป้าย"},
    {CONST_ID, "constant", "ค่าคงที่"},
    {TYPE_ID, "type", "ชนิด"},
    {FORWARD_ID, "forward", "forward"},
    {FIELD_ID, "field", "เขตข้อมูล"},
    {TAG_ID, "tag", "ป้ายระบุ"},
    {VAR_ID, "variable", "ตัวแปร"},
    {VALPARM_ID, "val parameter", "พารามิเตอร์แบบค่า"},
    {VARPARM_ID, "var parameter", "พารามิเตอร์แบบเลขที่อยู่"},
    {PROCPARM_ID, "procedure parameter", "พารามิเตอร์แบบกระบวนงาน"},
    {FUNCPARM_ID, "function parameter", "พารามิเตอร์แบบฟังก์ชัน"},
    {PROG_ID, "program", "โปรแกรม"},
    {PROC_ID, "procedure", "กระบวนงาน"},
    {FUNC_ID, "function", "ฟังก์ชัน"},
    {STDPROC_ID, "stdproc", "กระบวนงานมาตรฐาน"},
    {STDFUNC_ID, "stdfunc", "ฟังก์ชันมาตรฐาน"},
};

const NAME_TEXT form_names[] = {
    {NO_FORM, "no form", "ไม่มีรูปแบบ"},   {SCALAR_FORM, "scalar", "สกาลา"},
    {ENUM_FORM, "enum", "แจกแจง"},         {SUBRANGE_FORM, "subrange", "ช่วงย่อย"},
    {ARRAY_FORM, "array", "แถวลำดับ"},     {RECORD_FORM, "record", "เขตข้อมูล"},
    {SET_FORM, "set", "เซต"},              {FILE_FORM, "file", "แฟ้ม"},
    {TEXT_FORM, "text", "ข้อความ"},        {POINTER_FORM, "pointer", "ตัวชี้"},
};

const char* const unnamed_type[] = {"<unnamed type>", "<ไม่มีชนิด>"};

// A line taken apart by its form: the names and numbers in it.
struct LINE {
  LINE_FORM form = LINE_FORM_COUNT;
  std::vector<std::string> names;
  std::vector<long> numbers;
};

bool match_pattern(const char* pattern, const std::string& text, LINE& line) {
  size_t at = 0;
  for (const char* p = pattern; *p;) {
    if (p[0] != '%') {
      if (at >= text.size() || text[at] != *p) return false;
      at++, p++;
      continue;
    }
    char kind = p[1];
    p += 2;
    if (kind == 'r') {
      line.names.push_back(text.substr(at));
      at = text.size();
    } else if (kind == 's') {
      const char* next = std::strchr(p, '%');
      std::string literal(p, next ? size_t(next - p) : std::strlen(p));
      size_t end = literal.empty() ? text.size() : text.find(literal, at);
      if (end == std::string::npos) return false;
      line.names.push_back(text.substr(at, end - at));
      at = end;
    } else {
      size_t start = at;
      if (at < text.size() && text[at] == '-') at++;
      while (at < text.size() && text[at] >= '0' && text[at] <= '9') at++;
      if (at == start || text[at - 1] == '-') return false;
      line.numbers.push_back(std::strtol(text.c_str() + start, nullptr, 10));
    }
  }
  return at == text.size();
}

LINE read_line(const std::string& text, bool thai) {
  for (const LINE_TEXT& t : line_texts) {
    LINE line;
    line.form = t.form;
    if (match_pattern(thai ? t.thai : t.english, text, line)) return line;
  }
  return LINE();
}

template <size_t N>
int name_value(const NAME_TEXT (&table)[N], const std::string& text, bool thai, int fallback) {
  for (const NAME_TEXT& row : table)
    if (text == (thai ? row.thai : row.english)) return row.value;
  return fallback;
}

// The reader: the listing's lines, taken apart once, and the place.
class LISTING_READER {
 public:
  LISTING_READER(const std::string& listing, DEBUG_INFO& info) : info_(info) {
    std::vector<std::string> texts = split_text_lines(listing);
    info_.thai = detect_edition(texts);
    for (const std::string& text : texts)
      if (!text.empty()) lines_.push_back(read_line(text, info_.thai));
  }

  void read() {
    while (at_ < lines_.size()) {
      LINE_FORM form = lines_[at_].form;
      if (form == LINE_PREDEFINED) {
        at_++;
        read_entries(info_.predefined);
      } else if (form == LINE_BLOCK) {
        read_block_section();
      } else {
        at_++;  // a message line, or a line of a form this reader does not know
      }
    }
  }

 private:
  static bool detect_edition(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
      LINE line;
      if (match_pattern(line_texts[0].thai, text, line)) return true;
      if (match_pattern(line_texts[0].english, text, line)) return false;
    }
    return false;
  }

  const LINE* peek(LINE_FORM form) const {
    return at_ < lines_.size() && lines_[at_].form == form ? &lines_[at_] : nullptr;
  }
  const LINE* take(LINE_FORM form) {
    const LINE* line = peek(form);
    if (line) at_++;
    return line;
  }

  ID_KIND use_of(const std::string& text) const {
    return ID_KIND(name_value(use_names, text, info_.thai, UNDEFINED));
  }

  void read_block_section() {
    const LINE& heading = lines_[at_++];
    info_.blocks.emplace_back();
    DEBUG_BLOCK& block = info_.blocks.back();
    block.name = heading.names[0];
    const LINE* identifier = take(LINE_IDENTIFIER);
    const LINE* use = take(LINE_ROUTINE_USE);
    if (!identifier || !use) return;
    block.use = use_of(use->names[0]);
    block.label = int(use->numbers[0]);
    block.level = int(use->numbers[1]);
    std::vector<PLACE> places = read_routine_record(block.parm_size, block.local_size);
    if (take(LINE_BLOCK_LIST)) read_entries(block);
    for (const PLACE& place : places)
      for (DEBUG_SYMBOL& symbol : block.symbols) {
        if (symbol.name != place.name) continue;
        symbol.label = place.label, symbol.level = place.level, symbol.offset = place.offset;
        (place.parameter ? block.parameters : block.locals).push_back(&symbol);
        break;
      }
  }

  // A parameter or local variable as the routine record lists it.
  struct PLACE {
    std::string name;
    int label, level, offset;
    bool parameter;
  };

  // The counts line and the lists of parameters and locals; the lists give
  // the places, the entries of the block the types.
  std::vector<PLACE> read_routine_record(int& parm_size, int& local_size) {
    std::vector<PLACE> places;
    if (const LINE* counts = take(LINE_ROUTINE_COUNTS)) {
      parm_size = int(counts->numbers[1]);
      local_size = int(counts->numbers[2]);
    }
    for (bool parameter : {true, false}) {
      if (!take(parameter ? LINE_PARAMETERS : LINE_LOCALS)) continue;
      // the English edition writes the two lists' lines alike
      while (const LINE* p = take(LINE_PARAMETER) ? &lines_[at_ - 1] : take(LINE_LOCAL))
        places.push_back({p->names[0], int(p->numbers[0]), int(p->numbers[1]), int(p->numbers[2]), parameter});
    }
    take(LINE_ROUTINE_END);
    return places;
  }

  void read_entries(DEBUG_BLOCK& block) {
    for (;;) {
      if (const LINE* label = take(LINE_LABEL)) {
        block.symbols.emplace_back();
        block.symbols.back().name = label->names[0];
        block.symbols.back().use = LABEL_ID;
        block.symbols.back().label = int(label->numbers[0]);
        continue;
      }
      if (!peek(LINE_IDENTIFIER)) return;
      block.symbols.emplace_back();
      read_entry(block, block.symbols.back());
    }
  }

  void read_entry(const DEBUG_BLOCK& scope, DEBUG_SYMBOL& symbol) {
    symbol.name = lines_[at_++].names[0];
    if (const LINE* use = take(LINE_ROUTINE_USE)) {  // a procedural parameter's record
      symbol.use = use_of(use->names[0]);
      symbol.label = int(use->numbers[0]);
      symbol.level = int(use->numbers[1]);
      int parm_size = 0, local_size = 0;
      read_routine_record(parm_size, local_size);
    } else if (const LINE* constant = take(LINE_CONSTANT_USE)) {
      symbol.use = use_of(constant->names[0]);
      read_constant_value(constant->names[1], symbol);
    } else if (const LINE* use = take(LINE_USE)) {
      symbol.use = use_of(use->names[0]);
      if (peek(LINE_TYPE_FORM)) symbol.type = read_type(scope);
    }
  }

  // The value as the listing writes it: a number, a real, 'a string', or a
  // character itself.
  static void read_constant_value(const std::string& text, DEBUG_SYMBOL& symbol) {
    char* end = nullptr;
    long integer = std::strtol(text.c_str(), &end, 10);
    if (!text.empty() && *end == '\0') {
      symbol.constant = CONSTANT_INTEGER, symbol.integer = integer;
      return;
    }
    double real = std::strtod(text.c_str(), &end);
    if (!text.empty() && *end == '\0') {
      symbol.constant = CONSTANT_REAL, symbol.real = real;
    } else if (text.size() == 1) {
      symbol.constant = CONSTANT_CHAR, symbol.integer = static_cast<unsigned char>(text[0]);
    } else if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
      symbol.constant = CONSTANT_STRING, symbol.text = text.substr(1, text.size() - 2);
    }
  }

  const DEBUG_TYPE* read_type(const DEBUG_BLOCK& scope) {
    const LINE* head = take(LINE_TYPE_FORM);
    if (!head) return nullptr;
    info_.types.emplace_back();
    DEBUG_TYPE& type = info_.types.back();
    type.form = TYPE_FORM(name_value(form_names, head->names[0], info_.thai, NO_FORM));
    type.size = int(head->numbers[0]);
    if (head->names[1] != unnamed_type[info_.thai]) type.name = head->names[1];
    type.scope = &scope;
    if (read_details(scope, type)) type.named = &type;
    return &type;
  }

  // The lines that describe the type in full; false when there are none
  // (a type given by its name alone).
  bool read_details(const DEBUG_BLOCK& scope, DEBUG_TYPE& type) {
    switch (type.form) {
      case ENUM_FORM:
        if (!take(LINE_ENUM_BEGIN)) return false;
        while (peek(LINE_IDENTIFIER)) {
          DEBUG_SYMBOL constant;
          read_entry(scope, constant);
          type.constants.push_back({constant.name, int(constant.integer)});
        }
        take(LINE_ENUM_END);
        type.max = type.constants.empty() ? 0 : int(type.constants.size()) - 1;
        return true;
      case SUBRANGE_FORM: {
        const LINE* bounds = take(LINE_SUBRANGE);
        if (!bounds) return false;
        type.min = int(bounds->numbers[0]), type.max = int(bounds->numbers[1]);
        if (take(LINE_RANGE_TYPE)) type.base = read_type(scope);
        return true;
      }
      case ARRAY_FORM: {
        const LINE* count = take(LINE_ARRAY_COUNT);
        if (!count) return false;
        type.count = int(count->numbers[0]);
        if (take(LINE_ARRAY_INDEX)) type.index = read_type(scope);
        if (take(LINE_ARRAY_ELEMENT)) type.base = read_type(scope);
        type.max = type.count - 1;  // until the index type is known (set_index_bounds)
        return true;
      }
      case RECORD_FORM:
        if (!take(LINE_RECORD_BEGIN)) return false;
        while (peek(LINE_IDENTIFIER)) {
          DEBUG_SYMBOL field;
          read_entry(scope, field);
          type.fields.push_back({field.name, field.type, 0});
        }
        take(LINE_RECORD_END);
        return true;
      case SET_FORM:
        if (!take(LINE_SET_BEGIN)) return false;
        type.base = read_type(scope);
        take(LINE_RECORD_END);
        return true;
      case FILE_FORM:
      case TEXT_FORM:
        if (!take(LINE_FILE_BEGIN)) return false;
        type.base = read_type(scope);
        take(LINE_FILE_END);
        return true;
      case POINTER_FORM:
        if (const LINE* target = take(LINE_POINTER)) type.target = target->names[0];
        return true;
      default:
        return true;  // a scalar says all in its form line
    }
  }

  DEBUG_INFO& info_;
  std::vector<LINE> lines_;
  size_t at_ = 0;
};

// The block that holds each block: the first later section one level out
// (a nested routine's section comes before its parent's); the program's
// is the block of the standard identifiers.
void link_parents(DEBUG_INFO& info) {
  for (auto b = info.blocks.begin(); b != info.blocks.end(); ++b) {
    if (b->use == PROG_ID) {
      info.program = &*b;
      b->parent = &info.predefined;
      continue;
    }
    for (auto later = b + 1; later != info.blocks.end() && !b->parent; ++later) {
      if (later->level != b->level - 1) continue;
      b->parent = &*later;
      for (DEBUG_SYMBOL& s : later->symbols)
        if (s.name == b->name && (s.use == PROC_ID || s.use == FUNC_ID)) s.routine = &*b;
    }
  }
}

// The type definition visible from `scope` under `name`.
const DEBUG_TYPE* find_type_definition(const DEBUG_BLOCK* scope, const std::string& name) {
  for (const DEBUG_BLOCK* b = scope; b; b = b->parent) {
    const DEBUG_SYMBOL* s = b->find(name);
    if (s && s->use == TYPE_ID && s->type && s->type->named == s->type) return s->type;
  }
  return nullptr;
}

void resolve_names(DEBUG_INFO& info) {
  for (DEBUG_TYPE& type : info.types) {
    if (!type.named) type.named = find_type_definition(type.scope, type.name);
    if (type.form == POINTER_FORM && !type.target.empty()) type.pointed = find_type_definition(type.scope, type.target);
  }
}

// An array's bounds are its index type's: a subrange's, 0 to the last
// constant of an enumeration, 0 to 255 for CHAR (INTEGER, refused as an
// index type, counts 0 and 1).
void set_index_bounds(DEBUG_INFO& info) {
  for (DEBUG_TYPE& type : info.types) {
    const DEBUG_TYPE* index = full_type(type.index);
    if (type.form != ARRAY_FORM || !index) continue;
    type.min = index->form == SUBRANGE_FORM ? index->min : 0;
    type.max = type.min + type.count - 1;
  }
}

}  // namespace

void read_listing(const std::string& listing, DEBUG_INFO& info) {
  LISTING_READER reader(listing, info);
  reader.read();
  link_parents(info);
  resolve_names(info);
  set_index_bounds(info);
}
