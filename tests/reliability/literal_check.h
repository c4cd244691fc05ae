// The check that literals of scripts and server blocks come through byte for
// byte, against the input itself: the layout's literal log says where each
// literal went in the output, and its bytes there are compared with the
// input's own bytes at the same place, found by pairing the non-blank bytes
// of input and output. The log's own copy of the text is not trusted, so a
// fault in what the layout writes cannot agree with itself. Inside a literal
// every byte counts, carriage returns and blanks included. Also the check that
// only a literal's own bytes end a line in a blank. Shared by the property
// test and the fuzzer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "format/literal_log.h"

namespace tagloom::test {

inline bool isWhitespaceByte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether the layout writes CR LF line breaks for `input`.
inline bool firstLineEndsInCrLf(std::string_view input) {
  const size_t firstLineFeed = input.find('\n');
  return firstLineFeed != std::string_view::npos && firstLineFeed > 0 && input[firstLineFeed - 1] == '\r';
}

// The input's bytes from `from` as the output must show them inside a
// literal, `size` of them: the same bytes, except that with CR LF line ends a
// line feed without its CR is written as CR LF, and a literal still open at
// the end of the input gets the line break written after its last line.
inline std::string inputBytesAsWritten(std::string_view input, size_t from, size_t size, bool crlf) {
  std::string bytes;
  for (size_t i = from; bytes.size() < size; ++i) {
    if (i >= input.size()) {
      bytes += crlf ? "\r\n" : "\n";
      break;
    }
    if (crlf && input[i] == '\n' && (i == 0 || input[i - 1] != '\r')) bytes += '\r';
    bytes += input[i];
  }
  return bytes.substr(0, size);
}

// Empty when every logged literal of `output` holds the input's bytes;
// otherwise what differs, for a failure message.
inline std::string literalFault(const LiteralLog& log, std::string_view input, std::string_view output) {
  const bool crlf = firstLineEndsInCrLf(input);
  // Walks input and output together over their non-blank bytes.
  size_t in = 0;
  size_t out = 0;
  for (const LiteralLog::Literal& literal : log.literals) {
    if (literal.at > output.size()) return "a literal logged past the end of the output";
    size_t start = literal.at;
    while (start < output.size() && start < literal.at + literal.text.size() && isWhitespaceByte(output[start])) {
      ++start;
    }
    if (start == output.size() || start == literal.at + literal.text.size()) continue;  // nothing to pair
    if (start < out) return "literals logged out of order";
    for (;;) {
      while (in < input.size() && isWhitespaceByte(input[in])) ++in;
      while (out < output.size() && isWhitespaceByte(output[out])) ++out;
      if (out >= start || in >= input.size() || out >= output.size()) break;
      ++in;
      ++out;
    }
    if (out != start || in >= input.size()) return "the non-blank bytes before a literal differ from the input's";
    const size_t lead = start - literal.at;
    if (in < lead) return "a literal begins before the input does";
    const size_t size = literal.text.size();
    const std::string shown(output.substr(literal.at, size));
    const std::string expected = inputBytesAsWritten(input, in - lead, size, crlf);
    if (shown != expected) {
      size_t at = 0;
      while (at < shown.size() && at < expected.size() && shown[at] == expected[at]) ++at;
      return "the literal at output offset " + std::to_string(literal.at) + " differs from the input at its byte " +
             std::to_string(at);
    }
  }
  return {};
}

// Empty when no line of `output` ends in a space, tab or carriage return
// (in front of its line break, CR LF when the input's first line ends so)
// other than a byte of a logged literal, whose bytes stay as they were read;
// otherwise the first such line, for a failure message.
inline std::string trailingBlankFault(const LiteralLog& log, std::string_view input, std::string_view output) {
  const size_t lineBreak = firstLineEndsInCrLf(input) ? 2 : 1;
  auto literal = log.literals.begin();
  for (size_t lf = output.find('\n'); lf != std::string_view::npos; lf = output.find('\n', lf + 1)) {
    if (lf < lineBreak) continue;
    const size_t last = lf - lineBreak;
    if (output[last] != ' ' && output[last] != '\t' && output[last] != '\r') continue;
    while (literal != log.literals.end() && literal->at + literal->text.size() <= last) ++literal;
    if (literal != log.literals.end() && literal->at <= last) continue;
    const size_t before = output.rfind('\n', last);
    const size_t lineStart = before == std::string_view::npos ? 0 : before + 1;
    return "the output line at offset " + std::to_string(lineStart) + " ends in a blank: \"" +
           std::string(output.substr(lineStart, last + 1 - lineStart)) + "\"";
  }
  return {};
}

}  // namespace tagloom::test
