// The painter of the one-page capability report: draws a page model (its boxes and texts,
// its histogram) on a PDF, an SVG, an image or a printer. All layout decisions are the
// model's; here only fonts and pens.
#pragma once

#include <QSize>
#include <QString>

#include "charts/capability_page_model.h"

class QCPPainter;
class QPrinter;

// The page in pixels at 96 an inch, landscape: A4 1123 x 794, Letter 1056 x 816.
QSize capabilityPageSize(bool Letter);

// Paints the page at its pixel size (capabilityPageSize) on a painter of that many units.
void paintCapabilityPage(QCPPainter& Painter, const TCapabilityPage& Page);

// Writes the page by the file's extension: .pdf one landscape A4 or Letter page (vector),
// .svg (vector), or an image (PNG, JPG, BMP) at twice the pixel size. False with a reason.
bool writeCapabilityPage(const TCapabilityPage& Page, const QString& Path, QString* Why = nullptr);

// Prints the page on the printer's page, landscape, scaled to fit.
void printCapabilityPage(const TCapabilityPage& Page, QPrinter& Printer);
