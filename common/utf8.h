#pragma once
// UTF-8 to UTF-16 and back, for 8-bit text that is UTF-8 (page files, Linux's system text) and
// the UTF-16 text of captions, addresses and link requests.

#include <string>
#include <string_view>

namespace tessaro {

// Decodes UTF-8 into UTF-16. Ill-formed input never fails: each maximal ill-formed subsequence
// (a stray continuation byte, a truncated sequence, an overlong form, an encoded surrogate, a
// value above U+10FFFF, the bytes C0, C1 and F5 to FF) becomes one U+FFFD, and decoding goes on
// with the next byte that can start a sequence. A NUL byte is decoded as U+0000.
std::u16string Utf8ToWide(std::string_view text);

// Encodes UTF-16 as UTF-8. A surrogate pair becomes one four-byte sequence; a lone surrogate,
// which has no UTF-8 form, becomes U+FFFD (EF BF BD).
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace tessaro
