#pragma once
// The text form of the app's enumerations: the enumeration's name, a dot and the value's name
// ("NhomDuLieu.ca"). Names are the system's own; where C++ rejects one as an identifier (a leading
// underscore, a keyword) the enumeration or value is spelt differently in code while its text keeps the
// system's spelling.
//
// An enumeration takes part by declaring its names next to itself, values in declaration order:
//
//   enum class MucKhay { mo, thoat };
//   template <>
//   struct EnumText<MucKhay> {
//     static constexpr std::string_view name = "MucKhay";
//     static constexpr auto values = std::to_array<std::string_view>({"mo", "thoat"});
//     static constexpr MucKhay last = MucKhay::thoat;
//   };

#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace corvel {

template <typename E>
struct EnumText;

template <typename E>
concept TextEnum = std::is_enum_v<E> && requires {
  { EnumText<E>::name } -> std::convertible_to<std::string_view>;
  EnumText<E>::values;
  { EnumText<E>::last } -> std::convertible_to<E>;
};

namespace enum_text_detail {

template <TextEnum E>
constexpr std::size_t indexOf(E value) {
  return static_cast<std::size_t>(static_cast<std::underlying_type_t<E>>(value));
}

template <TextEnum E>
constexpr void checkNames() {
  static_assert(indexOf(EnumText<E>::last) + 1 == EnumText<E>::values.size(),
                "an enumeration's value names must match its values");
}

inline QString fromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace enum_text_detail

// How many values the enumeration has.
template <TextEnum E>
constexpr std::size_t enumCount() {
  enum_text_detail::checkNames<E>();
  return EnumText<E>::values.size();
}

// Every value, in declaration order (the order the program relies on where it is fixed).
template <TextEnum E>
constexpr std::array<E, enumCount<E>()> enumValues() {
  std::array<E, enumCount<E>()> all{};
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<E>(i);
  return all;
}

// The value's own name ("mo"); empty for a number that is none of the values.
template <TextEnum E>
QString valueName(E value) {
  enum_text_detail::checkNames<E>();
  const std::size_t index = enum_text_detail::indexOf(value);
  if (index >= EnumText<E>::values.size()) return QString();
  return enum_text_detail::fromUtf8(EnumText<E>::values[index]);
}

// "EnumName.value". A number that is none of the values gives "EnumName." and the number.
template <TextEnum E>
QString toText(E value) {
  const QString name = enum_text_detail::fromUtf8(EnumText<E>::name) + QLatin1Char('.');
  const std::size_t index = enum_text_detail::indexOf(value);
  if (index >= EnumText<E>::values.size()) {
    return name + QString::number(static_cast<std::underlying_type_t<E>>(value));
  }
  return name + valueName(value);
}

// The value whose text form is exactly text (case-sensitive); none for any other text.
template <TextEnum E>
std::optional<E> parseEnum(QStringView text) {
  const QString prefix = enum_text_detail::fromUtf8(EnumText<E>::name) + QLatin1Char('.');
  if (!text.startsWith(prefix)) return std::nullopt;
  const QStringView rest = text.mid(prefix.size());
  for (E value : enumValues<E>()) {
    if (rest == valueName(value)) return value;
  }
  return std::nullopt;
}

}  // namespace corvel
