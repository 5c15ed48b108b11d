/*
 * Table tests for the path rules: the last separator over UTF-8 bytes, trailing backslashes, root
 * lengths, the file and folder limits counted in UTF-16 units, and pathExists against real entries
 * in a temporary folder.
 */
#include "runtime/path.h"

#include <gtest/gtest.h>

#include "runtime/tests/test_support.h"

namespace runtime {
namespace {

struct SeparatorCase {
  const char* text;
  size_t expected;
};

// UTF-8: no byte of "游戏" (E6 B8 B8 E6 88 8F) is a separator.
const SeparatorCase kSeparators[] = {
    {"a\\b", 1},
    {"a/b\\c", 3},
    {"abc", Text::npos},
    {"游戏\\x", 6},
    {"a\\游戏", 1},
    {"", Text::npos},
};

TEST(PathSeparators, LastSeparator) {
  for (const SeparatorCase& c : kSeparators) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(lastPathSeparator(c.text), c.expected);
  }
}

TEST(PathSeparators, TrailingBackslash) {
  struct Row {
    std::string in, out;
  };
  const Row rows[] = {{"", "\\"}, {"a", "a\\"}, {"a\\", "a\\"}, {"D:\\", "D:\\"}, {"a/", "a/\\"}, {"乗", "乗\\"},
                      {"表\\", "表\\"}};
  for (const Row& row : rows) {
    std::string text = row.in;
    ensureTrailingBackslash(text);
    EXPECT_EQ(text, row.out) << row.in;
    // hasTrailingBackslash holds exactly when ensureTrailingBackslash left the text unchanged;
    // "a/" still gains a backslash because only "\" counts as trailing.
    EXPECT_EQ(hasTrailingBackslash(row.in), row.in == row.out) << row.in;
  }
}

TEST(PathRoots, RootPrefixLength) {
  struct Row {
    const char* path;
    size_t root;
  };
  // "\\srv\游戏\x" gives 13 because its six UTF-8 bytes sit between the separators at 5 and 12.
  // "\\srv" has only two separators, so the whole five bytes count.
  const Row rows[] = {
      {"C:\\Games\\U", 3}, {"C:\\", 3},  {"C:", 2},   {"C:x", 2},          {"\\x", 1},
      {"/x", 1},           {"x\\y", 0},  {"", 0},     {"\\\\srv\\share\\a\\b", 12},
      {"\\\\?\\C:\\a", 7}, {"\\\\srv", 5}, {"\\\\srv\\游戏\\x", 13},
  };
  for (const Row& row : rows) EXPECT_EQ(rootPrefixLength(row.path), row.root) << row.path;
}

TEST(PathLimits, CountedInUtf16Units) {
  // Repeats unit count times; a multi-byte unit makes one UTF-16 unit per repetition, or two for a
  // four-byte character.
  const auto units = [](size_t count, const std::string& unit = "a") {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += unit;
    return text;
  };
  struct Row {
    const char* what;
    std::string path;
    bool fitsFile, fitsFolder;
  };
  // "D:\" (3), 230 units and "\Unturned\Translations.zip" (26) make 259, which fits a file; 231
  // units make 260, which does not. Neither fits a folder, whose limit is 248.
  const Row rows[] = {
      {"247 units", units(247), true, true},
      {"248 units", units(248), true, false},
      {"259 units", units(259), true, false},
      {"260 units", units(260), false, false},
      // The first archive file of a game folder of 242 and of 243 units.
      {"D:\\, 230, \\Unturned\\Translations.zip", "D:\\" + units(230) + "\\Unturned\\Translations.zip", true, false},
      {"D:\\, 231, \\Unturned\\Translations.zip", "D:\\" + units(231) + "\\Unturned\\Translations.zip", false, false},
      // Three bytes of UTF-8 and one unit each; four bytes and two units.
      {"247 units of 游", units(247, "游"), true, true},
      {"259 units of 游", units(259, "游"), true, false},
      {"260 units of 游", units(260, "游"), false, false},
      {"257 units and 🎮", units(257) + "🎮", true, false},
      {"258 units and 🎮", units(258) + "🎮", false, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(fitsFilePath(row.path), row.fitsFile) << row.what;
    EXPECT_EQ(fitsFolderPath(row.path), row.fitsFolder) << row.what;
  }
}

TEST(PathExists, ExactPathsOnly) {
  testsupport::TempFolder dir("path_exists");
  ASSERT_TRUE(testsupport::writeBytes(dir / "file.txt", "x"));
  // Creates a plain ASCII folder, so the A function is enough here.
  CreateDirectoryA((dir / "sub").c_str(), nullptr);
  // A name no ANSI code page holds whole: only the W functions find it.
  CreateDirectoryW(toWide(dir / "게임 🎮").c_str(), nullptr);
  struct Row {
    std::string path;
    bool exists;
    DWORD error;  // the reason when nothing is there
  };
  const Row rows[] = {
      {dir / "file.txt", true, 0}, {dir / "sub", true, 0}, {dir / "sub\\", true, 0}, {"C:\\", true, 0},
      {dir / "게임 🎮", true, 0}, {dir / "missing", false, ERROR_FILE_NOT_FOUND}, {dir / "missing\\x", false, ERROR_PATH_NOT_FOUND},
      {"", false, ERROR_INVALID_NAME},
  };
  for (const Row& row : rows) {
    // Reset for each row, so rows that exist show that pathExists leaves error untouched.
    DWORD error = 0;
    EXPECT_EQ(pathExists(row.path, &error), row.exists) << row.path;
    EXPECT_EQ(error, row.error) << row.path;
  }
  EXPECT_FALSE(pathExists(dir / "*.txt"));  // unlike fileExists, no wildcards
}

}  // namespace
}  // namespace runtime
