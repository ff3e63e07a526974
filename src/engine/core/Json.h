#pragma once
// Plain records to and from JSON.
//
// A record lists its fields once, in declaration order, in a free function
// found by argument-dependent lookup:
//
//   template <class V> void VisitFields(PlayerProfile& p, V& v) {
//     v("version", p.version); v("gold", p.gold); ...
//   }
//
// Writing gives the members in that order, compact (no whitespace), with
// 64-bit integers exact. Reading takes members in any order, skips unknown
// members, keeps the default for a missing or null member, and is strict:
// a float, a string or an out-of-range number where an integer belongs fails
// the read with a message naming the member, instead of wrapping.
//
// Enumerations are numbers unless Options::enums is Name and the enum has
// names, given by an ADL function `std::span<const std::string_view>
// EnumNames(E)`. Types with their own encoding provide ADL functions
// `void JsonEncode(Json::Value&, const T&, const Json::Writer&)` and
// `bool JsonDecode(const Json::Value&, T&, Json::Reader&, const std::string& path)`.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace Velmora::Ossward::Engine::Json {

using Value = nlohmann::ordered_json;

enum class EnumStyle { Number, Name };
struct Options {
  EnumStyle enums = EnumStyle::Number;
};

struct ReadResult {
  bool ok = true;
  std::string message;
  explicit operator bool() const { return ok; }
};

// Deeper documents are refused before parsing: nothing the game stores
// nests more than a few levels, and a hostile file must not exhaust memory.
inline constexpr int MaxDepth = 256;

// Parses text (strict JSON, UTF-8 checked). Never throws.
ReadResult Parse(std::string_view text, Value& out);
// Compact text of a value; invalid UTF-8 in strings is replaced, never thrown.
std::string Dump(const Value& v);

class Writer;
class Reader;

template <class T>
concept HasEnumNames = std::is_enum_v<T> && requires(T e) {
  { EnumNames(e) } -> std::convertible_to<std::span<const std::string_view>>;
};
template <class T>
concept HasCustomCodec = requires(const T& c, T& m, Value& out, const Value& in, const Writer& w, Reader& r,
                                  const std::string& path) {
  JsonEncode(out, c, w);
  { JsonDecode(in, m, r, path) } -> std::convertible_to<bool>;
};
template <class T>
concept IsRecord = requires(T& t, Writer& w, Reader& r) {
  VisitFields(t, w);
  VisitFields(t, r);
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// A float written through its shortest decimal form, so 0.1f is stored as
// 0.1 and not as 0.10000000149011612.
inline double FloatForJson(float f) {
  if (!std::isfinite(f)) return 0.0;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  // from_chars, not strtod: the C locale must never decide the decimal point.
  double d = 0.0;
  std::from_chars(buf, res.ptr, d);
  return d;
}

class Writer {
 public:
  Writer(Value& object, Options options) : m_Object(object), m_Options(options) {}

  template <class T>
  void operator()(std::string_view name, const T& field) {
    m_Object[std::string(name)] = Encode(field);
  }

  template <class T>
  Value Encode(const T& v) const {
    if constexpr (HasCustomCodec<T>) {
      Value out;
      JsonEncode(out, v, *this);
      return out;
    } else if constexpr (std::is_same_v<T, bool>) {
      return Value(v);
    } else if constexpr (std::is_enum_v<T>) {
      using U = std::underlying_type_t<T>;
      if constexpr (HasEnumNames<T>) {
        if (m_Options.enums == EnumStyle::Name) {
          const auto names = EnumNames(v);
          const auto i = static_cast<long long>(static_cast<U>(v));
          if (i >= 0 && static_cast<std::size_t>(i) < names.size()) return Value(std::string(names[i]));
        }
      }
      return Value(static_cast<std::int64_t>(static_cast<U>(v)));
    } else if constexpr (std::is_integral_v<T>) {
      if constexpr (std::is_signed_v<T>)
        return Value(static_cast<std::int64_t>(v));
      else
        return Value(static_cast<std::uint64_t>(v));
    } else if constexpr (std::is_same_v<T, float>) {
      return Value(FloatForJson(v));
    } else if constexpr (std::is_same_v<T, double>) {
      return Value(std::isfinite(v) ? v : 0.0);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return Value(std::string(std::string_view(v)));
    } else if constexpr (IsVector<T>::value) {
      Value arr = Value::array();
      for (const auto& e : v) arr.push_back(Encode(e));
      return arr;
    } else if constexpr (IsOptional<T>::value) {
      return v ? Encode(*v) : Value(nullptr);
    } else if constexpr (IsRecord<T>) {
      Value obj = Value::object();
      Writer inner(obj, m_Options);
      VisitFields(const_cast<T&>(v), inner);
      return obj;
    } else {
      static_assert(sizeof(T) == 0, "no JSON encoding for this type");
    }
  }

  const Options& GetOptions() const { return m_Options; }

 private:
  Value& m_Object;
  Options m_Options;
};

class Reader {
 public:
  Reader(const Value& object, Options options, std::string path = {})
      : m_Object(&object), m_Options(options), m_Path(std::move(path)) {}

  template <class T>
  void operator()(std::string_view name, T& field) {
    if (m_Failed || !m_Object->is_object()) return;
    auto it = m_Object->find(std::string(name));
    if (it == m_Object->end() || it->is_null()) return;
    Decode(*it, field, Join(m_Path, name));
  }

  // Decodes into `out`; on failure records the first error and returns false
  // (out may be partly changed; callers read into a fresh record).
  template <class T>
  bool Decode(const Value& v, T& out, const std::string& path) {
    if (m_Failed) return false;
    if constexpr (HasCustomCodec<T>) {
      return JsonDecode(v, out, *this, path) || (Fail(path, "has an invalid value"), false);
    } else if constexpr (std::is_same_v<T, bool>) {
      if (!v.is_boolean()) return Fail(path, "must be true or false");
      out = v.get<bool>();
      return true;
    } else if constexpr (std::is_enum_v<T>) {
      using U = std::underlying_type_t<T>;
      if constexpr (HasEnumNames<T>) {
        if (v.is_string()) {
          const auto names = EnumNames(out);
          const auto& s = v.get_ref<const std::string&>();
          for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == s) {
              out = static_cast<T>(static_cast<U>(i));
              return true;
            }
          }
          return Fail(path, "names no known value: \"" + s + "\"");
        }
      }
      U raw{};
      if (!DecodeInteger(v, raw, path)) return false;
      out = static_cast<T>(raw);
      return true;
    } else if constexpr (std::is_integral_v<T>) {
      return DecodeInteger(v, out, path);
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!v.is_number()) return Fail(path, "must be a number");
      const double d = v.get<double>();
      if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
        return Fail(path, "is out of range");
      out = static_cast<T>(d);
      return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!v.is_string()) return Fail(path, "must be a string");
      out = v.get<std::string>();
      return true;
    } else if constexpr (IsVector<T>::value) {
      if (!v.is_array()) return Fail(path, "must be a list");
      T result;
      result.reserve(v.size());
      std::size_t i = 0;
      for (const auto& e : v) {
        typename T::value_type item{};
        if (!e.is_null() && !Decode(e, item, path + "[" + std::to_string(i) + "]")) return false;
        result.push_back(std::move(item));
        ++i;
      }
      out = std::move(result);
      return true;
    } else if constexpr (IsOptional<T>::value) {
      if (v.is_null()) {
        out.reset();
        return true;
      }
      typename T::value_type item{};
      if (!Decode(v, item, path)) return false;
      out = std::move(item);
      return true;
    } else if constexpr (IsRecord<T>) {
      if (!v.is_object()) return Fail(path, "must be an object");
      Reader inner(v, m_Options, path);
      VisitFields(out, inner);
      if (inner.Failed()) return Fail(inner.m_ErrorPath, inner.m_ErrorWhy);
      return true;
    } else {
      static_assert(sizeof(T) == 0, "no JSON decoding for this type");
    }
  }

  bool Fail(const std::string& path, std::string why) {
    if (!m_Failed) {
      m_Failed = true;
      m_ErrorPath = path;
      m_ErrorWhy = std::move(why);
    }
    return false;
  }
  bool Failed() const { return m_Failed; }
  std::string Error() const { return m_Failed ? "member \"" + m_ErrorPath + "\" " + m_ErrorWhy : std::string(); }
  const Options& GetOptions() const { return m_Options; }
  const Value& Object() const { return *m_Object; }
  const std::string& Path() const { return m_Path; }

  static std::string Join(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : path + "." + std::string(name);
  }

 private:
  template <class I>
  bool DecodeInteger(const Value& v, I& out, const std::string& path) {
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return Fail(path, "is out of range");
      out = static_cast<I>(u);
      return true;
    }
    if (v.is_number_integer()) {
      const auto s = v.get<std::int64_t>();
      if constexpr (std::is_unsigned_v<I>) {
        if (s < 0) return Fail(path, "is out of range");
        if (static_cast<std::uint64_t>(s) > static_cast<std::uint64_t>(std::numeric_limits<I>::max()))
          return Fail(path, "is out of range");
      } else {
        if (s < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
            s > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
          return Fail(path, "is out of range");
      }
      out = static_cast<I>(s);
      return true;
    }
    return Fail(path, v.is_number() ? "must be a whole number" : "must be a number");
  }

  const Value* m_Object;
  Options m_Options;
  std::string m_Path;
  bool m_Failed = false;
  std::string m_ErrorPath, m_ErrorWhy;
};

template <class T>
Value ToValue(const T& record, Options options = {}) {
  Value tmp = Value::object();
  Writer w(tmp, options);
  return w.Encode(record);
}

template <class T>
std::string WriteCompact(const T& record, Options options = {}) {
  return Dump(ToValue(record, options));
}

// Reads a record from a parsed value. The record is only changed on success.
template <class T>
ReadResult FromValue(const Value& v, T& into, Options options = {}) {
  if (!v.is_object()) return {false, "the document is not an object"};
  T fresh = into;
  Reader r(v, options);
  VisitFields(fresh, r);
  if (r.Failed()) return {false, r.Error()};
  into = std::move(fresh);
  return {};
}

template <class T>
ReadResult Read(std::string_view text, T& into, Options options = {}) {
  Value v;
  if (auto p = Parse(text, v); !p) return p;
  return FromValue(v, into, options);
}

}  // namespace Velmora::Ossward::Engine::Json
