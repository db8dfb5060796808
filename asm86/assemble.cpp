// Layout and the .EXE file. The code segment _TEXT comes first in the load
// image, at paragraph 0 (with the library's constant texts among its code); the data group follows at the next paragraph, its
// segments as the reader laid them out (_DATA of the program, then the
// library's, then STACK). Only the bytes up to the end of the data go into
// the file: the stack segment is uninitialised, and the header asks DOS for
// enough memory that the whole 64 KB of the group is there, since the
// program's entry code sets sp to 0 at its top.
#include "assemble.h"

#include <cstdint>

#include "encoder.h"

namespace {

constexpr uint32_t SEGMENT_LIMIT = 0x10000;
constexpr uint32_t HEADER_FIELDS = 0x1C;  // the fixed part of the MZ header

[[noreturn]] void fail_at(const PROGRAM& p, uint32_t slot, const std::string& message) {
  uint32_t line = p.place(slot).asm_line, text = 0;
  while (text + 1 < p.first_lines.size() && p.first_lines[text + 1] <= line) text++;
  uint32_t first = p.first_lines.empty() ? 1 : p.first_lines[text];
  throw ASSEMBLE_ERROR{text, line - first + 1, message};
}

// The code and its segment-number words, laid out so that every jmp and
// conditional jump reaches: all start short, and a jump that does not reach
// becomes near until none changes. Sizes depend on the forms alone.
struct CODE_IMAGE {
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> frames;  // offsets of words holding a segment number
};

// Instruction k (counted from 0) at byte offset `at`, or the bytes of a
// library's db line in the code.
std::string encode_slot(const PROGRAM& p, uint32_t k, uint32_t at, JUMP_FORM form, const CODE_MAP& map, ENCODING& e) {
  auto bytes = p.code_bytes.find(k + FIRST_CODE);
  if (bytes == p.code_bytes.end()) return encode(p.parsed[k], at, form, map, e);
  e.bytes = bytes->second;
  e.frames.clear();
  return "";
}

CODE_IMAGE lay_out_code(const PROGRAM& p, CODE_MAP& map) {
  uint32_t n = p.code_count;
  std::vector<JUMP_FORM> forms(n, JUMP_FORM::SHORT);
  map.offsets.assign(n + 1, 0);
  ENCODING e;
  for (bool changed = true; changed;) {
    uint32_t at = 0;
    std::vector<uint32_t> next(n + 1);
    for (uint32_t k = 0; k < n; k++) {
      next[k] = at;
      encode_slot(p, k, at, forms[k], map, e);
      at += uint32_t(e.bytes.size());
    }
    next[n] = at;
    map.offsets = next;
    changed = false;
    for (uint32_t k = 0; k < n; k++) {
      if (forms[k] != JUMP_FORM::SHORT || !has_jump_form(p.parsed[k])) continue;
      int32_t d = int32_t(map.offsets[uint32_t(p.parsed[k].ops[0].value) - FIRST_CODE]) - int32_t(map.offsets[k] + 2);
      if (d < -128 || d > 127) {
        forms[k] = JUMP_FORM::NEAR;
        changed = true;
      }
    }
  }
  CODE_IMAGE code;
  for (uint32_t k = 0; k < n; k++) {
    uint32_t slot = k + FIRST_CODE;
    std::string error = encode_slot(p, k, map.offsets[k], forms[k], map, e);
    if (!error.empty()) fail_at(p, slot, error + ": " + p.place(slot).text);
    if (map.offsets[k + 1] > SEGMENT_LIMIT)
      fail_at(p, slot, "the code is larger than 64 KB: _TEXT ends past 65536 bytes");
    for (uint32_t f : e.frames) code.frames.push_back(uint32_t(code.bytes.size()) + f);
    code.bytes.insert(code.bytes.end(), e.bytes.begin(), e.bytes.end());
  }
  return code;
}

void put_word(std::vector<uint8_t>& b, uint32_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}

uint32_t paragraphs(uint32_t bytes) { return (bytes + 15) / 16; }

// The table of source lines after the code, where the library's last text
// ends: a (code offset, source line) pair of words where the program's
// source line changes, in ascending order, and the offset 0FFFFh at the end.
// The library reports a run-time error with the line of the call.
void add_line_table(const PROGRAM& p, const CODE_MAP& map, CODE_IMAGE& code) {
  uint32_t library_lines = p.first_lines.size() > 1 ? p.first_lines[1] : UINT32_MAX;
  uint32_t last = 0;
  auto word = [&](uint32_t v) {
    code.bytes.push_back(uint8_t(v));
    code.bytes.push_back(uint8_t(v >> 8));
  };
  for (uint32_t k = 0; k < p.code_count; k++) {
    const CODE_PLACE& place = p.place(k + FIRST_CODE);
    if (place.asm_line >= library_lines || place.source_line == last) continue;
    last = place.source_line;
    word(map.offsets[k]);
    word(last);
  }
  word(0xFFFF);
  word(0);
  if (code.bytes.size() > SEGMENT_LIMIT)
    fail_at(p, p.code_count, "the code is larger than 64 KB: _TEXT and the source line table pass 65536 bytes");
}

}  // namespace

std::vector<uint8_t> assemble_code(const PROGRAM& p) {
  CODE_MAP map;
  return lay_out_code(p, map).bytes;
}

std::vector<uint8_t> assemble(const PROGRAM& p) {
  CODE_MAP map;
  // The group's paragraph depends on the code's size, which does not
  // depend on it: segment numbers are always full words.
  CODE_IMAGE code = lay_out_code(p, map);
  add_line_table(p, map, code);
  map.group_paragraph = uint16_t(paragraphs(uint32_t(code.bytes.size())));
  code = lay_out_code(p, map);
  add_line_table(p, map, code);
  uint32_t group_at = map.group_paragraph * 16u;

  std::vector<uint8_t> group(p.group);
  uint32_t data_end = p.data_size;
  for (uint32_t k = p.stack_offset; k < group.size(); k++)
    if (group[k]) data_end = uint32_t(group.size());  // a stack with initial values goes in whole
  std::vector<uint32_t> relocations = code.frames;
  for (const auto& frame : p.data_frames) {
    uint32_t v = group[frame.first] | group[frame.first + 1] << 8;
    v = frame.second == FIXUP::GROUP_FRAME ? v - DGROUP_SEGMENT + map.group_paragraph : v - CODE_SEGMENT;
    put_word(group, frame.first, v);
    relocations.push_back(group_at + frame.first);
  }

  uint32_t header = paragraphs(HEADER_FIELDS + 4 * uint32_t(relocations.size())) * 16;
  uint32_t image = group_at + data_end;
  uint32_t file_size = header + image;
  std::vector<uint8_t> exe(file_size, 0);
  uint32_t memory_end = group_at + SEGMENT_LIMIT;  // the whole group, up to sp = 0
  uint32_t stack_segment = map.group_paragraph + p.stack_offset / 16;
  uint32_t stack_pointer = p.stack_size ? p.stack_offset % 16 + p.stack_size : 0;
  if (stack_pointer >= SEGMENT_LIMIT) stack_pointer = 0;
  const uint32_t fields[14] = {0x5A4D,                              // "MZ"
                               file_size % 512,                     // bytes in the last page
                               (file_size + 511) / 512,             // pages
                               uint32_t(relocations.size()),        //
                               header / 16,                         // header paragraphs
                               paragraphs(memory_end - image),      // minimum extra paragraphs
                               0xFFFF,                              // maximum
                               stack_segment,                       // ss
                               stack_pointer,                       // sp
                               0,                                   // checksum
                               map.offsets[p.entry - FIRST_CODE],   // ip
                               0,                                   // cs
                               HEADER_FIELDS,                       // relocation table
                               0};                                  // overlay
  for (int k = 0; k < 14; k++) put_word(exe, 2 * uint32_t(k), fields[k]);
  for (size_t k = 0; k < relocations.size(); k++) {
    put_word(exe, HEADER_FIELDS + 4 * uint32_t(k), relocations[k] & 15);
    put_word(exe, HEADER_FIELDS + 4 * uint32_t(k) + 2, relocations[k] >> 4);
  }
  std::copy(code.bytes.begin(), code.bytes.end(), exe.begin() + header);
  std::copy(group.begin(), group.begin() + data_end, exe.begin() + header + group_at);
  return exe;
}
