#include "charts/gui/capability_page_painter.h"

#include <QBuffer>
#include <optional>

#include "charts/gui/picture_file.h"
#include "util/gui/picture_file.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>
#include <algorithm>

#include "charts/chart_colors.h"
#include "charts/gui/chart_widget.h"
#include "charts/gui/picture_file.h"

namespace {

QRectF boxRect(const TPageBox& B, QSize Page) {
  return QRectF(B.Left * Page.width(), B.Top * Page.height(), B.Width * Page.width(), B.Height * Page.height());
}

QFont pageFont(int Px, bool Bold = false) {
  QFont F = chartFont(QStringLiteral("Verdana"), Px);
  F.setBold(Bold);
  return F;
}

QPageSize pageSizeOf(const TCapabilityPage& Page) {
  return QPageSize(Page.Letter ? QPageSize::Letter : QPageSize::A4);
}

// Paints into a device whose painter is already begun: the page fitted into Target.
void paintFitted(QCPPainter& Painter, const TCapabilityPage& Page, const QRectF& Target) {
  const QSize S = capabilityPageSize(Page.Letter);
  const double k = std::min(Target.width() / S.width(), Target.height() / S.height());
  Painter.save();
  Painter.translate(Target.topLeft());
  Painter.scale(k, k);
  paintCapabilityPage(Painter, Page);
  Painter.restore();
}

}  // namespace

QSize capabilityPageSize(bool Letter) { return Letter ? QSize(1056, 816) : QSize(1123, 794); }

void paintCapabilityPage(QCPPainter& Painter, const TCapabilityPage& Page) {
  const QSize S = capabilityPageSize(Page.Letter);
  Painter.save();
  Painter.setRenderHint(QPainter::Antialiasing, true);
  Painter.setRenderHint(QPainter::TextAntialiasing, true);
  Painter.fillRect(QRect(QPoint(0, 0), S), Qt::white);

  // Header: title and the data line, a rule below.
  const QRectF H = boxRect(Page.HeaderBox, S);
  Painter.setPen(Qt::black);
  Painter.setFont(pageFont(24, true));
  Painter.drawText(QRectF(H.left(), H.top(), H.width(), H.height() * 0.58), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(Page.Title));
  Painter.setFont(pageFont(14));
  Painter.drawText(QRectF(H.left(), H.top() + H.height() * 0.58, H.width(), H.height() * 0.42),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(Page.DataLine));
  Painter.setPen(QPen(Qt::black, 1.5));
  Painter.drawLine(QPointF(H.left(), H.bottom()), QPointF(H.right(), H.bottom()));

  // The histogram with its limits, lines and curves.
  const QRectF G = boxRect(Page.HistogramBox, S);
  const TChartPicture Chart = histogramChartPicture(Page.Histogram, G.size().toSize());
  Painter.save();
  Painter.translate(G.topLeft());
  Chart.Paint(Painter);
  Painter.restore();

  // The figures: sections one below the other, the lines' height chosen to fill the box.
  const QRectF F = boxRect(Page.FiguresBox, S);
  int Lines = 0;
  for (const auto& Sec : Page.Sections) Lines += static_cast<int>(Sec.Rows.size()) + 1;
  const double LineH = std::min(22.0, F.height() / (Lines + 0.5 * static_cast<double>(Page.Sections.size())));
  const int Px = std::max(8, static_cast<int>(LineH * 0.62));
  double y = F.top();
  for (const auto& Sec : Page.Sections) {
    Painter.setFont(pageFont(Px + 1, true));
    Painter.setPen(Qt::black);
    Painter.drawText(QRectF(F.left(), y, F.width(), LineH), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(Sec.Title));
    Painter.setPen(QPen(QColor(160, 160, 160), 0.8));
    Painter.drawLine(QPointF(F.left(), y + LineH - 1), QPointF(F.right(), y + LineH - 1));
    y += LineH;
    Painter.setFont(pageFont(Px));
    for (const auto& Row : Sec.Rows) {
      Painter.setPen(Qt::black);
      Painter.drawText(QRectF(F.left() + 8, y, F.width() * 0.4, LineH), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromStdString(Row.Label));
      QFont VF = pageFont(Px, Row.Alarm);
      Painter.setFont(VF);
      Painter.setPen(Row.Alarm ? toQColor(clOutOfSpec) : QColor(Qt::black));
      Painter.drawText(QRectF(F.left() + F.width() * 0.3, y, F.width() * 0.7, LineH), Qt::AlignRight | Qt::AlignVCenter,
                       QString::fromStdString(Row.Value));
      Painter.setFont(pageFont(Px));
      y += LineH;
    }
    y += 0.5 * LineH;
  }

  // The verdict in words on a band: a mark and a frame style that read in grey too.
  const QRectF V = boxRect(Page.VerdictBox, S);
  const QRectF Band(V.left(), V.top(), V.width(), V.height() * 0.62);
  const bool Ok = Page.Verdict == TPageVerdict::Capable, No = Page.Verdict == TPageVerdict::NotCapable;
  const QColor Fill = Ok ? QColor(220, 240, 220) : No ? QColor(250, 220, 220) : QColor(235, 235, 235);
  Painter.setPen(QPen(Qt::black, Ok ? 1.5 : 3, No ? Qt::DashLine : Qt::SolidLine));
  Painter.setBrush(Fill);
  Painter.drawRect(Band);
  Painter.setBrush(Qt::NoBrush);
  Painter.setPen(Qt::black);
  Painter.setFont(pageFont(18, true));
  const QString Mark = Ok ? QStringLiteral("✔ ") : No ? QStringLiteral("✘ ") : QStringLiteral("– ");
  Painter.drawText(Band.adjusted(14, 4, -14, -4), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   Mark + QString::fromStdString(Page.VerdictText));
  Painter.setFont(pageFont(12));
  Painter.setPen(QColor(70, 70, 70));
  Painter.drawText(QRectF(V.left(), Band.bottom() + 4, V.width(), V.height() - Band.height() - 4),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(Page.Footnote));
  Painter.restore();
}

bool writeCapabilityPage(const TCapabilityPage& Page, const QString& Path, QString* Why) {
  auto fail = [&](const QString& Text) {
    if (Why) *Why = Text;
    return false;
  };
  const QSize S = capabilityPageSize(Page.Letter);
  switch (pictureFormatOf(Path)) {
    case TPictureFormat::Unknown:
      return fail(QStringLiteral("cannot tell the format of \"%1\" (use .pdf, .svg or .png)").arg(Path));
    case TPictureFormat::Pdf: {
      // Drawn into memory, then written whole or not at all.
      QBuffer Bytes;
      Bytes.open(QIODevice::WriteOnly);
      std::optional<QPdfWriter> Writer(std::in_place, &Bytes);
      QPdfWriter& Pdf = *Writer;
      Pdf.setCreator(QStringLiteral("Capaview"));
      Pdf.setTitle(QString::fromStdString(Page.Title));
      Pdf.setPageLayout(QPageLayout(pageSizeOf(Page), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
      Pdf.setResolution(96);
      QCPPainter Painter;
      if (!Painter.begin(&Pdf)) return fail(QStringLiteral("cannot write \"%1\"").arg(Path));
      Painter.setMode(QCPPainter::pmVectorized);
      Painter.setMode(QCPPainter::pmNoCaching);
      paintFitted(Painter, Page, QRectF(QPointF(0, 0), QSizeF(Pdf.width(), Pdf.height())));
      Painter.end();
      Writer.reset();
      return savePictureBytes(Bytes.data(), Path, Why);
    }
    case TPictureFormat::Svg: {
      QBuffer Bytes;
      Bytes.open(QIODevice::WriteOnly);
      QSvgGenerator Svg;
      Svg.setOutputDevice(&Bytes);
      Svg.setSize(S);
      Svg.setViewBox(QRect(QPoint(0, 0), S));
      Svg.setResolution(96);
      Svg.setTitle(QString::fromStdString(Page.Title));
      QCPPainter Painter;
      if (!Painter.begin(&Svg)) return fail(QStringLiteral("cannot write \"%1\"").arg(Path));
      Painter.setMode(QCPPainter::pmVectorized);
      Painter.setMode(QCPPainter::pmNoCaching);
      paintCapabilityPage(Painter, Page);
      Painter.end();
      return savePictureBytes(Bytes.data(), Path, Why);
    }
    case TPictureFormat::Raster: {
      // Twice the pixel size: sharp when printed or shown on a fine screen.
      QImage Image(S * 2, QImage::Format_RGB32);
      Image.fill(Qt::white);
      {
        QCPPainter Painter(&Image);
        Painter.scale(2, 2);
        paintCapabilityPage(Painter, Page);
      }
      QString why;
      if (!savePictureAtomically(Image, Path, nullptr, -1, &why))
        return fail(QStringLiteral("cannot write \"%1\": %2").arg(Path, why));
      return true;
    }
  }
  return false;
}

void printCapabilityPage(const TCapabilityPage& Page, QPrinter& Printer) {
  Printer.setPageOrientation(QPageLayout::Landscape);
  QCPPainter Painter;
  if (!Painter.begin(&Printer)) return;
  Painter.setMode(QCPPainter::pmVectorized);
  Painter.setMode(QCPPainter::pmNoCaching);
  const QRect Target = Printer.pageLayout().paintRectPixels(Printer.resolution());
  paintFitted(Painter, Page, QRectF(QPointF(0, 0), QSizeF(Target.size())));
  Painter.end();
}
