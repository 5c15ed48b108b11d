// Label: an opaque child window that fills its area with its background colour and draws its
// caption like a transparent label.
#include "ui/control_kinds.h"
#include "ui/main_window.h"

namespace ui {
namespace {

constexpr int32_t kLabelPropertyCount = 29;

}  // namespace

Label::Label(const ControlLayout& row) : PaintedControl(ControlKind::Label, row.unitName, row.bindings, kLabelPropertyCount) {
  store(kLabelCaption, runtime::Text(row.caption));
  store(kLabelEffect, row.style.effect);
  store(kLabelBorderStyle, row.border.style);
  store(kLabelBorderWidth, row.border.width);
  store(kLabelBorderColour1, static_cast<int32_t>(row.border.colours[0]));
  store(kLabelBorderColour2, static_cast<int32_t>(row.border.colours[1]));
  store(kLabelBorderColour3, static_cast<int32_t>(row.border.colours[2]));
  store(kLabelFont, fontRecord(row.style.font));
  store(kLabelTextColour, static_cast<int32_t>(row.style.textColour));
  store(kLabelBackColour, static_cast<int32_t>(row.backColour));
  store(kLabelPicture, runtime::Text{});
  store(kLabelGradientColour1, static_cast<int32_t>(kDefaultColour));
  store(kLabelGradientColour2, static_cast<int32_t>(kDefaultColour));
  store(kLabelGradientColour3, static_cast<int32_t>(kDefaultColour));
  store(kLabelHorizontal, row.style.horizontal);
  store(kLabelWordWrap, int32_t{row.style.wordWrap});
  store(kLabelVertical, row.style.vertical);
  store(kLabelText27, runtime::Text{});
  store(kLabelText28, runtime::Text{});
  font_ = FittedFont(text(kLabelFont), runtime::toWide(text(kLabelCaption)));
}

bool Label::create(MainWindow& window, const ControlLayout& row) {
  return createChild(window, row, kLabelClass, 0, 0, row.caption);
}

// Converts the caption once, since both branches below need it. A caption change sets the window
// text and refits the font; fit's answer is ignored because the whole label is repainted anyway. A
// font change builds a new FittedFont from the new record and the current caption, so the fallback
// choice stays right for that text. Every other property only repaints.
void Label::apply(int32_t number) {
  const std::wstring caption = runtime::toWide(text(kLabelCaption));
  if (number == kLabelCaption) {
    SetWindowTextW(hwnd_, caption.c_str());
    font_.fit(caption);
  }
  if (number == kLabelFont) font_ = FittedFont(text(kLabelFont), caption);
  // Opaque: repainting the label itself is enough.
  InvalidateRect(hwnd_, nullptr, TRUE);
}

// WM_GETFONT is answered with the fitted font, the same one paint draws with, rather than the
// record's font.
HFONT Label::drawingFont() const { return font_.get(); }

// The whole client area is filled first, because PaintedControl answers WM_ERASEBKGND without
// erasing. Then the caption is drawn over it in the fitted font, using the five style properties.
void Label::paint(HDC dc) {
  RECT client{};
  GetClientRect(hwnd_, &client);
  fillRect(dc, client, resolveColour(static_cast<DWORD>(number(kLabelBackColour)), COLOR_BTNFACE));
  paintCaption(dc, font_.get(), kLabelCaption,
               {kLabelTextColour, kLabelEffect, kLabelHorizontal, kLabelVertical, kLabelWordWrap});
}

}  // namespace ui
