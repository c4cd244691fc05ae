// Script types; see script_type.h.
#include "format/script_type.h"

#include "format/bytes.h"

namespace tagloom {
namespace {

// ASCII whitespace: what separates attributes and is trimmed off a type.
constexpr bool isAsciiWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// The types that browsers run as JavaScript.
constexpr std::string_view kJavaScriptTypes[] = {
    "module",
    "application/ecmascript",
    "application/javascript",
    "application/x-ecmascript",
    "application/x-javascript",
    "text/ecmascript",
    "text/javascript",
    "text/javascript1.0",
    "text/javascript1.1",
    "text/javascript1.2",
    "text/javascript1.3",
    "text/javascript1.4",
    "text/javascript1.5",
    "text/jscript",
    "text/livescript",
    "text/x-ecmascript",
    "text/x-javascript",
};

bool namesJavaScript(std::string_view type) {
  // Only an empty value stands for the default; one made of whitespace
  // alone names no type.
  if (type.empty()) return true;
  while (!type.empty() && isAsciiWhitespace(type.front())) type.remove_prefix(1);
  while (!type.empty() && isAsciiWhitespace(type.back())) type.remove_suffix(1);
  for (std::string_view known : kJavaScriptTypes) {
    if (equalsFoldingCase(type, known)) return true;
  }
  return false;
}

// Reads a start tag's attributes as browsers do: names end at whitespace,
// "/", ">" or "="; a "/" between attributes separates them; a value is
// quoted or runs to whitespace or ">". A server block ("<?" ... "?>", its
// end taken as the first "?>") is read whole wherever it stands.
class AttributeReader {
 public:
  explicit AttributeReader(std::string_view text) : text_(text) {}

  // The next attribute; false at the tag's ">" or end.
  bool next() {
    while (i_ < text_.size() && (isAsciiWhitespace(text_[i_]) || text_[i_] == '/')) ++i_;
    if (i_ == text_.size() || text_[i_] == '>') return false;
    serverBlockInName_ = false;
    name_ = readName();
    value_ = {};
    size_t j = i_;
    while (j < text_.size() && isAsciiWhitespace(text_[j])) ++j;
    if (j < text_.size() && text_[j] == '=') {
      i_ = j + 1;
      value_ = readValue();
    }
    return true;
  }

  std::string_view name() const { return name_; }
  std::string_view value() const { return value_; }
  // The name holds a server block, or is one: it may stand for any
  // attribute.
  bool nameMayBeAnything() const { return serverBlockInName_; }

 private:
  bool atServerBlock() const { return text_.compare(i_, 2, "<?") == 0; }

  // From a "<?" at the reading position through its "?>", or to the end.
  void skipServerBlock() {
    const size_t close = text_.find("?>", i_ + 2);
    i_ = close == std::string_view::npos ? text_.size() : close + 2;
  }

  std::string_view readName() {
    const size_t from = i_;
    // The first byte belongs to the name, even "=".
    if (atServerBlock()) {
      serverBlockInName_ = true;
      skipServerBlock();
    } else {
      ++i_;
    }
    while (i_ < text_.size() && !endsName(text_[i_])) {
      if (atServerBlock()) {
        serverBlockInName_ = true;
        skipServerBlock();
      } else {
        ++i_;
      }
    }
    return text_.substr(from, i_ - from);
  }

  static bool endsName(char c) { return isAsciiWhitespace(c) || c == '/' || c == '>' || c == '='; }

  std::string_view readValue() {
    while (i_ < text_.size() && isAsciiWhitespace(text_[i_])) ++i_;
    const bool quoted = i_ < text_.size() && (text_[i_] == '"' || text_[i_] == '\'');
    const char quote = quoted ? text_[i_++] : '\0';
    const size_t from = i_;
    size_t end = i_;
    while (i_ < text_.size()) {
      const char c = text_[i_];
      if (quoted ? c == quote : (isAsciiWhitespace(c) || c == '>')) break;
      if (atServerBlock()) {
        skipServerBlock();
      } else {
        ++i_;
      }
      end = i_;
    }
    if (quoted && i_ < text_.size()) ++i_;  // the closing quote
    return text_.substr(from, end - from);
  }

  std::string_view text_;
  size_t i_ = 0;
  std::string_view name_;
  std::string_view value_;
  bool serverBlockInName_ = false;
};

}  // namespace

bool runsAsJavaScript(std::string_view attributes) {
  AttributeReader reader(attributes);
  while (reader.next()) {
    // A server block written before any type attribute may write one.
    if (reader.nameMayBeAnything()) return true;
    // The first type attribute counts; browsers drop the later ones.
    if (!equalsFoldingCase(reader.name(), "type")) continue;
    const std::string_view type = reader.value();
    return type.find("<?") != std::string_view::npos || namesJavaScript(type);
  }
  return true;
}

}  // namespace tagloom
