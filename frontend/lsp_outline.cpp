// The language server's outline of a document: its declarations read from
// the tokens by the shape of Pascal's declaration parts, forgiving any
// fault (a reader that meets what it does not expect skips a token and goes
// on), and the lookup of names in the scopes and WITH statements.
#include <algorithm>
#include <map>
#include <set>

#include "lsp_outline.h"

namespace {

// The compilers' token codes of the reserved words the reader looks for.
enum RESERVED_CODE : int16_t {
  CODE_PROGRAM = 3, CODE_LABEL = 8, CODE_CONST = 10, CODE_TYPE = 14, CODE_PACKED = 17,
  CODE_ARRAY = 18, CODE_OF = 21, CODE_RECORD = 22, CODE_END = 23, CODE_SET = 24,
  CODE_FILE = 25, CODE_CASE = 27, CODE_VAR = 28, CODE_PROCEDURE = 29, CODE_FUNCTION = 30,
  CODE_BEGIN = 31, CODE_DO = 34, CODE_REPEAT = 35, CODE_UNTIL = 36, CODE_WITH = 41,
  CODE_ELSE = 44, CODE_GOTO = 32,
};

// Nesting that deeper than this (types in types, routines in routines) is
// skipped, so that no text can exhaust the stack.
const int deepest_nesting = 64;
// A declaration's text is cut to this many bytes for the editor.
const size_t longest_text = 160;

bool is_section_start(int16_t code) {
  static const int16_t codes[] = {CODE_LABEL, CODE_CONST, CODE_TYPE, CODE_VAR, CODE_PROCEDURE, CODE_FUNCTION,
                                  CODE_BEGIN};
  return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

// The text between two offsets with each run of blanks one blank.
std::string squashed(const std::string &text, size_t begin, size_t end) {
  std::string out;
  for (size_t at = begin; at < end && at < text.size(); at++) {
    char c = text[at];
    bool blank = c == ' ' || (c >= '\t' && c <= '\r');
    if (!blank)
      out += c;
    else if (!out.empty() && out.back() != ' ')
      out += ' ';
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.size() > longest_text) {
    size_t cut = longest_text;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) cut--;
    out = out.substr(0, cut) + "...";
  }
  return out;
}

class OUTLINE_READER {
 public:
  OUTLINE_READER(const std::string &text, OUTLINE &outline)
      : text_(text), outline_(outline), tokens_(outline.lexed.tokens) {}

  void read_program() {
    outline_.blocks.push_back(BLOCK{});
    outline_.blocks[0].end = text_.size();
    if (reserved(CODE_PROGRAM)) {
      size_t heading = current().begin;
      at_++;
      if (name()) {
        int program = declare(DECL_PROGRAM, -1, heading);
        outline_.blocks[0].owner = program;
        outline_.declarations[program].block = 0;
        skip_parenthesised();
        outline_.declarations[program].end = previous_end();
        outline_.declarations[program].text = squashed(text_, heading, previous_end());
      }
      skip_symbol(";");
    }
    read_block(0, 0);
  }

 private:
  // Tokens.
  bool ended() const { return at_ >= tokens_.size(); }
  const LEX_TOKEN &current() const { return tokens_[at_]; }
  bool reserved(int16_t code) const { return !ended() && current().kind == LEX_RESERVED && current().code == code; }
  bool symbol(const char *key) const { return !ended() && current().kind == LEX_SYMBOL && current().key == key; }
  bool symbol_next(const char *key) const {
    return at_ + 1 < tokens_.size() && tokens_[at_ + 1].kind == LEX_SYMBOL && tokens_[at_ + 1].key == key;
  }
  bool name() const { return !ended() && current().kind == LEX_NAME; }
  bool section_start() const { return !ended() && current().kind == LEX_RESERVED && is_section_start(current().code); }
  size_t previous_end() const { return at_ > 0 ? tokens_[at_ - 1].end : 0; }
  size_t current_begin() const { return ended() ? text_.size() : current().begin; }
  void skip_symbol(const char *key) {
    if (symbol(key)) at_++;
  }

  // Skips "( ... )" with what it holds, if it comes next.
  void skip_parenthesised() {
    if (!symbol("(")) return;
    for (int depth = 0; !ended(); at_++) {
      if (symbol("(")) depth++;
      if (symbol(")") && --depth == 0) {
        at_++;
        return;
      }
      if (section_start() && depth > 0 && !reserved(CODE_VAR) && !reserved(CODE_PROCEDURE) &&
          !reserved(CODE_FUNCTION))
        return;
    }
  }

  // Skips to the ";" that ends a declaration (not into the next part).
  void skip_to_semicolon() {
    for (int depth = 0; !ended() && !section_start(); at_++) {
      if (symbol("(") || symbol("[")) depth++;
      if ((symbol(")") || symbol("]")) && depth > 0) depth--;
      if (symbol(";") && depth == 0) return;
    }
  }

  // The name at the current token as a declaration of block; the token is
  // passed.
  int declare(DECL_KIND kind, int block, size_t begin) {
    const LEX_TOKEN &token = current();
    DECLARATION declaration{kind, text_.substr(token.begin, token.end - token.begin), token.key,
                            token.begin, token.end, begin, token.end, "", -1, -1, {}};
    if (kind == DECL_LABEL) declaration.key = label_key(token.key);
    outline_.declarations.push_back(declaration);
    int index = static_cast<int>(outline_.declarations.size()) - 1;
    if (kind != DECL_FIELD && block >= 0) outline_.blocks[block].declarations.push_back(index);
    at_++;
    return index;
  }

  // Names separated by commas, declared as kind.
  std::vector<int> declare_names(DECL_KIND kind, int block) {
    std::vector<int> names;
    while (name()) {
      names.push_back(declare(kind, block, current().begin));
      if (!symbol(",")) break;
      at_++;
    }
    return names;
  }

  // "NAMES : TYPE": each name gets prefix, its name, ": " and the type as
  // written.
  std::vector<int> read_typed_names(DECL_KIND kind, int block, const std::string &prefix, int depth) {
    std::vector<int> names = declare_names(kind, block);
    if (names.empty() || !symbol(":")) return names;
    at_++;
    size_t type_begin = current_begin();
    int type = read_type(block, depth + 1);
    std::string type_text = squashed(text_, type_begin, previous_end());
    for (int index : names) {
      DECLARATION &declaration = outline_.declarations[index];
      declaration.type = type, declaration.end = previous_end();
      declaration.text = prefix + declaration.name + ": " + type_text;
    }
    return names;
  }

  void read_block(int block, int depth) {
    while (!ended()) {
      if (reserved(CODE_LABEL)) read_labels(block);
      else if (reserved(CODE_CONST)) read_constants(block);
      else if (reserved(CODE_TYPE)) read_types(block, depth);
      else if (reserved(CODE_VAR)) read_variables(block, depth);
      else if (reserved(CODE_PROCEDURE) || reserved(CODE_FUNCTION)) read_routine(block, depth);
      else if (reserved(CODE_BEGIN)) return read_statements(block);
      else at_++;
    }
  }

  void read_labels(int block) {
    at_++;
    while (!ended() && (current().kind == LEX_NUMBER || current().kind == LEX_NAME)) {
      int label = declare(DECL_LABEL, block, current().begin);
      outline_.declarations[label].text = "label " + outline_.declarations[label].name;
      if (!symbol(",")) break;
      at_++;
    }
    skip_symbol(";");
  }

  void read_constants(int block) {
    at_++;
    while (name() && symbol_next("=")) {
      size_t begin = current().begin;
      int constant = declare(DECL_CONSTANT, block, begin);
      at_++;
      size_t value_begin = current_begin();
      skip_to_semicolon();
      DECLARATION &declaration = outline_.declarations[constant];
      declaration.end = previous_end();
      declaration.text = "const " + declaration.name + " = " + squashed(text_, value_begin, previous_end());
      skip_symbol(";");
    }
  }

  void read_types(int block, int depth) {
    at_++;
    while (name() && symbol_next("=")) {
      int type = declare(DECL_TYPE, block, current().begin);
      at_++;
      size_t shape_begin = current_begin();
      int shape = read_type(block, depth + 1);
      DECLARATION &declaration = outline_.declarations[type];
      declaration.type = shape, declaration.end = previous_end();
      declaration.text = "type " + declaration.name + " = " + squashed(text_, shape_begin, previous_end());
      if (shape >= 0) declaration.members = members_of(shape);
      skip_to_semicolon();
      skip_symbol(";");
    }
  }

  void read_variables(int block, int depth) {
    at_++;
    while (name()) {
      read_typed_names(DECL_VARIABLE, block, "var ", depth);
      skip_to_semicolon();
      skip_symbol(";");
    }
  }

  std::vector<int> members_of(int shape) {
    if (outline_.types[shape].kind == SHAPE_RECORD) return outline_.types[shape].fields;
    return enumerations_[shape];
  }

  int new_shape(SHAPE_KIND kind, int block) {
    TYPE_SHAPE shape;
    shape.kind = kind, shape.block = block;
    outline_.types.push_back(shape);
    return static_cast<int>(outline_.types.size()) - 1;
  }

  // A type; the index of its shape, or -1 where none is read.
  int read_type(int block, int depth) {
    if (ended() || depth > deepest_nesting) return -1;
    if (reserved(CODE_PACKED)) {
      at_++;
      return read_type(block, depth + 1);
    }
    if (symbol("(")) return read_enumeration(block);
    if (symbol("^")) {
      at_++;
      int shape = new_shape(SHAPE_POINTER, block);
      if (name()) outline_.types[shape].key = current().key, at_++;
      return shape;
    }
    if (reserved(CODE_ARRAY)) return read_array(block, depth);
    if (reserved(CODE_RECORD)) {
      at_++;
      int shape = new_shape(SHAPE_RECORD, block);
      std::vector<int> fields = read_fields(block, depth + 1);
      outline_.types[shape].fields = fields;
      skip_reserved(CODE_END);
      return shape;
    }
    if (reserved(CODE_SET) || reserved(CODE_FILE)) {
      bool file = reserved(CODE_FILE);
      at_++;
      skip_reserved(CODE_OF);
      int component = read_type(block, depth + 1);
      int shape = new_shape(file ? SHAPE_FILE : SHAPE_OTHER, block);
      outline_.types[shape].element = component;
      return shape;
    }
    if (name() && !symbol_next("..")) {
      int shape = new_shape(SHAPE_NAMED, block);
      outline_.types[shape].key = current().key;
      at_++;
      return shape;
    }
    return read_subrange(block);
  }

  void skip_reserved(int16_t code) {
    if (reserved(code)) at_++;
  }

  int read_enumeration(int block) {
    at_++;
    int shape = new_shape(SHAPE_OTHER, block);
    std::vector<int> constants = declare_names(DECL_ENUM_CONSTANT, block);
    for (int index : constants) {
      outline_.declarations[index].type = shape;
      outline_.declarations[index].text = "const " + outline_.declarations[index].name;
    }
    enumerations_[shape] = constants;
    skip_symbol(")");
    return shape;
  }

  int read_array(int block, int depth) {
    at_++;
    int shape = new_shape(SHAPE_ARRAY, block);
    if (symbol("[")) {
      at_++;
      int dimensions = 0;
      while (!ended() && !symbol("]") && !section_start()) {
        size_t before = at_;
        read_type(block, depth + 1);
        dimensions++;
        if (symbol(",")) at_++;
        else if (at_ == before) at_++;
        else if (!symbol("]")) break;
      }
      outline_.types[shape].dimensions = std::max(dimensions, 1);
      skip_symbol("]");
    }
    skip_reserved(CODE_OF);
    int element = read_type(block, depth + 1);
    outline_.types[shape].element = element;
    return shape;
  }

  // A subrange "A..B": its tokens up to what ends a type.
  int read_subrange(int block) {
    int shape = new_shape(SHAPE_OTHER, block);
    size_t first = at_;
    while (!ended() && !section_start() && !reserved(CODE_OF) && !reserved(CODE_END) && !reserved(CODE_CASE) &&
           !symbol(";") && !symbol(")") && !symbol("]") && !symbol(",") && !symbol("="))
      at_++;
    if (at_ == first && !ended() && !section_start() && !symbol(";")) at_++;
    return shape;
  }

  // A record's field list, to its END (or the ")" of a variant).
  std::vector<int> read_fields(int block, int depth) {
    std::vector<int> fields;
    if (depth > deepest_nesting) return fields;
    while (!ended() && !reserved(CODE_END) && !symbol(")") && !section_start()) {
      if (name()) {
        std::vector<int> names = read_typed_names(DECL_FIELD, block, "", depth);
        fields.insert(fields.end(), names.begin(), names.end());
      } else if (reserved(CODE_CASE)) {
        read_variant_part(block, depth, fields);
      } else {
        at_++;
      }
    }
    return fields;
  }

  // "CASE [TAG :] TYPE OF LABELS : ( FIELDS ) ; ...".
  void read_variant_part(int block, int depth, std::vector<int> &fields) {
    at_++;
    if (name() && symbol_next(":")) {
      std::vector<int> tag = read_typed_names(DECL_FIELD, block, "", depth);
      fields.insert(fields.end(), tag.begin(), tag.end());
    } else {
      read_type(block, depth + 1);
    }
    skip_reserved(CODE_OF);
    while (!ended() && !reserved(CODE_END) && !symbol(")") && !section_start()) {
      if (!symbol("(")) {
        at_++;
        continue;
      }
      at_++;
      std::vector<int> variant = read_fields(block, depth + 1);
      fields.insert(fields.end(), variant.begin(), variant.end());
      skip_symbol(")");
    }
  }

  // The routine already declared FORWARD in block under key, or -1.
  int forward_routine(int block, const std::string &key) const {
    for (int index : outline_.blocks[block].declarations) {
      const DECLARATION &declaration = outline_.declarations[index];
      bool routine = declaration.kind == DECL_PROCEDURE || declaration.kind == DECL_FUNCTION;
      if (routine && declaration.key == key && forwards_.count(index)) return index;
    }
    return -1;
  }

  int new_block(int parent, int owner, size_t begin) {
    BLOCK block;
    block.parent = parent, block.owner = owner, block.begin = begin;
    block.end = text_.size();
    outline_.blocks.push_back(block);
    return static_cast<int>(outline_.blocks.size()) - 1;
  }

  void read_routine(int block, int depth) {
    bool function = reserved(CODE_FUNCTION);
    size_t heading = current().begin;
    at_++;
    if (!name() || depth > deepest_nesting) return skip_to_semicolon();
    int earlier = forward_routine(block, current().key);
    int routine = earlier;
    if (routine < 0)
      routine = declare(function ? DECL_FUNCTION : DECL_PROCEDURE, block, heading);
    else
      at_++;
    int inner = new_block(block, routine, previous_end());
    if (earlier >= 0) {
      forwards_.erase(earlier);
      outline_.blocks[inner].declarations = outline_.blocks[outline_.declarations[earlier].block].declarations;
    }
    read_parameters(inner, depth);
    if (function && symbol(":")) {
      at_++;
      int result = read_type(block, depth + 1);
      if (earlier < 0) outline_.declarations[routine].type = result;
    }
    DECLARATION &declaration = outline_.declarations[routine];
    declaration.block = inner;
    if (earlier < 0) {
      declaration.end = previous_end();
      declaration.text = squashed(text_, heading, previous_end());
    }
    skip_to_semicolon();
    skip_symbol(";");
    if (name() && current().key == "FORWARD") {
      at_++;
      forwards_.insert(routine);
      outline_.blocks[inner].end = previous_end();
      skip_symbol(";");
      return;
    }
    read_block(inner, depth + 1);
    skip_symbol(";");
  }

  void read_parameters(int block, int depth) {
    if (!symbol("(")) return;
    at_++;
    while (!ended() && !symbol(")") && !reserved(CODE_BEGIN) && !reserved(CODE_CONST) && !reserved(CODE_TYPE) &&
           !reserved(CODE_LABEL)) {
      size_t before = at_;
      if (reserved(CODE_VAR)) {
        at_++;
        read_typed_names(DECL_VAR_PARAMETER, block, "var ", depth);
      } else if (reserved(CODE_PROCEDURE) || reserved(CODE_FUNCTION)) {
        read_routine_parameter(block);
      } else if (name()) {
        read_typed_names(DECL_VALUE_PARAMETER, block, "", depth);
      }
      if (symbol(";") || at_ == before) at_++;
    }
    skip_symbol(")");
  }

  // "PROCEDURE NAME (...)" or "FUNCTION NAME (...) : TYPE" among the
  // parameters.
  void read_routine_parameter(int block) {
    bool function = reserved(CODE_FUNCTION);
    size_t heading = current().begin;
    at_++;
    if (!name()) return;
    int parameter = declare(function ? DECL_FUNCTION_PARAMETER : DECL_PROCEDURE_PARAMETER, block, heading);
    skip_parenthesised();
    if (function && symbol(":")) {
      at_++;
      if (name()) {
        int result = new_shape(SHAPE_NAMED, block);
        outline_.types[result].key = current().key;
        outline_.declarations[parameter].type = result;
        at_++;
      }
    }
    outline_.declarations[parameter].end = previous_end();
    outline_.declarations[parameter].text = squashed(text_, heading, previous_end());
  }

  // The statement part, to its END; a declaration part met before it
  // (an END left out) ends the block there. The WITH statements are noted
  // on the way: each lasts until a ";", ELSE, END or UNTIL at the depth
  // of its WITH.
  void read_statements(int block) {
    outline_.blocks[block].statements = current().begin;
    at_++;
    std::vector<std::pair<size_t, int>> open_withs;  // region, depth
    for (int depth = 1; !ended();) {
      if (section_start() && !reserved(CODE_BEGIN)) break;
      bool closes = reserved(CODE_END) || reserved(CODE_UNTIL);
      if (closes || symbol(";") || reserved(CODE_ELSE)) close_withs(block, open_withs, depth);
      if (reserved(CODE_BEGIN) || reserved(CODE_CASE) || reserved(CODE_REPEAT)) depth++;
      if (closes) depth--;
      if (reserved(CODE_WITH) && note_with(block)) open_withs.emplace_back(outline_.blocks[block].withs.size() - 1, depth);
      at_++;
      if (depth == 0) {
        if (tokens_[at_ - 1].code == CODE_END) break;
        depth = 1;  // an UNTIL without its REPEAT
      }
    }
    close_withs(block, open_withs, 0);
    outline_.blocks[block].end = ended() || !section_start() ? previous_end() : current().begin;
  }

  // The WITH statements opened at depth or deeper end before the current
  // token.
  void close_withs(int block, std::vector<std::pair<size_t, int>> &open_withs, int depth) {
    while (!open_withs.empty() && open_withs.back().second >= depth) {
      WITH_REGION &with = outline_.blocks[block].withs[open_withs.back().first];
      with.end = std::max(with.begin, previous_end());
      open_withs.pop_back();
    }
  }

  // "WITH R1, R2 DO S" at the current token: the records' token ranges and
  // where S begins; false when it is not one. The reading goes on after
  // WITH.
  bool note_with(int block) {
    WITH_REGION with;
    size_t at = at_ + 1, first = at;
    for (; at < tokens_.size(); at++) {
      const LEX_TOKEN &token = tokens_[at];
      bool ends_record = (token.kind == LEX_SYMBOL && token.key == ",") ||
                         (token.kind == LEX_RESERVED && token.code == CODE_DO);
      if (token.kind == LEX_RESERVED && token.code != CODE_DO) return false;
      if (token.kind == LEX_SYMBOL && token.key == ";") return false;
      if (!ends_record) continue;
      if (at > first) with.records.emplace_back(first, at);
      first = at + 1;
      if (token.code == CODE_DO) break;
    }
    if (at >= tokens_.size() || with.records.empty()) return false;
    with.begin = with.end = tokens_[at].end;
    outline_.blocks[block].withs.push_back(with);
    return true;
  }

  const std::string &text_;
  OUTLINE &outline_;
  const std::vector<LEX_TOKEN> &tokens_;
  size_t at_ = 0;
  std::map<int, std::vector<int>> enumerations_;  // by shape: its constants
  std::set<int> forwards_;                        // routines declared FORWARD, not yet defined
};

}  // namespace

std::string label_key(const std::string &digits) {
  size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

OUTLINE read_outline(const std::string &text, bool thai) {
  OUTLINE outline;
  outline.lexed = lex_text(text, thai);
  OUTLINE_READER(text, outline).read_program();
  return outline;
}
