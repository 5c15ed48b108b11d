#include "runtime/text.h"

#include <gtest/gtest.h>

#include <string>

namespace runtime {
namespace {

struct CutCase {
  const char* text;
  int32_t n;
  const char* left;
  const char* right;
};

// "汉化" is four GBK bytes: BA BA BB AF.
const CutCase kCuts[] = {
    {"abc", 2, "ab", "bc"},
    {"abc", 3, "abc", "abc"},
    {"abc", 10, "abc", "abc"},       // n larger than the text: the whole text
    {"abc", 0, "", ""},              // n 0: empty
    {"abc", -4, "", ""},             // n negative: empty
    {"", 3, "", ""},
    {"\xBA\xBA\xBB\xAF", 1, "\xBA", "\xAF"},  // a cut inside a two-byte character keeps one byte
    {"\xBA\xBA\xBB\xAF", 3, "\xBA\xBA\xBB", "\xBA\xBB\xAF"},
};

TEST(TextCuts, LeftAndRightCountBytes) {
  for (const CutCase& c : kCuts) {
    SCOPED_TRACE(testing::Message() << "text=" << c.text << " n=" << c.n);
    EXPECT_EQ(leftText(c.text, c.n), c.left);
    EXPECT_EQ(rightText(c.text, c.n), c.right);
  }
}

TEST(TextCuts, LengthStopsAtFirstZeroByte) {
  EXPECT_EQ(textLength(Text("ab\0cd", 5)), 2);
  EXPECT_EQ(textLength(""), 0);
  EXPECT_EQ(textLength("\xBA\xBA"), 2);
  EXPECT_EQ(leftText(Text("ab\0cd", 5), 4), "ab");
  EXPECT_EQ(rightText(Text("ab\0cd", 5), 1), "b");
}

struct CompareCase {
  const char* a;
  const char* b;
  int32_t expected;
};

const CompareCase kCompares[] = {
    {"", "", 0},
    {"Unturned", "Unturned", 0},
    {"Unturned", "unturned", -1},  // case-sensitive: 'U' < 'u'
    {"unturned", "Unturned", 1},
    {"abc", "abcd", -1},           // the terminating zero takes part
    {"\xBA", "a", 1},              // bytes compare unsigned
};

TEST(TextCompare, ByteWiseUnsignedAndCaseSensitive) {
  for (const CompareCase& c : kCompares) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(compareText(c.a, c.b), c.expected);
  }
}

// UTF-8 in, UTF-16 out. Each maximal part of a malformed sequence (the longest start of a
// well-formed sequence, or else one byte) is one U+FFFD, whatever the system's own converter
// does; nothing malformed becomes another character, "/" least of all.
struct WideCase {
  const char* label;
  std::string utf8;
  std::wstring utf16;
};

const WideCase kToWide[] = {
    {"ASCII", "C:\\Games", L"C:\\Games"},
    {"a Chinese character, three bytes", "\xE6\xB8\xB8", L"\x6E38"},
    {"an emoji becomes a surrogate pair", "\xF0\x9F\x8E\xAE", L"\xD83C\xDFAE"},
    {"a zero byte is kept", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    {"a sequence cut at the end", "a\xE6\xB8", L"a\xFFFD"},
    {"a sequence cut by another character", "\xE6\xB8/x", L"\xFFFD/x"},
    {"a four-byte sequence cut after three", "\xF0\x9F\x8E", L"\xFFFD"},
    {"a stray continuation byte", "a\x80z", L"a\xFFFDz"},
    {"an overlong \"/\" in two bytes", "\xC0\xAF", L"\xFFFD\xFFFD"},
    {"an overlong \"/\" in three bytes", "\xE0\x80\xAF", L"\xFFFD\xFFFD\xFFFD"},
    {"an overlong \"/\" in four bytes", "\xF0\x80\x80\xAF", L"\xFFFD\xFFFD\xFFFD\xFFFD"},
    {"a high surrogate encoded in UTF-8", "\xED\xA0\x80", L"\xFFFD\xFFFD\xFFFD"},
    {"a low surrogate encoded in UTF-8", "x\xED\xBF\xBFy", L"x\xFFFD\xFFFD\xFFFDy"},
    {"a surrogate pair encoded in UTF-8, each half alone", "\xED\xA0\xBC\xED\xBE\xAE",
     L"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
    {"above U+10FFFF", "\xF4\x90\x80\x80", L"\xFFFD\xFFFD\xFFFD\xFFFD"},
    {"bytes that begin nothing", "\xFE\xFF", L"\xFFFD\xFFFD"},
    {"the last character there is", "\xF4\x8F\xBF\xBF", L"\xDBFF\xDFFF"},
    {"U+FFFD itself", "\xEF\xBF\xBD", L"\xFFFD"},
};

TEST(TextConversion, ToWideTurnsEachMalformedPartIntoOneReplacement) {
  for (const WideCase& c : kToWide) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(toWide(c.utf8), c.utf16);
  }
}

// UTF-16 in, UTF-8 out; survives: the text comes back unit for unit through toWide.
struct Utf8Case {
  const char* label;
  std::wstring utf16;
  std::string utf8;
  bool survives;
};

const Utf8Case kToUtf8[] = {
    {"ASCII", L"D:\\Unturned.exe", "D:\\Unturned.exe", true},
    {"Korean", L"\xAC8C\xC784", "\xEA\xB2\x8C\xEC\x9E\x84", true},
    {"a surrogate pair", L"\xD83C\xDFAE", "\xF0\x9F\x8E\xAE", true},
    {"a zero unit is kept", std::wstring(L"a\0b", 3), std::string("a\0b", 3), true},
    {"a high surrogate at the end", L"a\xD800", "a\xEF\xBF\xBD", false},
    {"a high surrogate before a plain character", L"\xD83Cx", "\xEF\xBF\xBDx", false},
    {"a low surrogate alone", L"\xDC00" L"b", "\xEF\xBF\xBD" "b", false},
    {"a pair in the wrong order", L"\xDFAE\xD83C", "\xEF\xBF\xBD\xEF\xBF\xBD", false},
    {"a high surrogate, then a pair", L"\xD800\xD800\xDC00", "\xEF\xBF\xBD\xF0\x90\x80\x80", false},
    {"U+FFFD itself survives", L"\xFFFD", "\xEF\xBF\xBD", true},
};

TEST(TextConversion, ToUtf8TurnsEachUnpairedSurrogateIntoOneReplacement) {
  for (const Utf8Case& c : kToUtf8) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(toUtf8(c.utf16), c.utf8);
    EXPECT_EQ(survivesUtf8(c.utf16), c.survives);
    EXPECT_EQ(toWide(toUtf8(c.utf16)) == c.utf16, c.survives);
  }
}

TEST(TextJoin, JoinsInOrder) {
  EXPECT_EQ(joinText(Text("C:"), "\\", Text("Games")), "C:\\Games");
  EXPECT_EQ(joinText(Text(), Text()), "");
}

}  // namespace
}  // namespace runtime
