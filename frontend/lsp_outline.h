// What the language server knows of a document without compiling it: its
// tokens, read by the compilers' rules (their reserved words and letter
// classes), and its declarations with their places, kinds and scopes, read
// from the declaration parts and the statements. It reads any text, however
// broken, in time proportional to its length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum LEX_KIND { LEX_NAME, LEX_RESERVED, LEX_NUMBER, LEX_STRING, LEX_SYMBOL };

struct LEX_TOKEN {
  LEX_KIND kind;
  size_t begin, end;     // byte offsets into the UTF-8 text
  std::string key;       // a name upper-cased; a symbol in its main form ("@" is "^")
  int16_t code = 0;      // a reserved word's token code
};

// Reads the tokens of text (UTF-8) as the edition's scanner would; comments
// are left out and their extents noted.
struct LEXED_TEXT {
  std::vector<LEX_TOKEN> tokens;
  std::vector<std::pair<size_t, size_t>> comments;  // [begin, end)
};
LEXED_TEXT lex_text(const std::string &text, bool thai);

// The extent of the token that starts at offset, as the scanner would read
// it from there (a comment's opener alone); empty at the end of the text.
size_t token_end_at(const std::string &text, size_t offset, bool thai);

// True when the edition must be Thai: the text has a Thai reserved word, a
// Thai standard name, or a name with Thai letters, outside comments and
// strings.
bool needs_thai_edition(const std::string &text);

enum DECL_KIND {
  DECL_PROGRAM,
  DECL_LABEL,
  DECL_CONSTANT,
  DECL_ENUM_CONSTANT,
  DECL_TYPE,
  DECL_VARIABLE,
  DECL_VALUE_PARAMETER,
  DECL_VAR_PARAMETER,
  DECL_PROCEDURE_PARAMETER,
  DECL_FUNCTION_PARAMETER,
  DECL_PROCEDURE,
  DECL_FUNCTION,
  DECL_FIELD,
};

struct DECLARATION {
  DECL_KIND kind;
  std::string name;            // as written
  std::string key;             // as the compilers compare it (a label: its value)
  size_t name_begin, name_end; // the name's extent
  size_t begin, end;           // the whole declaration's extent
  std::string text;            // the declaration as Pascal writes it: "var count: integer"
  int type = -1;               // its type in OUTLINE::types (a function: its result), or -1
  int block = -1;              // a program or routine: its block
  std::vector<int> members;    // a type: its enumeration constants or its record's fields
};

enum SHAPE_KIND { SHAPE_OTHER, SHAPE_NAMED, SHAPE_POINTER, SHAPE_ARRAY, SHAPE_RECORD, SHAPE_FILE };

// A type as written: a name (looked up from the block it is written in),
// or a constructor.
struct TYPE_SHAPE {
  SHAPE_KIND kind = SHAPE_OTHER;
  std::string key;             // SHAPE_NAMED, SHAPE_POINTER: the type's name
  int block = -1;              // where it is written
  int element = -1;            // SHAPE_ARRAY: element type; SHAPE_FILE: component type
  int dimensions = 0;          // SHAPE_ARRAY: the index types, one element type for all
  std::vector<int> fields;     // SHAPE_RECORD: declarations
};

// The statement "with R1, R2 do S": while S lasts, the fields of each
// record are names.
struct WITH_REGION {
  size_t begin, end;                             // S
  std::vector<std::pair<size_t, size_t>> records;  // token index ranges of R1, R2, ...
};

struct BLOCK {
  int parent = -1;
  int owner = -1;             // the declaration of its program or routine
  size_t begin = 0, end = 0;  // where its names are in scope: heading to the end of its statements
  size_t statements = std::string::npos;  // where its statement part begins, if it has one
  std::vector<int> declarations;
  std::vector<WITH_REGION> withs;
};

struct OUTLINE {
  LEXED_TEXT lexed;
  std::vector<DECLARATION> declarations;
  std::vector<BLOCK> blocks;   // blocks[0], when there is one, is the program's
  std::vector<TYPE_SHAPE> types;
};

OUTLINE read_outline(const std::string &text, bool thai);

// Name lookup at a place of the document.
// The innermost block whose scope holds offset, or -1.
int block_at(const OUTLINE &outline, size_t offset);
// The declaration that the name at token index `token` stands for, or -1
// (a standard name, an unknown name, or no name there).
int declaration_of_token(const OUTLINE &outline, size_t token);
// The token whose extent holds offset (or ends at it), or -1.
int token_at(const OUTLINE &outline, size_t offset);
// The names in scope at offset, innermost first, each key once; after a
// "." the fields of the record before it.
std::vector<int> names_in_scope(const OUTLINE &outline, size_t offset);
// The key of a label written as digits: its value, without leading zeros.
std::string label_key(const std::string &digits);
// True when offset lies inside a comment or a string.
bool inside_comment_or_string(const OUTLINE &outline, size_t offset);
