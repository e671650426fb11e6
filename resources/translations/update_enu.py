#!/usr/bin/python3
"""Regenerates capaview_enu.ts from the sources and fills in the English texts.

Run from the repository root:  /usr/bin/python3 resources/translations/update_enu.py
Fails (exit 1) and lists the texts that have no English yet.

The main window's messages are looked up at run time in the context
"TMainForm" through AppText's T(); lupdate files them under "AppText", so
they are moved to "TMainForm" here.
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

TS = "resources/translations/capaview_enu.ts"
LUPDATE = "/usr/lib/qt6/bin/lupdate"

ENGLISH = {
    # about box
    "关于...": "About...",
    "© 2024 Capaview 项目 保留所有权利": "© 2024 Capaview Project. All rights reserved.",
    "电话：+1 555 0100": "Tel: +1 555 0100",
    "公司网站：": "Website:",
    "技术网站：": "Support:",
    "版本号：%1": "Version: %1",
    # analysis options
    "置信水平：": "Confidence level:",
    "Cpk、Cp、Cpm 等指数置信区间的置信水平（0 到 1 之间）":
        "Confidence level of the intervals of Cpk, Cp, Cpm and the other indices (between 0 and 1)",
    "分析选项": "Analysis Options",
    "分析": "Analysis",
    "规格设置": "Specification",
    "上规格": "USL",
    "目标值": "Target",
    "下规格": "LSL",
    "样本设置": "Samples",
    "小数位数：": "Decimal places:",
    "样本大小：": "Sample size:",
    "计算CPK": "Calculate CPK",
    "子组大小：": "Subgroup size:",
    "数据组数：": "Data groups:",
    "注: 值为0时表示自动计算": "Note: 0 means automatic",
    "估算标准差方法:": "Estimate the standard deviation by:",
    "标准差": "Standard deviation",
    "极差值": "Range",
    "合并标准差": "Pooled standard deviation",
    "注：当样本大小或子组大小等于1时，直接按极差值计算":
        "Note: with a sample size or subgroup size of 1 the range is used",
    "分布模型(&D)：": "&Distribution:",
    "正态（默认）": "Normal (default)",
    "对数正态": "Lognormal",
    "Weibull": "Weibull",
    "Box-Cox 变换": "Box-Cox transformation",
    "无分布（百分位）": "Distribution-free (percentiles)",
    "最佳拟合（AD 最小）": "Best fit (smallest AD)",
    "整体能力所用的模型。对数正态、Weibull 和 Box-Cox 需要全部数值大于 0，否则显示 N/A 及原因。":
        "The model of the overall capability. Lognormal, Weibull and Box-Cox need every value > 0; "
        "otherwise they show N/A with the reason.",
    "语言：": "Language:",
    "简体中文": "Simplified Chinese",
    "英文": "English",
    "确定(&O)": "&OK",
    "取消(&C)": "&Cancel",
    # main window
    "检查更新": "Check for updates",
    "分析选项...": "Analysis Options...",
    "打开...": "Open...",
    "打开": "Open",
    "保存...": "Save...",
    "保存": "Save",
    "清空数据": "Clear Data",
    "actNewFile": "New",
    "新建": "New",
    "反馈建议": "Feedback",
    "反馈...": "Feedback...",
    "导入...": "Import...",
    "导出...": "Export...",
    "复制数据": "Copy Data",
    "粘贴数据": "Paste Data",
    # control charts and the sixpack window
    "Xbar 控制图": "Xbar Chart",
    "单值控制图": "Individuals Chart",
    "R 控制图": "R Chart",
    "S 控制图": "S Chart",
    "移动极差控制图": "Moving Range Chart",
    "少于两个数值，无法绘制控制图": "Fewer than two values: no control charts",
    "没有完整的子组，无法绘制控制图": "No complete subgroup: no control charts",
    "控制图的数据不一致：%1": "The control charts' data disagree: %1",
    "组内标准差为 0，无法给出控制限": "The within standard deviation is 0: no control limits",
    "没有可显示的能力数据": "No capability figures to show",
    "组内": "Within",
    "整体": "Overall",
    "规格": "Specs",
    "目标": "Target",
    "正态概率图不可用": "The normal probability plot is not available",
    "最后 25 个观测值": "Last 25 Observations",
    "最后 25 个子组": "Last 25 Subgroups",
    "能力直方图": "Capability Histogram",
    "正态概率图": "Normal Probability Plot",
    "能力图": "Capability Plot",
    "保存为 PNG...": "Save as PNG...",
    "把六合一图保存为 PNG 图片 (Ctrl+S)": "Save the sixpack as a PNG picture (Ctrl+S)",
    "无法写入图片": "The picture could not be written",
    "保存为 PNG": "Save as PNG",
    "PNG 图片 (*.png)": "PNG pictures (*.png)",
    "无法保存 %1：%2": "%1 could not be saved: %2",
    # control charts and the capability sixpack in the main window
    "运行图": "Run Chart",
    "在此显示运行图 (Ctrl+1)": "Show the run chart here (Ctrl+1)",
    "控制图": "Control Charts",
    "在此显示控制图 (Ctrl+2)": "Show the control charts here (Ctrl+2)",
    "六合一": "Sixpack",
    "过程能力六合一 (Ctrl+6)": "Capability sixpack (Ctrl+6)",
    "过程能力六合一": "Capability Sixpack",
    "过程能力六合一：%1": "Capability Sixpack: %1",
    # main window messages
    "未命名.cpk": "Untitled.cpk",
    "关闭": "Close",
    "数据内容已变化，是否需要保存？": "The data have changed. Do you want to save them?",
    "无法打开文件：%1\n\n%2": "Cannot open the file: %1\n\n%2",
    "保存失败：%1": "Saving failed: %1",
    "导入": "Import",
    "Excel文件(.xls) (*.xls);;Excel 2007+ 文件(.xlsx) (*.xlsx);;CSV 文本文件(.csv .txt) (*.csv *.txt);;"
    "所有支持的文件 (*.xls *.xlsx *.csv *.txt)":
        "Excel files (.xls) (*.xls);;Excel 2007+ files (.xlsx) (*.xlsx);;CSV text files (.csv .txt) (*.csv *.txt);;"
        "All supported files (*.xls *.xlsx *.csv *.txt)",
    "无法导入文件：%1\n\n%2": "Cannot import the file: %1\n\n%2",
    "正在导入 %1 ...": "Importing %1 ...",
    "取消": "Cancel",
    "导出": "Export",
    "Excel文件(.xls) (*.xls);;Excel 2007+ 文件(.xlsx) (*.xlsx)":
        "Excel files (.xls) (*.xls);;Excel 2007+ files (.xlsx) (*.xlsx)",
    "已成功导出到文件：%1\n\n是否立即打开？": "Exported to the file: %1\n\nOpen it now?",
    "导出失败": "Export failed",
    "%1 个数值；%2 个非空单元格不是数字": "%1 values; %2 non-empty cells were not numbers",
    "（第一个：%1）": " (first: %1)",
    "公式没有保存的结果": "formula without a stored result",
    "粘贴": "Paste",
    "粘贴的内容超出了表格的最后一行或最后一列（1048576 行，16384 列）：%1 个非空单元格没有粘贴。":
        "The pasted block reaches past the last row or column of the sheet (1048576 rows, 16384 columns): "
        "%1 non-empty cells were not pasted.",
    "文件不存在。": "The file does not exist.",
    "没有读取该文件的权限。": "You have no permission to read this file.",
    "这是一个文件夹，不是文件。": "This is a folder, not a file.",
    # spreadsheet
    "正在粘贴...": "Pasting...",
    # analysis options messages
    "下规格 (%1) 必须小于上规格 (%2)。": "The lower limit (%1) must be below the upper limit (%2).",
    "界面语言的选择未能保存，下次启动时仍使用原来的语言。\n其他设置已生效。\n\n原因：%1":
        "The interface language could not be stored; the next start uses the previous language.\n"
        "The other settings have been applied.\n\nReason: %1",
    "导出失败：\n\n%1": "Export failed:\n\n%1",
    "已导入文件：%1\n\n请注意：\n%2": "Imported the file: %1\n\nPlease note:\n%2",
    "文件已损坏，只读入了能读取的部分：%1\n\n%2\n\n保存时将写入修复后的文件。":
        "The file is damaged; only the part that could be read was opened: %1\n\n%2\n\nSaving writes a repaired file.",
}

# Texts that read differently in one context (short labels where room is tight).
CONTEXT_ENGLISH = {
    ("TSixpackWindow", "标准差"): "StDev",
}

MOVED_CONTEXTS = {"AppText": "TMainForm"}


def has_cjk(s):
    return any("\u3000" <= ch <= "\u9fff" or "\uff00" <= ch <= "\uffef" for ch in s)


def main():
    subprocess.run([LUPDATE, "-silent", "-no-obsolete", "-locations", "relative",
                    "-source-language", "zh_CN", "-target-language", "en_US",
                    "-tr-function-alias", "tr+=T", "src", "-ts", TS], check=True)
    tree = ET.parse(TS)
    root = tree.getroot()
    contexts = {c.find("name").text: c for c in root.findall("context")}
    for old, new in MOVED_CONTEXTS.items():
        if old not in contexts:
            continue
        src_ctx = contexts[old]
        dst = contexts.get(new)
        if dst is None:
            src_ctx.find("name").text = new
            contexts[new] = src_ctx
        else:
            have = {m.find("source").text for m in dst.findall("message")}
            for m in src_ctx.findall("message"):
                if m.find("source").text not in have:
                    dst.append(m)
            root.remove(src_ctx)
        del contexts[old]
    missing = []
    for ctx in root.findall("context"):
        name = ctx.find("name").text
        for m in ctx.findall("message"):
            src = m.find("source").text or ""
            tr = m.find("translation")
            text = CONTEXT_ENGLISH.get((name, src), ENGLISH.get(src))
            if text is None and not has_cjk(src):
                text = src  # names and texts already in English
            if text is None:
                missing.append((name, src))
                continue
            tr.text = text
            tr.attrib.pop("type", None)
    ET.indent(tree, space="    ")
    body = ET.tostring(root, encoding="unicode")
    with open(TS, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n' + body + "\n")
    for name, src in missing:
        print(f"no English for {name}: {src!r}", file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
