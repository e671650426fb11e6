#include "exchange/xlsx_export.h"

#include <xlsxwriter.h>

#include <map>
#include <tuple>

namespace xls {

namespace {

lxw_color_t Rgb(TColor c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

struct StyleKey {
  bool automaticFont; TColor font; bool bold; double size; bool fill; TColor fillRgb;
  bool border; TColor borderRgb; bool centred; bool wrap;
  auto Tie() const {
    return std::tie(automaticFont, font, bold, size, fill, fillRgb, border, borderRgb, centred, wrap);
  }
  bool operator<(const StyleKey& o) const { return Tie() < o.Tie(); }
};

StyleKey KeyOf(const CellStyle& s) {
  return {s.FontSlot == 0, s.FontRgb & 0xFFFFFF, s.Bold, s.FontSize, s.FillSlot > 0, s.FillRgb & 0xFFFFFF,
          s.BorderSlot > 0, s.BorderRgb & 0xFFFFFF, s.Centred, s.Wrap};
}

}  // namespace

bool SaveWorkbookXlsx(const Workbook& wb, const std::string& path, std::string* error) {
  lxw_workbook* book = workbook_new(path.c_str());
  if (!book) {
    if (error) *error = "cannot create the workbook";
    return false;
  }
  std::map<StyleKey, lxw_format*> formats;
  auto formatOf = [&](const CellStyle& s) -> lxw_format* {
    const StyleKey k = KeyOf(s);
    auto it = formats.find(k);
    if (it != formats.end()) return it->second;
    lxw_format* f = workbook_add_format(book);
    format_set_font_name(f, "Arial");
    format_set_font_size(f, s.FontSize);
    if (!k.automaticFont) format_set_font_color(f, Rgb(k.font));
    if (s.Bold) format_set_bold(f);
    if (k.fill) {
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_bg_color(f, Rgb(k.fillRgb));
    }
    if (k.border) {
      format_set_border(f, LXW_BORDER_THIN);
      format_set_border_color(f, Rgb(k.borderRgb));
    }
    if (s.Centred) {
      format_set_align(f, LXW_ALIGN_CENTER);
      format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    }
    if (s.Wrap) format_set_text_wrap(f);
    formats.emplace(k, f);
    return f;
  };

  for (const Sheet& sh : wb.sheets) {
    lxw_worksheet* ws = workbook_add_worksheet(book, sh.name.empty() ? nullptr : sh.name.c_str());
    if (!ws) {
      workbook_close(book);
      if (error) *error = "the sheet name is not accepted";
      return false;
    }
    // Rows as high as in the .xls, not the 15 points of the .xlsx default font.
    worksheet_set_default_row(ws, kDefaultRowHeight, LXW_FALSE);
    worksheet_set_paper(ws, static_cast<uint8_t>(sh.page.PaperSize));
    if (sh.page.Landscape) worksheet_set_landscape(ws); else worksheet_set_portrait(ws);
    worksheet_set_margins(ws, sh.page.LeftMargin, sh.page.RightMargin, sh.page.TopMargin, sh.page.BottomMargin);
    for (const auto& [col, w] : sh.colWidths)
      if (col >= 0 && col < LXW_COL_MAX) worksheet_set_column(ws, col, col, w, nullptr);
    for (const auto& [row, h] : sh.rowHeights)
      if (row >= 0 && row < static_cast<int>(LXW_ROW_MAX)) worksheet_set_row(ws, row, h, nullptr);
    // Merges first: they write blanks over their range; the cells below then set each one.
    for (const Merge& m : sh.merges) {
      const Cell* tl = sh.Find(m.row0, m.col0);
      worksheet_merge_range(ws, m.row0, m.col0, m.row1, m.col1, "", tl ? formatOf(tl->style) : nullptr);
    }
    const CellStyle plain;
    for (const auto& [rc, cell] : sh.cells) {
      const auto [r, c] = rc;
      if (r < 0 || c < 0 || c >= LXW_COL_MAX || r >= static_cast<int>(LXW_ROW_MAX)) continue;
      lxw_format* f = cell.style == plain ? nullptr : formatOf(cell.style);
      if (cell.kind == Cell::Kind::Number) worksheet_write_number(ws, r, c, cell.number, f);
      else if (cell.kind == Cell::Kind::Text && !cell.text.empty()) worksheet_write_string(ws, r, c, cell.text.c_str(), f);
      else if (f) worksheet_write_blank(ws, r, c, f);
    }
    for (const Picture& p : sh.pictures) {
      lxw_image_options opt = {};
      opt.x_scale = 1;
      opt.y_scale = 1;
      opt.object_position = LXW_OBJECT_MOVE_AND_SIZE;
      worksheet_insert_image_buffer_opt(ws, p.row, p.col, reinterpret_cast<const unsigned char*>(p.jpeg.data()),
                                        p.jpeg.size(), &opt);
    }
  }
  const lxw_error err = workbook_close(book);
  if (err != LXW_NO_ERROR) {
    if (error) *error = lxw_strerror(err);
    return false;
  }
  return true;
}

}  // namespace xls
