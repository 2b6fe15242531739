#pragma once

#include "kr/spell.h"

namespace kr::testing {

// Eight spells between which every way of matching shows: one-handed and two-handed
// gestures, a spell that begins another (WFP, WFPSFW), "P" (which a "?" beside the other
// hand's "P" does not make) and a run of one gesture (FFF).
inline CSpellBook MakeExampleBook() {
  CSpellBook::Builder book("Example");
  for (auto [gestures, name] : {std::pair{"cw", "Magic Mirror"},
                                {"FFF", "Paralysis (C->F, S->D, W->P)"},
                                {"FSSDD", "Fireball"},
                                {"P", "Shield"},
                                {"PPws", "Invisibility"},
                                {"SD", "Magic Missile"},
                                {"WFP", "Cause Light Wounds"},
                                {"WFPSFW", "Summon Giant"}})
    book.AddSpell(gestures, name);
  return book.Build();
}

}  // namespace kr::testing
