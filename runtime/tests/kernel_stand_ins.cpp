#include "runtime/tests/kernel_stand_ins.h"

#include <cstdlib>

namespace testsupport {
namespace {

// The test program's import address table slot that holds kernel32's function: every import
// descriptor's slot whose bound address is the one kernel32 exports under that name (the
// loader and GetProcAddress resolve the name alike). Null when the program does not import it.
void** importSlotOf(const char* function) {
  // GetProcAddress may give null when kernel32 has no such export; that case is turned into null
  // at the check below, after the headers are located.
  const void* wanted = reinterpret_cast<const void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), function));
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (wanted == nullptr || imports.VirtualAddress == 0) return nullptr;
  for (auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       import->Name != 0; ++import) {
    // Each descriptor's FirstThunk list holds bound addresses and ends at a null slot; the first
    // slot holding kernel32's address wins.
    for (auto** slot = reinterpret_cast<void**>(base + import->FirstThunk); *slot != nullptr; ++slot) {
      if (*slot == wanted) return slot;
    }
  }
  return nullptr;
}

}  // namespace

void* replaceKernelImport(const char* function, void* standIn) {
  void** slot = importSlotOf(function);
  if (slot == nullptr) std::abort();
  DWORD protection = 0;
  // The old protection is saved in protection so the second call can restore it once the pointer
  // is written.
  VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
  // This is the bound kernel32 address, the one compared against wanted.
  void* real = *slot;
  *slot = standIn;
  VirtualProtect(slot, sizeof *slot, protection, &protection);
  return real;
}

namespace {

using ReadFileFunction = BOOL(WINAPI*)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);
using CreateFileWFunction = HANDLE(WINAPI*)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);

ReadFileFunction realReadFile = nullptr;
bool readsFail = false;
uint64_t failingByte = 0;
DWORD readError = 0;

BOOL WINAPI readFileStandIn(HANDLE file, LPVOID buffer, DWORD size, LPDWORD got, LPOVERLAPPED overlapped) {
  LARGE_INTEGER at{};
  // Only synchronous reads are judged, and only when the file pointer can be read; a zero move
  // with FILE_CURRENT reports the position without changing it.
  if (readsFail && overlapped == nullptr && SetFilePointerEx(file, LARGE_INTEGER{}, &at, FILE_CURRENT)) {
    const uint64_t start = static_cast<uint64_t>(at.QuadPart);
    // Written as a difference so that start + size cannot overflow. With start 4096 and size 4096,
    // failingByte 5000 gives 904, which is below 4096, so the read fails; failingByte 8192 gives
    // 4096 and the read goes through.
    if (start <= failingByte && failingByte - start < size) {
      // The buffer and the file pointer are left untouched, as for a read that read nothing.
      if (got != nullptr) *got = 0;
      SetLastError(readError);
      return FALSE;
    }
  }
  return realReadFile(file, buffer, size, got, overlapped);
}

CreateFileWFunction realCreateFileW = nullptr;
bool foldersRefuseCreates = false;
bool hiddenFilesRefuseCreateAlways = false;

bool isFolderAt(LPCWSTR path) {
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

HANDLE WINAPI createFileWStandIn(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                 DWORD disposition, DWORD flags, HANDLE templateFile) {
  if (hiddenFilesRefuseCreateAlways && disposition == CREATE_ALWAYS) {
    const DWORD existing = GetFileAttributesW(path);
    const DWORD marks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        (existing & marks & ~flags) != 0) {
      SetLastError(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
  }
  HANDLE file = realCreateFileW(path, access, share, security, disposition, flags, templateFile);
  if (file == INVALID_HANDLE_VALUE && foldersRefuseCreates) {
    const DWORD error = GetLastError();
    // isFolderAt's own GetFileAttributesW may overwrite the last error, so the saved error is put
    // back when no folder is there.
    SetLastError(isFolderAt(path) ? ERROR_ACCESS_DENIED : error);
  }
  return file;
}

// Each stand-in is put in place at its first use and stays; it passes every call through
// while no object asks for its answer.
void useReadFileStandIn() {
  // The null check keeps this to one install: a second replaceKernelImport would find no slot
  // bound to kernel32 any more and abort.
  if (realReadFile == nullptr) {
    realReadFile = reinterpret_cast<ReadFileFunction>(replaceKernelImport("ReadFile", reinterpret_cast<void*>(readFileStandIn)));
  }
}
void useCreateFileWStandIn() {
  if (realCreateFileW == nullptr) {
    realCreateFileW =
        reinterpret_cast<CreateFileWFunction>(replaceKernelImport("CreateFileW", reinterpret_cast<void*>(createFileWStandIn)));
  }
}

}  // namespace

FailingReads::FailingReads(uint64_t offset, DWORD error) {
  useReadFileStandIn();
  failingByte = offset;
  readError = error;
  readsFail = true;
}
FailingReads::~FailingReads() { readsFail = false; }

FoldersRefuseCreatesAsAccessDenied::FoldersRefuseCreatesAsAccessDenied() {
  useCreateFileWStandIn();
  foldersRefuseCreates = true;
}
FoldersRefuseCreatesAsAccessDenied::~FoldersRefuseCreatesAsAccessDenied() { foldersRefuseCreates = false; }

HiddenFilesRefuseCreateAlways::HiddenFilesRefuseCreateAlways() {
  useCreateFileWStandIn();
  hiddenFilesRefuseCreateAlways = true;
}
HiddenFilesRefuseCreateAlways::~HiddenFilesRefuseCreateAlways() { hiddenFilesRefuseCreateAlways = false; }

}  // namespace testsupport
