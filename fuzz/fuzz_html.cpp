// A saved page: HTML to the text its copy gives, and that text to book and histories. The
// text is never longer than the document, holds no NUL, and keeps every UTF-8 character of it
// whole; a document without markup or references is its own text with its blanks merged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "kr/battle_import.h"
#include "kr/characters.h"
#include "kr/html_text.h"

namespace {

bool ValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const kr::Utf8Character c = kr::NextCharacter(text, pos);
    if (!c.valid) return false;
    pos += c.length;
  }
  return true;
}

// The text of a document with neither "<" nor "&": runs of blanks read as one space, none at
// the ends, no NUL, a no-break space as a space.
std::string PlainText(std::string_view document) {
  std::string text;
  bool blank = false;
  for (std::size_t i = 0; i < document.size(); ++i) {
    const char c = document[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      blank = !text.empty();
      continue;
    }
    if (c == '\0') continue;
    if (blank) text += ' ';
    blank = false;
    if (c == '\xC2' && i + 1 < document.size() && document[i + 1] == '\xA0') {
      text += ' ';
      ++i;
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view document(reinterpret_cast<const char*>(data), size);
  const std::string text = kr::HtmlToText(document);
  KR_FUZZ_CHECK(text.size() <= document.size());
  KR_FUZZ_CHECK(text.find('\0') == std::string::npos);
  if (ValidUtf8(document)) KR_FUZZ_CHECK(ValidUtf8(text));
  if (document.find_first_of("<&") == std::string_view::npos)
    KR_FUZZ_CHECK(text == PlainText(document));

  const kr::BattleImport import = kr::ParseClipboardText(text);
  KR_FUZZ_CHECK(import.others.size() <= kr::kMaxOtherWizards);
  if (kr::LooksLikeHtml(document)) {
    const kr::BattleImport saved = kr::ParseSavedPage(std::string(document));
    KR_FUZZ_CHECK(saved.leftHistory == import.leftHistory &&
                  saved.rightHistory == import.rightHistory && saved.others == import.others);
  }
  return 0;
}
