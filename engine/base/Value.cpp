/*
 * Implements a tagged value and its insertion-ordered map. type_ says which member of Value holds
 * the payload: small types share a union, and containers sit behind unique_ptr, so copies are deep
 * and moves hand the pointer over. The conversions switch on type_ and fall back to a zero, empty
 * or false result instead of failing. ValueMap keeps its entries in a vector and finds them
 * through index_, which maps each key to its position, so insert, erase and clear must update both
 * together.
 */
#include "engine/base/Value.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

const ValueVector& emptyVector() {
  static const ValueVector empty;
  return empty;
}

const ValueMap& emptyMap() {
  static const ValueMap empty;
  return empty;
}

// The leading numeric text of a string, as strtod reads it; 0 when there is none.
double leadingNumber(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  double number = std::strtod(begin, &end);
  // No digits, infinity and NaN all give 0, so callers get a finite number.
  if (end == begin || !std::isfinite(number)) return 0.0;
  return number;
}

// Narrowing saturates instead of wrapping: 3000000000 gives INT_MAX.
int clampToInt(long long number) {
  if (number > INT_MAX) return INT_MAX;
  if (number < INT_MIN) return INT_MIN;
  return static_cast<int>(number);
}

// Converting an out-of-range or NaN double to an integer is undefined in C++, so those cases are
// settled before the cast. The cast itself drops the fraction: -3.7 gives -3.
long long clampToInt64(double number) {
  if (std::isnan(number)) return 0;
  // 2^63 is exactly representable; everything at or beyond it saturates.
  if (number >= 9223372036854775808.0) return LLONG_MAX;
  if (number <= -9223372036854775808.0) return LLONG_MIN;
  return static_cast<long long>(number);
}

// Leading integer text ("12abc" -> 12); a decimal string like "3.7" gives 3.
long long leadingInt64(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  long long number = std::strtoll(begin, &end, 10);
  if (end == begin) return 0;
  // strtoll stops at a point or exponent, so such text is read again as a double: "1e3" stops
  // after the 1 but gives 1000. Text that starts with the point, such as ".5", has already
  // returned 0 above.
  if (*end == '.' || *end == 'e' || *end == 'E') return clampToInt64(leadingNumber(text));
  return number;  // strtoll saturates on overflow
}

std::string formatDouble(double number) {
  char buffer[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same double,
  // such as 0.1 or 3, regardless of locale. 64 characters are enough for that form, so the error
  // code is not checked.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, result.ptr);
}

}  // namespace

Value::Value(bool value) : type_(Type::Bool), bool_(value) {}
Value::Value(int value) : type_(Type::Int), int_(value) {}
Value::Value(long value) : type_(Type::Int), int_(value) {}
Value::Value(long long value) : type_(Type::Int), int_(value) {}
Value::Value(double value) : type_(Type::Double), double_(value) {}
// A null pointer becomes an empty string, since std::string must not be built from null. int_ is
// set because copying and moving carry it along whatever the type.
Value::Value(const char* value) : type_(Type::String), int_(0), string_(value ? value : "") {}
Value::Value(std::string value) : type_(Type::String), int_(0), string_(std::move(value)) {}
Value::Value(ValueVector value)
    : type_(Type::Vector), int_(0), vector_(std::make_unique<ValueVector>(std::move(value))) {}
Value::Value(ValueMap value)
    : type_(Type::Map), int_(0), map_(std::make_unique<ValueMap>(std::move(value))) {}

// int_ is as wide as the union, so copying it brings a bool or double along. Containers are
// cloned, so changing the copy leaves the original alone.
Value::Value(const Value& other) : type_(other.type_), int_(other.int_), string_(other.string_) {
  if (other.vector_) vector_ = std::make_unique<ValueVector>(*other.vector_);
  if (other.map_) map_ = std::make_unique<ValueMap>(*other.map_);
}

Value::Value(Value&& other) noexcept
    : type_(other.type_),
      int_(other.int_),
      string_(std::move(other.string_)),
      vector_(std::move(other.vector_)),
      map_(std::move(other.map_)) {
  // The source must stop claiming a container type once its pointer has gone: the mutable
  // accessors and operator== dereference on the strength of type_.
  other.type_ = Type::Null;
}

Value& Value::operator=(const Value& other) {
  if (this != &other) {
    // Copying before anything is overwritten lets the source live inside this value's own
    // container, as in v = v.asValueVector()[0].
    Value copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    type_ = other.type_;
    int_ = other.int_;
    string_ = std::move(other.string_);
    vector_ = std::move(other.vector_);
    map_ = std::move(other.map_);
    other.type_ = Type::Null;
  }
  return *this;
}

Value::~Value() = default;

std::string Value::asString() const {
  switch (type_) {
    case Type::Bool:
      return bool_ ? "true" : "false";
    case Type::Int:
      return std::to_string(int_);
    case Type::Double:
      return formatDouble(double_);
    case Type::String:
      return string_;
    default:
      return {};
  }
}

int Value::asInt() const {
  return clampToInt(asInt64());
}

long long Value::asInt64() const {
  switch (type_) {
    case Type::Bool:
      return bool_ ? 1 : 0;
    case Type::Int:
      return int_;
    case Type::Double:
      return clampToInt64(double_);
    case Type::String:
      return leadingInt64(string_);
    default:
      return 0;
  }
}

double Value::asDouble() const {
  switch (type_) {
    case Type::Bool:
      return bool_ ? 1.0 : 0.0;
    case Type::Int:
      return static_cast<double>(int_);
    case Type::Double:
      return double_;
    case Type::String:
      return leadingNumber(string_);
    default:
      return 0.0;
  }
}

bool Value::asBool() const {
  switch (type_) {
    case Type::Bool:
      return bool_;
    case Type::Int:
      return int_ != 0;
    case Type::Double:
      return double_ != 0.0;
    case Type::String:
      return !(string_.empty() || string_ == "0" || string_ == "false");
    default:
      return false;
  }
}

const ValueVector& Value::asValueVector() const {
  // The pointer is set only for a vector value, so it serves as the type test here.
  return vector_ ? *vector_ : emptyVector();
}
const ValueMap& Value::asValueMap() const {
  return map_ ? *map_ : emptyMap();
}

ValueVector& Value::asValueVector() {
  // Another type's content is discarded here. Afterwards vector_ is set, so the reference is valid
  // until this value is reassigned or moved from.
  if (type_ != Type::Vector) *this = Value(ValueVector{});
  return *vector_;
}

ValueMap& Value::asValueMap() {
  if (type_ != Type::Map) *this = Value(ValueMap{});
  return *map_;
}

bool Value::operator==(const Value& other) const {
  // Types are compared strictly, without conversion: Int 1 and Double 1.0 are unequal.
  if (type_ != other.type_) return false;
  switch (type_) {
    case Type::Null:
      return true;
    case Type::Bool:
      return bool_ == other.bool_;
    case Type::Int:
      return int_ == other.int_;
    case Type::Double:
      return double_ == other.double_;
    case Type::String:
      return string_ == other.string_;
    case Type::Vector:
      return *vector_ == *other.vector_;
    case Type::Map:
      // Maps compare their entries in order, so the same pairs inserted in a different order are
      // unequal.
      return *map_ == *other.map_;
  }
  return false;
}

ValueMap::ValueMap(std::initializer_list<Entry> entries) {
  // A repeated key keeps its first position and takes its last value.
  for (const auto& entry : entries) set(entry.first, entry.second);
}

void ValueMap::clear() {
  entries_.clear();
  index_.clear();
}

Value& ValueMap::operator[](std::string_view key) {
  std::string name(key);
  auto found = index_.find(name);
  if (found != index_.end()) return entries_[found->second].second;
  // The size before the append is the position the new entry will get. The returned reference
  // lasts only until entries are added or erased, because the vector may move its elements.
  index_.emplace(name, entries_.size());
  entries_.emplace_back(std::move(name), Value());
  return entries_.back().second;
}

const Value* ValueMap::find(std::string_view key) const {
  auto found = index_.find(std::string(key));
  return found == index_.end() ? nullptr : &entries_[found->second].second;
}

Value* ValueMap::find(std::string_view key) {
  auto found = index_.find(std::string(key));
  return found == index_.end() ? nullptr : &entries_[found->second].second;
}

const Value& ValueMap::at(std::string_view key) const {
  // One shared null serves every missing key, so lookups can be chained without a check.
  static const Value null{};
  const Value* value = find(key);
  return value ? *value : null;
}

bool ValueMap::erase(std::string_view key) {
  auto found = index_.find(std::string(key));
  if (found == index_.end()) return false;
  std::size_t position = found->second;
  index_.erase(found);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
  // Entries behind the erased one moved down by one, so their stored positions must follow:
  // erasing b from a, b, c changes c from 2 to 1. This visits the whole index, so erasing costs
  // time in proportion to the map's size.
  for (auto& [name, slot] : index_) {
    if (slot > position) --slot;
  }
  return true;
}

}  // namespace engine
