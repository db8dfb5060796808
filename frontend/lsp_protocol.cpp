// Content-Length framing and JSON-RPC envelopes of the language server.
#ifdef PASCAL_HAVE_JSON
#include "lsp_protocol.h"

#include <cctype>
#include <cstring>

#include "encoding.h"

namespace {

// Header lines longer than this, or more of them, are no header of the
// protocol: the frame is bad.
const size_t longest_header_line = 8192;
const int most_header_lines = 64;

enum LINE_OUTCOME { LINE_READ, LINE_TOO_LONG, LINE_END };

// One header line without its "\r\n" (or "\n").
LINE_OUTCOME read_header_line(FILE *in, std::string &line) {
  line.clear();
  for (int c; (c = getc(in)) != EOF;) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return LINE_READ;
    }
    if (line.size() >= longest_header_line) return LINE_TOO_LONG;
    line += static_cast<char>(c);
  }
  return LINE_END;
}

bool equal_ignoring_case(const std::string &a, const char *b) {
  return a.size() == strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
           return tolower(static_cast<unsigned char>(x)) == tolower(static_cast<unsigned char>(y));
         });
}

// The value of "Content-Length: DIGITS", or false.
bool content_length(const std::string &line, size_t &length) {
  size_t colon = line.find(':');
  if (colon == std::string::npos || !equal_ignoring_case(line.substr(0, colon), "Content-Length")) return false;
  size_t at = line.find_first_not_of(" \t", colon + 1);
  if (at == std::string::npos) return false;
  size_t end = line.find_last_not_of(" \t") + 1;
  length = 0;
  for (; at < end; at++) {
    if (!isdigit(static_cast<unsigned char>(line[at])) || length > LARGEST_BODY) return false;
    length = length * 10 + static_cast<size_t>(line[at] - '0');
  }
  return true;
}

bool is_content_length(const std::string &line) {
  size_t colon = line.find(':');
  return colon != std::string::npos && equal_ignoring_case(line.substr(0, colon), "Content-Length");
}

// Passes over length bytes; false at the end of the stream.
bool skip_bytes(FILE *in, size_t length) {
  char buffer[65536];
  while (length > 0) {
    size_t piece = fread(buffer, 1, std::min(length, sizeof buffer), in);
    if (piece == 0) return false;
    length -= piece;
  }
  return true;
}

bool valid_utf8(const std::string &text) {
  for (size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      at++;
      continue;
    }
    size_t length = utf8_sequence_length(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

}  // namespace

FRAME read_frame(FILE *in) {
  std::string line, fault;
  bool known = false, seen = false;
  size_t length = 0;
  for (int lines = 0;; lines++) {
    LINE_OUTCOME outcome = read_header_line(in, line);
    if (outcome == LINE_END) return {FRAME_END, "", ""};
    if (outcome == LINE_TOO_LONG || lines >= most_header_lines) {
      // No way to find the next message's start but its header: go on at
      // the next line.
      while (outcome == LINE_TOO_LONG) outcome = read_header_line(in, line);
      return {outcome == LINE_END ? FRAME_END : FRAME_BAD, "", "header too long"};
    }
    if (line.empty()) {
      if (!seen) continue;  // blank lines between messages
      break;
    }
    seen = true;
    if (is_content_length(line)) {
      known = content_length(line, length);
      if (!known) fault = "bad Content-Length: " + line.substr(0, 80);
    }
  }
  if (!known) return {FRAME_BAD, "", fault.empty() ? "no Content-Length header" : fault};
  if (length > LARGEST_BODY) {
    if (!skip_bytes(in, length)) return {FRAME_END, "", ""};
    return {FRAME_BAD, "", "message too long"};
  }
  std::string body(length, '\0');
  if (fread(&body[0], 1, length, in) != length) return {FRAME_END, "", ""};
  return {FRAME_MESSAGE, body, ""};
}

bool write_frame(FILE *out, const JSON &message) {
  std::string body = message.dump(-1, ' ', false, JSON::error_handler_t::replace);
  std::string header = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  fwrite(header.data(), 1, header.size(), out);
  fwrite(body.data(), 1, body.size(), out);
  return fflush(out) == 0 && !ferror(out);
}

JSON rpc_result(const JSON &id, const JSON &result) { return {{"jsonrpc", "2.0"}, {"id", id}, {"result", result}}; }

JSON rpc_error(const JSON &id, int code, const std::string &text) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", text}}}};
}

JSON rpc_notification(const char *method, const JSON &params) {
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", params}};
}

std::string body_as_utf8(const std::string &body) {
  if (valid_utf8(body) || !is_tis620_text(body)) return body;
  return tis620_to_utf8(body);
}

#endif  // PASCAL_HAVE_JSON
