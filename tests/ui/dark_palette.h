/*
 * Builds a QPalette role by role; setColor is given no colour group, so the active, inactive and
 * disabled states get the same colours and disabled text is white too.
 */
#pragma once

#include <QColor>
#include <QPalette>

// A dark desktop's palette: light text on dark grey faces.
inline QPalette DarkPalette() {
  QPalette dark;
  const QColor face(0x35, 0x35, 0x35);
  for (const QPalette::ColorRole role :
       {QPalette::Window, QPalette::Button, QPalette::Base, QPalette::AlternateBase})
    dark.setColor(role, face);
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::HighlightedText})
    dark.setColor(role, Qt::white);
  dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
  return dark;
}
