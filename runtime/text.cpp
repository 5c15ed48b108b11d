#include "runtime/text.h"

#include <cstring>

namespace runtime {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kUnpaired = 0xFFFFFFFF;  // no character: a surrogate without its other half

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The character that begins at utf16[at], moving at past it: a surrogate pair is one
// character, a surrogate without its other half is kUnpaired. The one place that pairs them.
char32_t nextCharacter(std::wstring_view utf16, size_t& at) {
  const char32_t unit = static_cast<char16_t>(utf16[at++]);
  if (isHighSurrogate(unit) && at < utf16.size() && isLowSurrogate(static_cast<char16_t>(utf16[at]))) {
    const char32_t low = static_cast<char16_t>(utf16[at++]);
    return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
  }
  return (isHighSurrogate(unit) || isLowSurrogate(unit)) ? kUnpaired : unit;
}

// The character that begins at utf8[at], moving at past it; a malformed sequence becomes
// kReplacement, and at moves past its maximal part: the longest start of a well-formed
// sequence, or else one byte (the Unicode Standard's recommended practice, chapter 3, "U+FFFD
// Substitution of Maximal Subparts"). The ranges are the well-formed sequences of its table
// 3-7: no overlong form, no surrogate, nothing above U+10FFFF.
char32_t nextCharacter(std::string_view utf8, size_t& at) {
  const unsigned char lead = static_cast<unsigned char>(utf8[at++]);
  if (lead < 0x80) return lead;
  int trail;               // continuation bytes that follow the lead byte
  unsigned char low = 0x80, high = 0xBF;  // the range of the first of them
  if (lead >= 0xC2 && lead <= 0xDF) {
    trail = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trail = 2;
    if (lead == 0xE0) low = 0xA0;   // below: overlong
    if (lead == 0xED) high = 0x9F;  // above: a surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trail = 3;
    if (lead == 0xF0) low = 0x90;   // below: overlong
    if (lead == 0xF4) high = 0x8F;  // above: beyond U+10FFFF
  } else {
    return kReplacement;  // a continuation byte, or a lead byte no well-formed sequence has
  }
  char32_t character = lead & (0x3F >> trail);
  for (int i = 0; i < trail; ++i, low = 0x80, high = 0xBF) {
    if (at == utf8.size()) return kReplacement;
    const unsigned char byte = static_cast<unsigned char>(utf8[at]);
    if (byte < low || byte > high) return kReplacement;
    character = (character << 6) | (byte & 0x3F);
    ++at;
  }
  return character;
}

}  // namespace

// Both conversions are written out rather than left to MultiByteToWideChar and
// WideCharToMultiByte: how many U+FFFD those make of a malformed sequence, and whether they
// drop it instead, differs between Windows versions.
std::wstring toWide(std::string_view utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const char32_t character = nextCharacter(utf8, at);
    if (character < 0x10000) {
      out += static_cast<wchar_t>(character);
    } else {
      out += static_cast<wchar_t>(0xD800 + ((character - 0x10000) >> 10));
      out += static_cast<wchar_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
    }
  }
  return out;
}

Text toUtf8(std::wstring_view utf16) {
  Text out;
  out.reserve(utf16.size());
  for (size_t at = 0; at < utf16.size();) {
    char32_t character = nextCharacter(utf16, at);
    if (character == kUnpaired) character = kReplacement;
    if (character < 0x80) {
      out += static_cast<char>(character);
    } else if (character < 0x800) {
      out += static_cast<char>(0xC0 | (character >> 6));
      out += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
      out += static_cast<char>(0xE0 | (character >> 12));
      out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (character & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (character >> 18));
      out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (character & 0x3F));
    }
  }
  return out;
}

bool survivesUtf8(std::wstring_view utf16) {
  for (size_t at = 0; at < utf16.size();) {
    if (nextCharacter(utf16, at) == kUnpaired) return false;
  }
  return true;
}

int32_t textLength(const Text& text) {
  return static_cast<int32_t>(std::strlen(text.c_str()));
}

Text leftText(const Text& text, int32_t n) {
  if (n < 1) return Text();
  const int32_t length = textLength(text);
  return text.substr(0, static_cast<size_t>(n < length ? n : length));
}

Text rightText(const Text& text, int32_t n) {
  if (n < 1) return Text();
  const int32_t length = textLength(text);
  const int32_t take = n < length ? n : length;
  return text.substr(static_cast<size_t>(length - take), static_cast<size_t>(take));
}

int32_t compareText(const Text& a, const Text& b) {
  const int result = std::strcmp(a.c_str(), b.c_str());  // unsigned byte order
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

}  // namespace runtime
