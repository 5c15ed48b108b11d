/*
 * Writes the embedded archives into a game folder, unpacks them, deletes them, and turns any
 * failure into a message for the user. installFromFoundGame and installFromTypedFolder pick the
 * folder and hand it to installInto. installInto runs installArchives, then either reportFailure
 * or finishRun. installArchives shares one FrameService across every write and unpack, and
 * registers an undo for session end over WrittenArchives, whose count is the write loop's own
 * counter. gameExePath, set by the search or by the typed folder, is the file finishRun offers to
 * launch.
 */
#include "installer/installation_run.h"

#include <cmath>
#include <cstdio>

#include "installer/controls.h"
#include "installer/globals.h"
#include "installer/procedures.h"
#include "installer/run_state.h"
#include "runtime/dialogs.h"
#include "runtime/events.h"
#include "runtime/files.h"
#include "runtime/path.h"
#include "runtime/program.h"
#include "runtime/shell.h"
#include "ui/properties.h"
#include "unzip/unzip_component.h"

namespace installer {
namespace {

constexpr const char* kNoticeTitle = "来自小岚的提示：";

// Rows 1, 2, 4, 3, 5 of the catalogue: the order of unpacking and deleting.
constexpr int kUnpackOrder[payload::kEmbeddedArchiveCount] = {0, 1, 3, 2, 4};

// Wraps the row's embedded bytes as the single buffer writeFile receives.
runtime::ByteView dataOf(const payload::EmbeddedArchive& archive) {
  return runtime::ByteView{archive.data->data(), archive.data->count};
}

// Every path that ends a run calls this before its message box, so the progress display is stopped
// first.
void stopProgress() {
  ui::setProperty(kProgressTimer, ui::kTimerInterval, 0);
}

// The status line switches to the failed text before the modal box, so the window shows the
// failure while the box is open.
void reportFailure(const InstallFailure& failure) {
  stopProgress();
  ui::setProperty(kStatusLine, ui::kTransLabelCaption, runtime::Text(kFailedText));
  runtime::messageBox(failureMessage(failure), MB_ICONERROR, runtime::Text(kNoticeTitle));
}

// What stood in the way of an archive file's open, by the open's error: a path too long, a
// folder of the archive's name, or a hidden or system file of that name. Both the latter are
// refused as access denied, as a missing permission is: only the attributes tell them apart.
unzip::FailureCause writeObstacle(const runtime::Text& path, DWORD error) {
  // The order matters: a long path is named whatever else holds. Only an access refusal is
  // examined further, and a folder is tested before the attributes, so a hidden folder still
  // counts as FolderInTheWay.
  if (error == ERROR_FILENAME_EXCED_RANGE) return unzip::FailureCause::PathTooLong;
  if (error != ERROR_ACCESS_DENIED) return unzip::FailureCause::None;
  if (runtime::isFolder(path)) return unzip::FailureCause::FolderInTheWay;
  if (runtime::isHiddenOrSystemFile(path)) return unzip::FailureCause::HiddenFileInTheWay;
  return unzip::FailureCause::None;
}

// The archive files a run has written so far, in table order.
struct WrittenArchives {
  // This is a reference to the caller's folder, so a WrittenArchives must not outlive it. count
  // holds how many leading table rows exist on disk.
  const runtime::Text& folder;
  int count = 0;

  // Deletes the first count archive files in table order and ignores any delete that fails.
  void deleteAll() const {
    for (int i = 0; i < count; ++i) runtime::deleteFile(folder + payload::embeddedArchives()[i].archiveFileName);
  }
};

}  // namespace

// 13 is the backslash plus the 12 bytes of Unturned.exe. For example, "E:\Unturned.exe" has 15
// bytes, so n is 2 and the result is "E:".
runtime::Text gameFolderOf(const runtime::Text& exePath) {
  const double n = static_cast<double>(runtime::textLength(exePath)) - 13.0;
  return runtime::leftText(exePath, static_cast<int32_t>(std::trunc(n)));
}

std::optional<InstallFailure> unpackArchive(const runtime::Text& folder, const payload::EmbeddedArchive& row,
                                            runtime::FrameService* frames) {
  const runtime::Text target = folder + row.targetFolderName;
  unzip::ExtractionFailure cause;
  const int32_t result = unzip::unzipArchive(ui::extractionOwner(kArchiveComponent),
                                             (folder + row.archiveFileName).c_str(), target.c_str(), &cause, frames);
  // A result of 1 is success; any other result leaves the reason in cause.
  if (result == 1) return std::nullopt;
  InstallFailure failure{&row, InstallStep::Unpack, target, cause.systemError,
                         cause.cause == unzip::FailureCause::DamagedArchive};
  // The obstacle and its path are kept only for the causes obstacleCause has text for. Any other
  // cause leaves None, so failureMessage falls back to the error code.
  if (!obstacleCause(cause.cause, cause.path).empty()) {
    failure.obstacle = cause.cause;
    failure.blocker = cause.path;
  }
  return failure;
}

InstallReport installArchives(const runtime::Text& folder) {
  const payload::EmbeddedArchive* rows = payload::embeddedArchives();
  InstallReport report;
  runtime::FrameService frames(runStillWanted);
  WrittenArchives archives{folder};
  // written aliases archives.count, so the session-end undo and deleteAll see exactly the files
  // written so far.
  int& written = archives.count;
  // Should the session end under the run, the archives go before the program does.
  const runtime::UndoOnSessionEnd undo([](void* context) { static_cast<WrittenArchives*>(context)->deleteAll(); },
                                       &archives);

  // When the run is abandoned, the loop ends with no failure; the check further down catches that
  // case.
  for (; written < payload::kEmbeddedArchiveCount && !runAbandoned(); ++written) {
    const payload::EmbeddedArchive& row = rows[written];
    const runtime::Text path = folder + row.archiveFileName;
    DWORD error = 0;
    bool opened = false;
    if (!runtime::writeFile(path, {dataOf(row)}, &error, &frames, &opened)) {
      report.failure = InstallFailure{&row, InstallStep::Write, path, error};
      // Only a file this run created or truncated is its own to delete; whatever stood in
      // the way of the open stays as it was.
      if (opened) {
        // The file was opened, so it may hold part of the data. Counting it makes deleteAll remove
        // it too.
        ++written;
        break;
      }
      // Here written is not increased, so the file that blocked the open is never deleted.
      const unzip::FailureCause obstacle = writeObstacle(path, error);
      if (obstacle != unzip::FailureCause::None) {
        report.failure->obstacle = obstacle;
        report.failure->blocker = path;
      }
      break;
    }
  }

  // Unpacking starts only after all five files are written, in the order Translations, Extras,
  // Maps, Localization, Bundles.
  if (!report.failure) {
    for (int index : kUnpackOrder) {
      if (runAbandoned()) break;
      report.failure = unpackArchive(folder, rows[index], &frames);
      if (report.failure) break;
    }
  }

  // Only the archive files go; folders already unpacked stay in place.
  if (report.failure || runAbandoned()) {
    // Nothing of the failed run stays behind but what was unpacked.
    archives.deleteAll();
    return report;
  }
  for (int index : kUnpackOrder) {
    const runtime::Text path = folder + rows[index].archiveFileName;
    // After a complete unpack, a delete that fails is listed for the user instead of failing the
    // run.
    if (!runtime::deleteFile(path)) report.undeleted.push_back(path);
  }
  return report;
}

const char kDamagedArchiveCause[] = "可能的原因：程序中的汉化文件已损坏或无法读取。请重新下载本程序后再试。";

// Error codes are grouped by the likely cause they share. Any code not listed gets a general text
// with the number appended.
runtime::Text failureCause(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED:
      return "可能的原因：没有写入游戏目录的权限。请以管理员身份运行本程序后再试。";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return "可能的原因：文件正被其他程序占用（例如游戏正在运行）。请关闭游戏后再试。";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_BAD_NETPATH:
    case ERROR_DIRECTORY:
      return "可能的原因：游戏目录不存在。请确认填写的游戏目录正确。";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "可能的原因：磁盘空间不足。请清理磁盘后再试。";
    case ERROR_FILENAME_EXCED_RANGE:
      return "可能的原因：路径太长，超出了 Windows 允许的长度。请把游戏移到路径较短的文件夹后再试。";
    default: {
      char text[200];
      std::snprintf(text, sizeof text,
                    "可能的原因：没有写入权限（请以管理员身份运行）、游戏目录不存在或磁盘已满。（错误代码：%lu）",
                    static_cast<unsigned long>(error));
      return text;
    }
  }
}

runtime::Text obstacleCause(unzip::FailureCause obstacle, const runtime::Text& blocker) {
  switch (obstacle) {
    case unzip::FailureCause::FileInTheWay:
      return runtime::joinText("可能的原因：游戏目录中有一个文件与要建立的文件夹同名：\r\n", blocker,
                               "\r\n请移走或删除这个文件后再试。");
    case unzip::FailureCause::FolderInTheWay:
      return runtime::joinText("可能的原因：游戏目录中有一个文件夹与要写入的文件同名：\r\n", blocker,
                               "\r\n请移走或删除这个文件夹后再试。");
    case unzip::FailureCause::HiddenFileInTheWay:
      return runtime::joinText("可能的原因：游戏目录中有一个同名的隐藏文件或系统文件，本程序不会覆盖它：\r\n", blocker,
                               "\r\n请移走或删除这个文件后再试（资源管理器默认不显示隐藏文件和系统文件）。");
    case unzip::FailureCause::PathTooLong:
      return runtime::joinText("可能的原因：路径太长，超出了 Windows 允许的长度：\r\n", blocker,
                               "\r\n请把游戏移到路径较短的文件夹后再试。");
    // An empty text means "no obstacle", and unpackArchive and failureMessage both rely on that.
    default:
      return runtime::Text();
  }
}

runtime::Text failureMessage(const InstallFailure& failure) {
  // For example, "\Translations.zip" becomes "Translations.zip".
  const char* archive = failure.archive->archiveFileName + 1;  // without its backslash
  runtime::Text what = failure.step == InstallStep::Write
                           ? runtime::joinText("未能写入汉化文件“", archive, "”：\r\n", failure.path)
                           : runtime::joinText("未能将“", archive, "”解压到：\r\n", failure.path);
  const runtime::Text obstacle = obstacleCause(failure.obstacle, failure.blocker);
  // Causes take precedence in this order: damaged data, then a named obstacle, then the system
  // error code.
  const runtime::Text cause = failure.damagedArchive ? runtime::Text(kDamagedArchiveCause)
                              : !obstacle.empty()    ? obstacle
                                                     : failureCause(failure.error);
  return runtime::joinText("汉化失败！\r\n\r\n", what, "\r\n\r\n", cause);
}

void installInto(const runtime::Text& folder) {
  const InstallReport report = installArchives(folder);
  // A closed window gets no message.
  if (runAbandoned()) return;
  if (report.failure) {
    reportFailure(*report.failure);
    return;
  }
  finishRun(report);
}

void installFromFoundGame() {
  // An empty path means the drive search found no usable match.
  if (gameExePath.empty()) {
    // Nothing was found: nothing is written, and the quick way is suggested.
    stopProgress();
    ui::setProperty(kStatusLine, ui::kTransLabelCaption, runtime::Text(kIdleText));
    runtime::messageBox("未能在本机的磁盘上找到游戏（Unturned.exe）。\r\n\r\n"
                        "请在“游戏目录：”中填写游戏所在的文件夹，然后点击“快速汉化”。",
                        MB_ICONERROR, runtime::Text(kNoticeTitle));
    return;
  }
  installInto(gameFolderOf(gameExePath));
}

void installFromTypedFolder() {
  // A second request while a run is active is ignored without a message.
  if (RunGuard::inProgress()) return;
  RunGuard run;
  const runtime::Text folder = ui::getText(kFolderBox, ui::kEditBoxContent);
  const runtime::Text lowerCaseExe = folder + "\\" + "unturned.exe";
  // Prefers the all-lowercase name when that file exists, otherwise the capitalised name. This is
  // set even when the folder is rejected below.
  gameExePath = runtime::fileExists(lowerCaseExe) ? lowerCaseExe : folder + "\\" + "Unturned.exe";
  // The folder must end in one of two spellings. For example, "D:\Games\Unturned" passes, while
  // "D:\Games\UNTURNED" or a trailing backslash fails.
  const runtime::Text ending = runtime::rightText(folder, 8);
  if (runtime::compareText(ending, "unturned") != 0 && runtime::compareText(ending, "Unturned") != 0) {
    runtime::messageBox("请输入正确的游戏目录！", MB_ICONERROR, runtime::Text(kNoticeTitle));
    return;
  }
  installInto(folder);
}

void finishRun(const InstallReport& report) {
  stopProgress();
  ui::setProperty(kStatusLine, ui::kTransLabelCaption, runtime::Text(kCompleteText));
  runtime::delay(500);
  // The window may be closed during the pause, so the run checks again before showing any
  // dialogue.
  if (runAbandoned()) return;
  if (!report.undeleted.empty()) {
    runtime::Text list;
    for (const runtime::Text& path : report.undeleted) list += "\r\n" + path;
    runtime::messageBox("汉化文件已全部解压，但以下临时文件未能删除，可以手动删除：" + list, MB_ICONWARNING,
                        runtime::Text(kNoticeTitle));
  }
  runtime::messageBox("汉化已完成！感谢为您服务~", 0, runtime::Text("来自青岚的提示:"));
  const runtime::MessageBoxResult answer =
      runtime::messageBox("是否需要现在上线体验？", MB_YESNO, runtime::Text("———小岚的询问："));
  // Launches the executable the run installed beside.
  if (answer == runtime::kResultYes) runtime::shellExecute(std::nullopt, gameExePath);
  runtime::messageBox("祝您游戏愉快~身体健康！生活快乐！！！", 0, runtime::Text("祝福："));
  // Closing the main window is the last step of a successful run.
  if (HWND window = ui::mainWindow()) runtime::destroyWindow(window);
}

}  // namespace installer
