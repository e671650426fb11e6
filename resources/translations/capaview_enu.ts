<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
    <context>
        <name>TAboutForm</name>
        <message>
            <location filename="../../src/app/about_form.ui" line="+9" />
            <source>关于...</source>
            <translation>About...</translation>
        </message>
        <message>
            <location line="+14" />
            <source>© 2024 Capaview 项目 保留所有权利</source>
            <translation>© 2024 Capaview Project. All rights reserved.</translation>
        </message>
        <message>
            <location line="+4" />
            <source>电话：+1 555 0100</source>
            <translation>Tel: +1 555 0100</translation>
        </message>
        <message>
            <location line="+5" />
            <source>公司网站：</source>
            <translation>Website:</translation>
        </message>
        <message>
            <location line="+9" />
            <source>技术网站：</source>
            <translation>Support:</translation>
        </message>
        <message>
            <location filename="../../src/app/web_links.cpp" line="+11" />
            <source>版本号：%1</source>
            <translation>Version: %1</translation>
        </message>
    </context>
    <context>
        <name>TAnalysisOptionForm</name>
        <message>
            <location filename="../../src/config/gui/analysis_option_form.ui" line="+14" />
            <source>分析选项</source>
            <translation>Analysis Options</translation>
        </message>
        <message>
            <location line="+25" />
            <source>分析</source>
            <translation>Analysis</translation>
        </message>
        <message>
            <location line="+9" />
            <source>规格设置</source>
            <translation>Specification</translation>
        </message>
        <message>
            <location line="+6" />
            <source>上规格</source>
            <translation>USL</translation>
        </message>
        <message>
            <location line="+33" />
            <source>目标值</source>
            <translation>Target</translation>
        </message>
        <message>
            <location line="+33" />
            <source>下规格</source>
            <translation>LSL</translation>
        </message>
        <message>
            <location line="+20" />
            <source>样本设置</source>
            <translation>Samples</translation>
        </message>
        <message>
            <location line="+6" />
            <source>小数位数：</source>
            <translation>Decimal places:</translation>
        </message>
        <message>
            <location line="+45" />
            <source>样本大小：</source>
            <translation>Sample size:</translation>
        </message>
        <message>
            <location line="+35" />
            <source>计算CPK</source>
            <translation>Calculate CPK</translation>
        </message>
        <message>
            <location line="+8" />
            <source>子组大小：</source>
            <translation>Subgroup size:</translation>
        </message>
        <message>
            <location line="+45" />
            <source>数据组数：</source>
            <translation>Data groups:</translation>
        </message>
        <message>
            <location line="+32" />
            <source>注: 值为0时表示自动计算</source>
            <translation>Note: 0 means automatic</translation>
        </message>
        <message>
            <location line="+24" />
            <source>估算标准差方法:</source>
            <translation>Estimate the standard deviation by:</translation>
        </message>
        <message>
            <location line="+10" />
            <source>标准差</source>
            <translation>Standard deviation</translation>
        </message>
        <message>
            <location line="+13" />
            <source>极差值</source>
            <translation>Range</translation>
        </message>
        <message>
            <location line="+10" />
            <source>合并标准差</source>
            <translation>Pooled standard deviation</translation>
        </message>
        <message>
            <location line="+25" />
            <source>注：当样本大小或子组大小等于1时，直接按极差值计算</source>
            <translation>Note: with a sample size or subgroup size of 1 the range is used</translation>
        </message>
        <message>
            <location line="+40" />
            <source>语言：</source>
            <translation>Language:</translation>
        </message>
        <message>
            <location line="+13" />
            <source>简体中文</source>
            <translation>Simplified Chinese</translation>
        </message>
        <message>
            <location line="+13" />
            <source>英文</source>
            <translation>English</translation>
        </message>
        <message>
            <location line="+26" />
            <location line="+31" />
            <source>确定(&amp;O)</source>
            <translation>&amp;OK</translation>
        </message>
        <message>
            <location line="-12" />
            <source>取消(&amp;C)</source>
            <translation>&amp;Cancel</translation>
        </message>
        <message>
            <location filename="../../src/config/gui/analysis_option_form.cpp" line="+138" />
            <source>分布模型(&amp;D)：</source>
            <translation>&amp;Distribution:</translation>
        </message>
        <message>
            <location line="+1" />
            <source>正态（默认）</source>
            <translation>Normal (default)</translation>
        </message>
        <message>
            <location line="+0" />
            <source>对数正态</source>
            <translation>Lognormal</translation>
        </message>
        <message>
            <location line="+0" />
            <source>Weibull</source>
            <translation>Weibull</translation>
        </message>
        <message>
            <location line="+1" />
            <source>Box-Cox 变换</source>
            <translation>Box-Cox transformation</translation>
        </message>
        <message>
            <location line="+0" />
            <source>无分布（百分位）</source>
            <translation>Distribution-free (percentiles)</translation>
        </message>
        <message>
            <location line="+0" />
            <source>最佳拟合（AD 最小）</source>
            <translation>Best fit (smallest AD)</translation>
        </message>
        <message>
            <location line="+3" />
            <source>整体能力所用的模型。对数正态、Weibull 和 Box-Cox 需要全部数值大于 0，否则显示 N/A 及原因。</source>
            <translation>The model of the overall capability. Lognormal, Weibull and Box-Cox need every value &gt; 0; otherwise they show N/A with the reason.</translation>
        </message>
        <message>
            <location line="+138" />
            <source>下规格 (%1) 必须小于上规格 (%2)。</source>
            <translation>The lower limit (%1) must be below the upper limit (%2).</translation>
        </message>
        <message>
            <location line="+48" />
            <source>界面语言的选择未能保存，下次启动时仍使用原来的语言。
其他设置已生效。

原因：%1</source>
            <translation>The interface language could not be stored; the next start uses the previous language.
The other settings have been applied.

Reason: %1</translation>
        </message>
        <message>
            <location line="+139" />
            <source>置信水平：</source>
            <translation>Confidence level:</translation>
        </message>
        <message>
            <location line="+1" />
            <source>Cpk、Cp、Cpm 等指数置信区间的置信水平（0 到 1 之间）</source>
            <translation>Confidence level of the intervals of Cpk, Cp, Cpm and the other indices (between 0 and 1)</translation>
        </message>
    </context>
    <context>
        <name>TControlChartPlot</name>
        <message>
            <location filename="../../src/charts/gui/control_chart.cpp" line="+145" />
            <source>Xbar 控制图</source>
            <translation>Xbar Chart</translation>
        </message>
        <message>
            <location line="+1" />
            <source>单值控制图</source>
            <translation>Individuals Chart</translation>
        </message>
        <message>
            <location line="+1" />
            <source>R 控制图</source>
            <translation>R Chart</translation>
        </message>
        <message>
            <location line="+1" />
            <source>S 控制图</source>
            <translation>S Chart</translation>
        </message>
        <message>
            <location line="+1" />
            <source>移动极差控制图</source>
            <translation>Moving Range Chart</translation>
        </message>
        <message>
            <location line="+159" />
            <source>少于两个数值，无法绘制控制图</source>
            <translation>Fewer than two values: no control charts</translation>
        </message>
        <message>
            <location line="+0" />
            <source>没有完整的子组，无法绘制控制图</source>
            <translation>No complete subgroup: no control charts</translation>
        </message>
        <message>
            <location line="+2" />
            <source>控制图的数据不一致：%1</source>
            <translation>The control charts' data disagree: %1</translation>
        </message>
        <message>
            <location line="+2" />
            <source>组内标准差为 0，无法给出控制限</source>
            <translation>The within standard deviation is 0: no control limits</translation>
        </message>
    </context>
    <context>
        <name>TMainForm</name>
        <message>
            <location filename="../../src/app/main_form.ui" line="+6" />
            <source>Capaview</source>
            <translation>Capaview</translation>
        </message>
        <message>
            <location line="+106" />
            <source>版本号：%1</source>
            <translation>Version: %1</translation>
        </message>
        <message>
            <location line="+1" />
            <source>检查更新</source>
            <translation>Check for updates</translation>
        </message>
        <message>
            <location line="+2" />
            <source>Capaview Software</source>
            <translation>Capaview Software</translation>
        </message>
        <message>
            <location line="+15" />
            <source>分析选项...</source>
            <translation>Analysis Options...</translation>
        </message>
        <message>
            <location line="+1" />
            <source>计算CPK</source>
            <translation>Calculate CPK</translation>
        </message>
        <message>
            <location line="+1" />
            <source>打开...</source>
            <translation>Open...</translation>
        </message>
        <message>
            <location line="+0" />
            <source>打开</source>
            <translation>Open</translation>
        </message>
        <message>
            <location line="+1" />
            <source>保存...</source>
            <translation>Save...</translation>
        </message>
        <message>
            <location line="+0" />
            <source>保存</source>
            <translation>Save</translation>
        </message>
        <message>
            <location line="+1" />
            <source>清空数据</source>
            <translation>Clear Data</translation>
        </message>
        <message>
            <location line="+1" />
            <source>actNewFile</source>
            <translation>New</translation>
        </message>
        <message>
            <location line="+0" />
            <source>新建</source>
            <translation>New</translation>
        </message>
        <message>
            <location line="+1" />
            <source>关于...</source>
            <translation>About...</translation>
        </message>
        <message>
            <location line="+1" />
            <source>反馈建议</source>
            <translation>Feedback</translation>
        </message>
        <message>
            <location line="+0" />
            <source>反馈...</source>
            <translation>Feedback...</translation>
        </message>
        <message>
            <location line="+1" />
            <source>导入...</source>
            <translation>Import...</translation>
        </message>
        <message>
            <location line="+1" />
            <source>导出...</source>
            <translation>Export...</translation>
        </message>
        <message>
            <location line="+1" />
            <source>复制数据</source>
            <translation>Copy Data</translation>
        </message>
        <message>
            <location line="+1" />
            <source>粘贴数据</source>
            <translation>Paste Data</translation>
        </message>
        <message>
            <location filename="../../src/app/main_form_control.cpp" line="+106" />
            <source>运行图</source>
            <translation>Run Chart</translation>
        </message>
        <message>
            <location line="+2" />
            <source>在此显示运行图 (Ctrl+1)</source>
            <translation>Show the run chart here (Ctrl+1)</translation>
        </message>
        <message>
            <location line="+1" />
            <source>控制图</source>
            <translation>Control Charts</translation>
        </message>
        <message>
            <location line="+2" />
            <source>在此显示控制图 (Ctrl+2)</source>
            <translation>Show the control charts here (Ctrl+2)</translation>
        </message>
        <message>
            <location line="+2" />
            <source>六合一</source>
            <translation>Sixpack</translation>
        </message>
        <message>
            <location line="+1" />
            <source>过程能力六合一 (Ctrl+6)</source>
            <translation>Capability sixpack (Ctrl+6)</translation>
        </message>
        <message>
            <location line="+54" />
            <source>过程能力六合一</source>
            <translation>Capability Sixpack</translation>
        </message>
        <message>
            <location line="+1" />
            <source>过程能力六合一：%1</source>
            <translation>Capability Sixpack: %1</translation>
        </message>
        <message>
            <location filename="../../src/app/app_texts.cpp" line="+10" />
            <source>Capaview - %1 %2</source>
            <translation>Capaview - %1 %2</translation>
        </message>
        <message>
            <location line="+1" />
            <source>未命名.cpk</source>
            <translation>Untitled.cpk</translation>
        </message>
        <message>
            <location line="+1" />
            <source>关闭</source>
            <translation>Close</translation>
        </message>
        <message>
            <location line="+1" />
            <source>数据内容已变化，是否需要保存？</source>
            <translation>The data have changed. Do you want to save them?</translation>
        </message>
        <message>
            <location line="+1" />
            <source>无法打开文件：%1

%2</source>
            <translation>Cannot open the file: %1

%2</translation>
        </message>
        <message>
            <location line="+1" />
            <source>文件已损坏，只读入了能读取的部分：%1

%2

保存时将写入修复后的文件。</source>
            <translation>The file is damaged; only the part that could be read was opened: %1

%2

Saving writes a repaired file.</translation>
        </message>
        <message>
            <location line="+1" />
            <source>保存失败：%1</source>
            <translation>Saving failed: %1</translation>
        </message>
        <message>
            <location line="+1" />
            <source>导入</source>
            <translation>Import</translation>
        </message>
        <message>
            <location line="+2" />
            <source>Excel文件(.xls) (*.xls);;Excel 2007+ 文件(.xlsx) (*.xlsx);;CSV 文本文件(.csv .txt) (*.csv *.txt);;所有支持的文件 (*.xls *.xlsx *.csv *.txt)</source>
            <translation>Excel files (.xls) (*.xls);;Excel 2007+ files (.xlsx) (*.xlsx);;CSV text files (.csv .txt) (*.csv *.txt);;All supported files (*.xls *.xlsx *.csv *.txt)</translation>
        </message>
        <message>
            <location line="+3" />
            <source>无法导入文件：%1

%2</source>
            <translation>Cannot import the file: %1

%2</translation>
        </message>
        <message>
            <location line="+1" />
            <source>已导入文件：%1

请注意：
%2</source>
            <translation>Imported the file: %1

Please note:
%2</translation>
        </message>
        <message>
            <location line="+1" />
            <source>正在导入 %1 ...</source>
            <translation>Importing %1 ...</translation>
        </message>
        <message>
            <location line="+1" />
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <location line="+1" />
            <source>导出</source>
            <translation>Export</translation>
        </message>
        <message>
            <location line="+1" />
            <source>Excel文件(.xls) (*.xls);;Excel 2007+ 文件(.xlsx) (*.xlsx)</source>
            <translation>Excel files (.xls) (*.xls);;Excel 2007+ files (.xlsx) (*.xlsx)</translation>
        </message>
        <message>
            <location line="+1" />
            <source>已成功导出到文件：%1

是否立即打开？</source>
            <translation>Exported to the file: %1

Open it now?</translation>
        </message>
        <message>
            <location line="+1" />
            <source>导出失败</source>
            <translation>Export failed</translation>
        </message>
        <message>
            <location line="+1" />
            <source>%1 个数值；%2 个非空单元格不是数字</source>
            <translation>%1 values; %2 non-empty cells were not numbers</translation>
        </message>
        <message>
            <location line="+1" />
            <source>（第一个：%1）</source>
            <translation> (first: %1)</translation>
        </message>
        <message>
            <location line="+1" />
            <source>公式没有保存的结果</source>
            <translation>formula without a stored result</translation>
        </message>
        <message>
            <location line="+1" />
            <source>粘贴</source>
            <translation>Paste</translation>
        </message>
        <message>
            <location line="+2" />
            <source>粘贴的内容超出了表格的最后一行或最后一列（1048576 行，16384 列）：%1 个非空单元格没有粘贴。</source>
            <translation>The pasted block reaches past the last row or column of the sheet (1048576 rows, 16384 columns): %1 non-empty cells were not pasted.</translation>
        </message>
        <message>
            <location line="+2" />
            <source>文件不存在。</source>
            <translation>The file does not exist.</translation>
        </message>
        <message>
            <location line="+1" />
            <source>没有读取该文件的权限。</source>
            <translation>You have no permission to read this file.</translation>
        </message>
        <message>
            <location line="+1" />
            <source>这是一个文件夹，不是文件。</source>
            <translation>This is a folder, not a file.</translation>
        </message>
        <message>
            <location line="+1" />
            <source>导出失败：

%1</source>
            <translation>Export failed:

%1</translation>
        </message>
    </context>
    <context>
        <name>TSheetTableModel</name>
        <message>
            <location filename="../../src/sheet/gui/sheet_table_model.cpp" line="+159" />
            <source>Edit</source>
            <translation>Edit</translation>
        </message>
        <message>
            <location line="+52" />
            <source>Delete</source>
            <translation>Delete</translation>
        </message>
    </context>
    <context>
        <name>TSixpackWindow</name>
        <message>
            <location filename="../../src/charts/gui/sixpack_panels.cpp" line="+138" />
            <source>没有可显示的能力数据</source>
            <translation>No capability figures to show</translation>
        </message>
        <message>
            <location line="+6" />
            <source>组内</source>
            <translation>Within</translation>
        </message>
        <message>
            <location line="+0" />
            <source>整体</source>
            <translation>Overall</translation>
        </message>
        <message>
            <location line="+0" />
            <source>规格</source>
            <translation>Specs</translation>
        </message>
        <message>
            <location line="+0" />
            <source>标准差</source>
            <translation>StDev</translation>
        </message>
        <message>
            <location line="+65" />
            <source>目标</source>
            <translation>Target</translation>
        </message>
        <message>
            <location filename="../../src/charts/gui/sixpack_window.cpp" line="+75" />
            <location line="+32" />
            <source>正态概率图不可用</source>
            <translation>The normal probability plot is not available</translation>
        </message>
        <message>
            <location line="-31" />
            <location line="+112" />
            <source>过程能力六合一</source>
            <translation>Capability Sixpack</translation>
        </message>
        <message>
            <location line="-106" />
            <source>最后 25 个观测值</source>
            <translation>Last 25 Observations</translation>
        </message>
        <message>
            <location line="+0" />
            <source>最后 25 个子组</source>
            <translation>Last 25 Subgroups</translation>
        </message>
        <message>
            <location line="+1" />
            <source>能力直方图</source>
            <translation>Capability Histogram</translation>
        </message>
        <message>
            <location line="+1" />
            <source>正态概率图</source>
            <translation>Normal Probability Plot</translation>
        </message>
        <message>
            <location line="+1" />
            <source>能力图</source>
            <translation>Capability Plot</translation>
        </message>
        <message>
            <location line="+106" />
            <source>六合一</source>
            <translation>Sixpack</translation>
        </message>
        <message>
            <location line="+2" />
            <source>保存为 PNG...</source>
            <translation>Save as PNG...</translation>
        </message>
        <message>
            <location line="+2" />
            <source>把六合一图保存为 PNG 图片 (Ctrl+S)</source>
            <translation>Save the sixpack as a PNG picture (Ctrl+S)</translation>
        </message>
        <message>
            <location line="+2" />
            <source>关闭</source>
            <translation>Close</translation>
        </message>
        <message>
            <location line="+13" />
            <source>无法写入图片</source>
            <translation>The picture could not be written</translation>
        </message>
        <message>
            <location line="+6" />
            <location line="+7" />
            <source>保存为 PNG</source>
            <translation>Save as PNG</translation>
        </message>
        <message>
            <location line="-6" />
            <source>PNG 图片 (*.png)</source>
            <translation>PNG pictures (*.png)</translation>
        </message>
        <message>
            <location line="+6" />
            <source>无法保存 %1：%2</source>
            <translation>%1 could not be saved: %2</translation>
        </message>
    </context>
    <context>
        <name>TSpreadSheet</name>
        <message>
            <location filename="../../src/sheet/gui/spread_sheet.cpp" line="+226" />
            <source>正在粘贴...</source>
            <translation>Pasting...</translation>
        </message>
        <message>
            <location line="+12" />
            <source>Paste</source>
            <translation>Paste</translation>
        </message>
        <message>
            <location line="+41" />
            <source>Delete</source>
            <translation>Delete</translation>
        </message>
    </context>
</TS>
