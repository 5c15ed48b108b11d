#include "ui/fitted_font.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cwchar>

namespace ui {
namespace {

// The Simplified-Chinese faces that Windows ships, tried by name after the record's own face.
constexpr const wchar_t* kChineseFaces[] = {L"Microsoft YaHei UI", L"Microsoft YaHei", L"SimSun", L"NSimSun"};

// The units of a text that are drawn as glyphs: not control characters (line breaks are laid
// out, not drawn), not surrogate halves (GetGlyphIndicesW maps single UTF-16 units only, so a
// character beyond the Basic Multilingual Plane cannot be asked about).
std::wstring drawnUnits(std::wstring_view text) {
  std::wstring units;
  units.reserve(text.size());
  for (wchar_t unit : text) {
    if (unit < 0x20 || (unit >= 0x7F && unit < 0xA0) || (unit >= 0xD800 && unit < 0xE000)) continue;
    units.push_back(unit);
  }
  return units;
}

bool hasEveryGlyph(HDC dc, HFONT font, const std::wstring& units) {
  SelectedObject selected(dc, font);
  std::vector<WORD> glyphs(units.size());
  // Looks at this font alone: the fonts that font linking would draw a missing character
  // with are never consulted, so a linked glyph counts as missing.
  const DWORD mapped = GetGlyphIndicesW(dc, units.data(), static_cast<int>(units.size()), glyphs.data(),
                                        GGI_MARK_NONEXISTING_GLYPHS);
  return mapped != GDI_ERROR && std::find(glyphs.begin(), glyphs.end(), WORD{0xFFFF}) == glyphs.end();
}

// The memory DC the glyphs are looked up in: made once, as making a DC costs far more than
// the lookup itself; nullptr when none can be made.
HDC lookupDc() {
  static MemoryDc dc;
  if (!dc) dc.reset(CreateCompatibleDC(nullptr));
  return dc.get();
}

LOGFONTW withChineseCharset(LOGFONTW font, const wchar_t* face) {
  font.lfCharSet = GB2312_CHARSET;
  if (face) {
    std::wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    font.lfFaceName[LF_FACESIZE - 1] = L'\0';
  }
  return font;
}

bool sameFace(const LOGFONTW& font, const wchar_t* face) { return lstrcmpiW(font.lfFaceName, face) == 0; }

int CALLBACK noteFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM faces) {
  auto& list = *reinterpret_cast<std::vector<std::wstring>*>(faces);
  // An '@' face is the vertical-writing form of a face: its glyphs stand rotated.
  if (font->lfFaceName[0] != L'@' && std::find(list.begin(), list.end(), font->lfFaceName) == list.end())
    list.emplace_back(font->lfFaceName);
  return 1;
}

}  // namespace

runtime::Text fontRecord(const LOGFONTA* font) {
  if (!font) return runtime::Text{};
  return runtime::Text(reinterpret_cast<const char*>(font), sizeof(LOGFONTA));
}

bool wideFont(const runtime::Text& record, LOGFONTW& wide) {
  static_assert(sizeof(LOGFONTA) == 60, "a logical font record has 60 bytes");
  if (record.size() != sizeof(LOGFONTA)) return false;
  LOGFONTA font;
  std::memcpy(&font, record.data(), sizeof(font));
  // The fields before the face name are the same in both forms (a LOGFONTW is 92 bytes: its
  // face name is 32 UTF-16 units).
  static_assert(offsetof(LOGFONTA, lfFaceName) == offsetof(LOGFONTW, lfFaceName), "same fields before the face");
  wide = LOGFONTW{};
  std::memcpy(&wide, &font, offsetof(LOGFONTA, lfFaceName));
  // The face name is code page 936 bytes, never the system's code page: converted as such.
  const int bytes = static_cast<int>(strnlen(font.lfFaceName, LF_FACESIZE - 1));
  const int units = bytes == 0 ? 0 : MultiByteToWideChar(936, 0, font.lfFaceName, bytes, wide.lfFaceName, LF_FACESIZE - 1);
  wide.lfFaceName[units > 0 ? units : 0] = L'\0';
  return true;
}

FittedFont::FittedFont(const runtime::Text& record, std::wstring_view text) {
  if (wideFont(record, record_)) recordOwned_.reset(CreateFontIndirectW(&record_));
  if (recordOwned_) {
    recordFont_ = recordOwned_.get();
  } else {
    recordFont_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    record_ = LOGFONTW{};
    GetObjectW(recordFont_, sizeof(record_), &record_);
  }
  // The font mapper weighs the character set above the face name: a record with
  // ANSI_CHARSET whose face is not installed gets a Latin face, so the record is tried with
  // GB2312_CHARSET before any other face.
  if (record_.lfCharSet != GB2312_CHARSET) fallbacks_.push_back(withChineseCharset(record_, nullptr));
  for (const wchar_t* face : kChineseFaces) {
    if (!sameFace(record_, face)) fallbacks_.push_back(withChineseCharset(record_, face));
  }
  chosen_ = choose(text);
}

bool FittedFont::fit(std::wstring_view text) {
  const HFONT before = chosen_;
  chosen_ = choose(text);
  return chosen_ != before;
}

HFONT FittedFont::choose(std::wstring_view text) {
  const std::wstring units = drawnUnits(text);
  if (units.empty()) return recordFont_;
  HDC dc = lookupDc();
  if (!dc) return recordFont_;
  if (hasEveryGlyph(dc, recordFont_, units)) return recordFont_;
  // The listed faces join the fallbacks the first time the named ones are all passed over.
  for (size_t i = 0; i < fallbacks_.size() || listFaces(dc); ++i) {
    HFONT font = fallback(i);
    if (font && hasEveryGlyph(dc, font, units)) return font;
  }
  return recordFont_;
}

HFONT FittedFont::fallback(size_t index) {
  if (made_.size() <= index) made_.resize(index + 1);
  if (!made_[index]) made_[index].reset(CreateFontIndirectW(&fallbacks_[index]));
  return made_[index].get();
}

// Adds every face the system lists for GB2312_CHARSET that is not a fallback yet; true when
// one was added. Listed once.
bool FittedFont::listFaces(HDC dc) {
  if (listed_) return false;
  listed_ = true;
  LOGFONTW query{};
  query.lfCharSet = GB2312_CHARSET;
  std::vector<std::wstring> faces;
  EnumFontFamiliesExW(dc, &query, &noteFace, reinterpret_cast<LPARAM>(&faces), 0);
  const size_t before = fallbacks_.size();
  for (const std::wstring& face : faces) {
    const bool tried = sameFace(record_, face.c_str()) ||
                       std::any_of(fallbacks_.begin(), fallbacks_.end(),
                                   [&](const LOGFONTW& font) { return sameFace(font, face.c_str()); });
    if (!tried) fallbacks_.push_back(withChineseCharset(record_, face.c_str()));
  }
  return fallbacks_.size() > before;
}

}  // namespace ui
