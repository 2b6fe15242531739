// A spell book filled and read in turns, as the input says: after each read its spells
// must stand in CompareSpells order, and spells that compare equal in their order of adding,
// exactly as a stable sort of everything added so far puts them; their texts one after the
// other in that order; and each spell's parts known to be printable ASCII or not, as they are.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "kr/characters.h"
#include "kr/spell.h"

namespace {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ == size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

  // Short texts over a few letters in both cases, so that keys often compare equal; now
  // and then any byte, and now and then a longer text, so that keys agree beyond the 24 bytes
  // that the sort reads first.
  std::string Text() {
    static constexpr char kLetters[] = "aAbB -";
    const std::uint8_t size = Byte();
    std::string text(size >= 0xF8 ? 16 + size % 8 : size % 6, ' ');
    for (char& c : text) {
      const std::uint8_t b = Byte();
      c = b >= 0xF0 ? static_cast<char>(Byte()) : kLetters[b % (sizeof kLetters - 1)];
    }
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// What the book must hold: every spell added, in the order a stable sort of all of them gives,
// kept up to date as spells come, and checked against the book in time linear in the book:
// a check that sorted everything on every read would make long inputs time out by itself.
class ExpectedBook {
 public:
  void Add(kr::CSpell spell) {
    longest_ = std::max(longest_, spell.gestures().size());
    added_.push_back(std::move(spell));
    checked_ = false;
  }
  std::size_t count() const { return added_.size(); }
  std::size_t longest() const { return longest_; }

  // The book after a read: the spells the expectation holds, in its order. A read with
  // nothing added since the last one costs the book nothing, and its check as little.
  void Check(const kr::CSpellBook& book) {
    const kr::CSpellBook::Spells spells = book.spells();
    KR_FUZZ_CHECK(spells.size() == added_.size() && book.count() == added_.size());
    if (checked_) return;
    checked_ = true;
    const std::vector<std::size_t> fresh = Merge();
    for (std::size_t i = 0; i < spells.size(); ++i) {
      const kr::CSpell& expected = added_[order_[i]];
      const kr::SpellView spell = spells[i];
      KR_FUZZ_CHECK(spell.gestures() == expected.gestures());
      KR_FUZZ_CHECK(spell.name() == expected.name());
      KR_FUZZ_CHECK(spell.matched == 0);
      KR_FUZZ_CHECK(spell.printableGestures() == kr::IsPrintableAscii(spell.gestures()));
      KR_FUZZ_CHECK(spell.printableName() == kr::IsPrintableAscii(spell.name()));
      if (i > 0) {
        const std::string_view before = spells[i - 1].text();
        KR_FUZZ_CHECK(spell.text().data() == before.data() + before.size());
      }
    }
    // The order between neighbours, where the new spells made new neighbours.
    for (const std::size_t at : fresh) {
      if (at > 0) CheckNeighbours(spells[at - 1], spells[at]);
      if (at + 1 < spells.size()) CheckNeighbours(spells[at], spells[at + 1]);
    }
    KR_FUZZ_CHECK(static_cast<std::size_t>(book.LongestSpell()) == longest_);
  }

 private:
  // Puts the spells added since the last check into the order and returns where they now
  // stand: sorted stably among themselves, each after the earlier spells that compare equal.
  std::vector<std::size_t> Merge() {
    std::vector<std::size_t> fresh(added_.size() - order_.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) fresh[i] = order_.size() + i;
    const auto before = [this](std::size_t a, std::size_t b) {
      return kr::SortsBefore(added_[a], added_[b]);
    };
    std::stable_sort(fresh.begin(), fresh.end(), before);
    std::vector<std::size_t> merged;
    merged.reserve(added_.size());
    auto from = order_.cbegin();
    for (std::size_t& index : fresh) {
      const auto to = std::upper_bound(from, order_.cend(), index, before);
      merged.insert(merged.end(), from, to);
      from = to;
      merged.push_back(index);
      index = merged.size() - 1;
    }
    merged.insert(merged.end(), from, order_.cend());
    order_ = std::move(merged);
    return fresh;
  }

  static void CheckNeighbours(kr::SpellView first, kr::SpellView second) {
    const std::int32_t forward = first.CompareSpells(second);
    KR_FUZZ_CHECK(forward <= 0);
    // CompareSpells is antisymmetric.
    const std::int32_t backward = second.CompareSpells(first);
    KR_FUZZ_CHECK((forward < 0) == (backward > 0) && (forward == 0) == (backward == 0));
  }

  std::vector<kr::CSpell> added_;   // in order of adding
  std::vector<std::size_t> order_;  // indices into added_, in book order, as of the last check
  std::size_t longest_ = 0;
  bool checked_ = false;  // nothing added since the last check
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  kr::CSpellBook book;
  ExpectedBook expected;
  while (!input.Empty()) {
    switch (input.Byte() % 12) {
      case 0:
        expected.Check(book);
        break;
      case 1:
        // The count and the longest spell, without the read that sorts.
        KR_FUZZ_CHECK(book.count() == expected.count());
        KR_FUZZ_CHECK(static_cast<std::size_t>(book.LongestSpell()) == expected.longest());
        break;
      case 2:
        // One of the book's own spells again, whose text the book copies from itself.
        if (book.count() > 0) {
          const kr::SpellView spell = book.spells()[input.Byte() % book.count()];
          expected.Add(kr::CSpell(spell.gestures(), spell.name()));
          book.AddSpell(spell);
        }
        break;
      default: {
        const std::string gestures = input.Text();
        const std::string name = input.Text();
        expected.Add(kr::CSpell(gestures, name));
        book.AddSpell(gestures, name);
      }
    }
  }
  expected.Check(book);
  return 0;
}
