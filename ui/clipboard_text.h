#pragma once

#include <QString>
#include <chrono>

// The clipboard's text; empty when it holds none or when its owner, another program, leaves a
// request unanswered for `patience`. Where the window system lets a read wait without bound
// (X11), the text is read on a connection of its own, which gives up after that time.
QString ReadClipboardText(std::chrono::milliseconds patience);
