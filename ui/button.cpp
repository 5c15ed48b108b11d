// Button: a standard push button in the system's visual style; a click raises event 0.
#include <string>

#include "ui/control_kinds.h"
#include "ui/main_window.h"

namespace ui {
namespace {

constexpr int32_t kButtonPropertyCount = 14;

}  // namespace

// The caption and font are stored before font_ is built, because FittedFont reads both back
// through text().
Button::Button(const ControlLayout& row) : Control(ControlKind::Button, row.unitName, row.bindings, kButtonPropertyCount) {
  store(kButtonPicture, runtime::Text{});
  store(kButtonDefault, 0);
  store(kButtonCaption, runtime::Text(row.caption));
  store(kButtonHorizontal, row.style.horizontal);
  store(kButtonVertical, row.style.vertical);
  store(kButtonFont, fontRecord(row.style.font));
  font_ = FittedFont(text(kButtonFont), runtime::toWide(text(kButtonCaption)));
}

// The default flag picks the button type, and any alignment other than left or right (or top or
// bottom) centers. For example, default 1 with kAlignLeft gives BS_MULTILINE | BS_DEFPUSHBUTTON |
// BS_LEFT | BS_VCENTER.
DWORD Button::style() const {
  DWORD style = BS_MULTILINE | (number(kButtonDefault) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
  const int32_t horizontal = number(kButtonHorizontal);
  const int32_t vertical = number(kButtonVertical);
  style |= horizontal == kAlignLeft ? BS_LEFT : horizontal == kAlignRight ? BS_RIGHT : BS_CENTER;
  style |= vertical == kAlignTop ? BS_TOP : vertical == kAlignBottom ? BS_BOTTOM : BS_VCENTER;
  return style;
}

bool Button::create(MainWindow& window, const ControlLayout& row) {
  if (!createChild(window, row, "BUTTON", style(), 0, row.caption)) return false;
  subclass();
  // WM_SETFONT only lends the font handle to the window, so font_ must outlive the button; FALSE
  // asks for no redraw.
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  return true;
}

void Button::command(WORD code) {
  if (code == BN_CLICKED) raise(kClicked);
}

void Button::apply(int32_t number) {
  switch (number) {
    case kButtonCaption: {
      const std::wstring caption = runtime::toWide(text(kButtonCaption));
      SetWindowTextW(hwnd_, caption.c_str());
      // The font is sent again, with a redraw, only when fit returns true.
      if (font_.fit(caption)) SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
      break;
    }
    case kButtonFont: {
      // The button is handed the new font before the old one is deleted.
      FittedFont font(text(kButtonFont), runtime::toWide(text(kButtonCaption)));
      SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
      font_ = std::move(font);
      break;
    }
    case kButtonDefault:
    case kButtonHorizontal:
    case kButtonVertical: {
      // BM_SETSTYLE replaces only the low word of the style (the button type).
      const DWORD full = (static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)) & ~0xFFFFu) | (style() & 0xFFFFu);
      SetWindowLongW(hwnd_, GWL_STYLE, static_cast<LONG>(full));
      SendMessageW(hwnd_, BM_SETSTYLE, style() & 0xFFFFu, TRUE);
      // Erasing the background makes the button redraw its text at the new alignment.
      InvalidateRect(hwnd_, nullptr, TRUE);
      break;
    }
    default:  // the picture is stored only
      break;
  }
}

}  // namespace ui
