// The listing's messages as a learner needs them (teaching.h).
#include "teaching.h"

#include <cstring>

#include "encoding.h"
#include "error/message_texts.h"
#include "error/messages.h"
#include "texts.h"

namespace {

// Where a message's name stands: at its column or just before it (the
// column of an invalid usage is the token after the name), or, for a type
// mismatch, whose column is the token after the operand, as the whole
// operand before the column.
enum NAME_PLACE { NAME_NONE, NAME_AT_COLUMN, NAME_OPERAND_BEFORE };

// A compiler message the front end knows, by its text in both editions (the
// compilers' own table), and where the name it concerns stands.
struct KNOWN_MESSAGE {
  MESSAGE_ROLE role;
  const EDITION_TEXT &text;
  NAME_PLACE name_place;
};

// The parser's "expected" report for a missing ';' (its form is "Expected %s").
const EDITION_TEXT expected_semicolon = {"ต้องการ ;", "Expected ;"};

const KNOWN_MESSAGE known_messages[] = {
    {ROLE_SYNTAX, errmsg[ERR_SYNTAX], NAME_NONE},
    {ROLE_SYNTAX, expected_semicolon, NAME_NONE},
    {ROLE_UNDEFINED_IDENTIFIER, errmsg[ERR_UNDEFINED_IDENTIFIER], NAME_AT_COLUMN},
    {ROLE_NOT_TYPE_IDENTIFIER, errmsg[ERR_NOT_TYPE_IDENTIFIER], NAME_AT_COLUMN},
    {ROLE_REDEFINED_IDENTIFIER, errmsg[ERR_REDEFINED_IDENTIFIER], NAME_AT_COLUMN},
    {ROLE_TYPE_MISMATCH, errmsg[ERR_TYPE_MISMATCH], NAME_OPERAND_BEFORE},
    {ROLE_ASSIGN_MISMATCH, errmsg[ERR_ASSIGN_TYPE_MISMATCH], NAME_NONE},
    {ROLE_PARAMETER_MISMATCH, errmsg[ERR_PARAMETER_TYPE_MISMATCH], NAME_OPERAND_BEFORE},
    {ROLE_PARAMETER_COUNT, errmsg[ERR_WRONG_PARAMETER_COUNT], NAME_NONE},
    {ROLE_CONSTANT_ID, errmsg[ERR_REQUIRE_CONSTANT_ID], NAME_AT_COLUMN},
    {ROLE_IDENTIFIER_USAGE, errmsg[ERR_INVALID_IDENTIFIER_USAGE], NAME_AT_COLUMN},
    {ROLE_UNKNOWN_CHARACTER, wrnmsg[WARN_UNKNOWN_CHARACTER], NAME_NONE},
};

const KNOWN_MESSAGE *known(const std::string &text) {
  for (const KNOWN_MESSAGE &row : known_messages)
    if (text == row.text.thai || text == row.text.english) return &row;
  return nullptr;
}

// A message that follows directly from the one before it: an undefined name
// called as a routine is then an invalid usage and has the wrong number of
// parameters; an invalid usage as an assignment's target gives a mismatch
// at the assignment's end, on its line or the next.
struct CASCADE {
  MESSAGE_ROLE first, then;
  int line_gap;  // how many lines after the first the follower may stand
};

const CASCADE cascades[] = {
    {ROLE_UNDEFINED_IDENTIFIER, ROLE_IDENTIFIER_USAGE, 0},
    {ROLE_UNDEFINED_IDENTIFIER, ROLE_PARAMETER_COUNT, 0},
    {ROLE_IDENTIFIER_USAGE, ROLE_PARAMETER_COUNT, 0},
    {ROLE_IDENTIFIER_USAGE, ROLE_ASSIGN_MISMATCH, 1},
};

// The hints' texts, both languages side by side.
struct HINT_TEXT {
  const char *thai;
  const char *english;
};
const HINT_TEXT named_form = {"%s '%s'", "%s '%s'"};
const HINT_TEXT semicolon_hint = {"ต้องการ ; ตรงนี้ ก่อนข้อความสั่งในบรรทัดถัดไป",
                                  "expected ';' here, before the statement on the next line"};
const HINT_TEXT thai_letters_hint = {
    "อักษรไทยนอกสายอักขระและหมายเหตุอ่านได้เฉพาะฉบับภาษาไทย: แปลด้วย --thai",
    "Thai letters outside strings and comments are read by the Thai edition only: compile with --thai"};

const char *in_language(const HINT_TEXT &text, bool thai) { return thai ? text.thai : text.english; }

bool is_thai(unsigned code_point) { return code_point >= 0x0E01 && code_point <= 0x0E5B; }

bool is_name_character(unsigned code_point) {
  return (code_point < 128 && isalnum(int(code_point))) || is_thai(code_point);
}

// A line's characters with their compiler columns and byte offsets.
struct CHARACTER {
  size_t offset, length;
  unsigned code_point;
  int column;
};

std::vector<CHARACTER> characters_of(const std::string &line) {
  std::vector<CHARACTER> characters;
  int column = 1;
  for (size_t at = 0; at < line.size();) {
    size_t length = utf8_sequence_length(line, at);
    if (length == 0) length = 1;
    unsigned code_point = length == 1 ? static_cast<unsigned char>(line[at]) : utf8_code_point(line, at);
    characters.push_back({at, length, code_point, column});
    column = line[at] == '\t' ? (column - 1) / 8 * 8 + 9 : column + 1;
    at += length;
  }
  return characters;
}

const char *const statement_openers[] = {"begin", "then", "else", "do", "of", "repeat", "var", "const",
                                         "type", "label", "record", "program", "procedure", "function"};

// The last word of a line (ASCII lower case), and whether the line ends in
// what can end a statement: a name, a number, a string or a closing bracket.
bool ends_a_statement(const std::string &line) {
  size_t end = line.find_last_not_of(" \t");
  if (end == std::string::npos) return false;
  char last = line[end];
  if (last == ')' || last == ']' || last == '\'') return true;
  if (!isalnum(static_cast<unsigned char>(last))) return false;
  size_t start = end;
  while (start > 0 && isalnum(static_cast<unsigned char>(line[start - 1]))) start--;
  if (start > 0 && static_cast<unsigned char>(line[start - 1]) >= 0x80) return false;  // a Thai word
  std::string word = line.substr(start, end + 1 - start);
  for (char &c : word) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  for (const char *opener : statement_openers)
    if (word == opener) return false;
  return true;
}

// The characters that may stand before an operand that is a name alone.
const char operand_openers[] = "(,[=<>+-*/:";

// The name that ends before `column` (blanks between) and is a whole operand:
// what stands before it is an operator, a bracket or a comma, not a word.
std::string operand_name_before(const std::string &line, int column) {
  std::vector<CHARACTER> characters = characters_of(line);
  size_t end = 0;
  while (end < characters.size() && characters[end].column < column) end++;
  auto blank = [&](size_t i) { return characters[i].code_point == ' ' || characters[i].code_point == '\t'; };
  while (end > 0 && blank(end - 1)) end--;
  size_t start = end;
  while (start > 0 && is_name_character(characters[start - 1].code_point)) start--;
  if (start == end || (!isalpha(int(characters[start].code_point)) && !is_thai(characters[start].code_point)))
    return "";
  size_t before = start;
  while (before > 0 && blank(before - 1)) before--;
  unsigned opener = before > 0 ? characters[before - 1].code_point : 0;
  if (opener == 0 || opener >= 128 || !strchr(operand_openers, int(opener))) return "";
  size_t from = characters[start].offset, to = characters[end - 1].offset + characters[end - 1].length;
  return line.substr(from, to - from);
}

// The name a message concerns, as the source has it, or "".
std::string name_of(const KNOWN_MESSAGE *row, const std::string *line, int column) {
  if (!row || !line) return "";
  switch (row->name_place) {
    case NAME_AT_COLUMN: return name_at(*line, column);
    case NAME_OPERAND_BEFORE: return operand_name_before(*line, column);
    default: return "";
  }
}

}  // namespace

MESSAGE_ROLE role_of(const std::string &text) {
  const KNOWN_MESSAGE *row = known(text);
  return row ? row->role : ROLE_OTHER;
}

std::string name_at(const std::string &line, int column) {
  std::vector<CHARACTER> characters = characters_of(line);
  size_t at = 0;
  while (at < characters.size() && characters[at].column < column) at++;
  if (at == characters.size() || !is_name_character(characters[at].code_point)) {
    while (at > 0 && (characters[at - 1].code_point == ' ' || characters[at - 1].code_point == '\t')) at--;
    if (at == 0 || !is_name_character(characters[at - 1].code_point)) return "";
    while (at > 0 && is_name_character(characters[at - 1].code_point)) at--;
  } else {
    while (at > 0 && is_name_character(characters[at - 1].code_point)) at--;
  }
  if (!isalpha(int(characters[at].code_point)) && !is_thai(characters[at].code_point)) return "";
  size_t end = at;
  while (end < characters.size() && is_name_character(characters[end].code_point)) end++;
  size_t from = characters[at].offset, to = characters[end - 1].offset + characters[end - 1].length;
  return line.substr(from, to - from);
}

bool MESSAGE_TEACHER::follows_last(MESSAGE_ROLE role, const LISTING_MESSAGE &message) const {
  for (const CASCADE &cascade : cascades)
    if (cascade.first == last_role_ && cascade.then == role && message.line >= last_line_ &&
        message.line <= last_line_ + cascade.line_gap)
      return true;
  return false;
}

bool MESSAGE_TEACHER::is_thai_letter_warning(MESSAGE_ROLE role, const LISTING_MESSAGE &message) const {
  if (!english_edition_ || role != ROLE_UNKNOWN_CHARACTER) return false;
  const std::string *line = source_line(source_, message.line);
  if (!line) return false;
  for (const CHARACTER &character : characters_of(*line))
    if (character.column == message.column) return is_thai(character.code_point);
  return false;
}

// A syntax error at the first token of a line whose line before ends a
// statement: the ';' between the two is missing, at the end of that line.
void MESSAGE_TEACHER::add_semicolon_hint(const LISTING_MESSAGE &message, std::vector<LISTING_MESSAGE> &shown) const {
  const std::string *line = source_line(source_, message.line);
  if (!line) return;
  std::vector<CHARACTER> characters = characters_of(*line);
  for (const CHARACTER &character : characters) {
    if (character.code_point == ' ' || character.code_point == '\t') continue;
    if (character.column != message.column) return;  // not the line's first token
    break;
  }
  int before = message.line - 1;
  while (before > 0 && source_line(source_, before)->find_first_not_of(" \t") == std::string::npos) before--;
  if (before == 0 || !ends_a_statement(*source_line(source_, before))) return;
  std::vector<CHARACTER> previous = characters_of(*source_line(source_, before));
  size_t last = previous.size();
  while (last > 0 && (previous[last - 1].code_point == ' ' || previous[last - 1].code_point == '\t')) last--;
  int after_statement = previous[last - 1].column + 1;
  shown.push_back({MESSAGE_NOTE, before, after_statement, in_language(semicolon_hint, thai_)});
}

std::vector<LISTING_MESSAGE> MESSAGE_TEACHER::teach(const LISTING_MESSAGE &message) {
  const KNOWN_MESSAGE *row = known(message.text);
  MESSAGE_ROLE role = row ? row->role : ROLE_OTHER;
  std::vector<LISTING_MESSAGE> shown;
  if (is_thai_letter_warning(role, message)) {
    if (!thai_hint_given_) shown.push_back({MESSAGE_NOTE, message.line, message.column, in_language(thai_letters_hint, thai_)});
    thai_hint_given_ = true;
    return shown;
  }
  LISTING_MESSAGE told = message;
  std::string name = name_of(row, source_line(source_, message.line), message.column);
  if (!name.empty()) told.text = format_text(in_language(named_form, thai_), message.text.c_str(), name.c_str());
  if (message.kind == MESSAGE_ERROR && follows_last(role, message)) told.kind = MESSAGE_NOTE;
  shown.push_back(told);
  if (message.kind == MESSAGE_ERROR && role == ROLE_SYNTAX) add_semicolon_hint(message, shown);
  if (message.kind == MESSAGE_ERROR) last_role_ = role, last_line_ = message.line;
  return shown;
}
