#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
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

// A spell's gestures and name as the maker of a book holds them, for the book to copy.
struct SpellTexts {
  std::string_view gestures;
  std::string_view name;
};

// A named list of spells in CompareSpells order; spells that compare equal stand in the order
// in which they were given. A book is made whole, from all its spells at once: they are put in
// order once and their texts laid out one after the other in that order, in one buffer of the
// book's, so that a book read in order reads memory in order. After that it is only read.
class CSpellBook {
  // Where a spell's text lies in `texts_`. A book holds at most 4 GiB of text in all.
  struct Slot {
    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t gestureLength;
    std::uint32_t flags;
  };

 public:
  class Builder;

  // The book's spells in order, as views; valid as long as the book.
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
    // No parameter is named "slots": Qt's keyword macro of that name would empty it.
    Spells(const Slot* first, std::size_t size, const char* texts)
        : slots_(first), size_(size), texts_(texts) {}
    const Slot* slots_;
    std::size_t size_;
    const char* texts_;
  };

  // Hands a maker's spells to the book by their index, from 0 to the count; the texts it
  // gives must stay valid while the book is made.
  using SpellSource = std::function<SpellTexts(std::size_t)>;

  // The empty book, with no name.
  CSpellBook() = default;
  // The book named `name` of the `count` spells that `spellAt` gives, every spell with
  // `matched` 0. Throws std::length_error past 4 GiB of text or 2^32 spells.
  CSpellBook(std::string name, std::size_t count, const SpellSource& spellAt);
  CSpellBook(const CSpellBook&) = delete;
  CSpellBook& operator=(const CSpellBook&) = delete;
  CSpellBook(CSpellBook&&) = default;
  CSpellBook& operator=(CSpellBook&&) = default;

  const std::string& name() const { return name_; }
  // Greatest gesture count over the book's spells; 0 for an empty book.
  std::int32_t LongestSpell() const { return longest_; }
  Spells spells() const { return Spells(slots_.data(), slots_.size(), texts_.data()); }
  std::size_t count() const { return slots_.size(); }

 private:
  std::string name_;
  std::string texts_;
  std::vector<Slot> slots_;
  std::int32_t longest_ = 0;
};

// Collects a book's spells one by one, in any order, as copies, for a maker that has no list
// of its own to hand over; Build() makes the book of them.
class CSpellBook::Builder {
 public:
  explicit Builder(std::string name = {}) : name_(std::move(name)) {}

  void AddSpell(std::string_view gestures, std::string_view name);
  void AddSpell(SpellView spell) { AddSpell(spell.gestures(), spell.name()); }

  CSpellBook Build() const;

 private:
  struct Added {
    std::size_t offset;  // of the gestures in `texts_`, the name following them
    std::size_t gestureLength;
    std::size_t nameLength;
  };
  std::string name_;
  std::string texts_;
  std::vector<Added> added_;
};

}  // namespace kr
