#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Value;
class ValueMap;
using ValueVector = std::vector<Value>;

// A dynamically typed value as read from property lists and the settings store:
// null, bool, int, double, string, vector or map.
//
// Conversions follow what the game expects everywhere:
// - asString: ints in decimal, bools as "true"/"false", doubles in shortest round-trip form;
//   containers and null give "".
// - asInt / asInt64 / asDouble: a string gives its leading numeric text (0 when there is none);
//   a double converts toward zero; a bool gives 1 or 0.
// - asBool: a string is false for "", "0" and "false" and true otherwise; numbers are true when non-zero.
// - asValueVector / asValueMap: the container, or an empty one for any other type.
class Value {
 public:
  enum class Type { Null, Bool, Int, Double, String, Vector, Map };

  Value() = default;
  Value(bool value);
  Value(int value);
  Value(long value);
  Value(long long value);
  Value(double value);
  Value(float value) : Value(static_cast<double>(value)) {}
  Value(const char* value);
  Value(std::string value);
  Value(std::string_view value) : Value(std::string(value)) {}
  Value(ValueVector value);
  Value(ValueMap value);

  Value(const Value& other);
  Value(Value&& other) noexcept;
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value();

  Type getType() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  bool isNumber() const { return type_ == Type::Int || type_ == Type::Double; }

  std::string asString() const;
  int asInt() const;
  // The full 64-bit integer (asInt clamps to the int range); same rules otherwise.
  long long asInt64() const;
  double asDouble() const;
  float asFloat() const { return static_cast<float>(asDouble()); }
  bool asBool() const;

  // Container access: empty containers for other types (shared, never modified).
  const ValueVector& asValueVector() const;
  const ValueMap& asValueMap() const;
  // Mutable access: turns the value into an empty container first when it is of another type.
  ValueVector& asValueVector();
  ValueMap& asValueMap();

  bool operator==(const Value& other) const;
  bool operator!=(const Value& other) const { return !(*this == other); }

 private:
  Type type_ = Type::Null;
  union {
    bool bool_;
    long long int_;
    double double_;
  };
  std::string string_;
  std::unique_ptr<ValueVector> vector_;
  std::unique_ptr<ValueMap> map_;
};

// String-keyed map that keeps insertion order: a loaded file keeps its keys in file order and
// iteration order never changes between calls. Replacing a value keeps its key's place.
class ValueMap {
 public:
  using Entry = std::pair<std::string, Value>;
  using iterator = std::vector<Entry>::iterator;
  using const_iterator = std::vector<Entry>::const_iterator;

  ValueMap() = default;
  ValueMap(std::initializer_list<Entry> entries);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear();

  // Inserts a null value when the key is new.
  Value& operator[](std::string_view key);
  // Inserts or replaces.
  void set(std::string_view key, Value value) { (*this)[key] = std::move(value); }
  bool contains(std::string_view key) const { return index_.count(std::string(key)) != 0; }
  std::size_t count(std::string_view key) const { return contains(key) ? 1 : 0; }
  // Null when missing.
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  // The value, or a shared null value when missing.
  const Value& at(std::string_view key) const;
  bool erase(std::string_view key);

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  bool operator==(const ValueMap& other) const { return entries_ == other.entries_; }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace engine
