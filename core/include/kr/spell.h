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
// it; and how many of its leading gestures a history already shows. The text belongs to a
// CSpell or a CSpellBook, which must outlive the view.
class SpellView {
 public:
  std::int32_t matched = 0;

  // One character per turn: upper case is made with one hand, lower case with both.
  std::string_view gestures() const { return text_.substr(0, gestureLength_); }
  std::string_view name() const { return text_.substr(gestureLength_ + kNameSeparator.size()); }
  // gestures() + kNameSeparator + name().
  std::string_view text() const { return text_; }

  // Positive when this spell sorts after `other`, 0 when the two sort alike, negative
  // otherwise: more `matched` first, then text() with A-Z folded.
  std::int32_t CompareSpells(SpellView other) const;

 private:
  friend class CSpell;
  friend class CSpellBook;
  SpellView(std::string_view text, std::size_t gestureLength, std::int32_t matched)
      : matched(matched), text_(text), gestureLength_(gestureLength) {}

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

  SpellView View() const { return SpellView(text_, gestureLength_, matched); }
  operator SpellView() const { return View(); }
  std::int32_t CompareSpells(SpellView other) const { return View().CompareSpells(other); }

 private:
  std::string text_;  // gestures + kNameSeparator + name
  std::size_t gestureLength_;
};

// The order's second step alone: text() with A-Z folded; <0, 0 or >0.
std::int32_t CompareSpellKeys(SpellView a, SpellView b);

// True when `a` must stand before `b` in every spell list.
inline bool SortsBefore(SpellView a, SpellView b) { return a.CompareSpells(b) < 0; }

// A named list of spells, always in CompareSpells order; spells that compare equal keep
// the order in which they were added. The spells' texts stand one after the other in one
// buffer of the book's, which a large book needs no more than once.
class CSpellBook {
  // Where a spell's text lies in `texts_`. A book holds at most 4 GiB of text in all.
  struct Slot {
    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t gestureLength;
    std::int32_t matched;
  };

 public:
  // The book's spells in order, as views; valid until the book next changes.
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
      return SpellView(std::string_view(texts_ + slot.offset, slot.length), slot.gestureLength,
                       slot.matched);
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

  // Copies the spell in and keeps the book in order. Throws std::length_error past 4 GiB of
  // text.
  void AddSpell(std::string_view gestures, std::string_view name, std::int32_t matched = 0);
  void AddSpell(SpellView spell) { AddSpell(spell.gestures(), spell.name(), spell.matched); }
  // Room for `spells` more spells whose gestures and names hold `bytes` bytes in all, so that
  // a book of known size is filled without growing.
  void Reserve(std::size_t spells, std::size_t bytes);
  // Removes every spell and releases their memory; the name stays.
  void Clear();
  // Greatest gesture count over the book's spells; 0 for an empty book.
  std::int32_t LongestSpell() const { return longest_; }

  Spells spells() const;
  std::size_t count() const { return slots_.size(); }

 private:
  // Appends wait at the end of `slots_` and are put in order on the next read: sorted among
  // themselves, then merged into the spells before them, so that building a book costs
  // O(n log n) in all and a read after one append O(n).
  void SortSpells() const;
  void SortNewSpells() const;
  void LayTextsInOrder() const;
  SpellView View(const Slot& slot) const;
  bool Before(const Slot& a, const Slot& b) const;

  // In the spells' order once a read has put many new spells in place, so that reading the book
  // in order reads its texts in order.
  mutable std::string texts_;
  mutable std::vector<Slot> slots_;
  mutable std::size_t sorted_ = 0;  // the first `sorted_` slots are in order
  std::int32_t longest_ = 0;
};

}  // namespace kr
