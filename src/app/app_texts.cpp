#include "app/app_texts.h"

#include <QCoreApplication>

#include "app/cli_common.h"
#include "config/multi_lang.h"

namespace {
QString T(const char* text) { return QCoreApplication::translate("TMainForm", text); }
}  // namespace

namespace AppText {
QString CaptionFormat() { return T("Capaview - %1 %2"); }
QString Untitled() { return T("未命名.cpk"); }
QString Version() { return T("版本号：%1"); }
QString CloseCaption() { return T("关闭"); }
QString CloseQuestion() { return T("数据内容已变化，是否需要保存？"); }
QString OpenCaption() { return T("打开"); }
QString OpenFailed() { return T("无法打开文件：%1\n\n%2"); }
QString OpenDamaged() { return T("文件已损坏，只读入了能读取的部分：%1\n\n%2\n\n保存时将写入修复后的文件。"); }
QString SaveCaption() { return T("保存"); }
QString SaveFailed() { return T("保存失败：%1"); }
QString ImportCaption() { return T("导入"); }
QString ImportFilter() {
  return T("Excel文件(.xls) (*.xls);;Excel 2007+ 文件(.xlsx) (*.xlsx);;CSV 文本文件(.csv .txt) (*.csv *.txt);;"
           "所有支持的文件 (*.xls *.xlsx *.csv *.txt)");
}
QString ImportFailed() { return T("无法导入文件：%1\n\n%2"); }
QString ImportPartly() { return T("已导入文件：%1\n\n请注意：\n%2"); }
QString Importing() { return T("正在导入 %1 ..."); }
QString Cancel() { return T("取消"); }
QString ExportCaption() { return T("导出"); }
QString ExportFilter() { return T("Excel文件(.xls) (*.xls);;Excel 2007+ 文件(.xlsx) (*.xlsx)"); }
QString ExportDone() { return T("已成功导出到文件：%1\n\n是否立即打开？"); }
QString ExportFailed() { return T("导出失败"); }
QString CaptureCount() { return T("%1 个数值；%2 个非空单元格不是数字"); }
QString CaptureFirstSkipped() { return T("（第一个：%1）"); }
QString FormulaWithoutResult() { return T("公式没有保存的结果"); }
QString PasteCaption() { return T("粘贴"); }
QString PasteClipped() {
  return T("粘贴的内容超出了表格的最后一行或最后一列（1048576 行，16384 列）：%1 个非空单元格没有粘贴。");
}
QString ReasonNotFound() { return T("文件不存在。"); }
QString ReasonNotReadable() { return T("没有读取该文件的权限。"); }
QString ReasonIsFolder() { return T("这是一个文件夹，不是文件。"); }
QString ExportFailedWhy() { return T("导出失败：\n\n%1"); }
TProbabilityPlotLabels ProbabilityPlotLabels() {
  TProbabilityPlotLabels labels = ProbabilityLabels(MultiLang());
  labels.StDev = QCoreApplication::translate("TSixpackWindow", "标准差").toStdString();
  return labels;
}
}  // namespace AppText
