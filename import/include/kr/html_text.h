#pragma once

#include <string>
#include <string_view>

namespace kr {

// Whether `text` is an HTML document, as a saved page is: after an optional UTF-8 byte order
// mark and blanks, it begins with "<!--", or with "<!DOCTYPE HTML", "<HTML", "<HEAD", "<BODY",
// "<SCRIPT", "<STYLE", "<TITLE", "<IFRAME", "<TABLE", "<DIV", "<FONT", "<H1", "<BR", "<A",
// "<B" or "<P" (in any case) followed by a blank or ">". A battle page's own text begins with
// none of these.
bool LooksLikeHtml(std::string_view text);

// The text of an HTML document as a browser's copy of the whole page gives it, in one pass and
// no longer than the document: line feeds at the edges of block elements (a blank line around
// paragraphs), at <br> and at the line ends of preformatted text; a tab between the cells of
// a table row; runs of blanks elsewhere read as one space, none at a line's start or end;
// character references decoded (numeric ones, and the named ones of Latin-1, markup and
// typography), a no-break space read as a space; comments, tags, scripts, styles, the title
// and form fields' contents dropped. Bytes are kept as they are otherwise, so a UTF-8 page
// gives UTF-8 text.
std::string HtmlToText(std::string_view html);

}  // namespace kr
