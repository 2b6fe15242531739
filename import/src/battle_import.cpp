#include "kr/battle_import.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace kr {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// The marker's four spellings; the first in this list that occurs anywhere in the page
// wins, wherever the others stand.
constexpr std::string_view kMarkers[] = {
    "SpellBook for Game ",
    "Spellbook for Game ",
    "SpellBook for game ",
    "Spellbook for game ",
};

// Appends `part` to `out` without any byte equal to `drop`.
void AppendWithout(std::string& out, std::string_view part, char drop) {
  out.reserve(out.size() + part.size());
  std::size_t from = 0;
  while (from < part.size()) {
    std::size_t hit = part.find(drop, from);
    if (hit == npos) hit = part.size();
    out.append(part.substr(from, hit - from));
    from = hit + 1;
  }
}

// End of the line that `pos` is on: the next carriage return, or the end of the text. Line
// feeds don't end a line.
std::size_t LineEnd(std::string_view text, std::size_t pos) {
  const std::size_t cr = text.find('\r', pos);
  return cr == npos ? text.size() : cr;
}

// The marker's end, or npos when the page has none.
std::size_t FindMarkerEnd(std::string_view text) {
  for (std::string_view marker : kMarkers)
    if (const std::size_t at = text.find(marker); at != npos) return at + marker.size();
  return npos;
}

// True when `part` is empty once its colons are gone.
bool ColonsOnly(std::string_view part) { return part.find_first_not_of(':') == npos; }

// Calls `each(token, name)` for every entry of the spell list that starts at `pos`, in page
// order, colons and all; returns where the list ended.
template <typename Each>
std::size_t ForEachEntry(std::string_view text, std::size_t pos, Each each) {
  const std::size_t len = text.size();
  for (;;) {
    pos = text.find_first_not_of(" \r\n", pos);
    if (pos == npos) return len;

    const std::size_t tokenEnd = std::min(text.find_first_of(" \r", pos), len);
    const std::string_view token = text.substr(pos, tokenEnd - pos);
    pos = std::min(text.find_first_not_of(' ', tokenEnd), len);

    // The list ends at an empty token (colons only) or an empty name (a token alone on its
    // line).
    if (ColonsOnly(token)) return pos;
    const std::size_t nameEnd = LineEnd(text, pos);
    const std::string_view name = text.substr(pos, nameEnd - pos);
    pos = nameEnd;
    if (ColonsOnly(name)) return pos;
    each(token, name);
  }
}

// Reads the spell entries from `pos` into `book`; returns where the list ended. The entries
// are counted first, so that the book takes them without growing.
std::size_t ReadSpellList(std::string_view text, std::size_t pos, CSpellBook& book) {
  std::size_t spells = 0, bytes = 0;
  ForEachEntry(text, pos, [&](std::string_view token, std::string_view name) {
    ++spells;
    bytes += token.size() + name.size() -
             static_cast<std::size_t>(std::count(token.begin(), token.end(), ':') +
                                      std::count(name.begin(), name.end(), ':'));
  });
  book.Reserve(spells, bytes);
  std::string gestures, name;  // for every entry in turn
  return ForEachEntry(text, pos, [&](std::string_view token, std::string_view rawName) {
    gestures.clear();
    AppendWithout(gestures, token, ':');
    name.clear();
    AppendWithout(name, rawName, ':');
    book.AddSpell(gestures, name);
  });
}

// Looks for `key`, else `fallback`, from `start`. Found: stores the rest of the key's line
// without spaces in `history` and returns the line's end; else npos.
std::size_t ReadHistory(std::string_view text, std::size_t start, std::string_view key,
                        std::string_view fallback, std::optional<std::string>& history) {
  std::size_t at = text.find(key, start);
  std::size_t keyLength = key.size();
  if (at == npos) {
    at = text.find(fallback, start);
    keyLength = fallback.size();
  }
  if (at == npos) return npos;
  const std::size_t from = at + keyLength;
  const std::size_t end = LineEnd(text, from);
  history.emplace();
  AppendWithout(*history, text.substr(from, end - from), ' ');
  return end;
}

}  // namespace

std::unique_ptr<CSpellBook> CreateCustomBook(std::string_view number) {
  auto book = std::make_unique<CSpellBook>();
  book->name.reserve(number.size() + 10);
  book->name.append("Custom (#").append(number).append(")");
  return book;
}

BattleImport ParseBattlePage(std::string_view text) {
  BattleImport result;

  std::size_t pos = FindMarkerEnd(text);
  if (pos != npos) {
    const std::size_t numberEnd = LineEnd(text, pos);
    std::string number;
    AppendWithout(number, text.substr(pos, numberEnd - pos), ':');
    result.book = CreateCustomBook(number);
    pos = ReadSpellList(text, numberEnd, *result.book);
  }

  // Each key search starts where the previous step stopped, or at the top of the page when
  // that step found nothing.
  pos = ReadHistory(text, pos == npos ? 0 : pos, "Left: ", "LH:", result.leftHistory);
  ReadHistory(text, pos == npos ? 0 : pos, "Right: ", "RH:", result.rightHistory);
  return result;
}

std::string ClipboardTextToPage(std::string_view text) {
  return ClipboardTextToPage(std::string(text.substr(0, std::min(text.find('\0'), text.size()))));
}

std::string ClipboardTextToPage(std::string&& text) {
  text.resize(std::min(text.find('\0'), text.size()));
  std::size_t bare = 0;  // LFs that no CR precedes
  for (std::size_t lf = text.find('\n'); lf != npos; lf = text.find('\n', lf + 1))
    bare += lf == 0 || text[lf - 1] != '\r';
  if (bare == 0) return std::move(text);
  // From the end backwards, each byte moves up by the CRs still to be put in front of it.
  std::size_t from = text.size();
  text.resize(text.size() + bare);
  for (std::size_t to = text.size(); bare > 0;) {
    const char c = text[--from];
    text[--to] = c;
    if (c == '\n' && (from == 0 || text[from - 1] != '\r')) {
      text[--to] = '\r';
      --bare;
    }
  }
  return std::move(text);
}

}  // namespace kr
