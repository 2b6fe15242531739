#include "kr/battle_import.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "kr/html_text.h"
#include "kr/matching.h"

// The page is read in one pass, from its start to as far as anything can still change. Where
// the first of two forms of a key (or the first of the marker's spellings) decides, the reader
// does not search ahead for the better form: it takes what it finds first and reads on, and
// should the better form come after all, it takes that up from where it stands, dropping only
// what it read after the choice that proved wrong. No byte is searched twice; only the few
// before a key's colon or a marker's 'k', a line's blanks at its ends when a name is trimmed,
// and a right-hand line found from the top of the page are looked at again.

namespace kr {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// The marker's four spellings, all 19 bytes long; the first in this list that occurs anywhere
// in the page wins, wherever the others stand.
constexpr std::string_view kMarkers[] = {
    "SpellBook for Game ",
    "Spellbook for Game ",
    "SpellBook for game ",
    "Spellbook for game ",
};
constexpr int kNoMarker = static_cast<int>(std::size(kMarkers));

// Each hand's key, and the short form that serves where the key occurs nowhere after the
// search's start. Every form has a colon, by which the reader finds it.
enum class Hand { kLeft, kRight };
struct HandKeys {
  std::string_view key;
  std::string_view shortKey;
};
constexpr HandKeys kKeys[] = {{"Left: ", "LH:"}, {"Right: ", "RH:"}};

// A key where it stands in the page.
struct Key {
  std::size_t at = npos;
  Hand hand = Hand::kLeft;
  bool shortForm = false;
  explicit operator bool() const { return at != npos; }
  std::size_t end() const {
    const HandKeys& keys = kKeys[static_cast<int>(hand)];
    return at + (shortForm ? keys.shortKey : keys.key).size();
  }
};

// What the reader stops at, as bits of a byte's kind. Keys and markers are looked for at a byte
// of theirs that is rare in a page's text, so that the reader stops seldom.
enum Kind : unsigned {
  kLineEnd = 1,     // CR; in clipboard text LF too
  kSpace = 2,       // dropped from histories, ends a gesture token
  kColon = 4,       // dropped from the book number and the spell entries; in every key
  kMarkerByte = 8,  // 'k', the ninth byte of every marker
  kTextEnd = 16,    // NUL, where clipboard text ends
};
constexpr std::size_t kMarkerByteAt = 8;

using Kinds = std::array<std::uint8_t, 256>;

constexpr Kinds MakeKinds(bool clipboard) {
  Kinds kinds{};
  kinds['\r'] = kLineEnd;
  kinds[' '] = kSpace;
  kinds[':'] = kColon;
  kinds['k'] = kMarkerByte;
  if (clipboard) {
    kinds['\n'] = kLineEnd;
    kinds[0] = kTextEnd;
  }
  return kinds;
}
constexpr Kinds kPageKinds = MakeKinds(false);
constexpr Kinds kClipboardKinds = MakeKinds(true);

// The first byte at or after `i` and before `end` whose kind is among `wanted`, or `end`.
// Eight bytes are tested at once for the bytes that may be stops (every byte below 14 may be:
// the line ends and NUL are), and only a word with one of them byte by byte, so that the
// reader goes at a few instructions a byte between stops.
std::size_t SkipTo(std::string_view text, std::size_t i, std::size_t end, const Kinds& kinds,
                   unsigned wanted) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  // Whether a byte of `x` is below `n` (at most 128).
  const auto below = [](std::uint64_t x, std::uint64_t n) { return (x - kOnes * n) & ~x & kHighs; };
  // The printable stops sought, as words of eight; those not sought stand in as CR.
  const std::uint64_t space = kOnes * ((wanted & kSpace) ? ' ' : '\r');
  const std::uint64_t colon = kOnes * ((wanted & kColon) ? ':' : '\r');
  const std::uint64_t marker = kOnes * ((wanted & kMarkerByte) ? 'k' : '\r');
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (;;) {
    for (; i + 8 <= end; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, sizeof word);
      if ((below(word, 14) | below(word ^ space, 1) | below(word ^ colon, 1) |
           below(word ^ marker, 1)) != 0)
        break;
    }
    for (const std::size_t stop = std::min(i + 8, end); i < stop; ++i)
      if (kinds[bytes[i]] & wanted) return i;
    if (i >= end) return end;
  }
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

class PageReader {
 public:
  PageReader(std::string_view text, const Kinds& kinds)
      : text_(text), kinds_(kinds), limit_(text.size()), end_(text.size()) {}

  BattleImport Read();

 private:
  // A spell entry as it stands in the page, colons and all, counted from the list's start:
  // small, as a list may have a million.
  struct Entry {
    std::uint32_t token;
    std::uint32_t tokenLength;
    std::uint32_t name;
    std::uint32_t nameLength : 31;
    std::uint32_t colons : 1;  // in the token or the name, to be dropped: the book is made
                               // from a copy of both without them
  };
  struct Pair {
    std::string name;
    std::optional<std::string> left;
    std::optional<std::string> right;
  };
  // A pair that took a hand's short key while the long key may still come; `from` is where
  // the search for it started.
  struct Guess {
    std::size_t pair;
    std::size_t from;
  };
  // Where reading resumes once a choice proved wrong: at a better marker, or at the long key
  // of a pair that had taken the short one.
  enum class Level { kMarker, kLeft, kRight };
  struct Resume {
    Level level;
    std::size_t at;
    std::size_t index;  // the marker's spelling, or the pair
  };

  unsigned KindAt(std::size_t i) const { return kinds_[static_cast<unsigned char>(text_[i])]; }
  bool At(std::size_t i, std::string_view what) const {
    return text_.substr(i, limit_ - i).starts_with(what);
  }

  std::size_t Scan(std::size_t i, unsigned stops);
  Key KeyAtColon(std::size_t colon) const;
  void Watch(std::size_t i, unsigned kind);
  void EndLine(std::size_t i);
  void Stop(Resume resume);
  void UpdateWatch();

  void Run(const Resume& resume);
  std::size_t ReadBook(std::size_t at);
  std::size_t ReadAppending(std::size_t i, unsigned drop, std::string& out);
  std::size_t ReadPairs(std::size_t pair, std::size_t from, Key left, Key right);
  Key FindKey(std::size_t pair, std::size_t from, Hand hand);
  std::string NameBefore(std::size_t from) const;
  void ReadRightFromTheTop();
  BattleImport Result();

  std::string_view text_;
  const Kinds& kinds_;
  std::size_t limit_;  // the text's end: its length, or in clipboard text its first NUL once seen
  std::size_t end_;    // where reading stops: limit_, or where a choice proved wrong
  unsigned watch_ = 0;
  std::optional<Resume> resume_;

  // Over everything read, whatever was chosen: the best marker seen and the first of each
  // right-hand key, for a right-hand search from the top of the page.
  int best_ = kNoMarker;
  std::size_t firstRight_ = npos;
  std::size_t firstShortRight_ = npos;

  // Lines, once the hands are looked for: where the current one began, and the last one that
  // held more than blanks, trimmed.
  bool tracking_ = false;
  std::size_t lineStart_ = 0;
  std::size_t lastLineBegin_ = npos;
  std::size_t lastLineEnd_ = npos;

  // What the current choices give.
  int marker_ = kNoMarker;
  std::string number_;
  std::size_t listStart_ = 0;
  std::vector<Entry> entries_;
  bool tooMany_ = false;
  std::vector<Pair> pairs_;
  std::optional<Guess> leftGuess_;
  std::optional<Guess> rightGuess_;
};

BattleImport PageReader::Read() {
  Resume next{Level::kMarker, npos, kNoMarker};
  for (;;) {
    resume_.reset();
    end_ = limit_;
    Run(next);
    if (!resume_) return Result();
    next = *resume_;
  }
}

void PageReader::Run(const Resume& resume) {
  std::size_t reached = 0;
  switch (resume.level) {
    case Level::kMarker:
      marker_ = static_cast<int>(resume.index);
      number_.clear();
      entries_.clear();
      tooMany_ = false;
      pairs_.clear();
      leftGuess_.reset();
      rightGuess_.reset();
      tracking_ = false;
      UpdateWatch();
      reached = marker_ == kNoMarker ? 0 : ReadBook(resume.at);
      if (resume_) return;
      if (!tooMany_) {
        tracking_ = true;
        lineStart_ = reached;
        lastLineBegin_ = lastLineEnd_ = npos;
        UpdateWatch();
        reached = ReadPairs(0, reached, {}, {});
      }
      break;
    case Level::kLeft: {
      const std::size_t from = leftGuess_->from;
      pairs_.resize(resume.index);
      leftGuess_.reset();
      if (rightGuess_ && rightGuess_->pair >= resume.index) rightGuess_.reset();
      UpdateWatch();
      reached = ReadPairs(resume.index, from, {resume.at, Hand::kLeft}, {});
      break;
    }
    case Level::kRight:
      pairs_.resize(resume.index + 1);
      pairs_.back().right.reset();
      rightGuess_.reset();
      if (leftGuess_ && leftGuess_->pair > resume.index) leftGuess_.reset();
      UpdateWatch();
      reached = ReadPairs(resume.index, npos, {}, {resume.at, Hand::kRight});
      break;
  }
  // Whatever may still overturn a choice is looked for to the end.
  if (!resume_ && (watch_ & (kMarkerByte | kColon)) != 0 && reached < end_) Scan(reached, 0);
}

void PageReader::UpdateWatch() {
  watch_ = tracking_ ? unsigned{kLineEnd} : 0u;
  if (best_ > 0) watch_ |= kMarkerByte;
  // A right-hand search from the top, wanted when the first pair has no left-hand key, now or
  // after a better marker, takes the first right-hand key of the whole page.
  const bool firstLeftFound = !pairs_.empty() && pairs_[0].left;
  const bool firstsWanted =
      (best_ > 0 || !firstLeftFound) && (firstRight_ == npos || firstShortRight_ == npos);
  if (firstsWanted || leftGuess_ || rightGuess_) watch_ |= kColon;
}

// The first byte at or after `i` whose kind is among `stops`, or end_; every byte on the way
// that a watch wants is handled.
std::size_t PageReader::Scan(std::size_t i, unsigned stops) {
  for (;; ++i) {
    const unsigned wanted = stops | watch_ | kTextEnd;
    i = SkipTo(text_, i, end_, kinds_, wanted);
    if (i >= end_) return end_;
    const unsigned kind = KindAt(i);
    if (kind & kTextEnd) {
      limit_ = end_ = i;
      return i;
    }
    if (kind & watch_) {
      Watch(i, kind);
      if (resume_) return end_;
    }
    if (kind & stops) return i;
  }
}

// The key whose colon is at `colon`, if any.
Key PageReader::KeyAtColon(std::size_t colon) const {
  if (colon < 2) return {};
  const char before = text_[colon - 1];
  for (const Hand hand : {Hand::kLeft, Hand::kRight}) {
    const HandKeys& keys = kKeys[static_cast<int>(hand)];
    const std::size_t colonAt = keys.key.find(':');
    if (before == 't' && colon >= colonAt && At(colon - colonAt, keys.key))
      return {colon - colonAt, hand, false};
    if (before == 'H' && At(colon - 2, keys.shortKey)) return {colon - 2, hand, true};
  }
  return {};
}

void PageReader::Watch(std::size_t i, unsigned kind) {
  if ((kind & kLineEnd) && tracking_) EndLine(i);
  if ((kind & kMarkerByte) && best_ > 0 && i >= kMarkerByteAt) {
    for (int variant = 0; variant < best_; ++variant)
      if (At(i - kMarkerByteAt, kMarkers[variant])) {
        best_ = variant;
        Stop({Level::kMarker, i - kMarkerByteAt, static_cast<std::size_t>(variant)});
        return;
      }
  }
  if (!(kind & kColon)) return;
  const Key key = KeyAtColon(i);
  if (!key) return;
  if (key.hand == Hand::kRight) {
    std::size_t& first = key.shortForm ? firstShortRight_ : firstRight_;
    if (first == npos) first = key.at;
    if (!key.shortForm && rightGuess_) {
      Stop({Level::kRight, key.at, rightGuess_->pair});
      return;
    }
    UpdateWatch();
  } else if (!key.shortForm && leftGuess_) {
    Stop({Level::kLeft, key.at, leftGuess_->pair});
  }
}

void PageReader::Stop(Resume resume) {
  resume_ = resume;
  end_ = resume.at;
}

void PageReader::EndLine(std::size_t i) {
  if (i < lineStart_) return;  // this line end is done
  std::size_t begin = lineStart_, end = i;
  while (begin < end && IsBlank(text_[begin])) ++begin;
  while (end > begin && IsBlank(text_[end - 1])) --end;
  if (begin < end) {
    lastLineBegin_ = begin;
    lastLineEnd_ = end;
  }
  lineStart_ = i + 1;
}

// Appends the bytes from `i` to the line's end to `out`, without those of the kinds in `drop`;
// returns the line's end.
std::size_t PageReader::ReadAppending(std::size_t i, unsigned drop, std::string& out) {
  for (;;) {
    const std::size_t stop = Scan(i, kLineEnd | drop);
    if (resume_) return end_;
    out.append(text_.substr(i, stop - i));
    if (stop >= end_ || (KindAt(stop) & kLineEnd)) return stop;
    i = stop + 1;
  }
}

// The book number and the spell entries after the marker at `at`; returns where the list ended.
std::size_t PageReader::ReadBook(std::size_t at) {
  std::size_t pos = ReadAppending(at + kMarkers[0].size(), kColon, number_);
  listStart_ = pos;
  for (;;) {
    if (resume_) return end_;
    while (pos < end_ && (text_[pos] == ' ' || text_[pos] == '\r' || text_[pos] == '\n')) ++pos;

    // The gesture token, up to a space or the line's end; its colons are dropped later.
    const std::size_t token = pos;
    std::size_t colons = 0;
    for (;;) {
      pos = Scan(pos, kSpace | kLineEnd | kColon);
      if (pos >= end_ || !(KindAt(pos) & kColon)) break;
      ++colons;
      ++pos;
    }
    if (resume_) return end_;
    const std::size_t tokenLength = pos - token;
    while (pos < end_ && text_[pos] == ' ') ++pos;
    // The list ends at an empty token (colons only) or an empty name (a token alone on its
    // line).
    if (tokenLength == colons) return pos;

    const std::size_t name = pos;
    const std::size_t tokenColons = colons;
    for (;;) {
      pos = Scan(pos, kLineEnd | kColon);
      if (pos >= end_ || !(KindAt(pos) & kColon)) break;
      ++colons;
      ++pos;
    }
    if (resume_) return end_;
    const std::size_t nameLength = pos - name;
    if (nameLength == colons - tokenColons) return pos;

    // Counted before any spell is made: a list too long is refused without building it.
    if (entries_.size() == kMaxBookSpells) {
      tooMany_ = true;
      return pos;
    }
    // Past these a book could not hold the spells either.
    if (pos - listStart_ > UINT32_MAX || nameLength >= (std::size_t{1} << 31))
      throw std::length_error("spell book too large");
    entries_.push_back({static_cast<std::uint32_t>(token - listStart_),
                        static_cast<std::uint32_t>(tokenLength),
                        static_cast<std::uint32_t>(name - listStart_),
                        static_cast<std::uint32_t>(nameLength), colons > 0});
  }
}

// The pairs of hands from pair number `pair` on, the search for the first starting at `from`;
// `left` or `right` is a key already found for it. Returns where reading ended.
std::size_t PageReader::ReadPairs(std::size_t pair, std::size_t from, Key left, Key right) {
  for (; pair <= kMaxOtherWizards; ++pair) {
    if (!right) {
      if (!left) left = FindKey(pair, from, Hand::kLeft);
      if (resume_) return end_;
      if (!left) {
        if (pair == 0) ReadRightFromTheTop();
        return end_;
      }
      pairs_.push_back({NameBefore(from), std::string(), std::nullopt});
      UpdateWatch();
      from = ReadAppending(left.end(), kSpace, pairs_.back().left.emplace());
      if (resume_) return end_;
      right = FindKey(pair, from, Hand::kRight);
      if (resume_) return end_;
      if (!right) {
        // The first pair keeps its left hand; a later one needs both.
        if (pair > 0) pairs_.pop_back();
        return end_;
      }
    }
    from = ReadAppending(right.end(), kSpace, pairs_.back().right.emplace());
    if (resume_) return end_;
    left = right = {};
  }
  return from;
}

// The first of the hand's keys at or after `from`. A short key found first is taken, and
// watched: should the long key come later, the pair is read again from there.
Key PageReader::FindKey(std::size_t pair, std::size_t from, Hand hand) {
  for (std::size_t i = from;; ++i) {
    i = Scan(i, kColon);
    if (i >= end_) return {};
    const Key key = KeyAtColon(i);
    if (!key || key.hand != hand || key.at < from) continue;
    if (key.shortForm) {
      std::optional<Guess>& guess = hand == Hand::kLeft ? leftGuess_ : rightGuess_;
      if (!guess) guess = Guess{pair, from};
      UpdateWatch();
    }
    return key;
  }
}

// The name of a pair whose region starts at `from` and whose left-hand key stands on the
// current line.
std::string PageReader::NameBefore(std::size_t from) const {
  if (lastLineBegin_ == npos || lastLineBegin_ < from) return {};
  return std::string(text_.substr(lastLineBegin_, lastLineEnd_ - lastLineBegin_));
}

// With no left-hand key, the right-hand key is searched from the top of the page: by now all of
// it has been read, and its first keys are known.
void PageReader::ReadRightFromTheTop() {
  const Key right = firstRight_ != npos ? Key{firstRight_, Hand::kRight, false}
                                        : Key{firstShortRight_, Hand::kRight, true};
  if (!right) return;
  tracking_ = false;
  watch_ = 0;  // nothing after this can change
  pairs_.push_back({});
  ReadAppending(right.end(), kSpace, pairs_.back().right.emplace());
}

BattleImport PageReader::Result() {
  BattleImport result;
  if (tooMany_) {
    result.tooManySpells = true;
    return result;
  }
  if (marker_ != kNoMarker) {
    // An entry with colons is read from a copy without them, which it then points into.
    const std::string_view list = text_.substr(listStart_);
    std::string stripped;
    const auto appendStripped = [&stripped](std::string_view from) {
      const std::size_t at = stripped.size();
      for (const char c : from)
        if (c != ':') stripped += c;
      return static_cast<std::uint32_t>(at);
    };
    for (Entry& entry : entries_) {
      if (!entry.colons) continue;
      entry.token = appendStripped(list.substr(entry.token, entry.tokenLength));
      entry.tokenLength = static_cast<std::uint32_t>(stripped.size() - entry.token);
      entry.name = appendStripped(list.substr(entry.name, entry.nameLength));
      entry.nameLength = static_cast<std::uint32_t>(stripped.size() - entry.name);
    }
    result.book = CreateCustomBook(number_, entries_.size(), [&](std::size_t i) {
      const Entry& entry = entries_[i];
      const std::string_view from = entry.colons ? std::string_view(stripped) : list;
      return SpellTexts{from.substr(entry.token, entry.tokenLength),
                        from.substr(entry.name, entry.nameLength)};
    });
  }
  if (!pairs_.empty()) {
    const Pair& first = pairs_.front();
    result.wizard = first.name;
    result.leftHistory = first.left;
    result.rightHistory = first.right;
    for (std::size_t i = 1; i < pairs_.size(); ++i)
      result.others.push_back({pairs_[i].name, *pairs_[i].left, *pairs_[i].right});
  }
  return result;
}

}  // namespace

namespace {

// A custom book's name around its number.
constexpr std::string_view kCustomBookPrefix = "Custom (#";
constexpr std::string_view kCustomBookSuffix = ")";

}  // namespace

std::unique_ptr<CSpellBook> CreateCustomBook(std::string_view number, std::size_t count,
                                             const CSpellBook::SpellSource& spellAt) {
  std::string name;
  name.reserve(kCustomBookPrefix.size() + number.size() + kCustomBookSuffix.size());
  name.append(kCustomBookPrefix).append(number).append(kCustomBookSuffix);
  return std::make_unique<CSpellBook>(std::move(name), count, spellAt);
}

std::optional<std::string_view> CustomBookNumber(std::string_view bookName) {
  if (bookName.size() < kCustomBookPrefix.size() + kCustomBookSuffix.size() ||
      !bookName.starts_with(kCustomBookPrefix) || !bookName.ends_with(kCustomBookSuffix))
    return std::nullopt;
  return bookName.substr(kCustomBookPrefix.size(),
                         bookName.size() - kCustomBookPrefix.size() - kCustomBookSuffix.size());
}

BattleImport ParseBattlePage(std::string_view text) { return PageReader(text, kPageKinds).Read(); }

BattleImport ParseClipboardText(std::string_view text) {
  return PageReader(text, kClipboardKinds).Read();
}

BattleImport ParseSavedPage(std::string text) {
  if (!LooksLikeHtml(text)) return ParseClipboardText(text);
  const std::string copied = HtmlToText(text);
  text = std::string();
  return ParseClipboardText(copied);
}

std::string TooManySpellsReason() {
  const std::string digits = std::to_string(kMaxBookSpells);
  std::string reason = "its spell list holds more than ";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) reason += ',';
    reason += digits[i];
  }
  return reason + " spells";
}

std::string ClipboardTextToPage(std::string_view text) {
  return ClipboardTextToPage(std::string(text.substr(0, std::min(text.find('\0'), text.size()))));
}

std::string ClipboardTextToPage(std::string&& text) {
  text.resize(std::min(text.find('\0'), text.size()));
  std::size_t bare = 0;  // LFs that no CR precedes
  for (std::size_t lf = text.find('\n'); lf != npos; lf = text.find('\n', lf + 1))
    bare += lf == 0 || text[lf - 1] != '\r';
  if (bare == 0) return std::move(text);
  // From the end backwards, each byte moves up by the CRs still to be put in front of it.
  std::size_t from = text.size();
  text.resize(text.size() + bare);
  for (std::size_t to = text.size(); bare > 0;) {
    const char c = text[--from];
    text[--to] = c;
    if (c == '\n' && (from == 0 || text[from - 1] != '\r')) {
      text[--to] = '\r';
      --bare;
    }
  }
  return std::move(text);
}

}  // namespace kr
