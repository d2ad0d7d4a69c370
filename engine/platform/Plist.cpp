/*
 * Turns property list XML into Value trees and back. On the way in, pugixml builds a node tree,
 * TreeReader walks it recursively and stops at its first fault, and parseOrLog turns a fault into
 * one warning and a null Value; expectMap and expectVector then check the type of the top value.
 * On the way out, DocumentWriter appends to one string and counts what it dropped or replaced,
 * which serialize reports once the text is finished. salvageMap differs: it tries the strict path,
 * then reads the top dictionary entry by entry, and hands the problem to its caller instead of
 * logging it.
 */
#include "engine/platform/Plist.h"

#include <charconv>
#include <cstring>
#include <pugixml.hpp>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/platform/DiskFile.h"

namespace engine {

namespace {

constexpr const char* kTag = "Plist";

// The four characters XML itself counts as white space. std::isspace would also accept vertical
// tab and form feed, and depends on the locale.
bool isXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The result is a view into the caller's characters and lives no longer than they do. Text of
// white space alone comes back empty, which is what isBlank tests.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isXmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isXmlSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool isBlank(std::string_view text) {
  return trimmed(text).empty();
}

// Sign and base prefix are taken off by hand because std::from_chars knows neither a plus sign nor
// "0x"; the digits are read as an unsigned magnitude and the sign is applied at the end. "-0x1F"
// gives base 16, magnitude 31 and so -31. `out` is written only on success.
bool parseInteger(std::string_view text, long long& out) {
  text = trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  // A bare "0x" is too short for this test, keeps base 10 and fails below, where parsing stops at
  // the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // Refuses a second sign, as in "+-5" or "0x-5", and text with nothing after its sign.
  if (text.empty() || text.front() == '-' || text.front() == '+') return false;
  unsigned long long magnitude = 0;
  auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  // `end` must reach the end of the text, or "12abc" would pass as 12. A magnitude beyond 64 bits
  // comes back as an error status.
  if (status != std::errc() || end != text.data() + text.size()) return false;
  constexpr unsigned long long kMaxMagnitude = 9223372036854775807ULL;
  // The negative range reaches one further than the positive: 9223372036854775808 is accepted with
  // a minus sign and refused without. Subtracting from 0 while still unsigned wraps in a defined
  // way, where negating a signed value would overflow for that number.
  if (magnitude > kMaxMagnitude + (negative ? 1 : 0)) return false;
  out = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
  return true;
}

bool parseReal(std::string_view text, double& out) {
  text = trimmed(text);
  // std::from_chars takes a minus sign but no plus, so a plus is removed here. Without the check
  // that follows, "+-1" would then read as -1.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;
  }
  auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), out);
  return status == std::errc() && end == text.data() + text.size();
}

// Gives the 6-bit value of a digit, 0 to 63. Anything else is -1, "=" included, so the caller has
// to deal with padding first.
int base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Whitespace anywhere is ignored; "=" padding may only close the text.
bool decodeBase64(std::string_view text, std::string& out) {
  // `bits` gathers 6 bits per digit, and a byte leaves as soon as 8 are held. For "TQ==", T is 19
  // and Q is 16, so bits = 19 * 64 + 16 = 1232 with 12 bits held; 1232 >> 4 = 77 is the byte 'M',
  // and the 4 bits left over are dropped. Bits pushed out at the top of the word have been written
  // already.
  unsigned int bits = 0;
  int bitCount = 0;
  bool padding = false;
  for (char c : text) {
    if (isXmlSpace(c)) continue;
    if (c == '=') {
      padding = true;
      continue;
    }
    int digit = base64Digit(c);
    if (digit < 0 || padding) return false;
    bits = (bits << 6) | static_cast<unsigned int>(digit);
    bitCount += 6;
    if (bitCount >= 8) {
      bitCount -= 8;
      out.push_back(static_cast<char>((bits >> bitCount) & 0xFF));
    }
  }
  return bitCount < 6;  // one leftover digit cannot hold a byte
}

// Turns a parsed XML tree into Values, stopping at the first fault.
class TreeReader {
 public:
  // `depth` is 1 for the top value and grows by one per container; it is checked before the
  // recursion that would use more stack. `out` is set only once the element has been read whole.
  bool read(const pugi::xml_node& node, int depth, Value& out) {
    std::string_view name = node.name();
    if (name == "dict" || name == "array") {
      if (depth > Plist::kMaxDepth)
        return fail("containers nested deeper than " + std::to_string(Plist::kMaxDepth), node);
      return name == "dict" ? readDict(node, depth, out) : readArray(node, depth, out);
    }
    if (name == "true" || name == "false") {
      out = Value(name == "true");
      return true;
    }
    // What remains must be a leaf, so the text is fetched once for all kinds. An unknown element
    // that holds other elements is therefore reported by textOf, before its own name is looked at.
    std::string text;
    if (!textOf(node, text)) return false;
    if (name == "string" || name == "date") {
      out = Value(name == "date" ? std::string(trimmed(text)) : std::move(text));
      return true;
    }
    if (name == "integer") {
      long long number = 0;
      if (!parseInteger(text, number)) return fail("<integer> holds \"" + text + "\"", node);
      out = Value(number);
      return true;
    }
    if (name == "real") {
      double number = 0;
      if (!parseReal(text, number)) return fail("<real> holds \"" + text + "\"", node);
      out = Value(number);
      return true;
    }
    if (name == "data") {
      std::string bytes;
      if (!decodeBase64(text, bytes)) return fail("<data> is not base64", node);
      out = Value(std::move(bytes));
      return true;
    }
    return fail("unknown element <" + std::string(name) + ">", node);
  }

  // The one value element inside `parent` (the <plist> root), ignoring blank text.
  bool onlyElement(const pugi::xml_node& parent, pugi::xml_node& element) {
    // `element` doubles as the mark that a value was found, so the caller must pass an empty node.
    for (const pugi::xml_node& child : parent.children()) {
      if (child.type() == pugi::node_element) {
        if (element) return fail("more than one value in <" + std::string(parent.name()) + ">", child);
        element = child;
      } else if (!isBlank(child.value())) {
        return fail("text outside any value", child);
      }
    }
    if (!element) return fail("no value in <" + std::string(parent.name()) + ">", parent);
    return true;
  }

  // Keeps the first message and returns false, so a caller can report a fault and leave in one
  // statement, and callers further up cannot replace the message.
  bool fail(const std::string& message, const pugi::xml_node& node) {
    if (error_.empty()) error_ = message + " at offset " + std::to_string(node.offset_debug());
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  // Children must alternate between key and value, and haveKey tells which is due. The map is
  // built locally and moved to `out` at the end, so a fault halfway leaves `out` as it was.
  bool readDict(const pugi::xml_node& node, int depth, Value& out) {
    ValueMap map;
    std::string key;
    bool haveKey = false;
    for (const pugi::xml_node& child : node.children()) {
      if (child.type() != pugi::node_element) {
        if (!isBlank(child.value())) return fail("text inside <dict>", child);
        continue;
      }
      bool isKey = std::strcmp(child.name(), "key") == 0;
      if (!haveKey) {
        if (!isKey) return fail(formatString("<%s> where a <key> belongs", child.name()), child);
        if (!textOf(child, key)) return false;
        haveKey = true;
        continue;
      }
      // With two keys in a row the message names the earlier one, which is the one lacking its
      // value.
      if (isKey) return fail("key \"" + key + "\" has no value", child);
      Value value;
      if (!read(child, depth + 1, value)) return false;
      map.set(key, std::move(value));  // a repeated key keeps its first place and takes the last value
      haveKey = false;
    }
    if (haveKey) return fail("key \"" + key + "\" has no value", node);
    out = Value(std::move(map));
    return true;
  }

  bool readArray(const pugi::xml_node& node, int depth, Value& out) {
    ValueVector vector;
    for (const pugi::xml_node& child : node.children()) {
      if (child.type() != pugi::node_element) {
        if (!isBlank(child.value())) return fail("text inside <array>", child);
        continue;
      }
      Value value;
      if (!read(child, depth + 1, value)) return false;
      vector.push_back(std::move(value));
    }
    out = Value(std::move(vector));
    return true;
  }

  // The element's character data, CDATA sections included; a leaf holds no elements.
 public:
  // Character data can come in several nodes, such as plain text followed by a CDATA section; the
  // pieces are joined in order. The clearing matters because readDict passes the same string for
  // key after key.
  bool textOf(const pugi::xml_node& node, std::string& text) {
    text.clear();
    for (const pugi::xml_node& child : node.children()) {
      if (child.type() == pugi::node_element) {
        return fail(formatString("<%s> inside <%s>", child.name(), node.name()), child);
      }
      text += child.value();
    }
    return true;
  }

 private:
  std::string error_;
};

// Loads the XML tree; on a syntax fault `document` keeps what was read up to it.
bool loadXml(std::string_view xml, pugi::xml_document& document, std::string& error) {
  // Keep the blank text of a lone leaf ("<string> </string>"), drop the indentation between elements.
  unsigned int options = pugi::parse_default | pugi::parse_ws_pcdata_single;
  // load_buffer works on a copy, so `xml` stays unchanged. Nodes are handles into `document`,
  // which must outlive their use.
  pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size(), options, pugi::encoding_auto);
  if (parsed) return true;
  error = std::string("not well-formed XML (") + parsed.description() + ") at offset " +
          std::to_string(parsed.offset);
  return false;
}

// The <plist> wrapper is optional: under a root of that name the single value inside is read,
// otherwise the root itself is the value. `error` does not name the source; parseOrLog adds that.
bool parseDocument(std::string_view xml, Value& out, std::string& error) {
  if (isBlank(xml)) {
    error = "empty";
    return false;
  }
  pugi::xml_document document;
  if (!loadXml(xml, document, error)) return false;
  TreeReader reader;
  pugi::xml_node root;
  bool ok = reader.onlyElement(document, root);
  if (ok && std::strcmp(root.name(), "plist") == 0) {
    pugi::xml_node value;
    ok = reader.onlyElement(root, value);
    root = value;
  }
  if (ok) ok = reader.read(root, 1, out);
  if (!ok) error = "malformed: " + reader.error();
  return ok;
}

// The top dictionary of a document that may be damaged: the element under <plist>, or the root.
pugi::xml_node topDictionary(const pugi::xml_document& document) {
  // Takes the first element at each level and ignores stray text or further elements, which
  // onlyElement would refuse. Calls on an empty pugixml node give an empty node again, so the
  // loops end when the siblings run out.
  pugi::xml_node root = document.first_child();
  while (root && root.type() != pugi::node_element) root = root.next_sibling();
  if (root && std::strcmp(root.name(), "plist") == 0) {
    root = root.first_child();
    while (root && root.type() != pugi::node_element) root = root.next_sibling();
  }
  return root && std::strcmp(root.name(), "dict") == 0 ? root : pugi::xml_node();
}

// Every key of `dict` whose value reads whole; the first fault met is kept in `problem`.
void salvageEntries(const pugi::xml_node& dict, bool lastIsUnfinished, ValueMap& out, std::string& problem) {
  std::vector<pugi::xml_node> elements;
  for (const pugi::xml_node& child : dict.children())
    if (child.type() == pugi::node_element) elements.push_back(child);
  // Reading stopped inside the last element: its text may be cut short.
  if (lastIsUnfinished && !elements.empty()) elements.pop_back();
  // A key with its value moves i on by two, a stray element by one, so the pairing falls back into
  // step. For key a, key b, integer 1, the first key is reported and b still gets its 1.
  for (std::size_t i = 0; i < elements.size(); ++i) {
    TreeReader reader;
    std::string key;
    bool isKey = std::strcmp(elements[i].name(), "key") == 0;
    bool hasValue = i + 1 < elements.size() && std::strcmp(elements[i + 1].name(), "key") != 0;
    if (!isKey || !hasValue) {
      if (problem.empty())
        problem = formatString("malformed: <%s> without its pair at offset %td", elements[i].name(),
                               elements[i].offset_debug());
      continue;
    }
    Value value;
    // Depth 2 is the level these values have in a whole read, where the top dictionary is 1, so
    // the nesting limit falls at the same place.
    if (reader.textOf(elements[i], key) && reader.read(elements[i + 1], 2, value)) {
      out.set(key, std::move(value));
    } else if (problem.empty()) {
      problem = "malformed: " + reader.error();
    }
    // Steps over the value whether it was read or refused; otherwise the next round would take it
    // for a stray element.
    ++i;
  }
}

// A null result means failure, since no element reads as null. `source` is printed with an
// explicit length because a string_view need not end in a zero byte.
Value parseOrLog(std::string_view xml, std::string_view source) {
  Value value;
  std::string error;
  if (!parseDocument(xml, value, error)) {
    warnf(kTag, "%.*s: %s", int(source.size()), source.data(), error.c_str());
    return Value();
  }
  return value;
}

// The two warnings exclude each other: text that could not be read never gets to the parser, so a
// failure gives one line.
Value readOrLog(const std::string& fullPath) {
  std::string text, error;
  if (!DiskFile::readText(fullPath, text, error)) {
    warn(kTag, error);
    return Value();
  }
  return parseOrLog(text, fullPath);
}

const char* typeName(Value::Type type) {
  switch (type) {
    case Value::Type::Null:
      return "nothing";
    case Value::Type::Map:
      return "a dictionary";
    case Value::Type::Vector:
      return "an array";
    default:
      return "a single value";
  }
}

// A read result of another type than the caller expects is one log line and an empty container.
ValueMap expectMap(Value value, std::string_view source) {
  if (value.getType() == Value::Type::Map) return std::move(value.asValueMap());
  // Null was already logged by parseOrLog or readOrLog; a line here would be a second one for the
  // same failure.
  if (!value.isNull()) {
    warnf(kTag, "%.*s: holds %s, not a dictionary", int(source.size()), source.data(),
          typeName(value.getType()));
  }
  return ValueMap();
}

ValueVector expectVector(Value value, std::string_view source) {
  if (value.getType() == Value::Type::Vector) return std::move(value.asValueVector());
  if (!value.isNull()) {
    warnf(kTag, "%.*s: holds %s, not an array", int(source.size()), source.data(), typeName(value.getType()));
  }
  return ValueVector();
}

// Builds the document text; counts what it had to leave out or replace.
class DocumentWriter {
 public:
  // One writer serves one document: the text starts afresh, but the counters are not set back.
  std::string write(const Value& value) {
    out_ =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    // The reader demands one value inside <plist>, so a null at the top becomes an empty
    // dictionary instead of leaving the element empty.
    if (value.isNull()) {
      ++nulls_;
      out_ += "<dict/>\n";
    } else {
      element(value, 0);
    }
    out_ += "</plist>\n";
    return std::move(out_);
  }

  int replacedCharacters() const { return replaced_; }
  int nulls() const { return nulls_; }
  int mergedKeys() const { return mergedKeys_; }

 private:
  void element(const Value& value, int depth) {
    switch (value.getType()) {
      case Value::Type::Null:
        // Nothing is written, so in an array the items after a null move up one place. dict drops
        // its nulls before calling here, as a key would otherwise stand without a value.
        ++nulls_;
        return;
      case Value::Type::Bool:
        return line(depth, value.asBool() ? "<true/>" : "<false/>");
      case Value::Type::Int:
        return leaf(depth, "integer", std::to_string(value.asInt64()));
      case Value::Type::Double:
        return leaf(depth, "real", value.asString());
      case Value::Type::String:
        return leaf(depth, "string", value.asString());
      case Value::Type::Vector:
        return array(value.asValueVector(), depth);
      case Value::Type::Map:
        return dict(value.asValueMap(), depth);
    }
  }

  void dict(const ValueMap& map, int depth) {
    if (map.empty()) return line(depth, "<dict/>");
    // Keys that differ only in what XML cannot carry come out alike, and a reader keeps one of them
    // (its first place, the last value): only that one is written, so the file reads back as written.
    std::vector<std::pair<std::string, const Value*>> entries;
    // Maps an escaped key to its index in `entries`. If the keys are the control characters 1 and
    // 2, both become U+FFFD: the second finds index 0 taken, puts its value there and counts one
    // merged key. The pointers lead into `map`, which must not change until the entries are
    // written.
    std::unordered_map<std::string, std::size_t> places;
    for (const auto& [key, value] : map) {
      if (value.isNull()) {
        ++nulls_;
        continue;
      }
      std::string text;
      escape(key, text);
      auto [place, added] = places.try_emplace(text, entries.size());
      if (added) {
        entries.emplace_back(std::move(text), &value);
      } else {
        entries[place->second].second = &value;
        ++mergedKeys_;
      }
    }
    line(depth, "<dict>");
    for (const auto& [text, value] : entries) {
      // The key is escaped already; passing it through leaf would turn "&amp;" into "&amp;amp;".
      escapedLeaf(depth + 1, "key", text);
      element(*value, depth + 1);
    }
    line(depth, "</dict>");
  }

  void array(const ValueVector& vector, int depth) {
    if (vector.empty()) return line(depth, "<array/>");
    line(depth, "<array>");
    for (const Value& value : vector) element(value, depth + 1);
    line(depth, "</array>");
  }

  // `text` goes out unescaped, so it must be markup and not data.
  void line(int depth, std::string_view text) {
    out_.append(static_cast<std::size_t>(depth), '\t');
    out_ += text;
    out_ += '\n';
  }

  void leaf(int depth, const char* name, std::string_view text) {
    std::string escaped;
    escape(text, escaped);
    escapedLeaf(depth, name, escaped);
  }

  void escapedLeaf(int depth, const char* name, std::string_view escaped) {
    out_.append(static_cast<std::size_t>(depth), '\t');
    out_ += '<';
    out_ += name;
    out_ += '>';
    out_ += escaped;
    out_ += "</";
    out_ += name;
    out_ += ">\n";
  }

  // Appends `text` to `out` with markup escaped and every code point XML 1.0 cannot carry as U+FFFD.
  void escape(std::string_view text, std::string& out) {
    std::size_t i = 0;
    while (i < text.size()) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      if (c < 0x80) {
        ascii(static_cast<char>(c), out);
        ++i;
        continue;
      }
      std::size_t length = validSequenceLength(text.substr(i));
      // One bad byte gives one U+FFFD and the scan resumes at the very next byte, so a good
      // character after it is not swallowed. E2 82, a sequence cut short, gives two replacements.
      if (length == 0) {
        out += "\xEF\xBF\xBD";
        ++replaced_;
        ++i;
        continue;
      }
      out.append(text.substr(i, length));
      i += length;
    }
  }

  // Quotes can stay, since text is placed between tags and not in attributes. Escaping ">" keeps
  // "]]>" out of the text, where XML forbids it.
  void ascii(char c, std::string& out) {
    switch (c) {
      case '&':
        out += "&amp;";
        return;
      case '<':
        out += "&lt;";
        return;
      case '>':
        out += "&gt;";
        return;
      case '\r':
        out += "&#13;";
        return;  // a literal one would be read back as a line feed
      case '\t':
      case '\n':
        out += c;
        return;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\xEF\xBF\xBD";
          ++replaced_;
        } else {
          out += c;
        }
    }
  }

  // Length of the well-formed UTF-8 sequence at the start of `text` for a code point XML allows; 0 if none.
  static std::size_t validSequenceLength(std::string_view text) {
    // The first byte sets the length, its low bits start the code, and each further byte adds 6
    // bits. For E2 82 AC the length is 3, the mask 0x7F >> 3 = 0x0F, and the code goes from 2 to
    // 0x82 to 0x20AC. `text` must not be empty, and ASCII must be handled before, as it would give
    // 0 here.
    unsigned char lead = static_cast<unsigned char>(text[0]);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || text.size() < length) return 0;
    char32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[k]);
      if ((next & 0xC0) != 0x80) return 0;
      code = (code << 6) | (next & 0x3F);
    }
    // Indexed by length: the smallest code that needs so many bytes. C1 81 decodes to 0x41, below
    // 0x80, and is refused as overlong.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    bool overlong = code < kSmallest[length];
    bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    bool nonCharacter = code == 0xFFFE || code == 0xFFFF;
    if (overlong || surrogate || nonCharacter || code > 0x10FFFF) return 0;
    return length;
  }

  std::string out_;
  int replaced_ = 0;
  int nulls_ = 0;
  int mergedKeys_ = 0;
};

}  // namespace

Value Plist::readValue(const std::string& fullPath) {
  return readOrLog(fullPath);
}

// The result alone does not tell a failed read from an empty dictionary; only the log line does.
ValueMap Plist::readMap(const std::string& fullPath) {
  return expectMap(readOrLog(fullPath), fullPath);
}

ValueVector Plist::readVector(const std::string& fullPath) {
  return expectVector(readOrLog(fullPath), fullPath);
}

Value Plist::parseValue(std::string_view xml, std::string_view source) {
  return parseOrLog(xml, source);
}

ValueMap Plist::parseMap(std::string_view xml, std::string_view source) {
  return expectMap(parseOrLog(xml, source), source);
}

ValueVector Plist::parseVector(std::string_view xml, std::string_view source) {
  return expectVector(parseOrLog(xml, source), source);
}

bool Plist::salvageMap(std::string_view xml, ValueMap& out, std::string& problem) {
  out = ValueMap();
  problem.clear();
  if (isBlank(xml)) {
    problem = "empty";
    return false;
  }
  Value whole;
  // The strict read can also succeed on an array or a single value. `problem` is then still empty,
  // and the lack of a dictionary becomes the reason below.
  if (parseDocument(xml, whole, problem) && whole.getType() == Value::Type::Map) {
    out = std::move(whole.asValueMap());
    return true;
  }
  pugi::xml_document document;
  std::string syntax;
  // Parsed a second time because the tree inside parseDocument is gone when it returns. For broken
  // XML the nodes built so far remain, and salvageEntries is told to drop the last of them.
  bool wellFormed = loadXml(xml, document, syntax);
  pugi::xml_node dict = topDictionary(document);
  if (!dict) {
    if (problem.empty()) problem = "holds no dictionary";
    return false;
  }
  std::string entryProblem;
  salvageEntries(dict, !wellFormed, out, entryProblem);
  if (problem.empty()) problem = wellFormed ? entryProblem : syntax;
  // False even when entries were saved, so the caller has to look at `out` as well.
  return false;
}

std::string Plist::serialize(const Value& value) {
  DocumentWriter writer;
  std::string text = writer.write(value);
  // The counters fill up while write runs and mean nothing before it. Each kind of loss gives at
  // most one line, whatever its count.
  if (writer.replacedCharacters() > 0) {
    warnf(kTag, "wrote %d character(s) that XML cannot carry as U+FFFD", writer.replacedCharacters());
  }
  if (writer.nulls() > 0)
    warnf(kTag, "left out %d null value(s), which a property list cannot hold", writer.nulls());
  if (writer.mergedKeys() > 0)
    warnf(kTag, "left out %d key(s) written alike to another of their dictionary, keeping the last value",
          writer.mergedKeys());
  return text;
}

bool Plist::writeMap(const ValueMap& map, const std::string& fullPath) {
  return writeValue(Value(map), fullPath);
}

bool Plist::writeValue(const Value& value, const std::string& fullPath) {
  std::string error;
  // Losses that serialize reports are not a failure; false means the file could not be written.
  if (DiskFile::writeAtomically(fullPath, serialize(value), error)) return true;
  warn(kTag, error);
  return false;
}

}  // namespace engine
