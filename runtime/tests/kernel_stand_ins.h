// Stand-ins for kernel32 functions of the test program, for answers that Wine does not give
// on demand: a read that fails on a damaged disk, a file system that refuses a create on a
// folder as access denied, and the refusal Windows documents for CREATE_ALWAYS on a hidden or
// system file (Wine 8 replaces such a file). The first object of a kind puts its stand-in in
// the test program's import address table in place of the kernel32 function, where the
// program's own code calls it; while an object lives, the stand-in gives its answer, and every
// other call goes through to kernel32 unchanged. One object of each kind at a time.
#pragma once

#include <windows.h>

#include <cstdint>

namespace testsupport {

// Puts standIn in the test program's import slot of kernel32's function for the rest of the
// run and gives the function it replaced, for a test's own layer over the system (listings
// that break, say). The program stops at once when it has no such import, as then no
// stand-in could be honest.
void* replaceKernelImport(const char* function, void* standIn);

// ReadFile without OVERLAPPED whose range, from the handle's file pointer on, takes in the
// byte at offset fails with error, whatever the file.
class FailingReads {
 public:
  FailingReads(uint64_t offset, DWORD error);
  ~FailingReads();
  FailingReads(const FailingReads&) = delete;
  FailingReads& operator=(const FailingReads&) = delete;
};

// CreateFileW that fails where a folder stands answers ERROR_ACCESS_DENIED, as a file system
// may answer a create on a folder instead of "already exists".
class FoldersRefuseCreatesAsAccessDenied {
 public:
  FoldersRefuseCreatesAsAccessDenied();
  ~FoldersRefuseCreatesAsAccessDenied();
  FoldersRefuseCreatesAsAccessDenied(const FoldersRefuseCreatesAsAccessDenied&) = delete;
  FoldersRefuseCreatesAsAccessDenied& operator=(const FoldersRefuseCreatesAsAccessDenied&) = delete;
};

// CreateFileW with CREATE_ALWAYS on an existing file that has the hidden or system attribute,
// given attributes without that one, fails with ERROR_ACCESS_DENIED and leaves the file as it
// was, as the documentation of CreateFile says Windows does.
class HiddenFilesRefuseCreateAlways {
 public:
  HiddenFilesRefuseCreateAlways();
  ~HiddenFilesRefuseCreateAlways();
  HiddenFilesRefuseCreateAlways(const HiddenFilesRefuseCreateAlways&) = delete;
  HiddenFilesRefuseCreateAlways& operator=(const HiddenFilesRefuseCreateAlways&) = delete;
};

}  // namespace testsupport
