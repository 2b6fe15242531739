#include "kr/spell.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "kr/characters.h"

namespace kr {
namespace {

unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Folded comparison of two byte strings: <0, 0 or >0; a string that ends first sorts first.
int CompareFolded(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (ca == cb) continue;
    const unsigned char fa = Fold(ca), fb = Fold(cb);
    if (fa != fb) return fa < fb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The first 24 bytes of a folded key, big-endian and padded with zero bytes: keys whose
// prefixes differ compare as their prefixes do. Few keys of a book agree in as many.
constexpr std::size_t kPrefixBytes = 24;

// Eight bytes of a key from `b` as a big-endian word with A-Z folded: words compare as the
// folded bytes do.
std::uint64_t FoldedWord(const unsigned char* b) {
  std::uint64_t word = 0;
  for (int i = 0; i < 8; ++i) word = word << 8 | b[i];  // a byte swap where it can be
  // A byte is folded when its low seven bits lie in A-Z and its high bit is clear.
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = kOnes * 0x80;
  const std::uint64_t low = word & ~kHighs;
  const std::uint64_t fromA = low + kOnes * (0x80 - 'A');
  const std::uint64_t pastZ = low + kOnes * (0x80 - 'Z' - 1);
  const std::uint64_t upper = fromA & ~pastZ & ~word & kHighs;
  return word | upper >> 2;
}

struct KeyPrefix {
  std::array<std::uint64_t, kPrefixBytes / 8> words{};

  bool operator==(const KeyPrefix& other) const {
    bool same = true;
    for (std::size_t i = 0; i < words.size(); ++i) same &= words[i] == other.words[i];
    return same;
  }
  bool operator<(const KeyPrefix& other) const {
    for (std::size_t i = 0; i < words.size(); ++i)
      if (words[i] != other.words[i]) return words[i] < other.words[i];
    return false;
  }
};

std::size_t KeyLength(const SpellTexts& spell) {
  return spell.gestures.size() + kNameSeparator.size() + spell.name.size();
}

// The folded bytes of the spell's key, gestures + kNameSeparator + name, from `from` on.
KeyPrefix MakeKeyPrefix(const SpellTexts& spell, std::size_t from) {
  unsigned char bytes[kPrefixBytes] = {};
  std::size_t at = 0;
  for (std::string_view piece : {spell.gestures, kNameSeparator, spell.name}) {
    if (from >= piece.size()) {
      from -= piece.size();
      continue;
    }
    piece.remove_prefix(from);
    from = 0;
    const std::size_t n = std::min(piece.size(), kPrefixBytes - at);
    std::memcpy(bytes + at, piece.data(), n);
    at += n;
    if (at == kPrefixBytes) break;
  }
  KeyPrefix prefix;
  for (std::size_t i = 0; i < prefix.words.size(); ++i) prefix.words[i] = FoldedWord(bytes + 8 * i);
  return prefix;
}

// Groups this large or larger are put in order of their chunks' first words by a radix sort
// first: sorted by comparisons, most of their entries wait on a mispredicted branch.
constexpr std::size_t kRadixSortedGroup = std::size_t{1} << 16;

// Puts `entries` in order of `chunk.words[0]`, stably, 16 bits at a time.
template <typename Entry>
void SortByFirstWords(std::vector<Entry>& entries) {
  std::vector<Entry> sorted(entries.size());
  std::vector<std::size_t> starts(std::size_t{1} << 16);
  for (int shift = 0; shift < 64; shift += 16) {
    const auto digit = [shift](const Entry& e) { return (e.chunk.words[0] >> shift) & 0xFFFF; };
    std::fill(starts.begin(), starts.end(), 0);
    for (const Entry& e : entries) ++starts[digit(e)];
    std::size_t start = 0;
    for (std::size_t& s : starts) start += std::exchange(s, start);
    for (const Entry& e : entries) sorted[starts[digit(e)]++] = e;
    entries.swap(sorted);
  }
}

// Where a spell given to a book goes: its place in the book's order, and where its text begins
// in the book's texts laid out in that order.
struct Place {
  std::uint32_t rank;
  std::uint32_t offset;
};

// The places of the `count` spells that `spellAt` gives, by their indices, and in `bytes` the
// length of all their texts; throws std::length_error past 4 GiB of text. Sorting a large book is
// dominated by reading texts that lie anywhere in memory. So the spells are sorted by 24 folded key
// bytes at a time, read once for each spell, in the spells' given order for the first 24: only the
// spells whose keys agree so far, and go on, take part in the next step, each group while its few
// texts are at hand. Equal keys are ordered by their indices, the order in which they were given.
std::vector<Place> SortedPlaces(std::size_t count, const CSpellBook::SpellSource& spellAt,
                                std::size_t& bytes) {
  struct Entry {
    KeyPrefix chunk;  // the folded key bytes of the current step
    std::uint32_t index;
    std::uint32_t length;  // of the key
  };
  struct Group {
    std::size_t begin, end, from;  // entries [begin, end), whose keys agree before `from`
  };
  // The room for the places, and the groups' first room, are taken before the entries take
  // theirs, so that nothing stands above the entries' memory when they give it back.
  std::vector<Place> places(count);
  std::vector<Group> groups;
  groups.reserve(64);
  groups.push_back({0, count, 0});
  std::vector<Entry> entries;
  entries.reserve(count);
  bytes = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const SpellTexts spell = spellAt(i);
    const std::size_t length = KeyLength(spell);
    bytes += length;
    if (bytes > UINT32_MAX) throw std::length_error("spell book too large");
    entries.push_back({MakeKeyPrefix(spell, 0), i, static_cast<std::uint32_t>(length)});
  }
  while (!groups.empty()) {
    const Group group = groups.back();
    groups.pop_back();
    auto begin = entries.begin() + static_cast<std::ptrdiff_t>(group.begin);
    auto end = entries.begin() + static_cast<std::ptrdiff_t>(group.end);
    if (group.from > 0)
      for (auto e = begin; e != end; ++e) e->chunk = MakeKeyPrefix(spellAt(e->index), group.from);
    // Within equal chunks, a key that ends in them is the start of every longer one: the
    // shorter first. Keys that go on are ordered by the next step.
    const std::size_t next = group.from + kPrefixBytes;
    const auto goesOn = [next](const Entry& e) { return e.length > next; };
    const auto before = [&](const Entry& a, const Entry& b) {
      if (a.chunk != b.chunk) return a.chunk < b.chunk;
      const std::uint32_t la = goesOn(a) ? UINT32_MAX : a.length;
      const std::uint32_t lb = goesOn(b) ? UINT32_MAX : b.length;
      if (la != lb) return la < lb;
      return a.index < b.index;
    };
    if (group.end - group.begin >= kRadixSortedGroup && group.from == 0) {
      // The whole book: by first words, then each run of equal first words by comparisons.
      SortByFirstWords(entries);
      begin = entries.begin();
      end = entries.end();
      for (auto run = begin; run != end;) {
        auto runEnd = run + 1;
        while (runEnd != end && runEnd->chunk.words[0] == run->chunk.words[0]) ++runEnd;
        std::sort(run, runEnd, before);
        run = runEnd;
      }
    } else {
      std::sort(begin, end, before);
    }
    for (auto run = begin; run != end;) {
      auto runEnd = run + 1;
      while (runEnd != end && runEnd->chunk == run->chunk) ++runEnd;
      const auto onward = std::find_if(run, runEnd, goesOn);
      if (runEnd - onward > 1)
        groups.push_back({static_cast<std::size_t>(onward - entries.begin()),
                          static_cast<std::size_t>(runEnd - entries.begin()), next});
      run = runEnd;
    }
  }
  std::uint32_t offset = 0;
  for (std::uint32_t rank = 0; rank < count; ++rank) {
    const Entry& e = entries[rank];
    places[e.index] = {rank, offset};
    offset += e.length;
  }
  return places;
}

}  // namespace

std::uint8_t SpellView::FlagsOf(std::string_view gestures, std::string_view name) {
  return static_cast<std::uint8_t>((IsPrintableAscii(gestures) ? kPrintableGestures : 0) |
                                   (IsPrintableAscii(name) ? kPrintableName : 0));
}

std::int32_t SpellView::CompareSpells(SpellView other) const {
  if (matched != other.matched) {
    const std::int64_t difference = std::int64_t{other.matched} - matched;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(difference, INT32_MIN, INT32_MAX));
  }
  return CompareFolded(text_, other.text_);
}

CSpell::CSpell(std::string_view gestures, std::string_view name, std::int32_t matched)
    : matched(matched),
      gestureLength_(gestures.size()),
      flags_(SpellView::FlagsOf(gestures, name)) {
  text_.reserve(gestures.size() + kNameSeparator.size() + name.size());
  text_.append(gestures).append(kNameSeparator).append(name);
}

CSpellBook::CSpellBook(std::string name, std::size_t count, const SpellSource& spellAt)
    : name_(std::move(name)) {
  if (count > UINT32_MAX) throw std::length_error("spell book too large");
  // The sort's memory is all given back, but for the places, before the texts take their own.
  std::size_t bytes = 0;
  const std::vector<Place> places = SortedPlaces(count, spellAt, bytes);
  // The spells are read in the order given, each text written to its place: a maker's spells
  // lie in its memory as it holds them, and writes to places anywhere wait on nothing, where
  // reads from anywhere would.
  slots_.resize(count);
  texts_.resize(bytes);
  for (std::size_t i = 0; i < count; ++i) {
    const SpellTexts spell = spellAt(i);
    const Place place = places[i];
    const std::size_t length = KeyLength(spell);
    slots_[place.rank] = {place.offset, static_cast<std::uint32_t>(length),
                          static_cast<std::uint32_t>(spell.gestures.size()),
                          SpellView::FlagsOf(spell.gestures, spell.name)};
    char* text = texts_.data() + place.offset;
    for (const std::string_view part : {spell.gestures, kNameSeparator, spell.name})
      text = std::copy(part.begin(), part.end(), text);
    const std::size_t gestureCount = std::min<std::size_t>(spell.gestures.size(), INT32_MAX);
    longest_ = std::max(longest_, static_cast<std::int32_t>(gestureCount));
  }
}

void CSpellBook::Builder::AddSpell(std::string_view gestures, std::string_view name) {
  added_.push_back({texts_.size(), gestures.size(), name.size()});
  try {
    texts_.append(gestures).append(name);
  } catch (...) {
    added_.pop_back();
    throw;
  }
}

CSpellBook CSpellBook::Builder::Build() const {
  const std::string_view texts = texts_;
  return CSpellBook(name_, added_.size(), [this, texts](std::size_t i) {
    const Added& spell = added_[i];
    return SpellTexts{texts.substr(spell.offset, spell.gestureLength),
                      texts.substr(spell.offset + spell.gestureLength, spell.nameLength)};
  });
}

}  // namespace kr
