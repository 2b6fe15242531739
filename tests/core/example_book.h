#pragma once

#include "kr/spell.h"

namespace kr::testing {

// Eight spells that show every matching rule.
inline CSpellBook MakeExampleBook() {
  CSpellBook book;
  book.name = "Example";
  for (auto [gestures, name] : {std::pair{"cw", "Magic Mirror"},
                                {"FFF", "Paralysis (C->F, S->D, W->P)"},
                                {"FSSDD", "Fireball"},
                                {"P", "Shield"},
                                {"PPws", "Invisibility"},
                                {"SD", "Magic Missile"},
                                {"WFP", "Cause Light Wounds"},
                                {"WFPSFW", "Summon Giant"}})
    book.AddSpell(CSpell(gestures, name));
  return book;
}

}  // namespace kr::testing
