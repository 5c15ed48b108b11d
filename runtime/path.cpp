/*
 * Answers path questions about UTF-8 text: which bytes separate, how long a root is, how many
 * UTF-16 units a path takes against the Windows limits, and what lies at a path. The limit checks
 * count the units that toWide produces, so they measure what a W function receives. The existence
 * checks call GetFileAttributesW or FindFirstFileW on the converted path.
 */
#include "runtime/path.h"

#include <windows.h>

#include "runtime/handles.h"

namespace runtime {

bool isPathSeparator(char c) {
  return c == '\\' || c == '/';
}

size_t lastPathSeparator(const Text& text) {
  return text.find_last_of("\\/");
}

bool hasTrailingBackslash(const Text& text) {
  return !text.empty() && text.back() == '\\';
}

void ensureTrailingBackslash(Text& text) {
  if (!hasTrailingBackslash(text)) text += '\\';
}

size_t rootPrefixLength(const Text& path) {
  if (path.size() >= 2 && isPathSeparator(path[0]) && isPathSeparator(path[1])) {
    int separators = 0;
    for (size_t i = 0; i < path.size(); ++i) {
      // The root of a UNC or "\\?\" path ends just after its fourth separator: in
      // "\\srv\share\a\b" the separators sit at 0, 1, 5 and 11, giving 12.
      if (isPathSeparator(path[i]) && ++separators == 4) return i + 1;
    }
    return path.size();
  }
  if (!path.empty() && isPathSeparator(path[0])) return 1;
  // A drive with no separator after it, as in "C:x", is drive-relative and yields 2.
  if (path.size() >= 2 && path[1] == ':') return (path.size() >= 3 && isPathSeparator(path[2])) ? 3 : 2;
  return 0;
}

size_t pathUnits(const Text& path) {
  return toWide(path).size();
}

bool fitsFilePath(const Text& path) {
  return pathUnits(path) < kFilePathLimit;
}

bool fitsFolderPath(const Text& path) {
  return pathUnits(path) < kFolderPathLimit;
}

bool pathExists(const Text& path, DWORD* error) {
  // The empty path never reaches GetFileAttributesW.
  if (!path.empty() && GetFileAttributesW(toWide(path).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  // GetLastError is read straight after the failed call, before another call can overwrite it.
  if (error != nullptr) *error = path.empty() ? ERROR_INVALID_NAME : GetLastError();
  return false;
}

bool isFolder(const Text& path) {
  const DWORD attributes = GetFileAttributesW(toWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isHiddenOrSystemFile(const Text& path) {
  const DWORD attributes = GetFileAttributesW(toWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
}

bool fileExists(const Text& path) {
  if (path.empty()) return false;
  WIN32_FIND_DATAW data;
  FindHandle search(FindFirstFileW(toWide(path).c_str(), &data));
  // The result is the handle's truth value alone; the found data is not used.
  return static_cast<bool>(search);
}

}  // namespace runtime
