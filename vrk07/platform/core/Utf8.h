// UTF-8: the one decoder and encoder of the library, with character boundaries.
//
// Text is UTF-8 everywhere (CString, window text, the edit control, fonts, input). Malformed
// input is handled one way in every place: a byte that does not start a well-formed sequence
// (a stray continuation byte, a truncated or overlong sequence, a surrogate, a value above
// U+10FFFF) is one character of its own that decodes as U+FFFD. Boundaries follow the same
// rule, so stepping forward and backward over any byte string visits the same positions.
#pragma once

#include <vrk07/platform/core/Api.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace vrk::core {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the character at pos and moves pos past it (pos < s.size()).
VRK07_API char32_t Utf8Decode(std::string_view s, size_t& pos);

// The byte length of the character at pos: 1..4, 1 for a malformed byte, 0 at the end.
VRK07_API size_t Utf8Length(std::string_view s, size_t pos);

// The boundary after the character at pos (s.size() at the end).
VRK07_API size_t Utf8Next(std::string_view s, size_t pos);
// The boundary before pos (0 at the start).
VRK07_API size_t Utf8Prev(std::string_view s, size_t pos);
// The boundary at or before pos (pos is clamped to the text).
VRK07_API size_t Utf8Snap(std::string_view s, size_t pos);

// Appends the encoding of cp; false (nothing appended) for a surrogate or a value above
// U+10FFFF.
VRK07_API bool Utf8Append(std::string& out, char32_t cp);
// The encoding of cp, empty where Utf8Append refuses it.
VRK07_API std::string Utf8Encode(char32_t cp);

// The number of characters of s.
VRK07_API size_t Utf8Count(std::string_view s);

} // namespace vrk::core
