#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "kr/command_ids.h"
#include "kr/spell.h"

namespace kr {

inline constexpr std::string_view kBookStandard = "KR Standard";
inline constexpr std::string_view kBookClassic = "KR Classic";
inline constexpr std::string_view kBookNoMonsters = "KR NoMonsters";
inline constexpr std::string_view kBookHexbinders = "Hexbinders";

struct BuiltInBookInfo {
  std::uint32_t commandId;
  std::string_view name;
};

// The four built-in books in menu order.
inline constexpr BuiltInBookInfo kBuiltInBooks[] = {
    {cmd::ID_BOOK_STANDARD, kBookStandard},
    {cmd::ID_BOOK_CLASSIC, kBookClassic},
    {cmd::ID_BOOK_NOMONSTERS, kBookNoMonsters},
    {cmd::ID_BOOK_HEXBINDERS, kBookHexbinders},
};

// A new book for one of the four book command ids; null for any other id.
std::unique_ptr<CSpellBook> CreateBuiltInBook(std::uint32_t id);

}  // namespace kr
