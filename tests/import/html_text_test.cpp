/*
 * Checks how a saved page is told from copied text, and how its HTML is turned into the text a
 * browser would copy. LooksLikeHtml judges only the start of a text, and HtmlToText then lays out
 * blocks, cells, blanks and character references. Both are driven by tables of input and exact
 * output, and a last table of huge inputs pins the output size and would make a slow reader
 * obvious.
 */
#include "kr/html_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kr {
namespace {

using namespace std::string_view_literals;

// A byte order mark and blanks before the first tag are skipped. A tag counts only when its name
// is known and something after it ends the name: "<body\nclass=x>" passes, but "<htmlx>" and a
// bare "<html" do not. Words in front of the tag make it plain text, so a copied page that
// mentions HTML is not mistaken for it.
TEST(LooksLikeHtml, BySniffingItsStart) {
  const struct {
    std::string_view text;
    bool html;
  } cases[] = {
      {"<!DOCTYPE html>\n<html>", true},
      {"<!doctype HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", true},
      {"\xEF\xBB\xBF  \r\n\t<html lang=\"en\">", true},
      {"<HTML>", true},
      {"<head>", true},
      {"<body\nclass=x>", true},
      {"<!-- saved from url=(0042)https://game.example/ -->\n<html>", true},
      {"<!---->", true},
      {"<p>Spellbook for Game 812:</p>", true},
      {"<b>Duel</b>", true},
      {"<table border=1>", true},
      {"<h1>Duel 812</h1>", true},
      {"Duel 812, turn 7\r\n<html>", false},
      {"Spellbook for Game 812:\r\n", false},
      {"", false},
      {"<", false},
      {"<html", false},  // nothing says that the tag goes on
      {"<htmlx>", false},
      {"<bold>", false},
      {"<Left: W>", false},
      {"<br/>", false},
      {"<!DOCTYPE svg>", false},
      {"\xEF\xBB\xBF", false},
  };
  for (const auto& c : cases) {
    // Copied into a std::string so that it is printed as text, with its control characters
    // escaped.
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(LooksLikeHtml(c.text), c.html);
  }
}

// Line breaks asked for by blocks are held back and merged, and they show only once more content
// follows, while each <br> adds a line feed of its own. Cells are parted by tabs, so the empty
// third cell in "Ashfell\t15\t" still leaves its tab. A numeric reference from 128 to 159 is read
// through the Windows code page where that has a character: 150 becomes an en dash, U+2013, but
// 0x81 has none and stays U+0081. Numbers that name no character become U+FFFD.
TEST(HtmlToText, AsABrowsersCopyReadsIt) {
  const struct {
    const char* what;
    std::string_view html;
    std::string_view text;
  } cases[] = {
      {"plain text", "Left: W F P", "Left: W F P"},
      {"blanks collapse, none at a line's ends", "  Left:\t W \r\n F  ", "Left: W F"},
      {"a space between inline elements stays", "<b>Left:</b> <i>W</i>", "Left: W"},
      {"blocks make lines", "<div>Left: W</div><div>Right: P</div>", "Left: W\nRight: P"},
      {"paragraphs have a blank line between them", "<p>a</p>\n<p>b</p>", "a\n\nb"},
      {"line breaks of blocks merge; none at the start or the end",
       "<div><div><p><h1>a</h1></p></div></div><ul><li>b<li>c</ul><div></div>", "a\n\nb\nc"},
      {"<br> is a line feed of its own", "a<br>b<br/><br>c<BR>", "a\nb\n\nc\n"},
      {"</br> is read as <br>", "a</br>b", "a\nb"},
      {"blanks before a line break go", "a <br> b", "a\nb"},
      {"a line feed at the start stays", "<br>a", "\na"},
      {"table cells are tab separated, rows make lines",
       "<table><tr><th>Wizard</th><th>HP</th></tr><tr><td>Ashfell</td><td>15</td><td></td>"
       "</tr></table>",
       "Wizard\tHP\nAshfell\t15\t"},
      {"a cell's own blocks keep the row's tabs", "<tr><td><div>a</div></td><td>b</td></tr>",
       "a\n\tb"},
      {"preformatted text keeps its blanks and lines, less its first line end",
       "<pre>\n  a  b\r\n\tc</pre>d", "  a  b\n\tc\nd"},
      {"named references", "&lt;&gt;&amp;&quot;&apos;&copy;&auml;&szlig;&euro;&mdash;&hellip;",
       "<>&\"'\xC2\xA9\xC3\xA4\xC3\x9F\xE2\x82\xAC\xE2\x80\x94\xE2\x80\xA6"},
      {"Latin-1 names without their semicolon, the longest that fits",
       "&amp &ampx &copyright &notit; &eacute", "& &x \xC2\xA9right \xC2\xACit; \xC3\xA9"},
      {"names that need their semicolon, and names of nothing", "&mdash &bogus; &; & &#; &#x;",
       "&mdash &bogus; &; & &#; &#x;"},
      {"numeric references", "&#76;&#x65;&#X66;&#116&#58; &#x1F600;", "Left: \xF0\x9F\x98\x80"},
      {"numeric references to nothing, and to the Windows code page",
       "&#0;&#x110000;&#xD800;&#99999999999999999999;&#150;&#x81;",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xE2\x80\x93\xC2\x81"},
      {"a no-break space is copied as a space, and not merged",
       "WFP&nbsp; Cause&#160;&#xA0;Light\xC2\xA0Wounds", "WFP  Cause  Light Wounds"},
      {"referenced blanks are blanks", "a&#32;&#10;&#9;b<pre>c&#10;d</pre>", "a b\nc\nd"},
      {"comments go", "a<!-- Left: W -->b<!-->c<!--->d<!-- x", "abcd"},
      {"declarations and processing instructions go", "<!DOCTYPE html><?xml x?>a<![CDATA[b]]>c",
       "ac"},
      {"scripts, styles, titles and form fields go, whatever they hold",
       "<title>Left: T</title><script>if (a<b) x = \"</p>\";</script ><style>p{}</style>"
       "<select><option>Left: S</select><textarea><b>Right: T</b></textarea>a<SCRIPT>"
       "</SCRIPTX></script>b",
       "ab"},
      {"an unclosed script takes the rest", "a<script>Left: W<p>b", "a"},
      {"attributes go, with a > in quotes", "<a title=\"x > y\" href='>'>Left:</a> <b a=1>W</b>",
       "Left: W"},
      {"an unclosed tag takes the rest", "a<div class=\"x>b", "a"},
      {"a < that starts no tag is text", "a < b <3 <> <=", "a < b <3 <> <="},
      {"empty and odd end tags", "a</>b</ x>c</3>d", "abcd"},
      {"NUL goes", "a\0b"sv, "ab"},
      {"other bytes pass as they are", "\xFF\xC2 x \xE4\xB8\xAD", "\xFF\xC2 x \xE4\xB8\xAD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HtmlToText(c.html), c.text);
  }
}

// Hostile documents of a few megabytes: each is read in one pass (a reader that searched
// again from every "<" or "&" would take minutes), and never gives more than it was given.
TEST(HtmlToText, HostileDocumentsInOnePass) {
  // With pieces of 4 to 11 bytes this gives documents of about 1.6 to 4.4 MB.
  constexpr std::size_t kCopies = 400'000;
  const auto repeated = [](std::string_view piece) {
    std::string text;
    text.reserve(piece.size() * kCopies);
    for (std::size_t i = 0; i < kCopies; ++i) text += piece;
    return text;
  };
  // The sizes are worked out by hand. For "<p><br>" each round gives one line feed for the <br>
  // and two for the blank line before the paragraph, but the first paragraph has nothing above it:
  // 3 times 400,000 less 2 is 1,199,998. Cells get a tab between them, hence one fewer than there
  // are cells. The long number is out of range and becomes a single U+FFFD, which takes three
  // bytes.
  const struct {
    const char* what;
    std::string html;
    std::size_t textSize;
  } cases[] = {
      {"unclosed scripts", repeated("<script>"), 0},
      {"end tags that close nothing", "<script>" + repeated("</scrip</"), 0},
      {"unclosed comments", repeated("<!--"), 0},
      {"references to nothing", repeated("&abcdefghij"), 11 * kCopies},
      {"long numbers", "&#" + repeated("1234567890"), 3},
      {"references", repeated("&amp;&#60;"), 2 * kCopies},
      {"line breaks", repeated("<p><br>"), 3 * kCopies - 2},
      {"cells", "<tr>" + repeated("<td>"), kCopies - 1},
      {"quotes in a tag", "<a " + repeated("b=\"c\" "), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = HtmlToText(c.html);
    // Compares sizes rather than texts, because a mismatch would otherwise print megabytes.
    EXPECT_EQ(text.size(), c.textSize);
    EXPECT_LE(text.size(), c.html.size());
  }
}

}  // namespace
}  // namespace kr
