// The language server's side of the protocol's base layer: messages framed
// by a "Content-Length" header on a byte stream, their JSON-RPC envelopes
// (nlohmann's JSON library, the one the debugger's adapter uses: a single
// header, well kept, in Debian), and its error codes.
#pragma once

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

using JSON = nlohmann::json;

enum FRAME_OUTCOME { FRAME_MESSAGE, FRAME_BAD, FRAME_END };

struct FRAME {
  FRAME_OUTCOME outcome;
  std::string body;
  std::string fault;  // FRAME_BAD: what was wrong with the header
};

// The JSON-RPC error codes the server answers with.
enum RPC_ERROR {
  RPC_PARSE_ERROR = -32700,
  RPC_INVALID_REQUEST = -32600,
  RPC_METHOD_NOT_FOUND = -32601,
  RPC_INVALID_PARAMS = -32602,
  RPC_INTERNAL_ERROR = -32603,
  RPC_SERVER_NOT_INITIALIZED = -32002,
};

// The largest body the server takes, like the front end's largest source
// (with room for the JSON around it).
constexpr size_t LARGEST_BODY = (size_t(64) << 20) * 2;

// Reads the next message from in: headers to an empty line, then the body
// of Content-Length bytes. A header without a usable Content-Length is
// FRAME_BAD, its body (if its length is known) passed over; the end of the
// stream, also in the middle of a message, is FRAME_END.
FRAME read_frame(FILE *in);
// Writes a message with its header and flushes; false when out failed.
bool write_frame(FILE *out, const JSON &message);

JSON rpc_result(const JSON &id, const JSON &result);
JSON rpc_error(const JSON &id, int code, const std::string &text);
JSON rpc_notification(const char *method, const JSON &params);

// The message body as UTF-8: a body that is not UTF-8 but TIS-620 text (a
// client that sends a TIS-620 file's bytes as they are) is converted.
std::string body_as_utf8(const std::string &body);
