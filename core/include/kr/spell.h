#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace kr {

// Between a spell's gestures and its name wherever the two stand together: in the key that
// orders spells, in the lines of the lists and in the book's listing.
inline constexpr std::string_view kNameSeparator = " - ";

// A spell as the lists read it: its text, gestures + kNameSeparator + name, which is at once
// the key that orders spells and the line by which a book lists it; where the gestures end in
// it; how many of its leading gestures a history already shows; and what its text is made of,
// found once when the text was made. The text belongs to a CSpell or a CSpellBook, which must
// outlive the view.
class SpellView {
 public:
  std::int32_t matched = 0;

  // One character per turn: upper case is made with one hand, lower case with both.
  std::string_view gestures() const { return text_.substr(0, gestureLength_); }
  std::string_view name() const { return text_.substr(gestureLength_ + kNameSeparator.size()); }
  // gestures() + kNameSeparator + name().
  std::string_view text() const { return text_; }

  // Every byte of the gestures, or of the name, printable ASCII (see IsPrintableAscii).
  bool printableGestures() const { return (flags_ & kPrintableGestures) != 0; }
  bool printableName() const { return (flags_ & kPrintableName) != 0; }

  // Positive when this spell sorts after `other`, 0 when the two sort alike, negative
  // otherwise: more `matched` first, then text() with A-Z folded.
  std::int32_t CompareSpells(SpellView other) const;

 private:
  friend class CSpell;
  friend class CSpellBook;
  static constexpr std::uint8_t kPrintableGestures = 1;
  static constexpr std::uint8_t kPrintableName = 2;
  static std::uint8_t FlagsOf(std::string_view gestures, std::string_view name);

  SpellView(std::string_view text, std::size_t gestureLength, std::int32_t matched,
            std::uint8_t flags)
      : matched(matched), flags_(flags), text_(text), gestureLength_(gestureLength) {}

  std::uint8_t flags_;
  std::string_view text_;
  std::size_t gestureLength_;
};

// One spell that owns its text: a spell on its own, or on its way into a book.
class CSpell {
 public:
  std::int32_t matched = 0;

  CSpell(std::string_view gestures, std::string_view name, std::int32_t matched = 0);

  std::string_view gestures() const { return View().gestures(); }
  std::string_view name() const { return View().name(); }
  std::string_view text() const { return text_; }

  SpellView View() const { return SpellView(text_, gestureLength_, matched, flags_); }
  operator SpellView() const { return View(); }
  std::int32_t CompareSpells(SpellView other) const { return View().CompareSpells(other); }

 private:
  std::string text_;  // gestures + kNameSeparator + name
  std::size_t gestureLength_;
  std::uint8_t flags_;
};

// True when `a` must stand before `b` in every spell list.
inline bool SortsBefore(SpellView a, SpellView b) { return a.CompareSpells(b) < 0; }

// A named list of spells in CompareSpells order; spells that compare equal stand in the order
// in which they were added. Its creator fills it, in any order, and then it is read. A book
// whose spells come in order, as the built-in tables and the game's pages list them, is in
// order as it is filled; else its first read sorts the spells, once, and lays their texts out
// one after the other in that order, in one buffer of the book's, so that a book read in order
// reads memory in order. (A spell added after a read is put in place the same way, with the
// whole book, at the next read.)
class CSpellBook {
  // Where a spell's text lies in `texts_`. A book holds at most 4 GiB of text in all.
  struct Slot {
    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t gestureLength;
    std::uint32_t flags;
  };

 public:
  // The book's spells in order, as views; valid until a spell is added.
  class Spells {
   public:
    class Iterator {
     public:
      using iterator_category = std::input_iterator_tag;
      using value_type = SpellView;
      using difference_type = std::ptrdiff_t;
      using pointer = void;
      using reference = SpellView;

      SpellView operator*() const { return (*spells_)[index_]; }
      Iterator& operator++() {
        ++index_;
        return *this;
      }
      Iterator operator++(int) {
        Iterator before = *this;
        ++index_;
        return before;
      }
      bool operator==(const Iterator&) const = default;

     private:
      friend class Spells;
      Iterator(const Spells* spells, std::size_t index) : spells_(spells), index_(index) {}
      const Spells* spells_;
      std::size_t index_;
    };

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    SpellView operator[](std::size_t index) const {
      const Slot& slot = slots_[index];
      return SpellView(std::string_view(texts_ + slot.offset, slot.length), slot.gestureLength, 0,
                       static_cast<std::uint8_t>(slot.flags));
    }
    SpellView front() const { return (*this)[0]; }
    SpellView back() const { return (*this)[size_ - 1]; }
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size_); }

   private:
    friend class CSpellBook;
    Spells(const Slot* slots, std::size_t size, const char* texts)
        : slots_(slots), size_(size), texts_(texts) {}
    const Slot* slots_;
    std::size_t size_;
    const char* texts_;
  };

  std::string name;

  CSpellBook() = default;
  CSpellBook(const CSpellBook&) = delete;
  CSpellBook& operator=(const CSpellBook&) = delete;
  CSpellBook(CSpellBook&&) = default;
  CSpellBook& operator=(CSpellBook&&) = default;

  // Copies a spell in: its gestures and its name, as every spell of a book has `matched` 0.
  // Throws std::length_error past 4 GiB of text; whatever fails leaves the book as it was.
  void AddSpell(std::string_view gestures, std::string_view name);
  void AddSpell(SpellView spell) { AddSpell(spell.gestures(), spell.name()); }
  // Room for `spells` more spells whose gestures and names hold `bytes` bytes in all, so that
  // a book of known size is filled without growing.
  void Reserve(std::size_t spells, std::size_t bytes);
  // Greatest gesture count over the book's spells; 0 for an empty book.
  std::int32_t LongestSpell() const { return longest_; }

  Spells spells() const;
  std::size_t count() const { return slots_.size(); }

 private:
  // SortSlots puts the slots in the spells' order, their offsets as they were; PutInOrder
  // sorts them so and then lays the texts out in that order.
  void SortSlots() const;
  void PutInOrder() const;

  // In adding order until the first read after a spell came out of order, then in the
  // spells' order, with later spells after them.
  mutable std::string texts_;
  mutable std::vector<Slot> slots_;
  mutable bool ordered_ = true;  // the slots stand in order, their texts too
  std::int32_t longest_ = 0;
};

}  // namespace kr
