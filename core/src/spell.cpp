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

// Eight bytes of a key from `p`, `n` of them (the rest zero), as a big-endian word with A-Z
// folded: words compare as the folded bytes do.
std::uint64_t FoldedWord(const char* p, std::size_t n) {
  unsigned char b[8] = {};
  std::memcpy(b, p, std::min<std::size_t>(n, 8));
  std::uint64_t word = 0;
  for (const unsigned char byte : b) word = word << 8 | byte;  // a byte swap where it can be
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

KeyPrefix MakeKeyPrefix(std::string_view key) {
  KeyPrefix prefix;
  for (std::size_t i = 0; i < prefix.words.size() && 8 * i < key.size(); ++i)
    prefix.words[i] = FoldedWord(key.data() + 8 * i, key.size() - 8 * i);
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

void CSpellBook::AddSpell(std::string_view gestures, std::string_view name) {
  const std::size_t length = gestures.size() + kNameSeparator.size() + name.size();
  if (length > UINT32_MAX - texts_.size()) throw std::length_error("spell book too large");
  const Slot slot{static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(length),
                  static_cast<std::uint32_t>(gestures.size()), SpellView::FlagsOf(gestures, name)};
  // Whatever fails leaves the book as it was: the room for the slot is made first, and the
  // text goes into a new buffer when it needs more room, so that a spell taken from this
  // book's own texts is copied before the old buffer goes.
  if (slots_.size() == slots_.capacity())
    slots_.reserve(std::max<std::size_t>(16, 2 * slots_.capacity()));
  if (texts_.capacity() - texts_.size() < length) {
    std::string grown;
    grown.reserve(std::max(texts_.size() + length, 2 * texts_.capacity()));
    grown.append(texts_).append(gestures).append(kNameSeparator).append(name);
    texts_.swap(grown);
  } else {
    texts_.append(gestures).append(kNameSeparator).append(name);
  }
  slots_.push_back(slot);
  if (ordered_ && slots_.size() > 1) {
    const Slot& last = slots_[slots_.size() - 2];
    const std::string_view before(texts_.data() + last.offset, last.length);
    ordered_ = CompareFolded(before, std::string_view(texts_).substr(slot.offset)) <= 0;
  }
  const std::size_t gestureCount = std::min<std::size_t>(gestures.size(), INT32_MAX);
  longest_ = std::max(longest_, static_cast<std::int32_t>(gestureCount));
}

void CSpellBook::Reserve(std::size_t spells, std::size_t bytes) {
  slots_.reserve(slots_.size() + spells);
  texts_.reserve(texts_.size() + bytes + spells * kNameSeparator.size());
}

CSpellBook::Spells CSpellBook::spells() const {
  if (!ordered_) PutInOrder();
  return Spells(slots_.data(), slots_.size(), texts_.data());
}

void CSpellBook::SortSlots() const {
  // Sorting a large book is dominated by reading texts that lie anywhere in memory. So the
  // spells are sorted by 24 folded key bytes at a time, read once for each spell, in the
  // texts' order for the first 24: only the spells whose keys agree so far, and go on, take
  // part in the next step, each group while its few texts are at hand. Equal keys are ordered
  // by their slots, which stand in the texts' order, the order of adding.
  struct Entry {
    KeyPrefix chunk;  // the folded key bytes of the current step
    std::uint32_t slot;
    std::uint32_t length;  // of the key
  };
  const auto text = [this](std::uint32_t index) {
    const Slot& slot = slots_[index];
    return std::string_view(texts_.data() + slot.offset, slot.length);
  };
  struct Group {
    std::size_t begin, end, from;  // entries [begin, end), whose keys agree before `from`
  };
  // The room for the slots in their new order, and the groups' first room, are taken before
  // the entries take theirs, so that nothing stands above the entries' memory when they give
  // it back for the texts' new copy.
  std::vector<Slot> ordered;
  ordered.reserve(slots_.size());
  std::vector<Group> groups;
  groups.reserve(64);
  groups.push_back({0, slots_.size(), 0});
  std::vector<Entry> entries;
  entries.reserve(slots_.size());
  for (std::uint32_t i = 0; i < slots_.size(); ++i)
    entries.push_back({MakeKeyPrefix(text(i)), i, slots_[i].length});
  while (!groups.empty()) {
    const Group group = groups.back();
    groups.pop_back();
    auto begin = entries.begin() + static_cast<std::ptrdiff_t>(group.begin);
    auto end = entries.begin() + static_cast<std::ptrdiff_t>(group.end);
    if (group.from > 0)
      for (auto e = begin; e != end; ++e)
        e->chunk = MakeKeyPrefix(text(e->slot).substr(group.from));
    // Within equal chunks, a key that ends in them is the start of every longer one: the
    // shorter first. Keys that go on are ordered by the next step.
    const std::size_t next = group.from + kPrefixBytes;
    const auto goesOn = [next](const Entry& e) { return e.length > next; };
    const auto before = [&](const Entry& a, const Entry& b) {
      if (a.chunk != b.chunk) return a.chunk < b.chunk;
      const std::uint32_t la = goesOn(a) ? UINT32_MAX : a.length;
      const std::uint32_t lb = goesOn(b) ? UINT32_MAX : b.length;
      if (la != lb) return la < lb;
      return a.slot < b.slot;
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

  for (const Entry& e : entries) ordered.push_back(slots_[e.slot]);
  slots_.swap(ordered);
}

void CSpellBook::PutInOrder() const {
  // The sort's memory is all given back before the texts' new copy takes its own.
  SortSlots();
  std::string laid;
  laid.reserve(texts_.size());
  for (Slot& slot : slots_) {
    const std::uint32_t from = std::exchange(slot.offset, static_cast<std::uint32_t>(laid.size()));
    laid.append(texts_, from, slot.length);
  }
  texts_.swap(laid);
  ordered_ = true;
}

}  // namespace kr
