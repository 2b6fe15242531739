// A spell book filled and read in turns, as the input says: after each read its spells
// must stand in CompareSpells order, and spells that compare equal in their order of adding,
// exactly as a stable sort of everything added so far puts them.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "kr/spell.h"

namespace {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ == size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

  // Short texts over a few letters in both cases, so that keys often compare equal; now
  // and then any byte.
  std::string Text() {
    static constexpr char kLetters[] = "aAbB -";
    std::string text(Byte() % 6, ' ');
    for (char& c : text) {
      const std::uint8_t b = Byte();
      c = b >= 0xF0 ? static_cast<char>(Byte()) : kLetters[b % (sizeof kLetters - 1)];
    }
    return text;
  }

  std::int32_t Matched() {
    switch (Byte() % 8) {
      case 0:
        return INT32_MIN;
      case 1:
        return INT32_MAX;
      case 2:
        return static_cast<std::int32_t>(Byte()) - 128;
      default:
        return 0;  // as every book spell
    }
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

void CheckBook(const kr::CSpellBook& book, const std::vector<kr::CSpell>& added) {
  std::vector<kr::CSpell> expected = added;
  std::stable_sort(expected.begin(), expected.end(), kr::SortsBefore);
  const std::vector<kr::CSpell>& spells = book.spells();
  KR_FUZZ_CHECK(spells.size() == expected.size() && book.count() == expected.size());
  std::size_t longest = 0;
  for (std::size_t i = 0; i < spells.size(); ++i) {
    KR_FUZZ_CHECK(spells[i].gestures == expected[i].gestures);
    KR_FUZZ_CHECK(spells[i].name == expected[i].name);
    KR_FUZZ_CHECK(spells[i].matched == expected[i].matched);
    if (i > 0) {
      const std::int32_t forward = spells[i - 1].CompareSpells(spells[i]);
      KR_FUZZ_CHECK(forward <= 0);
      // The rule is antisymmetric.
      const std::int32_t backward = spells[i].CompareSpells(spells[i - 1]);
      KR_FUZZ_CHECK((forward < 0) == (backward > 0) && (forward == 0) == (backward == 0));
    }
    longest = std::max(longest, spells[i].gestures.size());
  }
  KR_FUZZ_CHECK(static_cast<std::size_t>(book.LongestSpell()) == longest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  kr::CSpellBook book;
  std::vector<kr::CSpell> added;
  while (!input.Empty()) {
    switch (input.Byte() % 8) {
      case 0:
        CheckBook(book, added);
        break;
      case 1: {
        // The count and the longest spell, without the read that sorts.
        std::size_t longest = 0;
        for (const kr::CSpell& spell : added) longest = std::max(longest, spell.gestures.size());
        KR_FUZZ_CHECK(book.count() == added.size());
        KR_FUZZ_CHECK(static_cast<std::size_t>(book.LongestSpell()) == longest);
        break;
      }
      case 2:
        if (input.Byte() % 4 == 0) {
          book.Clear();
          added.clear();
        }
        break;
      default: {
        std::string gestures = input.Text();
        std::string name = input.Text();
        const std::int32_t matched = input.Matched();
        added.emplace_back(gestures, name, matched);
        book.AddSpell(kr::CSpell(std::move(gestures), std::move(name), matched));
      }
    }
  }
  CheckBook(book, added);
  return 0;
}
