// The font a control draws its text with: one rule for every font the window makes.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"
#include "ui/gdi.h"

namespace ui {

// A font property: a complete 60-byte logical font record as a text; any other size (or an
// empty text) means the system's default GUI font.
// Its face name is code page 936 bytes on every system; the font is made from the LOGFONTW
// that wideFont converts it to.
runtime::Text fontRecord(const LOGFONTA* font);
bool wideFont(const runtime::Text& record, LOGFONTW& wide);

// The font made from a control's font record (the system's default GUI font where there is
// none) is kept wherever it has a glyph for every character of the control's text. Where it
// lacks one, the first of these that has them all is taken, each made from the same record
// (height, weight, italic, underline kept): with GB2312_CHARSET; then with the faces Microsoft
// YaHei UI, Microsoft YaHei, SimSun and NSimSun; then with each face the system lists for
// GB2312_CHARSET. Where none has them all, the record's font stays. Nothing fails: a font that
// cannot be made is passed over. The fonts tried are kept, so a new text costs only the checks;
// texts are checked when they change, never while painting.
class FittedFont {
 public:
  FittedFont() : FittedFont(runtime::Text{}, std::wstring_view{}) {}
  FittedFont(const runtime::Text& record, std::wstring_view text);
  FittedFont(FittedFont&&) noexcept = default;
  FittedFont& operator=(FittedFont&&) noexcept = default;

  // Chooses the font for a new text; true when the font to draw with changed.
  bool fit(std::wstring_view text);
  // The font to draw with; never nullptr.
  HFONT get() const { return chosen_; }

 private:
  HFONT choose(std::wstring_view text);
  HFONT fallback(size_t index);
  bool listFaces(HDC dc);

  LOGFONTW record_{};
  FontOwner recordOwned_;       // the record's font, unless it is the stock one
  HFONT recordFont_ = nullptr;  // the record's font
  std::vector<LOGFONTW> fallbacks_;
  std::vector<FontOwner> made_;  // the fonts of fallbacks_ made so far, by index
  bool listed_ = false;          // the faces listed for GB2312_CHARSET are among the fallbacks
  HFONT chosen_ = nullptr;
};

}  // namespace ui
