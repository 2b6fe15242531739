// A spell book made of the spells the input spells out, once through the builder and once
// from the list itself: both must hold every spell, in CompareSpells order, spells that
// compare equal in the order given, exactly as a stable sort puts them; their texts one after
// the other in that order; and each spell's parts known to be printable ASCII or not, as
// they are.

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

void CheckNeighbours(kr::SpellView first, kr::SpellView second) {
  const std::int32_t forward = first.CompareSpells(second);
  KR_FUZZ_CHECK(forward <= 0);
  // CompareSpells is antisymmetric.
  const std::int32_t backward = second.CompareSpells(first);
  KR_FUZZ_CHECK((forward < 0) == (backward > 0) && (forward == 0) == (backward == 0));
}

// The book against the spells as given and their stable order.
void Check(const kr::CSpellBook& book, const std::vector<kr::CSpell>& given,
           const std::vector<std::size_t>& order) {
  const kr::CSpellBook::Spells spells = book.spells();
  KR_FUZZ_CHECK(spells.size() == given.size() && book.count() == given.size());
  KR_FUZZ_CHECK(book.name() == "Input");
  std::size_t longest = 0;
  for (std::size_t i = 0; i < spells.size(); ++i) {
    const kr::CSpell& expected = given[order[i]];
    const kr::SpellView spell = spells[i];
    KR_FUZZ_CHECK(spell.gestures() == expected.gestures());
    KR_FUZZ_CHECK(spell.name() == expected.name());
    KR_FUZZ_CHECK(spell.matched == 0);
    KR_FUZZ_CHECK(spell.printableGestures() == kr::IsPrintableAscii(spell.gestures()));
    KR_FUZZ_CHECK(spell.printableName() == kr::IsPrintableAscii(spell.name()));
    if (i > 0) {
      const std::string_view before = spells[i - 1].text();
      KR_FUZZ_CHECK(spell.text().data() == before.data() + before.size());
      CheckNeighbours(spells[i - 1], spell);
    }
    longest = std::max(longest, spell.gestures().size());
  }
  KR_FUZZ_CHECK(static_cast<std::size_t>(book.LongestSpell()) == longest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  std::vector<kr::CSpell> given;     // as a book holds them, with `matched` 0
  std::vector<std::int32_t> counts;  // the `matched` of the spells handed to the builder
  while (!input.Empty()) {
    if (input.Byte() % 4 == 0 && !given.empty()) {
      // A spell given before, again: an equal key, whose place among its equals shows.
      const kr::CSpell& again = given[input.Byte() % given.size()];
      given.emplace_back(again.gestures(), again.name());
    } else {
      const std::string gestures = input.Text();
      const std::string name = input.Text();
      given.emplace_back(gestures, name);
    }
    counts.push_back(input.Byte());
  }

  std::vector<std::size_t> order(given.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&given](std::size_t a, std::size_t b) {
    return kr::SortsBefore(given[a], given[b]);
  });

  kr::CSpellBook::Builder builder("Input");
  for (std::size_t i = 0; i < given.size(); ++i)
    builder.AddSpell(kr::CSpell(given[i].gestures(), given[i].name(), counts[i]));
  Check(builder.Build(), given, order);
  const kr::CSpellBook fromList("Input", given.size(), [&given](std::size_t i) {
    return kr::SpellTexts{given[i].gestures(), given[i].name()};
  });
  Check(fromList, given, order);
  return 0;
}
