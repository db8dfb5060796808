// "pascal lsp": the language server. It reads requests and notifications
// on the standard input, answers on the standard output, and keeps the
// open documents: each is compiled by the compiler of its edition for its
// diagnostics and read into an outline for hover, definition, symbols and
// completion. Nothing a client sends ends it but "exit" or the end of the
// stream.
#include "lsp_server.h"

#ifndef PASCAL_HAVE_JSON

#include <cstdio>

int lsp_main(int, char *[], const char *) {
  fprintf(stderr, "pascal lsp: this pascal was built without nlohmann/json (Debian's nlohmann-json3-dev)\n");
  return 114;
}

#else

#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

#include "files.h"
#include "lsp_diagnose.h"
#include "lsp_outline.h"
#include "lsp_protocol.h"
#include "lsp_text.h"
#include "lsp_words.h"

namespace {

// What chooses a document's edition: the command line, else the client's
// setting, else Thai words in the text.
enum EDITION_CHOICE { EDITION_DETECT, EDITION_ENGLISH, EDITION_THAI };

struct EDITION_WORD {
  const char *word;
  EDITION_CHOICE choice;
};

const EDITION_WORD edition_words[] = {{"auto", EDITION_DETECT}, {"english", EDITION_ENGLISH}, {"en", EDITION_ENGLISH},
                                      {"thai", EDITION_THAI},   {"th", EDITION_THAI}};

std::optional<EDITION_CHOICE> edition_of_word(const std::string &word) {
  for (const EDITION_WORD &row : edition_words)
    if (word == row.word) return row.choice;
  return std::nullopt;
}

// What each WORD_KIND is, for hover and completion.
const char *const word_kinds[] = {"reserved word",     "standard type",     "standard constant",
                                  "standard variable", "standard function", "standard procedure"};

struct OPEN_DOCUMENT {
  DOCUMENT_TEXT text;
  bool thai;
  OUTLINE outline;
};

// A request or notification the server knows: its handler gives the
// result of a request (a notification's is dropped).
using HANDLER = std::function<JSON(const JSON &params)>;

// The server's error for a request it cannot serve.
struct RPC_FAILURE {
  int code;
  std::string text;
};

class LANGUAGE_SERVER {
 public:
  LANGUAGE_SERVER(EDITION_CHOICE forced, std::string tool_dir)
      : forced_(forced), tool_dir_(std::move(tool_dir)), handlers_(make_handlers()) {}
  LANGUAGE_SERVER(const LANGUAGE_SERVER &) = delete;
  LANGUAGE_SERVER &operator=(const LANGUAGE_SERVER &) = delete;

  int serve(FILE *in, FILE *out) {
    out_ = out;
    for (;;) {
      FRAME frame = read_frame(in);
      if (frame.outcome == FRAME_END) return 1;
      if (frame.outcome == FRAME_BAD) {
        send(rpc_error(nullptr, RPC_PARSE_ERROR, frame.fault));
        continue;
      }
      handle_body(frame.body);
      if (exit_status_) return *exit_status_;
    }
  }

 private:
  /*
  ** Messages
  */

  void send(const JSON &message) { write_frame(out_, message); }

  void handle_body(const std::string &body) {
    JSON message = JSON::parse(body_as_utf8(body), nullptr, false);
    if (message.is_discarded()) return send(rpc_error(nullptr, RPC_PARSE_ERROR, "the message is not JSON"));
    JSON id = message.is_object() && message.contains("id") ? message["id"] : JSON();
    bool good_id = id.is_null() || id.is_string() || id.is_number_integer();
    if (!message.is_object() || message.value("jsonrpc", JSON()) != "2.0" || !good_id) {
      return send(rpc_error(good_id ? id : JSON(), RPC_INVALID_REQUEST, "not a JSON-RPC 2.0 request"));
    }
    if (!message.contains("method")) return;  // a response to the server: it asks nothing
    if (!message["method"].is_string())
      return send(rpc_error(id, RPC_INVALID_REQUEST, "the method is not a string"));
    bool request = message.contains("id");
    JSON params = message.value("params", JSON::object());
    dispatch(message["method"].get<std::string>(), params, request, id);
  }

  void dispatch(const std::string &method, const JSON &params, bool request, const JSON &id) {
    if (method == "exit") {
      exit_status_ = shut_down_ ? 0 : 1;
      return;
    }
    if (!initialized_ && method != "initialize") {
      if (request) send(rpc_error(id, RPC_SERVER_NOT_INITIALIZED, "the server is not initialized"));
      return;
    }
    if (shut_down_) {
      if (request) send(rpc_error(id, RPC_INVALID_REQUEST, "the server has been shut down"));
      return;
    }
    auto handler = handlers_.find(method);
    if (handler == handlers_.end()) {
      if (request) send(rpc_error(id, RPC_METHOD_NOT_FOUND, "unknown method: " + method));
      return;
    }
    try {
      JSON result = handler->second(params);
      if (request) send(rpc_result(id, result));
    } catch (const RPC_FAILURE &failure) {
      if (request) send(rpc_error(id, failure.code, failure.text));
    } catch (const JSON::exception &fault) {
      if (request) send(rpc_error(id, RPC_INVALID_PARAMS, std::string("bad parameters: ") + fault.what()));
    } catch (const std::exception &fault) {
      if (request) send(rpc_error(id, RPC_INTERNAL_ERROR, fault.what()));
    }
  }

  std::map<std::string, HANDLER> make_handlers() {
    return {
        {"initialize", [this](const JSON &p) { return initialize(p); }},
        {"initialized", [](const JSON &) { return JSON(); }},
        {"shutdown", [this](const JSON &) { return shut_down_ = true, JSON(); }},
        {"workspace/didChangeConfiguration", [this](const JSON &p) { return configure(p.at("settings")), JSON(); }},
        {"textDocument/didOpen", [this](const JSON &p) { return open(p), JSON(); }},
        {"textDocument/didChange", [this](const JSON &p) { return change(p), JSON(); }},
        {"textDocument/didSave", [this](const JSON &p) { return save(p), JSON(); }},
        {"textDocument/didClose", [this](const JSON &p) { return close(p), JSON(); }},
        {"textDocument/hover", [this](const JSON &p) { return hover(p); }},
        {"textDocument/definition", [this](const JSON &p) { return definition(p); }},
        {"textDocument/documentSymbol", [this](const JSON &p) { return document_symbols(p); }},
        {"textDocument/completion", [this](const JSON &p) { return completion(p); }},
        {"$/cancelRequest", [](const JSON &) { return JSON(); }},
        {"$/setTrace", [](const JSON &) { return JSON(); }},
    };
  }

  /*
  ** Life
  */

  JSON initialize(const JSON &params) {
    if (initialized_) throw RPC_FAILURE{RPC_INVALID_REQUEST, "the server is initialized already"};
    initialized_ = true;
    if (params.contains("initializationOptions")) configure(params["initializationOptions"]);
    JSON capabilities = {
        {"positionEncoding", "utf-16"},
        {"textDocumentSync", {{"openClose", true}, {"change", 1}, {"save", {{"includeText", true}}}}},
        {"hoverProvider", true},
        {"definitionProvider", true},
        {"documentSymbolProvider", true},
        {"completionProvider", {{"triggerCharacters", {"."}}}},
    };
    return {{"capabilities", capabilities}, {"serverInfo", {{"name", "pascal lsp"}, {"version", "1.0"}}}};
  }

  // {"edition": "auto" | "english" | "thai"}, also under "ombrikPascal".
  void configure(const JSON &settings) {
    const JSON &mine = settings.is_object() && settings.contains("ombrikPascal") ? settings["ombrikPascal"] : settings;
    if (!mine.is_object() || !mine.contains("edition") || !mine["edition"].is_string()) return;
    std::optional<EDITION_CHOICE> choice = edition_of_word(mine["edition"].get<std::string>());
    if (!choice) throw RPC_FAILURE{RPC_INVALID_PARAMS, "edition: auto, english or thai"};
    setting_ = *choice;
    for (auto &entry : documents_) refresh(entry.first, entry.second.text.utf8());
  }

  /*
  ** Documents
  */

  bool thai_for(const std::string &text) const {
    EDITION_CHOICE choice = forced_ != EDITION_DETECT ? forced_ : setting_;
    if (choice != EDITION_DETECT) return choice == EDITION_THAI;
    return needs_thai_edition(text);
  }

  std::string compiler(bool thai) const {
    return tool_dir_ + "/" + (thai ? "pascal-th" : "pascal-en");
  }

  static std::string uri_of(const JSON &params) { return params.at("textDocument").at("uri").get<std::string>(); }

  OPEN_DOCUMENT &document(const JSON &params) {
    auto found = documents_.find(uri_of(params));
    if (found == documents_.end()) throw RPC_FAILURE{RPC_INVALID_PARAMS, "the document is not open"};
    return found->second;
  }

  static void check_size(const std::string &text) {
    if (text.size() > INPUT_LIMIT) throw RPC_FAILURE{RPC_INVALID_PARAMS, "the document is longer than 64 MB"};
  }

  // The document's text is new: its outline and its diagnostics.
  void refresh(const std::string &uri, std::string text) {
    check_size(text);
    bool thai = thai_for(text);
    DOCUMENT_TEXT document(std::move(text));
    OUTLINE outline = read_outline(document.utf8(), thai);
    auto placed = documents_.insert_or_assign(uri, OPEN_DOCUMENT{std::move(document), thai, std::move(outline)});
    publish(uri, placed.first->second);
  }

  void publish(const std::string &uri, const OPEN_DOCUMENT &document) {
    static const int severities[] = {0, 1, 2, 1, 3};  // by MESSAGE_KIND
    JSON list = JSON::array();
    for (const DIAGNOSTIC &found : diagnose(document.text, document.thai, compiler(document.thai)))
      list.push_back({{"range", range_json(document.text, found.begin, found.end)},
                      {"severity", severities[found.kind]},
                      {"source", document.thai ? "pascal-th" : "pascal-en"},
                      {"message", found.text}});
    send(rpc_notification("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", list}}));
  }

  void open(const JSON &params) { refresh(uri_of(params), params.at("textDocument").at("text").get<std::string>()); }

  // Whole texts, or ranges replaced, in their order.
  void change(const JSON &params) {
    std::string text = document(params).text.utf8();
    for (const JSON &change : params.at("contentChanges")) {
      if (!change.contains("range")) {
        text = change.at("text").get<std::string>();
        continue;
      }
      DOCUMENT_TEXT before(text);
      size_t begin = before.offset_of(position_of(change["range"].at("start")));
      size_t end = std::max(begin, before.offset_of(position_of(change["range"].at("end"))));
      text = text.substr(0, begin) + change.at("text").get<std::string>() + text.substr(end);
      check_size(text);
    }
    refresh(uri_of(params), text);
  }

  void save(const JSON &params) {
    std::string text = params.contains("text") ? params["text"].get<std::string>() : document(params).text.utf8();
    refresh(uri_of(params), text);
  }

  void close(const JSON &params) {
    std::string uri = uri_of(params);
    documents_.erase(uri);
    send(rpc_notification("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", JSON::array()}}));
  }

  /*
  ** Positions
  */

  // A line or character: an integer of JSON, held to what an int holds.
  static int position_number(const JSON &number) {
    if (number.is_number_unsigned()) return static_cast<int>(std::min<uint64_t>(number.get<uint64_t>(), INT_MAX));
    if (!number.is_number_integer()) throw RPC_FAILURE{RPC_INVALID_PARAMS, "a position is two integers"};
    return static_cast<int>(std::max<int64_t>(number.get<int64_t>(), INT_MIN));
  }

  static LSP_POSITION position_of(const JSON &position) {
    return {position_number(position.at("line")), position_number(position.at("character"))};
  }

  static JSON position_json(LSP_POSITION position) {
    return {{"line", position.line}, {"character", position.character}};
  }

  static JSON range_json(const DOCUMENT_TEXT &text, size_t begin, size_t end) {
    LSP_RANGE range = text.range_of(begin, end);
    return {{"start", position_json(range.start)}, {"end", position_json(range.end)}};
  }

  // The document and offset a positional request names.
  struct PLACE {
    OPEN_DOCUMENT &document;
    size_t offset;
  };

  PLACE place_of(const JSON &params) {
    OPEN_DOCUMENT &found = document(params);
    return {found, found.text.offset_of(position_of(params.at("position")))};
  }

  /*
  ** Hover, definition, symbols, completion
  */

  JSON hover(const JSON &params) {
    PLACE place = place_of(params);
    const OUTLINE &outline = place.document.outline;
    int token = token_at(outline, place.offset);
    if (token < 0 || inside_comment_or_string(outline, place.offset)) return JSON();
    const LEX_TOKEN &found = outline.lexed.tokens[token];
    std::string text = hover_text(place.document, token);
    if (text.empty()) return JSON();
    return {{"contents", {{"kind", "markdown"}, {"value", "```pascal\n" + text + "\n```"}}},
            {"range", range_json(place.document.text, found.begin, found.end)}};
  }

  static std::string hover_text(const OPEN_DOCUMENT &document, int token) {
    const LEX_TOKEN &found = document.outline.lexed.tokens[token];
    int declaration = declaration_of_token(document.outline, token);
    if (declaration >= 0) return declaration_text(document.outline, declaration);
    if (found.kind != LEX_NAME && found.kind != LEX_RESERVED) return "";
    const PASCAL_WORD *word = find_word(found.key, document.thai);
    if (!word) return "";
    std::string both = document.thai ? std::string(word->english) + " = " + word->thai : word->english;
    return "{ " + std::string(word_kinds[word->kind]) + " } " + both;
  }

  // An enumeration's constant is told with its type; a field with its record.
  static std::string declaration_text(const OUTLINE &outline, int index) {
    const DECLARATION &declaration = outline.declarations[index];
    if (declaration.kind != DECL_ENUM_CONSTANT && declaration.kind != DECL_FIELD) return declaration.text;
    for (const DECLARATION &type : outline.declarations)
      if (type.kind == DECL_TYPE && std::count(type.members.begin(), type.members.end(), index))
        return declaration.kind == DECL_FIELD ? declaration.text + " { field of " + type.name + " }"
                                              : declaration.text + " { of " + type.text + " }";
    return declaration.text;
  }

  JSON definition(const JSON &params) {
    PLACE place = place_of(params);
    int token = token_at(place.document.outline, place.offset);
    if (token < 0) return JSON();
    int declaration = declaration_of_token(place.document.outline, token);
    if (declaration < 0) return JSON();
    const DECLARATION &found = place.document.outline.declarations[declaration];
    return {{"uri", uri_of(params)}, {"range", range_json(place.document.text, found.name_begin, found.name_end)}};
  }

  static int symbol_kind(const OUTLINE &outline, const DECLARATION &declaration) {
    static const int kinds[] = {2, 20, 14, 22, 23, 13, 13, 13, 12, 12, 12, 12, 8};  // by DECL_KIND
    bool enumeration = declaration.kind == DECL_TYPE && !declaration.members.empty() &&
                       outline.declarations[declaration.members[0]].kind == DECL_ENUM_CONSTANT;
    return enumeration ? 10 : kinds[declaration.kind];
  }

  static bool is_parameter(DECL_KIND kind) {
    return kind == DECL_VALUE_PARAMETER || kind == DECL_VAR_PARAMETER || kind == DECL_PROCEDURE_PARAMETER ||
           kind == DECL_FUNCTION_PARAMETER;
  }

  static JSON symbol_json(const OPEN_DOCUMENT &document, int index, int depth) {
    const OUTLINE &outline = document.outline;
    const DECLARATION &declaration = outline.declarations[index];
    size_t end = declaration.end;
    JSON children = JSON::array();
    if (declaration.block >= 0) {
      end = std::max(end, outline.blocks[declaration.block].end);
      if (depth < 64) children = block_symbols(document, declaration.block, depth + 1);
    }
    for (int member : declaration.members) children.push_back(symbol_json(document, member, depth + 1));
    return {{"name", declaration.name},
            {"detail", declaration.text},
            {"kind", symbol_kind(outline, declaration)},
            {"range", range_json(document.text, declaration.begin, end)},
            {"selectionRange", range_json(document.text, declaration.name_begin, declaration.name_end)},
            {"children", children}};
  }

  // A block's declarations, less its parameters and its enumerations'
  // constants (which stand under their types).
  static JSON block_symbols(const OPEN_DOCUMENT &document, int block, int depth) {
    JSON symbols = JSON::array();
    for (int index : document.outline.blocks[block].declarations) {
      const DECLARATION &declaration = document.outline.declarations[index];
      if (is_parameter(declaration.kind) || declaration.kind == DECL_ENUM_CONSTANT) continue;
      if (declaration.kind == DECL_LABEL) continue;
      symbols.push_back(symbol_json(document, index, depth));
    }
    return symbols;
  }

  JSON document_symbols(const JSON &params) {
    const OPEN_DOCUMENT &found = document(params);
    const OUTLINE &outline = found.outline;
    if (outline.blocks.empty()) return JSON::array();
    int program = outline.blocks[0].owner;
    if (program >= 0) return JSON::array({symbol_json(found, program, 0)});
    return block_symbols(found, 0, 0);
  }

  static int completion_kind(DECL_KIND kind) {
    static const int kinds[] = {9, 18, 21, 20, 22, 6, 6, 6, 3, 3, 3, 3, 5};  // by DECL_KIND
    return kinds[kind];
  }

  JSON completion(const JSON &params) {
    PLACE place = place_of(params);
    const OUTLINE &outline = place.document.outline;
    JSON items = JSON::array();
    if (inside_comment_or_string(outline, place.offset)) return items;
    for (int index : names_in_scope(outline, place.offset)) {
      const DECLARATION &declaration = outline.declarations[index];
      items.push_back({{"label", declaration.name},
                       {"kind", completion_kind(declaration.kind)},
                       {"detail", declaration_text(outline, index)}});
    }
    if (after_period(outline, place.offset)) return items;
    add_words(items, place.document.thai);
    return items;
  }

  static bool after_period(const OUTLINE &outline, size_t offset) {
    int token = token_at(outline, offset);
    const std::vector<LEX_TOKEN> &tokens = outline.lexed.tokens;
    if (token >= 0 && tokens[token].kind == LEX_NAME && tokens[token].begin < offset) token--;
    else if (token >= 0 && tokens[token].end > offset) token--;
    return token >= 0 && tokens[token].kind == LEX_SYMBOL && tokens[token].key == ".";
  }

  // The edition's reserved words and standard names: English in lower
  // case, Thai as it is.
  static void add_words(JSON &items, bool thai) {
    static const int kinds[] = {14, 22, 21, 6, 3, 3};  // by WORD_KIND
    for (const PASCAL_WORD &word : pascal_words()) {
      std::string english = word.english;
      for (char &c : english) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
      std::string detail = word_kinds[word.kind];
      items.push_back({{"label", english}, {"kind", kinds[word.kind]}, {"detail", detail}});
      if (thai)
        items.push_back({{"label", word.thai}, {"kind", kinds[word.kind]}, {"detail", detail + " " + word.english}});
    }
  }

  EDITION_CHOICE forced_;
  EDITION_CHOICE setting_ = EDITION_DETECT;
  std::string tool_dir_;
  FILE *out_ = nullptr;
  bool initialized_ = false, shut_down_ = false;
  std::optional<int> exit_status_;
  std::map<std::string, OPEN_DOCUMENT> documents_;
  std::map<std::string, HANDLER> handlers_;
};

// "--thai", "--english", "--edition=WORD", "--tool-dir=DIR".
bool read_arguments(int argc, char *argv[], EDITION_CHOICE &forced, std::string &tool_dir) {
  for (int at = 1; at < argc; at++) {
    std::string argument = argv[at];
    if (argument == "--thai") forced = EDITION_THAI;
    else if (argument == "--english") forced = EDITION_ENGLISH;
    else if (argument.compare(0, 10, "--edition=") == 0 && edition_of_word(argument.substr(10)))
      forced = *edition_of_word(argument.substr(10));
    else if (argument.compare(0, 11, "--tool-dir=") == 0)
      tool_dir = argument.substr(11);
    else {
      fprintf(stderr, "pascal lsp: unknown argument '%s'\n"
                      "usage: pascal lsp [--thai | --english | --edition=auto|english|thai] [--tool-dir=DIR]\n",
              argv[at]);
      return false;
    }
  }
  return true;
}

}  // namespace

int lsp_main(int argc, char *argv[], const char *argv0) {
  EDITION_CHOICE forced = EDITION_DETECT;
  std::string tool_dir;
  if (!read_arguments(argc, argv, forced, tool_dir)) return 111;
  if (tool_dir.empty()) tool_dir = program_directory(argv0);
  signal(SIGPIPE, SIG_IGN);  // a client gone away: writes fail, the input ends
  LANGUAGE_SERVER server(forced, tool_dir);
  return server.serve(stdin, stdout);
}

#endif  // PASCAL_HAVE_JSON
