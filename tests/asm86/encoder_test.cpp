// The encoder's table: each line "instruction | expected bytes | nasm line"
// is assembled by asm86's reader and encoder inside a small program, and
// its bytes must be the expected ones; when a nasm program is given, the
// nasm line (if not "-") is assembled by nasm too and must give the same
// bytes. In the instruction, "\n" separates lines and "NOPS(n)" stands for
// n nop lines; in the bytes, "XX*n" stands for the byte XX n times.
//
//   encoder_test TABLE [NASM WORK_DIR]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "assemble.h"
#include "loader.h"

namespace {

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The instruction lines with \n and NOPS(n) expanded.
std::string expand(const std::string& insn) {
  std::string out, rest = insn;
  for (size_t at; (at = rest.find("\\n")) != std::string::npos;) rest.replace(at, 2, "\n");
  std::istringstream lines(rest);
  for (std::string line; std::getline(lines, line);) {
    line = trim(line);
    if (line.rfind("NOPS(", 0) == 0) {
      int n = std::atoi(line.c_str() + 5);
      for (int k = 0; k < n; k++) out += "\tnop\n";
    } else {
      out += (line.back() == ':' ? "" : "\t") + line + "\n";
    }
  }
  return out;
}

// The data labels: wv (a word) at 012Ch, bv (a byte) at 012Eh; the code
// labels start (the first instruction, offset 0) and after (the end).
std::string program_of(const std::string& insn) {
  return "_TEXT\tsegment\tword public 'CODE'\n_TEXT\tends\n"
         "_DATA\tsegment\tword public 'DATA'\npad\tdb\t300 dup(0)\nwv\tdw\t0\nbv\tdb\t0\n_DATA\tends\n"
         "STACK\tsegment\tpara stack 'STACK'\n\tdb\t256 dup(?)\nSTACK\tends\n"
         "DGROUP\tgroup\t_DATA,STACK\n\tassume\tcs:_TEXT,ds:DGROUP,ss:DGROUP,es:DGROUP\n"
         "_TEXT\tsegment\nstart:\n" +
         expand(insn) + "after:\n_TEXT\tends\n\tend\tstart\n";
}

bool parse_bytes(const std::string& text, std::vector<uint8_t>& bytes) {
  std::istringstream in(text);
  for (std::string item; in >> item;) {
    size_t star = item.find('*');
    int count = star == std::string::npos ? 1 : std::atoi(item.c_str() + star + 1);
    char* end = nullptr;
    std::string digits = item.substr(0, star);  // lives while end points into it
    long b = std::strtol(digits.c_str(), &end, 16);
    if (*end || b < 0 || b > 255 || count < 1) return false;
    bytes.insert(bytes.end(), size_t(count), uint8_t(b));
  }
  return true;
}

std::string hex_of(const std::vector<uint8_t>& bytes) {
  std::string s;
  char b[4];
  for (uint8_t v : bytes) {
    std::snprintf(b, sizeof b, "%s%02X", s.empty() ? "" : " ", v);
    s += b;
  }
  return s;
}

bool nasm_bytes(const std::string& nasm, const std::string& work, const std::string& line,
                std::vector<uint8_t>& bytes) {
  std::string source = work + "/case.nasm", object = work + "/case.bin";
  std::ofstream(source) << "bits 16\norg 0\nstart:\n\t" << line << "\nafter:\n";
  std::remove(object.c_str());
  std::string command = nasm + " -f bin -o " + object + " " + source + " 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  std::ifstream in(object, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::cerr << "usage: encoder_test TABLE [NASM WORK_DIR]\n";
    return 2;
  }
  std::ifstream table(argv[1]);
  if (!table) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 2;
  }
  int cases = 0, failures = 0, nasm_checked = 0;
  int number = 0;
  for (std::string row; std::getline(table, row);) {
    number++;
    if (trim(row).empty() || trim(row)[0] == '#') continue;
    size_t bar1 = row.find('|'), bar2 = row.find('|', bar1 + 1);
    if (bar1 == std::string::npos || bar2 == std::string::npos) {
      std::cerr << argv[1] << ":" << number << ": three fields expected\n";
      failures++;
      continue;
    }
    std::string insn = trim(row.substr(0, bar1)), want_text = trim(row.substr(bar1 + 1, bar2 - bar1 - 1));
    std::string nasm_line = trim(row.substr(bar2 + 1));
    std::vector<uint8_t> want, got;
    if (!parse_bytes(want_text, want)) {
      std::cerr << argv[1] << ":" << number << ": bad bytes " << want_text << "\n";
      failures++;
      continue;
    }
    cases++;
    try {
      got = assemble_code(link_program({program_of(insn)}));
    } catch (const LOAD_ERROR& e) {
      std::cerr << "FAIL " << insn << ": refused at line " << e.line << ": " << e.message << "\n";
      failures++;
      continue;
    } catch (const ASSEMBLE_ERROR& e) {
      std::cerr << "FAIL " << insn << ": refused at line " << e.line << ": " << e.message << "\n";
      failures++;
      continue;
    }
    if (got != want) {
      std::cerr << "FAIL " << insn << ": " << hex_of(got) << ", want " << hex_of(want) << "\n";
      failures++;
    }
    if (argc == 4 && nasm_line != "-") {
      std::vector<uint8_t> theirs;
      nasm_checked++;
      if (!nasm_bytes(argv[2], argv[3], nasm_line, theirs)) {
        std::cerr << "FAIL nasm refused " << nasm_line << "\n";
        failures++;
      } else if (theirs != want) {
        std::cerr << "FAIL " << insn << ": nasm gives " << hex_of(theirs) << " for " << nasm_line << ", the table "
                  << hex_of(want) << "\n";
        failures++;
      }
    }
  }
  std::cout << cases << " instructions, " << nasm_checked << " checked with nasm, " << failures << " failures\n";
  return failures ? 1 : 0;
}
