/*
 * Builds a spell book from one compiled-in table that the built-in books share. Each row holds a
 * spell and four flags, one per book; CreateBuiltInBook finds the column of the wanted kind in
 * kBuiltInBooks, then passes the rows flagged in that column to a CSpellBook::Builder, which
 * copies their texts. One column number indexes both kBuiltInBooks and inBook, so the two must
 * keep the same order and length. A flag left out of a row counts as false.
 */
#include "kr/builtin_books.h"

#include <array>
#include <cstddef>

namespace kr {
namespace {

// Spells that differ in gestures or in name need rows of their own: "WDDc" stands twice under two
// names, with flags that put no book in both rows.
struct BookRow {
  const char* gestures;
  const char* name;
  // Held by "KR Standard", "KR Classic", "KR NoMonsters", "Hexbinders", in this order.
  std::array<bool, 4> inBook;
};

// Every distinct spell of the four books, in book order.
constexpr BookRow kRows[] = {
    {"cDPW", "Dispel Magic", {true, true, true, true}},
    {"cSWPP", "Summon Fire Elemental", {false, true, false, false}},
    {"cSWWS", "Summon Ice Elemental", {true, true, true, true}},
    {"cw", "Magic Mirror", {true, true, true, true}},
    {"cWSSW", "Summon Fire Elemental", {true, false, true, true}},
    {"DFFDD", "Lightning Bolt", {true, true, true, true}},
    {"DFPW", "Cure Heavy Wounds", {true, true, true, true}},
    {"DFW", "Cure Light Wounds", {true, true, true, true}},
    {"DFWFd", "Blindness", {false, false, false, true}},
    {"DPP", "Amnesia", {true, true, true, true}},
    {"DSF", "Confusion", {true, true, true, true}},
    {"DSFFFc", "Disease", {true, true, true, true}},
    {"DWFFd", "Blindness", {true, true, true, true}},
    {"DWSSSP", "Delay Effect", {true, true, true, true}},
    {"DWWFWc", "Raise Dead", {true, true, true, false}},
    {"DWWFWD", "Poison", {true, true, true, true}},
    {"FFF", "Paralysis (C->F, S->D, W->P)", {true, true, true, true}},
    {"FPSFW", "Summon Troll", {true, true, false, true}},
    {"FSSDD", "Fireball", {true, true, true, true}},
    {"P", "Shield", {true, true, true, true}},
    {"PDWP", "Remove Enchantment", {true, true, true, true}},
    {"PPws", "Invisibility", {true, true, true, true}},
    {"PSDD", "Charm Monster", {true, true, false, true}},
    {"PSDF", "Charm Person", {true, true, true, true}},
    {"PSFW", "Summon Ogre", {true, true, false, true}},
    {"PWPFSSSD", "Finger Of Death", {true, true, true, true}},
    {"PWPWWc", "Haste", {true, true, true, true}},
    {"SD", "Magic Missile", {true, true, true, true}},
    {"SFW", "Summon Goblin", {true, true, false, true}},
    {"SPFP", "Anti Spell", {true, true, true, true}},
    {"SPFPSDW", "Permanency", {true, true, true, true}},
    {"SPPc", "Time Stop", {true, true, true, true}},
    {"SPPFD", "Time Stop", {true, false, true, true}},
    {"SSFP", "Resist Cold", {true, true, true, true}},
    {"SWD", "Fear (no C, D, F or S)", {true, true, true, true}},
    {"SWWc", "Fire Storm", {true, true, true, true}},
    {"WDDc", "Clap of Lightning (+)", {false, false, false, true}},
    {"WDDc", "Lightning Bolt (+)", {true, true, true, false}},
    {"WFP", "Cause Light Wounds", {true, true, true, true}},
    {"WFPSFW", "Summon Giant", {true, true, false, true}},
    {"WPFD", "Cause Heavy Wounds", {true, true, true, true}},
    {"WPP", "Counter Spell", {true, true, true, true}},
    {"WSSc", "Ice Storm", {true, true, true, true}},
    {"WWFP", "Resist Heat", {true, true, true, true}},
    {"WWP", "Protection", {true, true, true, true}},
    {"WWS", "Counter Spell", {true, true, true, true}},
};

}  // namespace

std::unique_ptr<CSpellBook> CreateBuiltInBook(BuiltInBook kind) {
  for (std::size_t column = 0; column < std::size(kBuiltInBooks); ++column) {
    // The column is the entry's position in kBuiltInBooks, so the numeric value of `kind` plays no
    // part.
    if (kBuiltInBooks[column].kind != kind) continue;
    CSpellBook::Builder book{std::string(kBuiltInBooks[column].name)};
    // The "Raise Dead" row, {true, true, true, false}, is added for columns 0 to 2 and skipped for
    // column 3.
    for (const BookRow& row : kRows)
      if (row.inBook[column]) book.AddSpell(row.gestures, row.name);
    // A CSpellBook cannot be copied, so the temporary from Build() is moved into the one the
    // caller owns.
    return std::make_unique<CSpellBook>(book.Build());
  }
  // Reached when no entry of kBuiltInBooks has this kind; callers get null, not an empty book.
  return nullptr;
}

}  // namespace kr
