// The walk of the drives, on drives mapped for this test: B: prepared on the host (a game,
// a game too deep to use, an unreadable folder, folder links), D: and E: filled by the cases
// themselves. Files are made, listed and removed through the W functions, so that names
// beyond the system's code page (Korean, an emoji) work on any code page. Listings reach the
// system through a file layer of this test that can break the listing of a chosen folder part
// way, as a dropped network share or a damaged index does, and list a name in place of
// another: one with an unpaired surrogate, which Windows allows and Wine cannot make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "installer/game_search.h"
#include "installer/globals.h"
#include "runtime/handles.h"
#include "runtime/path.h"
#include "runtime/tests/kernel_stand_ins.h"

// The file layer: stand-ins in the test program's import slots of FindFirstFileExW,
// FindFirstFileW and FindNextFileW (runtime/tests/kernel_stand_ins.h) take every call of this
// test program, the walk's among them, and pass it on to the system's own. The program itself
// has no such seam.
using FindFirstFileExFunction = HANDLE(WINAPI*)(LPCWSTR, FINDEX_INFO_LEVELS, LPVOID, FINDEX_SEARCH_OPS, LPVOID, DWORD);
using FindFirstFileFunction = HANDLE(WINAPI*)(LPCWSTR, LPWIN32_FIND_DATAW);
using FindNextFileFunction = BOOL(WINAPI*)(HANDLE, LPWIN32_FIND_DATAW);

namespace listings {

FindFirstFileExFunction realFindFirstFileExW = nullptr;
FindFirstFileFunction realFindFirstFileW = nullptr;
FindNextFileFunction realFindNextFileW = nullptr;

// A listing that breaks: of the folder's entries it delivers `entries` (0: the listing fails
// at its start), then fails with error.
struct Break {
  size_t entries;
  DWORD error;
};
// Folder (ending in a backslash) to its break, for listings of every entry ("*" or "*.*")
// started from now on; a lookup of a name is never broken.
std::map<std::wstring, Break> breaks;
// Open listings that will break: entries left before the break.
std::map<HANDLE, Break> open;
// A name on disk to the name that listings show in its place, and that patterns may use for
// it: a name Windows allows and Wine cannot make (an unpaired surrogate).
std::map<std::wstring, std::wstring> shownAs;

const Break* breakFor(const std::wstring& pattern) {
  const size_t cut = pattern.rfind(L'\\') + 1;
  const std::wstring name = pattern.substr(cut);
  if (name != L"*" && name != L"*.*") return nullptr;
  const auto found = breaks.find(pattern.substr(0, cut));
  return found == breaks.end() ? nullptr : &found->second;
}

std::wstring onDisk(std::wstring pattern) {
  for (const auto& [disk, shown] : shownAs) {
    for (size_t at; (at = pattern.find(shown)) != std::wstring::npos;) pattern.replace(at, shown.size(), disk);
  }
  return pattern;
}

void show(WIN32_FIND_DATAW& entry) {
  const auto found = shownAs.find(entry.cFileName);
  if (found != shownAs.end()) entry.cFileName[found->second.copy(entry.cFileName, MAX_PATH - 1)] = L'\0';
}

HANDLE started(const Break* broken, HANDLE search, void* entry) {
  if (search == INVALID_HANDLE_VALUE) return search;
  show(*static_cast<WIN32_FIND_DATAW*>(entry));
  open.erase(search);  // a handle value closed before may come back
  if (broken != nullptr) open[search] = {broken->entries - 1, broken->error};
  return search;
}

HANDLE WINAPI findFirstFileEx(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID entry, FINDEX_SEARCH_OPS search,
                              LPVOID filter, DWORD flags) {
  const Break* broken = breakFor(pattern);
  if (broken != nullptr && broken->entries == 0) {
    SetLastError(broken->error);
    return INVALID_HANDLE_VALUE;
  }
  return started(broken, realFindFirstFileExW(onDisk(pattern).c_str(), level, entry, search, filter, flags), entry);
}

HANDLE WINAPI findFirstFile(LPCWSTR pattern, LPWIN32_FIND_DATAW entry) {
  const Break* broken = breakFor(pattern);
  if (broken != nullptr && broken->entries == 0) {
    SetLastError(broken->error);
    return INVALID_HANDLE_VALUE;
  }
  return started(broken, realFindFirstFileW(onDisk(pattern).c_str(), entry), entry);
}

BOOL WINAPI findNextFile(HANDLE search, LPWIN32_FIND_DATAW entry) {
  const auto broken = open.find(search);
  if (broken != open.end()) {
    if (broken->second.entries == 0) {
      SetLastError(broken->second.error);
      return FALSE;
    }
    --broken->second.entries;
  }
  if (!realFindNextFileW(search, entry)) return FALSE;
  show(*entry);
  return TRUE;
}

// The given breaks and names for the life of one scope.
class Faults {
 public:
  Faults(const std::map<std::wstring, Break>& folders, const std::map<std::wstring, std::wstring>& names) {
    // Put in place at the first use, they stay, passing every call through while no breaks
    // or names are given.
    if (realFindNextFileW == nullptr) {
      realFindFirstFileExW = reinterpret_cast<FindFirstFileExFunction>(
          testsupport::replaceKernelImport("FindFirstFileExW", reinterpret_cast<void*>(&findFirstFileEx)));
      realFindFirstFileW = reinterpret_cast<FindFirstFileFunction>(
          testsupport::replaceKernelImport("FindFirstFileW", reinterpret_cast<void*>(&findFirstFile)));
      realFindNextFileW = reinterpret_cast<FindNextFileFunction>(
          testsupport::replaceKernelImport("FindNextFileW", reinterpret_cast<void*>(&findNextFile)));
    }
    breaks = folders;
    shownAs = names;
  }
  ~Faults() {
    breaks.clear();
    open.clear();
    shownAs.clear();
  }
};

}  // namespace listings


namespace installer {
namespace {

using runtime::toUtf8;
using runtime::toWide;

void makeFolder(const std::string& path) {
  const std::wstring wide = toWide(path);
  for (size_t i = 3; i <= wide.size(); ++i) {
    if (i == wide.size() || wide[i] == L'\\') CreateDirectoryW(wide.substr(0, i).c_str(), nullptr);
  }
}

void makeFile(const std::string& path) {
  // Creates the folders on the way, then a small file.
  makeFolder(path.substr(0, path.rfind('\\')));
  const runtime::FileHandle file = runtime::createAlways(path, GENERIC_WRITE, 0, FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(file) << path;
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file.get(), "MZ", 2, &written, nullptr)) << path;
}

void removeTree(const std::wstring& path) {
  WIN32_FIND_DATAW entry;
  const runtime::FindHandle search(FindFirstFileW((path + L"\\*").c_str(), &entry));
  if (search) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        removeTree(path + L"\\" + name);
      } else {
        DeleteFileW((path + L"\\" + name).c_str());
      }
    } while (FindNextFileW(search.get(), &entry));
  }
  RemoveDirectoryW(path.c_str());
}

// root: "D:\".
void clearDrive(const wchar_t* root) {
  WIN32_FIND_DATAW entry;
  const runtime::FindHandle search(FindFirstFileW((std::wstring(root) + L"*").c_str(), &entry));
  if (!search) return;
  std::vector<std::wstring> names;
  do {
    if (std::wstring(entry.cFileName) != L"." && std::wstring(entry.cFileName) != L"..") names.push_back(entry.cFileName);
  } while (FindNextFileW(search.get(), &entry));
  for (const std::wstring& name : names) {
    removeTree(root + name);
    DeleteFileW((root + name).c_str());
  }
}

// The walk as the first program did it, written out plainly: roots in order; in each folder
// first its own files, by a lookup of the exact name (every entry of it that is no folder, in
// listing order), then its sub-folders, by a listing of "*.*" (its folders, in listing order);
// every match overwriting the one before. What the program must still find: folder links are
// not entered, and a match whose path has limit UTF-16 units or more, or holds an unpaired
// surrogate, is passed over. With byListing, the shape of the program before broken listings
// were known: the files too come from the one listing, so that a listing that breaks off
// hides a match from it.
struct Reference {
  size_t limit = runtime::kFilePathLimit;
  bool byListing = false;
  std::wstring last;
  std::vector<std::wstring> all;  // every match, in walk order

  void match(const std::wstring& folder, const WIN32_FIND_DATAW& entry) {
    const std::wstring path = folder + entry.cFileName;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || path.size() >= limit || !runtime::survivesUtf8(path)) {
      return;
    }
    last = path;
    all.push_back(last);
  }
  void walk(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    if (!byListing) {
      const runtime::FindHandle files(FindFirstFileW((folder + L"Unturned.exe").c_str(), &entry));
      if (files) {
        do {
          match(folder, entry);
        } while (FindNextFileW(files.get(), &entry));
      }
    }
    std::vector<std::wstring> subfolders;
    const runtime::FindHandle search(FindFirstFileW((folder + L"*.*").c_str(), &entry));
    if (search) {
      do {
        const std::wstring name = entry.cFileName;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          if (name != L"." && name != L".." && !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            subfolders.push_back(name);
          }
        } else if (byListing && _wcsicmp(name.c_str(), L"Unturned.exe") == 0) {
          match(folder, entry);
        }
      } while (FindNextFileW(search.get(), &entry));
    }
    for (const std::wstring& sub : subfolders) walk(folder + sub + L"\\");
  }
  void walkRoots(const std::vector<std::string>& roots) {
    for (const std::string& root : roots) {
      std::wstring folder = toWide(root);
      if (folder.back() != L'\\') folder += L'\\';
      walk(folder);
    }
  }
};

class Search : public testing::Test {
 protected:
  void SetUp() override {
    clearDrive(L"D:\\");
    clearDrive(L"E:\\");
  }
  void TearDown() override { SetUp(); }
};

TEST_F(Search, LinksAreNotEnteredAndUnreadableFoldersPassQuietly) {
  // B:\loop\back leads to B:\ and B:\alias to B:\ok; entering either would end on a longer
  // path. B:\noaccess cannot be listed, so its game is never seen. D: and E: are empty.
  findGameOnAllDrives();
  EXPECT_EQ(gameExePath, "B:\\ok\\Unturned.exe");
}

TEST_F(Search, AMatchTooLongToUseDoesNotReplaceAnEarlierOne) {
  // Below B:\ok, whose own game comes first, a folder of 247 units holds a second one: its
  // listing fits in a path, its game's path of 260 units (MAX_PATH) does not.
  Reference plain;
  plain.limit = SIZE_MAX;
  plain.walk(L"B:\\ok\\");
  ASSERT_EQ(plain.last.size(), 260u);  // a walk without the rule ends on it
  gameExePath.clear();
  searchFolder("B:\\ok", kGameExeName);
  EXPECT_EQ(gameExePath, "B:\\ok\\Unturned.exe");
}

TEST_F(Search, TheGameOnTheLaterDriveWins) {
  makeFile("D:\\Games\\Unturned\\Unturned.exe");
  makeFile("E:\\Steam\\steamapps\\common\\Unturned\\Unturned.exe");
  findGameOnAllDrives();
  EXPECT_EQ(gameExePath, "E:\\Steam\\steamapps\\common\\Unturned\\Unturned.exe");
}

TEST_F(Search, AGameInADriveRootGivesFifteenBytes) {
  makeFile("D:\\Games\\Unturned\\Unturned.exe");
  makeFile("E:\\Unturned.exe");
  findGameOnAllDrives();
  EXPECT_EQ(gameExePath, "E:\\Unturned.exe");
  EXPECT_EQ(gameExePath.size(), 15u);
}

TEST_F(Search, AnEmptyLaterDriveChangesNothing) {
  makeFile("D:\\Games\\Unturned\\Unturned.exe");
  findGameOnAllDrives();
  EXPECT_EQ(gameExePath, "D:\\Games\\Unturned\\Unturned.exe");
}

// A folder of 246 units: its game's path, at 259 units, is the longest one the system takes.
const std::string kLongestUsable =
    "D:\\" + std::string(100, 'a') + "\\" + std::string(100, 'b') + "\\" + std::string(41, 'c') + "\\Unturned.exe";
std::string repeated(const char* character, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += character;
  return text;
}
// The same length in UTF-16 units, three bytes to a character in its first folder (80 of
// them: the host's file names hold 255 bytes).
const std::string kLongestUsableChinese =
    "D:\\" + repeated("游", 80) + "\\" + std::string(100, 'b') + "\\" + std::string(61, 'c') + "\\Unturned.exe";
// An emoji takes two UTF-16 units: 259 characters, 260 units.
const std::string kTooLongByAnEmoji =
    "D:\\" + std::string(99, 'a') + "🎮\\" + std::string(100, 'b') + "\\" + std::string(41, 'c') + "\\Unturned.exe";

struct FolderCase {
  const char* label;
  std::vector<std::string> files;
  std::vector<std::string> folders;
  const char* expected;  // nullptr: the reference walk decides (listing order)
  std::map<std::wstring, std::wstring> shownAs = {};    // names listed in place of those on disk
  std::map<std::wstring, listings::Break> broken = {};  // listings that break off
};

const FolderCase kFolderCases[] = {
    {"capitals match and keep their capitals", {"D:\\G\\UNTURNED.EXE"}, {}, "D:\\G\\UNTURNED.EXE"},
    {"a folder with the name is no match", {}, {"D:\\x\\Unturned.exe"}, ""},
    {"but it is walked into", {"D:\\x\\Unturned.exe\\Unturned.exe"}, {}, "D:\\x\\Unturned.exe\\Unturned.exe"},
    {"a deeper match later in the walk wins",
     {"D:\\a\\Unturned\\Unturned.exe", "D:\\a\\Unturned\\Backup\\old\\Unturned.exe"}, {},
     "D:\\a\\Unturned\\Backup\\old\\Unturned.exe"},
    {"a folder's own file comes before its sub-folders",
     {"D:\\p\\sub\\Unturned.exe", "D:\\p\\Unturned.exe"}, {}, "D:\\p\\sub\\Unturned.exe"},
    {"sub-folders in listing order", {"D:\\one\\Unturned.exe", "D:\\two\\Unturned.exe", "D:\\three\\Unturned.exe"}, {},
     nullptr},
    {"similar names are no match", {"D:\\q\\Unturned.exe.bak", "D:\\q\\Unturned.ex", "D:\\q\\xUnturned.exe"}, {}, ""},
    {"Chinese folder names", {"D:\\游戏\\表格\\Unturned\\Unturned.exe"}, {}, "D:\\游戏\\表格\\Unturned\\Unturned.exe"},
    {"Korean folder names", {"D:\\게임\\Unturned\\Unturned.exe"}, {}, "D:\\게임\\Unturned\\Unturned.exe"},
    {"an emoji in a folder name", {"D:\\🎮 games\\Unturned\\Unturned.exe"}, {}, "D:\\🎮 games\\Unturned\\Unturned.exe"},
    {"a path of 259 units still counts", {kLongestUsable}, {}, kLongestUsable.c_str()},
    {"units are counted, not bytes", {kLongestUsableChinese}, {}, kLongestUsableChinese.c_str()},
    {"an emoji counts two units", {kTooLongByAnEmoji}, {}, ""},
    {"a match below a folder whose name holds a lone surrogate is passed over",
     {"D:\\a\\Unturned.exe", "D:\\a\\lone\\Unturned.exe"}, {}, "D:\\a\\Unturned.exe", {{L"lone", L"x\xD800y"}}},
    {"a listing that breaks after \".\": the folder's own match is looked up by its name",
     {"D:\\G\\Unturned.exe"}, {"D:\\G\\sub"}, "D:\\G\\Unturned.exe", {},
     {{L"D:\\G\\", {1, ERROR_UNEXP_NET_ERR}}}},
};

TEST_F(Search, FolderTable) {
  for (const FolderCase& c : kFolderCases) {
    SCOPED_TRACE(c.label);
    clearDrive(L"D:\\");
    for (const std::string& f : c.files) makeFile(f);
    for (const std::string& f : c.folders) makeFolder(f);
    const listings::Faults faults(c.broken, c.shownAs);
    std::string expected = c.expected ? c.expected : "";
    if (!c.expected) {
      Reference reference;
      reference.walk(L"D:\\");
      expected = toUtf8(reference.last);
    }
    gameExePath.clear();
    searchFolder("D:", kGameExeName);  // no trailing backslash: one is added
    EXPECT_EQ(gameExePath, expected);
    gameExePath.clear();
    searchFolder("D:\\", kGameExeName);
    EXPECT_EQ(gameExePath, expected);
  }
}

// Trees drawn from a fixed seed over D: and E:, walked with B: (links, an unreadable folder,
// a game too deep to use) in several places of the list of roots, in one tree of four with
// listings that break off part way: the program's walk must end on the reference walk's last
// match, every time.
class TreeDraw {
 public:
  explicit TreeDraw(uint32_t seed) : random_(seed) {}

  // The paths made, in the order they were made.
  std::vector<std::string> grow(const std::string& root) {
    made_.clear();
    withMatches_ = below(5) != 0;  // one tree in five holds no match at all
    growFolder(root, 0);
    return made_;
  }
  uint32_t below(uint32_t n) { return random_() % n; }

 private:
  void growFolder(const std::string& folder, int depth) {
    static const char* const kMatches[] = {"Unturned.exe", "Unturned.exe", "UNTURNED.EXE", "unturned.exe"};
    static const char* const kOthers[] = {"readme.txt", "Unturned.exe.bak", "Unturned.ex", "data.bin"};
    if (withMatches_ && below(5) == 0) addFile(folder + "\\" + kMatches[below(4)]);
    if (below(3) == 0) addFile(folder + "\\" + kOthers[below(4)]);
    if (depth == 4) return;
    static const char* const kFolders[] = {"Unturned", "Games", "steamapps", "common", "Backup", "게임", "🎮",
                                           "游戏", "Unturned.exe", "a", "zz", "Program Files"};
    constexpr uint32_t kFolderCount = sizeof kFolders / sizeof kFolders[0];
    const uint32_t count = below(depth == 0 ? 5 : 4);
    uint32_t used = 0;  // a bit per name: no name twice in one folder
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t pick = below(kFolderCount);
      if (used & (1u << pick)) continue;
      used |= 1u << pick;
      const std::string sub = folder + "\\" + kFolders[pick];
      if (!CreateDirectoryW(toWide(sub).c_str(), nullptr)) continue;
      made_.push_back(sub + "\\");
      growFolder(sub, depth + 1);
    }
  }
  // A name already taken by a folder (or a file by a folder's name) is passed over.
  void addFile(const std::string& path) {
    const runtime::FileHandle file = runtime::createAlways(path, GENERIC_WRITE, 0, FILE_ATTRIBUTE_NORMAL);
    if (file) made_.push_back(path);
  }

  std::mt19937 random_;
  bool withMatches_ = true;
  std::vector<std::string> made_;
};

TEST_F(Search, TheWalkFromTheFarEndEndsOnTheForwardWalksLastMatch) {
  const std::vector<std::vector<std::string>> kRootLists = {
      {"D:\\", "E:\\"}, {"B:\\", "D:", "E:\\"}, {"D:\\", "B:\\", "E:"}, {"D:\\", "E:\\", "B:"}, {"E:", "D:\\"}};
  constexpr int kTrees = 300;
  // What the table must hold, counted from the reference walk.
  int none = 0, severalDrives = 0, atARoot = 0, deep = 0, insideAnotherGame = 0, onB = 0, hiddenByABreak = 0;
  for (int tree = 0; tree < kTrees; ++tree) {
    clearDrive(L"D:\\");
    clearDrive(L"E:\\");
    TreeDraw draw(20261210u + static_cast<uint32_t>(tree));
    std::string made;
    std::vector<std::wstring> folders = {L"D:\\", L"E:\\"};
    for (const char* root : {"D:", "E:"}) {
      for (const std::string& path : draw.grow(root)) {
        made += "  " + path + "\n";
        if (path.back() == '\\') folders.push_back(toWide(path));
      }
    }
    const std::vector<std::string>& roots = kRootLists[draw.below(static_cast<uint32_t>(kRootLists.size()))];
    // Breaks drawn apart from the trees, so that the trees stay those of the seed: the
    // listing of the folder that holds the answer of the walk without breaks, and maybe of
    // one more folder (a drive root among them), breaks after 0 to 4 entries.
    std::mt19937 breakDraw(7000u + static_cast<uint32_t>(tree));
    std::map<std::wstring, listings::Break> breaks;
    if (breakDraw() % 4 == 0) {
      static const DWORD kErrors[] = {ERROR_UNEXP_NET_ERR, ERROR_NETNAME_DELETED, ERROR_FILE_CORRUPT};
      Reference whole;
      whole.walkRoots(roots);
      std::vector<std::wstring> broken;
      if (!whole.last.empty()) broken.push_back(whole.last.substr(0, whole.last.rfind(L'\\') + 1));
      if (broken.empty() || breakDraw() % 2 == 0) broken.push_back(folders[breakDraw() % folders.size()]);
      for (const std::wstring& folder : broken) breaks[folder] = {breakDraw() % 5, kErrors[breakDraw() % 3]};
    }
    const listings::Faults faults(breaks, {});
    Reference reference;
    reference.walkRoots(roots);
    const std::string expected = toUtf8(reference.last);

    gameExePath = "stale";
    searchFolders(roots, kGameExeName);
    std::string rootList;
    for (const std::string& root : roots) rootList += root + " ";
    std::string breakList;
    for (const auto& b : breaks) breakList += "  " + toUtf8(b.first) + " after " + std::to_string(b.second.entries) + "\n";
    ASSERT_EQ(gameExePath, expected.empty() ? "stale" : expected)
        << "tree " << tree << ", roots " << rootList << "\n" << made << "broken listings:\n" << breakList;
    Reference byListing;
    byListing.byListing = true;
    byListing.walkRoots(roots);
    hiddenByABreak += byListing.last != reference.last;

    none += expected.empty();
    std::string drives;
    for (const std::wstring& match : reference.all) {
      if (drives.find(static_cast<char>(match[0])) == std::string::npos) drives += static_cast<char>(match[0]);
    }
    severalDrives += drives.size() >= 2;
    atARoot += !expected.empty() && expected.find('\\', 3) == std::string::npos;
    deep += std::count(expected.begin(), expected.end(), '\\') >= 4;
    onB += !expected.empty() && expected[0] == 'B';
    for (const std::wstring& match : reference.all) {
      const std::wstring folder = match.substr(0, match.rfind(L'\\') + 1);
      if (match != reference.last && reference.last.compare(0, folder.size(), folder) == 0 &&
          reference.last.find(L'\\', folder.size()) != std::wstring::npos) {
        ++insideAnotherGame;
        break;
      }
    }
  }
  EXPECT_GE(none, 10);
  EXPECT_GE(severalDrives, 50);
  EXPECT_GE(atARoot, 10);
  EXPECT_GE(deep, 50);
  EXPECT_GE(insideAnotherGame, 20);
  EXPECT_GE(onB, 20);
  EXPECT_GE(hiddenByABreak, 20);  // trees where a walk that trusts a broken listing ends elsewhere
}

TEST_F(Search, NothingAnywhereLeavesThePathEmpty) {
  makeFolder("D:\\empty\\deep\\er");
  gameExePath = "stale";
  searchFolder("D:\\", kGameExeName);
  EXPECT_EQ(gameExePath, "stale");  // the walk alone never clears it
  findGameOnAllDrives();            // the search of all drives does, then finds B:'s
  EXPECT_EQ(gameExePath, "B:\\ok\\Unturned.exe");
}

}  // namespace
}  // namespace installer
