// Name lookup in a document's outline: the scopes of its blocks, the fields
// that WITH statements open, and the fields after a "." of a designator.
#include <algorithm>
#include <map>
#include <set>

#include "lsp_outline.h"

namespace {

// How far a chain of type names, or a designator inside a WITH inside a
// designator, is followed: a cycle in a broken text ends there.
const int longest_chain = 32;

bool is_symbol(const LEX_TOKEN &token, const char *key) { return token.kind == LEX_SYMBOL && token.key == key; }

bool holds(const BLOCK &block, size_t offset) { return block.begin <= offset && offset <= block.end; }

// The declaration of key that block, or an enclosing block, holds; -1.
int find_in_scope(const OUTLINE &outline, int block, const std::string &key, bool labels) {
  for (; block >= 0; block = outline.blocks[block].parent)
    for (int index : outline.blocks[block].declarations) {
      const DECLARATION &declaration = outline.declarations[index];
      if (declaration.key == key && (declaration.kind == DECL_LABEL) == labels) return index;
    }
  return -1;
}

class RESOLVER {
 public:
  explicit RESOLVER(const OUTLINE &outline) : outline_(outline) {}

  // The shape a type index stands for, its names followed.
  int resolved(int shape) {
    for (int step = 0; shape >= 0 && step < longest_chain; step++) {
      const TYPE_SHAPE &type = outline_.types[shape];
      if (type.kind != SHAPE_NAMED) return shape;
      shape = type_named(type.key, type.block);
    }
    return -1;
  }

  // The record fields of a shape (resolved), or none.
  const std::vector<int> *fields_of(int shape) {
    shape = resolved(shape);
    if (shape < 0 || outline_.types[shape].kind != SHAPE_RECORD) return nullptr;
    return &outline_.types[shape].fields;
  }

  int field_of(int shape, const std::string &key) {
    if (const std::vector<int> *fields = fields_of(shape))
      for (int index : *fields)
        if (outline_.declarations[index].key == key) return index;
    return -1;
  }

  // The type of the designator in tokens [first, last), or -1.
  // Each designator is resolved once: a WITH inside WITHs asks for the
  // records of those around it again and again.
  int designator_type(size_t first, size_t last) {
    auto known = designators_.find({first, last});
    if (known != designators_.end()) return known->second;
    designators_[{first, last}] = -1;  // while it is resolved: a cycle finds nothing
    int shape = resolve_designator(first, last);
    designators_[{first, last}] = shape;
    return shape;
  }

  int resolve_designator(size_t first, size_t last) {
    if (first >= last || ++nesting_ > longest_chain) return -1;
    int declaration = declaration_of(first);
    int shape = declaration >= 0 ? outline_.declarations[declaration].type : -1;
    for (size_t at = first + 1; at < last && shape >= 0; at++) {
      const LEX_TOKEN &token = outline_.lexed.tokens[at];
      if (is_symbol(token, ".") && at + 1 < last) {
        int field = field_of(shape, outline_.lexed.tokens[++at].key);
        shape = field >= 0 ? outline_.declarations[field].type : -1;
      } else if (is_symbol(token, "[")) {
        at = after_brackets(at, last, shape) - 1;
      } else if (is_symbol(token, "^")) {
        shape = pointed_to(shape);
      } else {
        shape = -1;
      }
    }
    nesting_--;
    return shape;
  }

  // The declaration the name at token index `token` stands for.
  int declaration_of(size_t token_index) {
    const std::vector<LEX_TOKEN> &tokens = outline_.lexed.tokens;
    if (token_index >= tokens.size()) return -1;
    const LEX_TOKEN &token = tokens[token_index];
    if (token.kind == LEX_NUMBER) return label_of(token_index);
    if (token.kind != LEX_NAME) return -1;
    for (size_t index = 0; index < outline_.declarations.size(); index++)
      if (outline_.declarations[index].name_begin == token.begin) return static_cast<int>(index);
    if (token_index > 0 && is_symbol(tokens[token_index - 1], ".")) {
      size_t first = designator_start(token_index - 1);
      if (first == token_index) return -1;
      return field_of(designator_type(first, token_index - 1), token.key);
    }
    int field = with_field(token.begin, token.key);
    if (field >= 0) return field;
    return find_in_scope(outline_, block_at(outline_, token.begin), token.key, false);
  }

  // The fields that the WITH statements around offset open, innermost
  // first (of "WITH A, B": B's before A's).
  std::vector<int> with_fields(size_t offset) {
    std::vector<const WITH_REGION *> regions;
    for (const BLOCK &block : outline_.blocks)
      for (const WITH_REGION &with : block.withs)
        if (with.begin <= offset && offset <= with.end) regions.push_back(&with);
    std::sort(regions.begin(), regions.end(),
              [](const WITH_REGION *a, const WITH_REGION *b) { return a->begin > b->begin; });
    std::vector<int> fields;
    for (const WITH_REGION *with : regions)
      for (auto record = with->records.rbegin(); record != with->records.rend(); ++record)
        if (const std::vector<int> *found = fields_of(designator_type(record->first, record->second)))
          fields.insert(fields.end(), found->begin(), found->end());
    return fields;
  }

  // The first token of the designator that ends at token index `last`
  // (exclusive); `last` itself when there is none.
  size_t designator_start(size_t last) const {
    const std::vector<LEX_TOKEN> &tokens = outline_.lexed.tokens;
    size_t at = last;
    while (at > 0) {
      const LEX_TOKEN &token = tokens[at - 1];
      if (is_symbol(token, "^")) {
        at--;
      } else if (is_symbol(token, "]")) {
        at = matching_bracket(at - 1);
        if (at == 0) return last;
      } else if (token.kind == LEX_NAME) {
        at--;
        if (at == 0 || !is_symbol(tokens[at - 1], ".")) return at;
        at--;
      } else {
        return last;
      }
    }
    return last;
  }

 private:
  int type_named(const std::string &key, int block) {
    int declaration = find_in_scope(outline_, block, key, false);
    if (declaration < 0 || outline_.declarations[declaration].kind != DECL_TYPE) return -1;
    return outline_.declarations[declaration].type;
  }

  int pointed_to(int shape) {
    shape = resolved(shape);
    if (shape < 0 || outline_.types[shape].kind != SHAPE_POINTER) return -1;
    return type_named(outline_.types[shape].key, outline_.types[shape].block);
  }

  // Past "[ I, J ]" at token `at`: each index takes one dimension of the
  // array the shape is. Returns the token after "]".
  size_t after_brackets(size_t at, size_t last, int &shape) {
    int indices = 1;
    size_t end = at + 1;
    for (int depth = 1; end < last && depth > 0; end++) {
      const LEX_TOKEN &token = outline_.lexed.tokens[end];
      if (is_symbol(token, "[") || is_symbol(token, "(")) depth++;
      if (is_symbol(token, "]") || is_symbol(token, ")")) depth--;
      if (is_symbol(token, ",") && depth == 1) indices++;
    }
    while (indices > 0 && shape >= 0) {
      int array = resolved(shape);
      if (array < 0 || outline_.types[array].kind != SHAPE_ARRAY) return shape = -1, end;
      indices -= outline_.types[array].dimensions;
      shape = outline_.types[array].element;
    }
    return end;
  }

  // The "[" of the "]" at token index `close`, or 0.
  size_t matching_bracket(size_t close) const {
    int depth = 0;
    for (size_t at = close + 1; at > 0; at--) {
      const LEX_TOKEN &token = outline_.lexed.tokens[at - 1];
      if (is_symbol(token, "]")) depth++;
      if (is_symbol(token, "[") && --depth == 0) return at - 1;
    }
    return 0;
  }

  int with_field(size_t offset, const std::string &key) {
    for (int field : with_fields(offset))
      if (outline_.declarations[field].key == key) return field;
    return -1;
  }

  // A label in "GOTO 10" or "10:" in the statements.
  int label_of(size_t token_index) {
    const LEX_TOKEN &token = outline_.lexed.tokens[token_index];
    return find_in_scope(outline_, block_at(outline_, token.begin), label_key(token.key), true);
  }

  const OUTLINE &outline_;
  int nesting_ = 0;
  std::map<std::pair<size_t, size_t>, int> designators_;  // token range: its type
};

}  // namespace

int block_at(const OUTLINE &outline, size_t offset) {
  int found = -1;
  for (size_t index = 0; index < outline.blocks.size(); index++) {
    const BLOCK &block = outline.blocks[index];
    if (holds(block, offset) && (found < 0 || block.begin >= outline.blocks[found].begin))
      found = static_cast<int>(index);
  }
  return found;
}

int declaration_of_token(const OUTLINE &outline, size_t token) { return RESOLVER(outline).declaration_of(token); }

int token_at(const OUTLINE &outline, size_t offset) {
  const std::vector<LEX_TOKEN> &tokens = outline.lexed.tokens;
  auto after = std::upper_bound(tokens.begin(), tokens.end(), offset,
                                [](size_t value, const LEX_TOKEN &token) { return value < token.begin; });
  if (after == tokens.begin()) return -1;
  int found = static_cast<int>(after - 1 - tokens.begin());
  // At the end of a name (the cursor after it) that a symbol follows at
  // once, the name is meant.
  bool named = tokens[found].kind == LEX_NAME || tokens[found].kind == LEX_NUMBER;
  if (!named && tokens[found].begin == offset && found > 0 && tokens[found - 1].end == offset &&
      tokens[found - 1].kind == LEX_NAME)
    return found - 1;
  return offset <= tokens[found].end ? found : -1;
}

std::vector<int> names_in_scope(const OUTLINE &outline, size_t offset) {
  RESOLVER resolver(outline);
  const std::vector<LEX_TOKEN> &tokens = outline.lexed.tokens;
  // The tokens before offset, less a name being written at it.
  auto after = std::lower_bound(tokens.begin(), tokens.end(), offset,
                                [](const LEX_TOKEN &token, size_t value) { return token.begin < value; });
  size_t before = after - tokens.begin();
  if (before > 0 && tokens[before - 1].kind == LEX_NAME && tokens[before - 1].end >= offset) before--;
  if (before > 0 && is_symbol(tokens[before - 1], ".")) {
    size_t first = resolver.designator_start(before - 1);
    const std::vector<int> *fields = first < before - 1 ? resolver.fields_of(resolver.designator_type(first, before - 1))
                                                        : nullptr;
    return fields ? *fields : std::vector<int>();
  }
  std::vector<int> names;
  std::set<std::string> keys;
  auto take = [&](int index) {
    if (keys.insert(outline.declarations[index].key).second) names.push_back(index);
  };
  for (int field : resolver.with_fields(offset)) take(field);
  for (int block = block_at(outline, offset); block >= 0; block = outline.blocks[block].parent)
    for (int index : outline.blocks[block].declarations)
      if (outline.declarations[index].kind != DECL_LABEL) take(index);
  return names;
}

bool inside_comment_or_string(const OUTLINE &outline, size_t offset) {
  for (const auto &comment : outline.lexed.comments)
    if (comment.first < offset && offset < comment.second) return true;
  int token = token_at(outline, offset);
  if (token < 0) return false;
  const LEX_TOKEN &found = outline.lexed.tokens[token];
  return found.kind == LEX_STRING && found.begin < offset && offset < found.end;
}
