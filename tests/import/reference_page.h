#pragma once

// The battle page parser as it was first written: each key and marker searched for from its
// start position, the spell list walked twice, each name found by splitting its region into
// lines. Slow on large pages, but plainly right: the one-pass parser must give exactly what it
// gives.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kr/battle_import.h"
#include "kr/matching.h"

namespace kr::reference {

inline constexpr std::size_t npos = std::string_view::npos;

inline std::string Without(std::string_view part, char drop) {
  std::string out(part);
  std::erase(out, drop);
  return out;
}

// The next CR at or after `pos`, or the end of the text.
inline std::size_t LineEnd(std::string_view text, std::size_t pos) {
  return std::min(text.find('\r', pos), text.size());
}

struct Key {
  std::size_t at = npos;
  std::size_t length = 0;
};

// "key" from `from`, else "shortKey" from the same position.
inline Key FindKey(std::string_view text, std::size_t from, std::string_view key,
                   std::string_view shortKey) {
  if (const std::size_t at = text.find(key, from); at != npos) return {at, key.size()};
  if (const std::size_t at = text.find(shortKey, from); at != npos) return {at, shortKey.size()};
  return {};
}

// The rest of the key's line without spaces; `end` becomes the line's end.
inline std::string History(std::string_view text, Key key, std::size_t& end) {
  const std::size_t from = key.at + key.length;
  end = LineEnd(text, from);
  return Without(text.substr(from, end - from), ' ');
}

inline bool IsBlank(char c) { return std::string_view(" \t\n\r\v\f").find(c) != npos; }

// The last line between `from` and the line of the key at `keyAt` that holds more than
// blanks, trimmed.
inline std::string NameOf(std::string_view text, std::size_t from, std::size_t keyAt) {
  std::size_t keyLine = from;
  for (std::size_t i = from; i < keyAt; ++i)
    if (text[i] == '\r') keyLine = i + 1;
  std::string name;
  for (std::size_t start = from; start < keyLine;) {
    const std::size_t end = std::min(text.find('\r', start), keyLine);
    std::size_t b = start, e = end;
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    if (b < e) name = text.substr(b, e - b);
    start = end + 1;
  }
  return name;
}

inline BattleImport ParsePage(std::string_view text) {
  static constexpr std::string_view kMarkers[] = {"SpellBook for Game ", "Spellbook for Game ",
                                                  "SpellBook for game ", "Spellbook for game "};
  BattleImport result;
  const std::size_t len = text.size();
  std::size_t pos = npos;
  for (std::string_view marker : kMarkers)
    if ((pos = text.find(marker)) != npos) break;

  if (pos != npos) {
    pos += 19;
    const std::size_t numberEnd = LineEnd(text, pos);
    const std::string number = Without(text.substr(pos, numberEnd - pos), ':');
    pos = numberEnd;
    std::vector<std::pair<std::string, std::string>> entries;
    for (;;) {
      pos = std::min(text.find_first_not_of(" \r\n", pos), len);
      const std::size_t tokenEnd = std::min(text.find_first_of(" \r", pos), len);
      const std::string token = Without(text.substr(pos, tokenEnd - pos), ':');
      pos = std::min(text.find_first_not_of(' ', tokenEnd), len);
      if (token.empty()) break;
      const std::size_t nameEnd = LineEnd(text, pos);
      std::string name = Without(text.substr(pos, nameEnd - pos), ':');
      pos = nameEnd;
      if (name.empty()) break;
      entries.emplace_back(token, std::move(name));
    }
    if (entries.size() > kMaxBookSpells) {
      result.tooManySpells = true;
      return result;
    }
    result.book = CreateCustomBook(number, entries.size(), [&entries](std::size_t i) {
      return SpellTexts{entries[i].first, entries[i].second};
    });
  }

  std::size_t from = pos == npos ? 0 : pos;
  for (std::size_t pair = 0; pair <= kMaxOtherWizards; ++pair) {
    const Key left = FindKey(text, from, "Left: ", "LH:");
    if (left.at == npos) {
      // The first pair's right hand is then searched from the top of the page.
      if (pair == 0)
        if (const Key right = FindKey(text, 0, "Right: ", "RH:"); right.at != npos)
          result.rightHistory = History(text, right, from);
      break;
    }
    const std::string name = NameOf(text, from, left.at);
    std::size_t leftEnd = 0;
    std::string leftHistory = History(text, left, leftEnd);
    const Key right = FindKey(text, leftEnd, "Right: ", "RH:");
    if (pair == 0) {
      result.wizard = name;
      result.leftHistory = std::move(leftHistory);
      if (right.at == npos) break;
      result.rightHistory = History(text, right, from);
      continue;
    }
    if (right.at == npos) break;
    std::string rightHistory = History(text, right, from);
    result.others.push_back({name, std::move(leftHistory), std::move(rightHistory)});
  }
  return result;
}

// What differs between two imports, or "" when they are the same.
inline std::string DifferenceBetween(const BattleImport& got, const BattleImport& want) {
  if ((got.book != nullptr) != (want.book != nullptr)) return "a book on one side only";
  if (got.book) {
    if (got.book->name() != want.book->name()) return "book name " + got.book->name();
    if (got.book->count() != want.book->count()) return "spell count";
    for (std::size_t i = 0; i < got.book->count(); ++i) {
      const SpellView a = got.book->spells()[i], b = want.book->spells()[i];
      if (a.gestures() != b.gestures() || a.name() != b.name())
        return "spell " + std::to_string(i) + ": " + std::string(a.text());
    }
  }
  if (got.leftHistory != want.leftHistory) return "left history";
  if (got.rightHistory != want.rightHistory) return "right history";
  if (got.wizard != want.wizard) return "wizard '" + got.wizard + "'";
  if (got.others != want.others) return "other wizards";
  if (got.tooManySpells != want.tooManySpells) return "spell limit";
  return {};
}

}  // namespace kr::reference
