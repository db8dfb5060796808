// The records shared by the whole compiler: symbol nodes, type nodes, token
// values and semantic stack cells, the display and the standard routine table.
#pragma once

#include <cstdint>
#include <vector>
#include "error/boolean.h"

// The symbol listing indexes its texts by these values and takes STDFUNC_ID as the last: a new
// kind needs a text at the same position.
enum ID_KIND : int16_t {
  UNDEFINED, LABEL_ID, CONST_ID, TYPE_ID, FORWARD_ID, FIELD_ID, TAG_ID,
  VAR_ID, VALPARM_ID, VARPARM_ID, PROCPARM_ID, FUNCPARM_ID, PROG_ID,
  PROC_ID, FUNC_ID, STDPROC_ID, STDFUNC_ID
};

// Also an index into the listing's texts, with POINTER_FORM as the last.
enum TYPE_FORM : int16_t {
  NO_FORM, SCALAR_FORM, ENUM_FORM, SUBRANGE_FORM, ARRAY_FORM, RECORD_FORM,
  SET_FORM, FILE_FORM, TEXT_FORM, POINTER_FORM
};

enum ROUTINE_KIND : int16_t { DECLARE_ROUTINE, FORWARD_ROUTINE, DEFINED_ROUTINE };

// In alphabetical order of the English names, PACK and UNPACK (ISO 7185's,
// which the DOS compiler lacked) among them.
enum STDRTN_CODE : int16_t {
  STD_ABS, STD_ARCTAN, STD_ASSIGN, STD_CHR, STD_CLOSE, STD_COS, STD_DELAY,
  STD_DISPOSE, STD_EOF, STD_EOLN, STD_EXP, STD_GET, STD_INPORT, STD_INPORTB,
  STD_INTR, STD_LN, STD_NEW, STD_NOSOUND, STD_ODD, STD_OFS, STD_ORD,
  STD_OUTPORT, STD_OUTPORTB, STD_PACK, STD_PAGE, STD_PRED, STD_PUT, STD_RAND,
  STD_READ, STD_READLN, STD_READMEM, STD_RESET, STD_REWRITE, STD_ROUND,
  STD_SEG, STD_SIN, STD_SOUND, STD_SQR, STD_SQRT, STD_SRAND, STD_SUCC,
  STD_TRUNC, STD_UNPACK, STD_WRITE, STD_WRITELN, STD_WRITEMEM
};

struct SYM_NODE;
struct TYPE_NODE;

// The variant part of a record: its tag type and its variants, each with
// the values of its case constants and the variant part nested in its field
// list. NEW and DISPOSE with tag values find the variants through it.
struct VARIANT_PART;

struct VARIANT {
  std::vector<int16_t> labels;     // ordinal values of its case constants
  VARIANT_PART *nested;            // null when its field list has none
};

struct VARIANT_PART {
  TYPE_NODE *tag_type;
  std::vector<VARIANT> variants;   // in the order of the source
  bool labels_open;                // the last variant's labels are being read
};

// A number of the generated symbols ($N_n, $L_n, $S_n, $F_n, $W_n). Up to
// 32767 with the DOS compiler's capacities, beyond that with -b: the
// numbers are parts of names, and a name of any length assembles alike.
typedef int32_t LABEL_NUMBER;

struct CONSTANT_INFO {
  union {
    int16_t integer;
    float real;
    unsigned char character;
    char *stringp;
  } value;
  int16_t flag;
};

struct ROUTINE_INFO {
  ROUTINE_KIND key;
  uint16_t parm_counts;
  uint16_t total_parm_sizes;
  uint16_t total_local_sizes;
  SYM_NODE *parm_ptr;
  SYM_NODE *local_ptr;
};

struct DATA_INFO {
  // Stored unsigned but holds a signed frame offset: 65534 stands for -2.
  uint16_t offset;  // overlays routine.key
  SYM_NODE *record_idp;
};

struct INFO_STRUCT {
  union {
    CONSTANT_INFO constant;
    ROUTINE_INFO routine;
    DATA_INFO data;
  } tag;
};

struct SYM_NODE {
  SYM_NODE *left;
  SYM_NODE *right;
  SYM_NODE *next;
  char *name;
  ID_KIND use;
  INFO_STRUCT info;
  TYPE_NODE *typep;
  int16_t level;
  LABEL_NUMBER label_index;
};

struct TYPE_NODE {
  TYPE_FORM form;
  uint16_t size;
  SYM_NODE *type_idp;
  union {
    struct { SYM_NODE *const_idp; uint16_t max; } enumeration;
    struct { TYPE_NODE *range_typep; int16_t min, max; } subrange;
    struct {
      TYPE_NODE *index_typep, *elmt_typep;
      int16_t min_index, max_index;
      uint16_t elmt_counts;
    } array;
    struct {
      SYM_NODE *field_symtab;
      VARIANT_PART *variant_part;  // null when the record has none
    } record;
    struct { TYPE_NODE *host_typep; } set;
    struct { TYPE_NODE *fcom_typep; } file;
    struct { SYM_NODE *pointer_idp; } pointer;
  } tag;
};

union YYSTYPE {
  int16_t ival;
  uint16_t uval;
  float rval;
  char *sval;
  SYM_NODE *symptr;
  TYPE_NODE *typeptr;
  LABEL_NUMBER label;   // a statement's jump label
  VARIANT_PART *variant;  // a variant part being declared
};

struct DISPLAY {
  SYM_NODE *block_id;
  SYM_NODE *root;
};

struct STDTAB {
  const char *std_name;
  STDRTN_CODE std_code;
  ID_KIND std_kind;
};
