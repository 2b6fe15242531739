#include "kr/html_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace kr {
namespace {

constexpr std::size_t npos = std::string_view::npos;

bool IsHtmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

// What an element does to the text around and inside it.
enum class Role {
  kInline,     // nothing
  kBlock,      // a line of its own
  kParagraph,  // a line of its own, with a blank line before and after
  kLineBreak,  // a line feed
  kRow,        // a table row: a line of its own, its cells counted afresh
  kCell,       // a tab before it unless it is its row's first
  kPre,        // a line of its own whose blanks and line ends are kept
  kDropped,    // nothing of it, up to its end tag
};

struct Element {
  std::string_view name;
  Role role;
};

constexpr Element kElements[] = {
    {"address", Role::kBlock},    {"article", Role::kBlock},    {"aside", Role::kBlock},
    {"blockquote", Role::kBlock}, {"body", Role::kBlock},       {"br", Role::kLineBreak},
    {"caption", Role::kBlock},    {"center", Role::kBlock},     {"dd", Role::kBlock},
    {"details", Role::kBlock},    {"dialog", Role::kBlock},     {"dir", Role::kBlock},
    {"div", Role::kBlock},        {"dl", Role::kBlock},         {"dt", Role::kBlock},
    {"fieldset", Role::kBlock},   {"figcaption", Role::kBlock}, {"figure", Role::kBlock},
    {"footer", Role::kBlock},     {"form", Role::kBlock},       {"h1", Role::kBlock},
    {"h2", Role::kBlock},         {"h3", Role::kBlock},         {"h4", Role::kBlock},
    {"h5", Role::kBlock},         {"h6", Role::kBlock},         {"header", Role::kBlock},
    {"hgroup", Role::kBlock},     {"hr", Role::kBlock},         {"html", Role::kBlock},
    {"iframe", Role::kDropped},   {"legend", Role::kBlock},     {"li", Role::kBlock},
    {"listing", Role::kPre},      {"main", Role::kBlock},       {"menu", Role::kBlock},
    {"nav", Role::kBlock},        {"noembed", Role::kDropped},  {"noframes", Role::kDropped},
    {"noscript", Role::kDropped}, {"ol", Role::kBlock},         {"p", Role::kParagraph},
    {"pre", Role::kPre},          {"script", Role::kDropped},   {"section", Role::kBlock},
    {"select", Role::kDropped},   {"style", Role::kDropped},    {"summary", Role::kBlock},
    {"table", Role::kBlock},      {"td", Role::kCell},          {"template", Role::kDropped},
    {"textarea", Role::kDropped}, {"th", Role::kCell},          {"title", Role::kDropped},
    {"tr", Role::kRow},           {"ul", Role::kBlock},
};

Role RoleOf(std::string_view name) {
  for (const Element& element : kElements)
    if (SameIgnoringCase(element.name, name)) return element.role;
  return Role::kInline;
}

// Latin-1's named characters, U+00A0 to U+00FF in order; all of them are recognised without
// their semicolon too, as browsers do.
constexpr std::string_view kLatin1Names[] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

struct NamedCharacter {
  std::string_view name;
  char32_t codePoint;
  bool bare;  // recognised without its semicolon too
};

// The other named characters that matter on a page: markup's own and typography's.
constexpr NamedCharacter kOtherNames[] = {
    {"amp", U'&', true},       {"AMP", U'&', true},       {"lt", U'<', true},
    {"LT", U'<', true},        {"gt", U'>', true},        {"GT", U'>', true},
    {"quot", U'"', true},      {"QUOT", U'"', true},      {"COPY", 0xA9, true},
    {"REG", 0xAE, true},       {"apos", U'\'', false},    {"OElig", 0x152, false},
    {"oelig", 0x153, false},   {"Scaron", 0x160, false},  {"scaron", 0x161, false},
    {"Yuml", 0x178, false},    {"fnof", 0x192, false},    {"circ", 0x2C6, false},
    {"tilde", 0x2DC, false},   {"ensp", 0x2002, false},   {"emsp", 0x2003, false},
    {"thinsp", 0x2009, false}, {"zwnj", 0x200C, false},   {"zwj", 0x200D, false},
    {"lrm", 0x200E, false},    {"rlm", 0x200F, false},    {"ndash", 0x2013, false},
    {"mdash", 0x2014, false},  {"lsquo", 0x2018, false},  {"rsquo", 0x2019, false},
    {"sbquo", 0x201A, false},  {"ldquo", 0x201C, false},  {"rdquo", 0x201D, false},
    {"bdquo", 0x201E, false},  {"dagger", 0x2020, false}, {"Dagger", 0x2021, false},
    {"bull", 0x2022, false},   {"hellip", 0x2026, false}, {"permil", 0x2030, false},
    {"prime", 0x2032, false},  {"Prime", 0x2033, false},  {"lsaquo", 0x2039, false},
    {"rsaquo", 0x203A, false}, {"oline", 0x203E, false},  {"frasl", 0x2044, false},
    {"euro", 0x20AC, false},   {"trade", 0x2122, false},  {"larr", 0x2190, false},
    {"uarr", 0x2191, false},   {"rarr", 0x2192, false},   {"darr", 0x2193, false},
    {"harr", 0x2194, false},   {"minus", 0x2212, false},  {"infin", 0x221E, false},
    {"asymp", 0x2248, false},  {"ne", 0x2260, false},     {"le", 0x2264, false},
    {"ge", 0x2265, false},     {"spades", 0x2660, false}, {"clubs", 0x2663, false},
    {"hearts", 0x2665, false}, {"diams", 0x2666, false},
};

// Both tables in one, sorted by name.
constexpr auto kNamedCharacters = [] {
  std::array<NamedCharacter, std::size(kLatin1Names) + std::size(kOtherNames)> all{};
  for (std::size_t i = 0; i < std::size(kLatin1Names); ++i)
    all[i] = {kLatin1Names[i], static_cast<char32_t>(0xA0 + i), true};
  std::copy(std::begin(kOtherNames), std::end(kOtherNames), all.begin() + std::size(kLatin1Names));
  std::sort(all.begin(), all.end(),
            [](const NamedCharacter& a, const NamedCharacter& b) { return a.name < b.name; });
  return all;
}();

// The longest name of the tables.
constexpr std::size_t kLongestName = 6;

const NamedCharacter* FindName(std::string_view name) {
  const auto at = std::lower_bound(
      kNamedCharacters.begin(), kNamedCharacters.end(), name,
      [](const NamedCharacter& named, std::string_view key) { return named.name < key; });
  return at != kNamedCharacters.end() && at->name == name ? &*at : nullptr;
}

struct Found {
  char32_t codePoint = 0;
  std::size_t length = 0;  // taken after the "&"; 0 when nothing is named
};

// The named character that `run` (the letters and digits after "&", cut after
// kLongestName + 1) names: all of it when `semicolon` follows, else the longest name that may
// stand bare at its start.
Found LookUpName(std::string_view run, bool semicolon) {
  if (semicolon)
    if (const NamedCharacter* named = FindName(run)) return {named->codePoint, run.size() + 1};
  for (std::size_t length = std::min(run.size(), kLongestName); length >= 2; --length)
    if (const NamedCharacter* named = FindName(run.substr(0, length)); named && named->bare)
      return {named->codePoint, length};
  return {};
}

// What character references to U+0080 to U+009F stand for: the Windows code page's
// characters, as browsers read them; 0 where it has none.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t ReferencedCharacter(std::uint32_t value) {
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0xFFFD;
  if (value >= 0x80 && value <= 0x9F && kWindows1252[value - 0x80] != 0)
    return kWindows1252[value - 0x80];
  return value;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The text as it is laid out: line breaks that block edges ask for are kept back until text
// follows, so that they merge and none stands at the start or the end; so is a blank, which
// goes at a line's start and end.
class TextOut {
 public:
  void Content(std::string_view bytes) {
    Flush();
    out_.append(bytes);
  }
  void Character(char32_t c) {
    Flush();
    AppendUtf8(out_, c);
  }
  void Blank() {
    if (!lineStart_) blank_ = true;
  }
  void Break(int lines) {
    blank_ = false;
    breaks_ = std::max(breaks_, lines);
    lineStart_ = true;
  }
  // A character that ends the line at once: a line feed, or a tab between cells.
  void LineCharacter(char c) {
    blank_ = false;
    FlushBreaks();
    out_ += c;
    lineStart_ = true;
  }
  std::string Take() { return std::move(out_); }

 private:
  void FlushBreaks() {
    if (breaks_ > 0 && !out_.empty()) out_.append(static_cast<std::size_t>(breaks_), '\n');
    breaks_ = 0;
  }
  void Flush() {
    FlushBreaks();
    if (blank_) out_ += ' ';
    blank_ = false;
    lineStart_ = false;
  }

  std::string out_;
  int breaks_ = 0;
  bool blank_ = false;
  bool lineStart_ = true;
};

class HtmlReader {
 public:
  explicit HtmlReader(std::string_view html) : html_(html) {}

  std::string Read() {
    for (std::size_t i = 0; i < html_.size();) {
      const char c = html_[i];
      if (c == '<') {
        i = Markup(i);
      } else if (c == '&') {
        i = Reference(i);
      } else if (IsHtmlBlank(c)) {
        i = Blank(i);
      } else if (c == '\0') {
        ++i;  // browsers show none
      } else if (c == '\xC2' && i + 1 < html_.size() && html_[i + 1] == '\xA0') {
        out_.Content(" ");  // a no-break space, copied as a space
        i += 2;
      } else {
        std::size_t end = i + 1;
        while (end < html_.size() && !Special(html_[end])) ++end;
        out_.Content(html_.substr(i, end - i));
        i = end;
      }
    }
    return out_.Take();
  }

 private:
  static bool Special(char c) {
    return c == '<' || c == '&' || IsHtmlBlank(c) || c == '\0' || c == '\xC2';
  }

  bool At(std::size_t i, std::string_view what) const { return html_.substr(i).starts_with(what); }

  // After the blank (or CR LF) at `i`.
  std::size_t Blank(std::size_t i) {
    const char c = html_[i];
    const std::size_t next = c == '\r' && At(i + 1, "\n") ? i + 2 : i + 1;
    if (pre_ == 0) {
      out_.Blank();
    } else if (c == '\n' || c == '\r') {
      out_.LineCharacter('\n');
    } else {
      out_.Content(c == '\f' ? std::string_view(" ") : html_.substr(i, 1));
    }
    return next;
  }

  void Character(char32_t c) {
    if (c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f') {
      if (pre_ == 0)
        out_.Blank();
      else if (c == U'\n' || c == U'\r')
        out_.LineCharacter('\n');
      else
        out_.Content(c == U'\t' ? "\t" : " ");
    } else {
      out_.Character(c == 0xA0 ? U' ' : c);
    }
  }

  // After the character reference at `i`, its character written; a lone "&" is text.
  std::size_t Reference(std::size_t i) {
    const std::size_t size = html_.size();
    if (At(i + 1, "#")) {
      const bool hex = i + 2 < size && (html_[i + 2] == 'x' || html_[i + 2] == 'X');
      std::size_t at = i + (hex ? 3 : 2);
      const std::size_t digits = at;
      std::uint32_t value = 0;
      for (; at < size; ++at) {
        const char d = html_[at];
        std::uint32_t digit;
        if (IsAsciiDigit(d))
          digit = static_cast<std::uint32_t>(d - '0');
        else if (hex && Lower(d) >= 'a' && Lower(d) <= 'f')
          digit = static_cast<std::uint32_t>(Lower(d) - 'a' + 10);
        else
          break;
        value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + digit, 0x110000);
      }
      if (at == digits) {
        out_.Content("&");
        return i + 1;
      }
      Character(ReferencedCharacter(value));
      return At(at, ";") ? at + 1 : at;
    }
    std::size_t end = i + 1;
    while (end < size && end - i <= kLongestName + 1 &&
           (IsAsciiLetter(html_[end]) || IsAsciiDigit(html_[end])))
      ++end;
    const std::string_view run = html_.substr(i + 1, end - i - 1);
    const Found found = LookUpName(run, At(end, ";"));
    if (found.length == 0) {
      out_.Content("&");
      return i + 1;
    }
    Character(found.codePoint);
    return i + 1 + found.length;
  }

  // After the markup at `i`: a tag, a comment, a declaration, or a "<" that is text.
  std::size_t Markup(std::size_t i) {
    if (At(i, "<!--")) {
      // "<!-->" and "<!--->" are comments too.
      if (At(i + 4, ">")) return i + 5;
      if (At(i + 4, "->")) return i + 6;
      const std::size_t close = html_.find("-->", i + 4);
      return close == npos ? html_.size() : close + 3;
    }
    const char next = i + 1 < html_.size() ? html_[i + 1] : '\0';
    if (next == '!' || next == '?') return PastGreater(i + 2);
    if (next == '/') {
      if (At(i + 2, ">")) return i + 3;
      if (i + 2 < html_.size() && IsAsciiLetter(html_[i + 2])) {
        const std::size_t nameEnd = NameEnd(i + 2);
        EndTag(RoleOf(html_.substr(i + 2, nameEnd - i - 2)));
        return TagEnd(nameEnd);
      }
      return PastGreater(i + 2);
    }
    if (!IsAsciiLetter(next)) {
      out_.Content("<");
      return i + 1;
    }
    const std::size_t nameEnd = NameEnd(i + 1);
    const std::string_view name = html_.substr(i + 1, nameEnd - i - 1);
    return StartTag(name, RoleOf(name), TagEnd(nameEnd));
  }

  std::size_t PastGreater(std::size_t from) const {
    const std::size_t close = html_.find('>', from);
    return close == npos ? html_.size() : close + 1;
  }

  std::size_t NameEnd(std::size_t i) const {
    while (i < html_.size() && !IsHtmlBlank(html_[i]) && html_[i] != '/' && html_[i] != '>') ++i;
    return i;
  }

  // After the ">" that ends the tag whose attributes start at `i`; a ">" inside a quoted value
  // does not end it.
  std::size_t TagEnd(std::size_t i) const {
    const std::size_t size = html_.size();
    while (i < size) {
      const char c = html_[i];
      if (c == '>') return i + 1;
      if (c != '=') {
        ++i;
        continue;
      }
      for (++i; i < size && IsHtmlBlank(html_[i]);) ++i;
      if (i < size && (html_[i] == '"' || html_[i] == '\'')) {
        const std::size_t close = html_.find(html_[i], i + 1);
        if (close == npos) return size;
        i = close + 1;
      } else {
        while (i < size && !IsHtmlBlank(html_[i]) && html_[i] != '>') ++i;
      }
    }
    return size;
  }

  std::size_t StartTag(std::string_view name, Role role, std::size_t end) {
    switch (role) {
      case Role::kInline:
        break;
      case Role::kBlock:
        out_.Break(1);
        break;
      case Role::kParagraph:
        out_.Break(2);
        break;
      case Role::kLineBreak:
        out_.LineCharacter('\n');
        break;
      case Role::kRow:
        out_.Break(1);
        cells_ = 0;
        break;
      case Role::kCell:
        if (cells_++ > 0) out_.LineCharacter('\t');
        break;
      case Role::kPre:
        out_.Break(1);
        ++pre_;
        // A line end right after the start tag is no part of the text.
        if (At(end, "\r\n")) return end + 2;
        if (At(end, "\n") || At(end, "\r")) return end + 1;
        break;
      case Role::kDropped:
        return PastEndTag(name, end);
    }
    return end;
  }

  void EndTag(Role role) {
    switch (role) {
      case Role::kBlock:
        out_.Break(1);
        break;
      case Role::kRow:
        out_.Break(1);
        cells_ = 0;
        break;
      case Role::kParagraph:
        out_.Break(2);
        break;
      case Role::kLineBreak:
        out_.LineCharacter('\n');  // "</br>" is read as "<br>"
        break;
      case Role::kPre:
        out_.Break(1);
        if (pre_ > 0) --pre_;
        break;
      case Role::kInline:
      case Role::kCell:
      case Role::kDropped:
        break;
    }
  }

  // After the end tag of the element `name` whose content starts at `from`: its content is
  // not read, not even as markup. The rest of the page when it has none.
  std::size_t PastEndTag(std::string_view name, std::size_t from) const {
    for (std::size_t at = html_.find("</", from); at != npos; at = html_.find("</", at + 2)) {
      const std::size_t after = at + 2 + name.size();
      if (after > html_.size() || !SameIgnoringCase(html_.substr(at + 2, name.size()), name))
        continue;
      if (after == html_.size() || IsHtmlBlank(html_[after]) || html_[after] == '/' ||
          html_[after] == '>')
        return TagEnd(after);
    }
    return html_.size();
  }

  std::string_view html_;
  TextOut out_;
  int pre_ = 0;            // preformatted elements open
  std::size_t cells_ = 0;  // cells so far in the current row
};

}  // namespace

bool LooksLikeHtml(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty() && IsHtmlBlank(text.front())) text.remove_prefix(1);
  if (text.starts_with("<!--")) return true;
  static constexpr std::string_view kStarts[] = {
      "<!DOCTYPE HTML", "<HTML", "<HEAD", "<BODY", "<SCRIPT", "<STYLE", "<TITLE", "<IFRAME",
      "<TABLE",         "<DIV",  "<FONT", "<H1",   "<BR",     "<A",     "<B",     "<P",
  };
  for (const std::string_view start : kStarts) {
    if (text.size() <= start.size() || !SameIgnoringCase(text.substr(0, start.size()), start))
      continue;
    const char after = text[start.size()];
    if (IsHtmlBlank(after) || after == '>') return true;
  }
  return false;
}

std::string HtmlToText(std::string_view html) { return HtmlReader(html).Read(); }

}  // namespace kr
