// Building the window from the layout: styles, size and place, controls, icon, start-up events.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/events.h"
#include "runtime/text.h"
#include "ui/main_window.h"
#include "ui/tests/recording_procedures.h"
#include "ui/tests/window_fixture.h"

namespace ui::testing {
namespace {

// Notes each window event together with whether the window was visible at the time.
std::vector<std::pair<int32_t, bool>>& startup() {
  static std::vector<std::pair<int32_t, bool>> noted;
  return noted;
}
std::optional<int32_t> noteStartup(const EventNotice& notice) {
  startup().emplace_back(notice.event, IsWindowVisible(notice.window) != FALSE);
  return std::nullopt;
}

TEST(WindowBuildTest, StartupEventsRunBeforeTheWindowIsShown) {
  WindowLayout layout = kMainWindowLayout;
  for (int32_t event : {kWindowCreated, kWindowMoved, kWindowResized}) bindEvent(layout, kMainWindowUnit, event, &noteStartup);
  bindEvent(layout, "按钮1", kFocusGained, &noteStartup);
  startup().clear();
  ASSERT_TRUE(openTestWindow(layout));
  runtime::delay(100);
  // The focus event comes once the window is shown and active, on the first tab stop.
  const std::vector<std::pair<int32_t, bool>> expected = {
      {kWindowCreated, false}, {kWindowMoved, false}, {kWindowResized, false}, {kFocusGained, true}};
  EXPECT_EQ(startup(), expected);
  EXPECT_TRUE(IsWindowVisible(mainWindow()));
  DestroyWindow(mainWindow());
}

class WindowBuild : public WindowTest {};

TEST_F(WindowBuild, TheFrameIsFixedWithSunkenClientEdgeAndMinimizeBoxOnly) {
  const LONG style = GetWindowLongW(mainWindow(), GWL_STYLE);
  const LONG exStyle = GetWindowLongW(mainWindow(), GWL_EXSTYLE);
  struct Row {
    const char* name;
    LONG bits;
    bool set;
  };
  const Row rows[] = {
      {"title bar", WS_CAPTION, true},       {"system menu", WS_SYSMENU, true},
      {"minimize box", WS_MINIMIZEBOX, true}, {"maximize box", WS_MAXIMIZEBOX, false},
      {"resizable", WS_THICKFRAME, false},    {"clip children", WS_CLIPCHILDREN, true},
      {"child", WS_CHILD, false},
  };
  for (const Row& row : rows) EXPECT_EQ((style & row.bits) == row.bits, row.set) << row.name;
  EXPECT_TRUE(exStyle & WS_EX_CLIENTEDGE);
  EXPECT_FALSE(exStyle & WS_EX_TOPMOST);
}

// The characters of `text` that `font` has no glyph for. Control characters (the line breaks
// of a multi-line caption) are laid out, never drawn as glyphs, and are not asked about.
std::wstring missingGlyphs(HFONT font, const std::wstring& text) {
  std::wstring asked;
  for (wchar_t c : text)
    if (c >= 0x20) asked.push_back(c);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, font);
  std::vector<WORD> glyphs(asked.size());
  const DWORD done =
      GetGlyphIndicesW(dc, asked.c_str(), static_cast<int>(asked.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
  SelectObject(dc, previous);
  DeleteDC(dc);
  if (done == GDI_ERROR) return asked;
  std::wstring missing;
  for (size_t i = 0; i < asked.size(); ++i)
    if (glyphs[i] == 0xFFFF) missing.push_back(asked[i]);
  return missing;
}

// Pastes `text` from the clipboard into the edit box, over all it holds, as a user would.
void paste(HWND edit, const std::wstring& text) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  ASSERT_NE(memory, nullptr);
  std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(memory);
  ASSERT_TRUE(OpenClipboard(mainWindow()));
  EmptyClipboard();
  if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
  CloseClipboard();
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  SendMessageW(edit, WM_PASTE, 0, 0);
}

// The texts the window shows, read as the user sees them (the A function would convert back
// through the same code page and hide a wrong text), each drawn in a font (WM_GETFONT) with a
// glyph for every character, on every code page: not left to the font mapper or to font linking.
// The title bar is drawn in the system's caption font, not in one of ours. The rows with a
// folder paste it into the edit box first.
TEST_F(WindowBuild, EveryTextShowsInAFontWithItsGlyphs) {
  struct Row {
    const char* unit;
    const wchar_t* text;
    bool pasted = false;
  } rows[] = {
      {kMainWindowUnit, L"QX一键汉化"},
      {"按钮1", L"一键汉化"},
      {"按钮2", L"快速汉化"},
      {"标签1", L"QX汉化组 出品 · 免费分享，仅供学习交流 · 欢迎反馈"},
      {"标签2", L" Version 2.0"},
      {"标签3", L"过程可能会卡顿，请耐心等待~"},
      {"透明标签1", L"初始化完成！可以开始汉化~"},
      {"透明标签2", L"小提示："},
      {"透明标签3", L"小提示：一键汉化不需要设置"},
      {"透明标签4", L"快速汉化设置"},
      {"透明标签5", L"游戏目录："},
      {"透明标签6", L"什么是游戏目录？不知道？"},
      {"透明标签7", L"小提示：\r\n①一键汉化属于懒人操作耗时长\r\n②快速汉化需要设置游戏目录（快速汉化）"},
      {"编辑框1", L"D:\\游戏\\Unturned", true},
      {"编辑框1", L"E:\\게임\\Unturned", true},
  };
  for (const Row& row : rows) {
    const bool window = std::strcmp(row.unit, kMainWindowUnit) == 0;
    HWND hwnd = window ? mainWindow() : controlWindow(row.unit);
    if (row.pasted) paste(hwnd, row.text);
    std::wstring shown(256, L'\0');
    shown.resize(static_cast<size_t>(GetWindowTextW(hwnd, shown.data(), 256)));
    EXPECT_EQ(shown, row.text) << row.unit;
    if (window) continue;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr) << row.unit;
    EXPECT_EQ(runtime::toUtf8(missingGlyphs(font, row.text)), "") << row.unit << " lacks these glyphs";
  }
}

TEST_F(WindowBuild, TheWindowIsCentredWithItsOuterSize) {
  RECT outer{};
  GetWindowRect(mainWindow(), &outer);
  EXPECT_EQ(outer.right - outer.left, 780);
  EXPECT_EQ(outer.bottom - outer.top, 514);
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - 780) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - 514) / 2);
}

TEST_F(WindowBuild, ControlsFollowTheirFlags) {
  for (const ControlLayout& row : kMainWindowLayout.controls) {
    HWND hwnd = controlWindow(row.unitName);
    ASSERT_NE(hwnd, nullptr) << row.unitName;
    EXPECT_EQ(GetParent(hwnd), mainWindow()) << row.unitName;
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    EXPECT_EQ((style & WS_VISIBLE) != 0, (row.flags & kVisible) != 0) << row.unitName;
    EXPECT_EQ((style & WS_TABSTOP) != 0, (row.flags & kTabStop) != 0) << row.unitName;
    EXPECT_EQ((style & WS_DISABLED) != 0, (row.flags & kDisabled) != 0) << row.unitName;
  }
  const LONG transparent = GetWindowLongW(controlWindow("透明标签1"), GWL_EXSTYLE);
  EXPECT_TRUE(transparent & WS_EX_TRANSPARENT);
  const LONG edit = GetWindowLongW(controlWindow("编辑框1"), GWL_STYLE);
  EXPECT_TRUE(edit & ES_AUTOHSCROLL);
  EXPECT_FALSE(edit & (WS_BORDER | ES_MULTILINE | ES_PASSWORD | ES_READONLY | WS_HSCROLL | WS_VSCROLL));
}

TEST_F(WindowBuild, TheIconIsSetLargeAndSmall) {
  for (WPARAM which : {ICON_BIG, ICON_SMALL}) {
    HICON icon = reinterpret_cast<HICON>(SendMessageW(mainWindow(), WM_GETICON, which, 0));
    EXPECT_NE(icon, nullptr) << which;
  }
}

TEST_F(WindowBuild, TheFocusStartsOnTheFirstTabStop) {
  EXPECT_EQ(GetFocus(), controlWindow("按钮1"));
}

TEST(WindowStylesTest, FrameStylesMapToNativeStyles) {
  struct Row {
    int32_t frame;
    DWORD styleOn, styleOff, exOn;
  };
  const Row rows[] = {
      {kNoFrame, WS_POPUP, WS_CAPTION | WS_THICKFRAME, 0},
      {kResizableFrame, WS_THICKFRAME | WS_CAPTION, 0, 0},
      {kFixedFrame, WS_CAPTION, WS_THICKFRAME, 0},
      {kResizableToolFrame, WS_THICKFRAME, 0, WS_EX_TOOLWINDOW},
      {kToolFrame, WS_CAPTION, WS_THICKFRAME, WS_EX_TOOLWINDOW},
      {kResizableSunkenFrame, WS_THICKFRAME, 0, WS_EX_CLIENTEDGE},
      {kFixedSunkenFrame, WS_CAPTION | WS_SYSMENU, WS_THICKFRAME, WS_EX_CLIENTEDGE},
  };
  for (const Row& row : rows) {
    WindowSettings settings = kMainWindowLayout.window;
    settings.frame = row.frame;
    const WindowStyles styles = windowStyles(settings);
    EXPECT_EQ(styles.style & row.styleOn, row.styleOn) << row.frame;
    EXPECT_EQ(styles.style & row.styleOff, 0u) << row.frame;
    EXPECT_EQ(styles.exStyle & row.exOn, row.exOn) << row.frame;
  }
  // Without a title and a close box there is no title bar, only the thin border.
  WindowSettings bare = kMainWindowLayout.window;
  bare.frame = kResizableFrame;
  bare.title = "";
  bare.closeBox = false;
  EXPECT_EQ(windowStyles(bare).style & WS_CAPTION, static_cast<DWORD>(WS_BORDER));
  EXPECT_EQ(windowStyles(bare).style & WS_SYSMENU, 0u);
}

}  // namespace
}  // namespace ui::testing
