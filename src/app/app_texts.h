// The main window's own texts (built-in Chinese; translated through the language modules).
#pragma once

#include <QString>

#include "charts/probability_plot_model.h"

namespace AppText {
QString CaptionFormat();   // "Capaview - %1 %2"
QString Untitled();        // "未命名.cpk"
QString Version();         // "版本号：%1"
QString CloseCaption();
QString CloseQuestion();
QString OpenCaption();
QString OpenFailed();      // %1 file, %2 reason
QString OpenDamaged();     // %1 file, %2 where it is damaged and what was read
QString SaveCaption();
QString SaveFailed();      // %1 reason
QString ImportCaption();
QString ImportFilter();
QString ImportFailed();    // %1 file, %2 reason
QString ImportPartly();    // %1 file, %2 what was read only in part
QString Importing();       // %1 file name
QString Cancel();
QString ExportCaption();
QString ExportFilter();
QString ExportDone();      // %1 file
QString ExportFailed();
QString CaptureCount();          // %1 values, %2 skipped cells
QString CaptureFirstSkipped();   // %1 the cell and what it shows
QString FormulaWithoutResult();
QString PasteCaption();
QString PasteClipped();      // %1 number of cells left out
QString ReasonNotFound();    // a file that does not exist
QString ReasonNotReadable(); // a file the user may not read
QString ReasonIsFolder();    // a folder where a file was expected
QString ExportFailedWhy(); // %1 reason
// The probability plot's corner labels (the window's plot and the sixpack's): the
// texts-by-identifier module's N, Mean and P-Value, and the sixpack's word for StDev.
TProbabilityPlotLabels ProbabilityPlotLabels();
}  // namespace AppText
