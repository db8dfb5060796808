# Reads the compilers' own tables of words and writes what the language
# server and the editor kit are made from, so that they never drift from the
# compilers:
#   the reserved words (rwtable in compiler/scanner/scanner.cpp), English and
#   Thai with their token codes;
#   the standard identifiers (the name_ texts of compiler/symtab/scope.cpp,
#   their kinds from what initialize enters them as) and the standard
#   routines (std_routines there), English and Thai with their kinds.
# Run with cmake -DSOURCE_DIR=... -DOUTPUT_DIR=... -P extract_words.cmake; it
# writes OUTPUT_DIR/pascal_words.inc (rows for the language server), and the
# TextMate grammar and the Vim syntax file from the templates beside it.

cmake_minimum_required(VERSION 3.16)

file(READ ${SOURCE_DIR}/compiler/scanner/scanner.cpp scanner)
file(READ ${SOURCE_DIR}/compiler/symtab/scope.cpp scope)

function(fail what)
  message(FATAL_ERROR "extract_words: ${what}: the compiler's table has changed its form")
endfunction()

# The text between "start" and the first "};" after it (the first line that
# is "}" alone, with ENDS_AT_BRACE).
function(table_text text start out)
  set(end_mark "};")
  if(ARGN STREQUAL "ENDS_AT_BRACE")
    set(end_mark "\n}\n")
  endif()
  string(FIND "${text}" "${start}" at)
  if(at LESS 0)
    fail("no ${start}")
  endif()
  string(SUBSTRING "${text}" ${at} -1 rest)
  string(FIND "${rest}" "${end_mark}" end)
  string(SUBSTRING "${rest}" 0 ${end} table)
  set(${out} "${table}" PARENT_SCOPE)
endfunction()

# rows: "KIND|ENGLISH|THAI|CODE", one a word.
set(rows)

table_text("${scanner}" "rwtable[] = {" reserved)
string(REGEX MATCHALL "{\"[A-Z]+\", \"[^\"]+\", [0-9]+}" reserved_rows "${reserved}")
foreach(row ${reserved_rows})
  string(REGEX REPLACE "{\"([A-Z]+)\", \"([^\"]+)\", ([0-9]+)}" "reserved|\\1|\\2|\\3" row "${row}")
  list(APPEND rows "${row}")
endforeach()
list(LENGTH reserved_rows reserved_count)
if(NOT reserved_count EQUAL 35)
  fail("${reserved_count} reserved words")
endif()

# The name_ texts: name_X and Thai_name_X.
string(REGEX MATCHALL "const char (Thai_name|name)_[A-Z]+\\[\\] = \"[^\"]+\"" name_texts "${scope}")
foreach(text ${name_texts})
  string(REGEX REPLACE "const char (Thai_name|name)_([A-Z]+)\\[\\] = \"([^\"]+)\"" "\\1_\\2;\\3" pair "${text}")
  list(GET pair 0 key)
  list(GET pair 1 value)
  set(${key} "${value}")
endforeach()

# The standard identifiers in the order initialize enters them, with their
# kinds: a type, its constants (BOOLEAN's FALSE and TRUE), a file variable.
set(entering_kinds "enter_std_type:type" "enter_std_const_names:constant"
    "enter_std_boolean:type,constant,constant" "enter_std_file:variable")
table_text("${scope}" "void initialize() {" initialize ENDS_AT_BRACE)
string(REGEX MATCHALL "(enter_std_[a-z_]+)\\(([^;]*)\\);" calls "${initialize}")
set(entered)
foreach(call ${calls})
  string(REGEX MATCH "^enter_std_[a-z_]+" function "${call}")
  string(REGEX MATCHALL "[^_]name_[A-Z]+" names "${call}")
  set(kinds)
  foreach(entry ${entering_kinds})
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 entry_function)
    if(entry_function STREQUAL function)
      list(GET entry 1 kinds)
      string(REPLACE "," ";" kinds "${kinds}")
    endif()
  endforeach()
  if(names AND NOT kinds)
    fail("${function} unknown")
  endif()
  set(index 0)
  foreach(name ${names})
    string(SUBSTRING "${name}" 1 -1 name)
    if(name IN_LIST entered)
      continue()
    endif()
    list(APPEND entered ${name})
    list(LENGTH kinds kind_count)
    if(index LESS kind_count)
      list(GET kinds ${index} kind)
    endif()
    math(EXPR index "${index} + 1")
    if(NOT DEFINED ${name} OR NOT DEFINED Thai_${name})
      fail("${name} has no text")
    endif()
    list(APPEND rows "${kind}|${${name}}|${Thai_${name}}|0")
  endforeach()
endforeach()
list(LENGTH entered identifier_count)
if(NOT identifier_count EQUAL 10)
  fail("${identifier_count} standard identifiers")
endif()

# The standard routines: names (or name_ texts), code and kind.
table_text("${scope}" "std_routines[] = {" routines)
string(REGEX MATCHALL "{(\"[^\"]+\"|name_[A-Z]+), (\"[^\"]+\"|Thai_name_[A-Z]+), STD_[A-Z]+, STD(FUNC|PROC)_ID"
       routine_rows "${routines}")
foreach(row ${routine_rows})
  string(REGEX REPLACE "{(\"[^\"]+\"|name_[A-Z]+), (\"[^\"]+\"|Thai_name_[A-Z]+), STD_[A-Z]+, STD(FUNC|PROC)_ID"
         "\\1;\\2;\\3" fields "${row}")
  list(GET fields 0 english)
  list(GET fields 1 thai)
  list(GET fields 2 kind)
  foreach(variable english thai)
    if(${variable} MATCHES "^\"(.*)\"$")
      set(${variable} "${CMAKE_MATCH_1}")
    else()
      set(${variable} "${${${variable}}}")
    endif()
  endforeach()
  string(TOLOWER "${kind}" kind)
  set(kind "std${kind}")
  list(APPEND rows "${kind}|${english}|${thai}|0")
endforeach()
list(LENGTH routine_rows routine_count)
if(routine_count LESS 44)
  fail("${routine_count} standard routines")
endif()

# The language server's rows.
set(inc "// Made by editors/words/extract_words.cmake from the compilers' tables.\n")
foreach(row ${rows})
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 kind)
  list(GET fields 1 english)
  list(GET fields 2 thai)
  list(GET fields 3 code)
  string(TOUPPER "${kind}" kind)
  string(APPEND inc "{WORD_${kind}, \"${english}\", \"${thai}\", ${code}},\n")
endforeach()
file(WRITE ${OUTPUT_DIR}/pascal_words.inc.new "${inc}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUTPUT_DIR}/pascal_words.inc.new
                        ${OUTPUT_DIR}/pascal_words.inc)
file(REMOVE ${OUTPUT_DIR}/pascal_words.inc.new)

# The Thai letter classes of names (thai_letters and thai_continuers in the
# scanner): ranges of TIS-620 codes, for the language server; and the same as
# code points for the editors' patterns.
set(letters_inc "// Made by editors/words/extract_words.cmake from the scanner's tables.\n")
foreach(class thai_letters thai_continuers)
  string(REGEX MATCH "${class}\\[\\] = {[^;]*};" table "${scanner}")
  string(REGEX MATCHALL "{0x[0-9A-F][0-9A-F], 0x[0-9A-F][0-9A-F]}" ranges "${table}")
  if(NOT ranges)
    fail("no ${class}")
  endif()
  string(REPLACE ";" ", " joined "${ranges}")
  string(APPEND letters_inc "const CODE_RANGE ${class}[] = {${joined}};\n")
  set(pattern)
  foreach(range ${ranges})
    string(REGEX MATCHALL "0x[0-9A-F][0-9A-F]" ends "${range}")
    set(points)
    foreach(end ${ends})
      math(EXPR point "0x0E00 + ${end} - 0xA0" OUTPUT_FORMAT HEXADECIMAL)
      string(TOUPPER "${point}" point)
      string(REPLACE "0X" "" point "${point}")
      list(APPEND points "\\\\x{0${point}}")
    endforeach()
    string(REPLACE ";" "-" points "${points}")
    string(APPEND pattern "${points}")
  endforeach()
  string(TOUPPER "${class}" upper)
  set(${upper}_PATTERN "${pattern}")
endforeach()
file(WRITE ${OUTPUT_DIR}/pascal_letters.inc.new "${letters_inc}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUTPUT_DIR}/pascal_letters.inc.new
                        ${OUTPUT_DIR}/pascal_letters.inc)
file(REMOVE ${OUTPUT_DIR}/pascal_letters.inc.new)

# The editors' lists: English words in lower case (the grammar and Vim
# ignore case for them), Thai words as they are; longest first, so that an
# alternation takes a whole word before a word it starts with.
function(words_of wanted_kinds language out)
  set(words)
  foreach(row ${rows})
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 kind)
    if(NOT kind IN_LIST wanted_kinds)
      continue()
    endif()
    if("${language}" STREQUAL "english")
      list(GET fields 1 word)
      string(TOLOWER "${word}" word)
    else()
      list(GET fields 2 word)
    endif()
    list(APPEND words "${word}")
  endforeach()
  list(REMOVE_DUPLICATES words)
  set(${out} "${words}" PARENT_SCOPE)
endfunction()

# Sorts words by falling length (bytes), then by their text.
function(longest_first words out)
  set(keyed)
  foreach(word ${words})
    string(LENGTH "${word}" length)
    math(EXPR key "1000 - ${length}")
    list(APPEND keyed "${key}:${word}")
  endforeach()
  list(SORT keyed)
  set(sorted)
  foreach(entry ${keyed})
    string(REGEX REPLACE "^[0-9]+:" "" entry "${entry}")
    list(APPEND sorted "${entry}")
  endforeach()
  set(${out} "${sorted}" PARENT_SCOPE)
endfunction()

set(word_groups
    "RESERVED:reserved"
    "TYPES:type"
    "CONSTANTS:constant"
    "VARIABLES:variable"
    "ROUTINES:stdfunc,stdproc")
foreach(group ${word_groups})
  string(REPLACE ":" ";" group "${group}")
  list(GET group 0 name)
  list(GET group 1 kinds)
  string(REPLACE "," ";" kinds "${kinds}")
  foreach(language english thai)
    words_of("${kinds}" ${language} words)
    longest_first("${words}" words)
    string(TOUPPER "${language}" upper)
    string(REPLACE ";" "|" ${name}_${upper}_ALTERNATION "${words}")
    string(REPLACE ";" " " ${name}_${upper}_WORDS "${words}")
  endforeach()
endforeach()

set(TEMPLATE_DIR ${CMAKE_CURRENT_LIST_DIR})
configure_file(${TEMPLATE_DIR}/pascal.tmLanguage.json.in ${OUTPUT_DIR}/vscode/syntaxes/pascal.tmLanguage.json
               @ONLY)
configure_file(${TEMPLATE_DIR}/ombrikpascal.vim.in ${OUTPUT_DIR}/vim/syntax/ombrikpascal.vim @ONLY)
