// What a code lexer carries from one token, and one line, to the next: the
// literal or block comment left open, the parenthesis group it is in, the
// template literals open around the scan position, the label that ends a
// heredoc, and whether a "/" would start a regular expression.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tagloom {

// The kinds of literal and comment the lexers read. Only the first six are
// ever left open at a position.
enum class LiteralKind : uint8_t {
  None,
  DqString,      // "..."
  SqString,      // '...'
  Template,      // `...`, or a PHP "..." whose expressions may hold quotes
  Heredoc,       // the body of a PHP heredoc or nowdoc
  BlockComment,  // /* ... */
  Regex,         // /.../flags, closed on its line
  LineComment,   // to the end of the line
  IdentifierEscape,  // \u{...} in a script's identifier: its braces are no block
};

// What a template frame holds: see TemplateFrames.
enum class FrameKind : uint8_t {
  TemplateText,   // the text of a template literal
  PhpStringText,  // the text of a PHP "..." string read for its expressions
  Code,           // the code of a substitution, with its count of open braces
  CodeDq,         // a "..." string inside that code
  CodeSq,         // a '...' string inside that code
  CodeComment,    // a block comment inside that code
};

struct TemplateFrame {
  FrameKind kind = FrameKind::TemplateText;
  uint64_t braces = 0;  // open "{" of a Code frame, its "${" or "{$" counted
  bool operator==(const TemplateFrame&) const = default;
};

// The template literals open at the scan position, innermost last. Each
// frame takes one byte: nested substitutions cost a byte per level, not a
// word and its growth. A brace count too large for the byte lives in a
// side list, which a frame reaches only after that many braces were read.
class TemplateFrames {
 public:
  bool empty() const { return packed_.empty(); }
  size_t size() const { return packed_.size(); }
  void clear() {
    packed_.clear();
    bigCounts_.clear();
  }

  TemplateFrame top() const { return unpack(packed_.back(), bigCounts_); }
  FrameKind outermost() const { return kindOf(packed_.front()); }

  // Opens a frame; a Code frame starts with its one "{" open.
  void open(FrameKind kind) { packed_.push_back(pack(kind, kind == FrameKind::Code ? 1 : 0)); }
  void close() {
    if (countOf(packed_.back()) == kBig) bigCounts_.pop_back();
    packed_.pop_back();
  }
  // The outermost frame of a literal that starts.
  void start(FrameKind kind) {
    clear();
    open(kind);
  }

  // A "{" in the code of the innermost (Code) frame.
  void openBrace() {
    uint8_t& top = packed_.back();
    const unsigned count = countOf(top);
    if (count == kBig) {
      ++bigCounts_.back();
    } else if (count + 1 == kBig) {
      bigCounts_.push_back(kBig);
      top = pack(kindOf(top), kBig);
    } else {
      top = pack(kindOf(top), count + 1);
    }
  }
  // A "}" there: closes the frame when it was the last brace open.
  void closeBrace() {
    uint8_t& top = packed_.back();
    const unsigned count = countOf(top);
    if (count != kBig) {
      if (count == 1) {
        packed_.pop_back();
      } else {
        top = pack(kindOf(top), count - 1);
      }
    } else if (--bigCounts_.back() < kBig) {
      bigCounts_.pop_back();
      top = pack(kindOf(top), kBig - 1);
    }
  }

 private:
  // Kind in the low three bits, count in the high five; kBig: the count is
  // the last entry of bigCounts_.
  static constexpr unsigned kBig = 31;
  static uint8_t pack(FrameKind kind, unsigned count) {
    return static_cast<uint8_t>(static_cast<unsigned>(kind) | (count << 3));
  }
  static FrameKind kindOf(uint8_t packed) { return static_cast<FrameKind>(packed & 7u); }
  static unsigned countOf(uint8_t packed) { return packed >> 3; }
  static TemplateFrame unpack(uint8_t packed, const std::vector<uint64_t>& big) {
    const unsigned count = countOf(packed);
    return {kindOf(packed), count == kBig ? big.back() : count};
  }

  std::vector<uint8_t> packed_;
  std::vector<uint64_t> bigCounts_;
};

// The braces open around the scan position in a script element, innermost
// last: whether each opened an object literal or a block. A bit per brace.
class BraceKinds {
 public:
  void open(bool objectLiteral) { kinds_.push_back(objectLiteral); }
  // Closes the innermost brace; returns whether it opened an object
  // literal. A "}" with none open closes a block.
  bool close() {
    if (kinds_.empty()) return false;
    const bool objectLiteral = kinds_.back();
    kinds_.pop_back();
    return objectLiteral;
  }
  bool inObjectLiteral() const { return !kinds_.empty() && kinds_.back(); }
  void clear() { kinds_.clear(); }

 private:
  std::vector<bool> kinds_;
};

struct LexerState {
  // The literal or block comment that the next byte read continues.
  LiteralKind open = LiteralKind::None;
  // Open parentheses of the group the scan position is in; 0 outside one.
  int64_t groupDepth = 0;
  // The template literals around the scan position (open is Template).
  TemplateFrames frames;
  // The identifier that closes the heredoc or nowdoc body being read.
  std::string heredocLabel;
  // Whether a "/" met next in a script element starts a regular
  // expression: no code has come yet in the block, or the code before it
  // expects an operand.
  bool operandExpected = true;
  // Whether the last code read in a script element was the keyword of a
  // statement head (if, while, for, with), so that a "(" next opens the
  // head; and whether the group open is such a head, after whose ")" an
  // operand is expected, as at the start of a statement.
  bool headKeyword = false;
  bool headGroup = false;
  // Whether, where an operand is expected, a statement may start too, so
  // that a "{" there opens a block rather than an object literal: no code
  // yet, or after ";", "{", a block's "}", a statement's head, "=>", else,
  // do, or a label or case's ":".
  bool statementExpected = true;
  // The braces open in a script element.
  BraceKinds braces;

  // The next block starts with no code before it.
  void startBlock() {
    operandExpected = true;
    headKeyword = false;
    headGroup = false;
    statementExpected = true;
  }

  bool inGroup() const { return groupDepth > 0; }
  // Whether the next token goes on with what this one left open.
  bool continues() const { return open != LiteralKind::None || inGroup(); }
  // Whether the next byte read is inside a string, template literal,
  // heredoc or regular expression.
  bool insideLiteral() const { return open != LiteralKind::None && open != LiteralKind::BlockComment; }
};

}  // namespace tagloom
