#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "kr/spell.h"

namespace kr {

inline constexpr std::string_view kBookStandard = "KR Standard";
inline constexpr std::string_view kBookClassic = "KR Classic";
inline constexpr std::string_view kBookNoMonsters = "KR NoMonsters";
inline constexpr std::string_view kBookHexbinders = "Hexbinders";

// The four built-in books, in the order in which they are offered.
enum class BuiltInBook : std::uint8_t { Standard, Classic, NoMonsters, Hexbinders };

struct BuiltInBookInfo {
  BuiltInBook kind;
  std::string_view name;
};

inline constexpr BuiltInBookInfo kBuiltInBooks[] = {
    {BuiltInBook::Standard, kBookStandard},
    {BuiltInBook::Classic, kBookClassic},
    {BuiltInBook::NoMonsters, kBookNoMonsters},
    {BuiltInBook::Hexbinders, kBookHexbinders},
};

// A new book of the given kind; null for a value that names no book.
std::unique_ptr<CSpellBook> CreateBuiltInBook(BuiltInBook kind);

}  // namespace kr
