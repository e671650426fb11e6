#include "exchange/gui/xls_width_height.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <cmath>

namespace {
int gPixelsPerInch = -1;
int gWidthA = -1;
}  // namespace

TXLSWidthHeight::TXLSWidthHeight() { GetWidthA(); }

int TXLSWidthHeight::GetPixelsPerInch() {
  if (gPixelsPerInch == -1) {
    int dpi = 96;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const int v = static_cast<int>(std::lround(s->logicalDotsPerInchY()));
        if (v > 0) dpi = v;
      }
    }
    gPixelsPerInch = dpi;
  }
  return gPixelsPerInch;
}

int TXLSWidthHeight::GetWidthA() {
  if (gWidthA == -1) {
    const int w = GetTextWidth(QStringLiteral("09"), QStringLiteral("Arial"), 10.0, false, false, 30, 0);
    gWidthA = w > 0 ? static_cast<int>(roundHalfEven(static_cast<long double>(w) / 2)) : 7;
  }
  return gWidthA;
}

int TXLSWidthHeight::GetTextWidth(const QString& Value, const QString& FontName, double FontSize,
                                  bool FontBold, bool /*WordBreak*/, int /*Height*/, int /*CurWidth*/) {
  // Fonts need a GUI application; without one there is nothing to measure with.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return -1;
  const int ppi = GetPixelsPerInch();
  QFont font(FontName);
  // As the system's text measurement does it: the point size rounded, then whole pixels.
  const int points = static_cast<int>(std::lround(FontSize));
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * ppi / 72.0))));
  font.setBold(FontBold);
  font.setHintingPreference(QFont::PreferFullHinting);
  QImage device(1, 1, QImage::Format_RGB32);
  const int dpm = static_cast<int>(std::lround(ppi / 0.0254));
  device.setDotsPerMeterX(dpm);
  device.setDotsPerMeterY(dpm);
  const int w = QFontMetrics(font, &device).horizontalAdvance(Value);
  return w > 0 ? w : -1;
}

double TXLSWidthHeight::PixelsToExcelWidth(int PixelsWidth) { return ::PixelsToExcelWidth(PixelsWidth, GetWidthA()); }
double TXLSWidthHeight::PixelsToExcelHeight(int PixelsHeight) {
  return ::PixelsToExcelHeight(PixelsHeight, GetPixelsPerInch());
}
int TXLSWidthHeight::ExcelWidthToPixels(double Width) { return ::ExcelWidthToPixels(Width, GetWidthA()); }
int TXLSWidthHeight::ExcelHeightToPixels(double Height) { return ::ExcelHeightToPixels(Height, GetPixelsPerInch()); }

TXLSMetrics TXLSWidthHeight::Metrics() { return {GetWidthA(), GetPixelsPerInch()}; }
