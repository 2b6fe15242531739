#pragma once

// Makes assistive technology see a spell list as read-only multi-line text, with its
// characters, lines, selection, caret and run styles. Safe to call more than once.
void InstallSpellListAccessibility();
