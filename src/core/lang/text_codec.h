#pragma once
// Turning the bytes of a language table into UTF-8 for display: Big5 (code
// page 950) for Traditional Chinese, GBK (936) for Simplified Chinese, ASCII
// for English.

#include <string>
#include <string_view>

namespace orvanto::lang {

// Converts text in the code page of language n to UTF-8. Bytes that do not
// form a character of the code page become U+FFFD. English bytes that form
// valid UTF-8 are kept, so that a hand-edited English file still shows.
std::string ToUtf8(std::string_view bytes, int language);

// The reverse, for texts typed by the operator that must be stored in a
// table's code page; characters without a place become "?".
std::string FromUtf8(std::string_view utf8, int language);

}  // namespace orvanto::lang
