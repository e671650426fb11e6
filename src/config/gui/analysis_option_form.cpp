#include "config/gui/analysis_option_form.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QBoxLayout>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "config/profile_ini.h"
#include "config/public_config.h"
#include "ui_analysis_option_form.h"
#include "util/gui/reason_text.h"

namespace {

// Numbers are typed as the locale writes them, without thousands separators.
QLocale strictLocale(QLocale Locale) {
  Locale.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
  return Locale;
}

bool parseNumber(const QString& Text, const QLocale& Locale, double& Value) {
  const QString t = Text.trimmed();
  if (t.isEmpty()) return false;
  bool ok = false;
  const double v = strictLocale(Locale).toDouble(t, &ok);
  if (!ok || !std::isfinite(v)) return false;
  Value = v;
  return true;
}

// Nearest integer, halves to the even neighbour, for a value already inside int range.
int roundHalfEven(double Value) {
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(Value);
  std::fesetround(saved);
  return static_cast<int>(r);
}

int spinValueOf(const QString& Text, const QLocale& Locale, int Minimum, int Maximum) {
  double v = 0;
  if (!parseNumber(Text, Locale, v)) return Minimum;
  if (v <= Minimum) return Minimum;
  if (v >= Maximum) return Maximum;
  return roundHalfEven(v);
}

TAnalysisOptionForm* GAnalysisOptionForm = nullptr;

}  // namespace

// ---- TSpinEdit ----

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent) {}

int TSpinEdit::readValue() const {
  return spinValueOf(lineEdit()->text(), locale(), minimum(), maximum());
}

QValidator::State TSpinEdit::validate(QString& input, int& /*pos*/) const {
  double v = 0;
  if (!parseNumber(input, locale(), v)) return QValidator::Intermediate;
  if (v < minimum() - 0.5 || v > maximum() + 0.5) return QValidator::Intermediate;
  return QValidator::Acceptable;
}

void TSpinEdit::fixup(QString& input) const {
  input = textFromValue(spinValueOf(input, locale(), minimum(), maximum()));
}

int TSpinEdit::valueFromText(const QString& text) const {
  return spinValueOf(text, locale(), minimum(), maximum());
}

// ---- TAnalysisOptionForm ----

TAnalysisOptionForm::TAnalysisOptionForm(QWidget* parent)
    : TLuBaseForm(parent), ui(std::make_unique<Ui::TAnalysisOptionForm>()), FNumberLocale(QLocale::system()) {
  ui->setupUi(this);
  setupConfidenceField();
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setLocale(FNumberLocale);

  connect(ui->btnSave, &QPushButton::clicked, ui->actOK, &QAction::trigger);
  connect(ui->actOK, &QAction::triggered, this, &TAnalysisOptionForm::actOKExecute);
  for (QCheckBox* chk : {ui->chkUSL, ui->chkTarget, ui->chkLSL})
    connect(chk, &QCheckBox::toggled, this, &TAnalysisOptionForm::actlst1Update);
  for (QLineEdit* edt : {ui->edtUSL, ui->edtLSL})
    connect(edt, &QLineEdit::textChanged, this, &TAnalysisOptionForm::actlst1Update);

  // Why OK is disabled, left of the buttons.
  lblLimitError = new QLabel(this);
  lblLimitError->setObjectName(QStringLiteral("lblLimitError"));
  QPalette red = lblLimitError->palette();
  red.setColor(QPalette::WindowText, QColor(205, 6, 1));
  lblLimitError->setPalette(red);
  lblLimitError->setWordWrap(true);
  ui->layButtons->insertWidget(0, lblLimitError, 1);

  addDistributionChoice();
  connect(ui->cbRuleSet, &QComboBox::currentIndexChanged, this, &TAnalysisOptionForm::showRuleBoxes);
  showRuleBoxes();
  actlst1Update();
  fitSize();
}

// ---- the distribution model ----

void TAnalysisOptionForm::addDistributionChoice() {
  auto* row = new QHBoxLayout;
  lblDistribution = new QLabel(this);
  lblDistribution->setObjectName(QStringLiteral("lblDistribution"));
  cbDistribution = new QComboBox(this);
  cbDistribution->setObjectName(QStringLiteral("cbDistribution"));
  for (int m = dmNormal; m <= dmBestFit; ++m) cbDistribution->addItem(QString(), m);
  lblDistribution->setBuddy(cbDistribution);
  row->addWidget(lblDistribution);
  row->addWidget(cbDistribution);
  row->addStretch(1);
  ui->layGb12->addLayout(row);
  retranslateDistributionChoice();
}

void TAnalysisOptionForm::retranslateDistributionChoice() {
  if (!cbDistribution) return;
  lblDistribution->setText(tr("分布模型(&D)："));
  const QString names[] = {tr("正态（默认）"), tr("对数正态"),       tr("Weibull"),
                           tr("Box-Cox 变换"), tr("无分布（百分位）"), tr("最佳拟合（AD 最小）")};
  for (int i = 0; i < cbDistribution->count() && i < 6; ++i) cbDistribution->setItemText(i, names[i]);
  cbDistribution->setToolTip(
      tr("整体能力所用的模型。对数正态、Weibull 和 Box-Cox 需要全部数值大于 0，否则显示 N/A 及原因。"));
}

TAnalysisOptionForm::~TAnalysisOptionForm() {
  if (GAnalysisOptionForm == this) GAnalysisOptionForm = nullptr;
}

QString TAnalysisOptionForm::formatLimit(double Value, const QLocale& Locale) {
  if (std::isnan(Value)) return QStringLiteral("NAN");
  if (std::isinf(Value)) return Value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  if (Value == 0) return QStringLiteral("0");

  // 15 significant digits: d.dddddddddddddde±x
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", Value);
  const bool negative = buf[0] == '-';
  const char* p = buf + (negative ? 1 : 0);
  std::string digits;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  const QString point = Locale.decimalPoint();
  QString text;
  if (exponent >= -5 && exponent < 15) {
    if (exponent >= 0) {
      std::string whole = digits.substr(0, std::min<size_t>(digits.size(), exponent + 1));
      whole.append(exponent + 1 - whole.size(), '0');
      text = QString::fromStdString(whole);
      if (digits.size() > size_t(exponent) + 1)
        text += point + QString::fromStdString(digits.substr(exponent + 1));
    } else {
      text = QStringLiteral("0") + point + QString(-exponent - 1, QLatin1Char('0')) +
             QString::fromStdString(digits);
    }
  } else {
    text = QString(QLatin1Char(digits[0]));
    if (digits.size() > 1) text += point + QString::fromStdString(digits.substr(1));
    text += QLatin1Char('E');
    if (exponent < 0) text += Locale.negativeSign();
    text += QString::number(std::abs(exponent));
  }
  return negative ? Locale.negativeSign() + text : text;
}

double TAnalysisOptionForm::parseLimit(const QString& Text, const QLocale& Locale) {
  double v = 0;
  return parseNumber(Text, Locale, v) ? v : 0.0;
}

void TAnalysisOptionForm::setNumberLocale(const QLocale& Locale) {
  // Keep what the edits show: re-read the limits before the separator changes.
  const TFileConfig current = Data();
  FNumberLocale = Locale;
  setLocale(Locale);
  ui->edtUSL->setText(formatLimit(current.USL.Value, Locale));
  ui->edtTarget->setText(formatLimit(current.Target.Value, Locale));
  ui->edtLSL->setText(formatLimit(current.LSL.Value, Locale));
  for (TSpinEdit* spin :
       {ui->edtA_DecimalSize, ui->edtSampleSize, ui->edtA_SubGroupSize, ui->edtA_DataGroupSize})
    spin->setValue(spin->value());
}

void TAnalysisOptionForm::SetData(const TFileConfig& Value) {
  ui->edtUSL->setText(formatLimit(Value.USL.Value, FNumberLocale));
  ui->chkUSL->setChecked(Value.USL.Enabled);
  ui->edtTarget->setText(formatLimit(Value.Target.Value, FNumberLocale));
  ui->chkTarget->setChecked(Value.Target.Enabled);
  ui->edtLSL->setText(formatLimit(Value.LSL.Value, FNumberLocale));
  ui->chkLSL->setChecked(Value.LSL.Enabled);

  // setValue brings a value outside the range to the nearer bound.
  ui->edtA_SubGroupSize->setValue(Value.SubGroupSize);
  ui->edtA_DataGroupSize->setValue(Value.DataGroupSize);
  ui->edtSampleSize->setValue(Value.SampleSize);
  ui->edtA_DecimalSize->setValue(Value.DecimalSize);

  switch (static_cast<int>(Value.CalculateSTDKind)) {
    case gtStd: ui->rbA_Std->setChecked(true); break;
    case gtRange: ui->rbA_Range->setChecked(true); break;
    case gtMergeStd: ui->rbA_MergeStd->setChecked(true); break;
    default: break;  // an unknown method leaves the buttons as they are
  }
  // LngKind of the document is not shown.
  if (cbDistribution) {
    const int m = static_cast<int>(Value.Distribution);
    cbDistribution->setCurrentIndex(m >= dmNormal && m <= dmBestFit ? m : dmNormal);
  }
  FSetConfidence = Value.ConfidenceLevel > 0 && Value.ConfidenceLevel < 1 ? Value.ConfidenceLevel
                                                                          : kDefaultFileConfidenceLevel;
  if (edtConfidence) {
    edtConfidence->setValue(FSetConfidence);
    FShownConfidence = edtConfidence->value();  // rounded to the field's decimals and range
  } else {
    FShownConfidence = FSetConfidence;
  }
  ui->cbRuleSet->setCurrentIndex(Value.RuleSet == crsNelson ? 1 : 0);
  for (int r = 1; r <= 8; ++r) ruleBox(r)->setChecked((Value.RuleMask >> (r - 1)) & 1u);
  ui->edtPhase1->setValue(Value.Phase1);
  ui->chkBetweenWithin->setChecked(Value.BetweenWithin);
  actlst1Update();
}

TFileConfig TAnalysisOptionForm::Data() const {
  TFileConfig r;
  r.USL = {parseLimit(ui->edtUSL->text(), FNumberLocale), ui->chkUSL->isChecked()};
  r.Target = {parseLimit(ui->edtTarget->text(), FNumberLocale), ui->chkTarget->isChecked()};
  r.LSL = {parseLimit(ui->edtLSL->text(), FNumberLocale), ui->chkLSL->isChecked()};
  r.SubGroupSize = ui->edtA_SubGroupSize->readValue();
  r.DataGroupSize = ui->edtA_DataGroupSize->readValue();
  r.SampleSize = r.SubGroupSize;  // the hidden sample size is never read
  r.DecimalSize = ui->edtA_DecimalSize->readValue();
  r.CalculateSTDKind = ui->rbA_Std->isChecked()     ? gtStd
                       : ui->rbA_Range->isChecked() ? gtRange
                                                    : gtMergeStd;
  r.LngKind = LngKind();
  if (cbDistribution) r.Distribution = static_cast<TDistributionModel>(cbDistribution->currentIndex());
  // The level as set unless the field now shows another one.
  const double shown = edtConfidence ? edtConfidence->value() : FShownConfidence;
  r.ConfidenceLevel = shown == FShownConfidence ? FSetConfidence : shown;
  r.RuleSet = ui->cbRuleSet->currentIndex() == 1 ? crsNelson : crsWestern;
  unsigned mask = 0;
  for (int rule = 1; rule <= 8; ++rule)
    if (ruleBox(rule)->isChecked() || rule > controlRuleCount(r.RuleSet)) mask |= 1u << (rule - 1);
  r.RuleMask = static_cast<std::uint8_t>(mask);
  r.Phase1 = ui->edtPhase1->value();
  r.BetweenWithin = ui->chkBetweenWithin->isChecked();
  return r;
}

QCheckBox* TAnalysisOptionForm::ruleBox(int rule) const {
  QCheckBox* const boxes[] = {ui->chkRule1, ui->chkRule2, ui->chkRule3, ui->chkRule4,
                              ui->chkRule5, ui->chkRule6, ui->chkRule7, ui->chkRule8};
  return boxes[rule - 1];
}

void TAnalysisOptionForm::showRuleBoxes() {
  const int count = ui->cbRuleSet->currentIndex() == 1 ? 8 : 4;
  for (int r = 5; r <= 8; ++r) ruleBox(r)->setVisible(r <= count);
}

TLngKind TAnalysisOptionForm::LngKind() const {
  return ui->rbCHS_lng->isChecked() ? lkCHS : lkENU;
}

void TAnalysisOptionForm::setLngKind(int Kind) {
  if (Kind == lkCHS)
    ui->rbCHS_lng->setChecked(true);
  else if (Kind == lkENU)
    ui->rbENU_lng->setChecked(true);
}

void TAnalysisOptionForm::setLngKindStore(TLngKindStore Store) { FLngKindStore = std::move(Store); }

QString TAnalysisOptionForm::limitsProblem() const {
  if (!ui->chkUSL->isChecked() || !ui->chkLSL->isChecked()) return {};
  const double usl = parseLimit(ui->edtUSL->text(), FNumberLocale);
  const double lsl = parseLimit(ui->edtLSL->text(), FNumberLocale);
  if (lsl < usl) return {};
  return tr("下规格 (%1) 必须小于上规格 (%2)。").arg(formatLimit(lsl, FNumberLocale), formatLimit(usl, FNumberLocale));
}

void TAnalysisOptionForm::actlst1Update() {
  const QPalette& app = QApplication::palette();
  const QColor enabledColor = app.color(QPalette::Active, QPalette::Base);
  const QColor disabledColor = app.color(QPalette::Active, QPalette::Button);
  const std::pair<QCheckBox*, QLineEdit*> pairs[] = {
      {ui->chkUSL, ui->edtUSL}, {ui->chkTarget, ui->edtTarget}, {ui->chkLSL, ui->edtLSL}};
  for (const auto& [chk, edt] : pairs) {
    const bool on = chk->isChecked();
    edt->setEnabled(on);
    QPalette pal = edt->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      pal.setColor(g, QPalette::Base, on ? enabledColor : disabledColor);
    edt->setPalette(pal);
  }
  // Limits in the wrong order: OK is disabled, the lower limit marked and the reason shown.
  const QString problem = limitsProblem();
  ui->actOK->setEnabled(problem.isEmpty());
  ui->btnSave->setEnabled(problem.isEmpty());
  if (!problem.isEmpty()) {
    QPalette pal = ui->edtLSL->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
      pal.setColor(g, QPalette::Base, QColor(255, 210, 210));
    ui->edtLSL->setPalette(pal);
  }
  ui->edtLSL->setToolTip(problem);
  if (lblLimitError) {
    lblLimitError->setText(problem);
    lblLimitError->setVisible(!problem.isEmpty());
  }
}

void TAnalysisOptionForm::actOKExecute() {
  actlst1Update();
  if (!limitsProblem().isEmpty()) return;  // OK is disabled meanwhile
  const TLngKind kind = LngKind();
  FLngKindNotStored.clear();
  // The per-user file is written only for a changed choice, so a folder that cannot be
  // written does not stand in the way of the other settings.
  const bool changed = !FLngKindStore.Read || FLngKindStore.Read() != static_cast<int>(kind);
  if (FLngKindStore.Write && changed) {
    try {
      FLngKindStore.Write(kind);
    } catch (const std::exception& e) {
      const auto* ini = dynamic_cast<const EIniFileException*>(&e);
      FLngKindNotStored = ini && !ini->Why().empty() ? ReasonText(ini->Why()) : QString::fromUtf8(e.what());
      QMessageBox::warning(this, windowTitle(),
                           tr("界面语言的选择未能保存，下次启动时仍使用原来的语言。\n其他设置已生效。\n\n原因：%1")
                               .arg(FLngKindNotStored));
    }
  }
  accept();
}

void TAnalysisOptionForm::reject() {
  if (FShownLngKind >= 0) {
    SetData(FShownData);
    setLngKind(FShownLngKind);
  }
  TLuBaseForm::reject();
}

void TAnalysisOptionForm::FormShow() {
  if (FLngKindStore.Read) setLngKind(FLngKindStore.Read());
  actlst1Update();
  // what Cancel goes back to
  FShownData = Data();
  FShownLngKind = LngKind();
}

void TAnalysisOptionForm::showEvent(QShowEvent* event) {
  TLuBaseForm::showEvent(event);
  if (!event->spontaneous()) {
    FormShow();
    centerOverOwner();
  }
}

bool TAnalysisOptionForm::event(QEvent* event) {
  const bool handled = TLuBaseForm::event(event);
  // Captions of another length settle in the layouts only now.
  if (event->type() == QEvent::LayoutRequest) fitSize();
  return handled;
}

void TAnalysisOptionForm::retranslateForm() {
  ui->retranslateUi(this);
  retranslateDistributionChoice();
  retranslateConfidenceField();
  actlst1Update();
  fitSize();
}

void TAnalysisOptionForm::fitSize() {
  // The designed client area, larger only when the captions need more room.
  // Settle the inner layouts first, deepest first, so that every group box reports the
  // room its current captions need.
  QList<QWidget*> inner = findChildren<QWidget*>();
  auto depth = [this](const QWidget* w) {
    int d = 0;
    for (; w && w != this; w = w->parentWidget()) ++d;
    return d;
  };
  std::stable_sort(inner.begin(), inner.end(),
                   [&](const QWidget* a, const QWidget* b) { return depth(a) > depth(b); });
  for (QWidget* w : inner)
    if (w->layout()) w->layout()->activate();
  if (layout()) layout()->activate();
  const QSize need = layout() ? layout()->totalMinimumSize() : QSize();
  const QSize size(std::max(517, need.width()), std::max(353, need.height()));
  if (minimumSize() != size || maximumSize() != size) setFixedSize(size);
}

void TAnalysisOptionForm::centerOverOwner() {
  QWidget* owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
  if (owner == this) owner = nullptr;
  QRect frame = frameGeometry();
  QRect area;
  if (owner && owner->isVisible()) {
    frame.moveCenter(owner->frameGeometry().center());
    if (QScreen* s = owner->screen()) area = s->availableGeometry();
  } else if (QScreen* s = screen()) {
    area = s->availableGeometry();
    frame.moveCenter(area.center());
  }
  if (area.isValid()) {  // keep the title bar on the screen
    frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() - frame.width())));
    frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height())));
  }
  move(frame.topLeft());
}

// ---- the single instance ----

TLngKindStore publicConfigLngKindStore() {
  TLngKindStore store;
  store.Read = [] { return static_cast<int>(TPublicConfig::Instance().Data().LngKind); };
  store.Write = [](TLngKind Kind) {
    TPublicConfigRec rec = TPublicConfig::Instance().Data();
    rec.LngKind = Kind;
    TPublicConfig::Instance().SetData(rec);  // throws when the file cannot be written
  };
  return store;
}

TAnalysisOptionForm* createAnalysisOptionForm() {
  if (!GAnalysisOptionForm) {
    GAnalysisOptionForm = new TAnalysisOptionForm(nullptr);
    GAnalysisOptionForm->setLngKindStore(publicConfigLngKindStore());
  }
  return GAnalysisOptionForm;
}

TAnalysisOptionForm* analysisOptionForm() { return GAnalysisOptionForm; }

void freeAnalysisOptionForm() {
  delete GAnalysisOptionForm;
  GAnalysisOptionForm = nullptr;
}

// ---- The confidence level of the capability intervals ----

void TAnalysisOptionForm::setupConfidenceField() {
  lblConfidence = new QLabel(ui->gb2);
  lblConfidence->setObjectName(QStringLiteral("lblConfidence"));
  edtConfidence = new QDoubleSpinBox(ui->gb2);
  edtConfidence->setObjectName(QStringLiteral("edtConfidence"));
  // Strictly between 0 and 1; shown with three decimals (0.95, 0.99, 0.999).
  edtConfidence->setRange(0.001, 0.999);
  edtConfidence->setDecimals(3);
  edtConfidence->setSingleStep(0.01);
  edtConfidence->setValue(kDefaultFileConfidenceLevel);
  FShownConfidence = edtConfidence->value();
  edtConfidence->setKeyboardTracking(false);
  lblConfidence->setBuddy(edtConfidence);
  if (auto* box = qobject_cast<QBoxLayout*>(ui->gb2->layout())) {
    box->addSpacing(12);
    box->addWidget(lblConfidence);
    box->addWidget(edtConfidence);
  }
  QWidget::setTabOrder(ui->edtSampleSize, edtConfidence);
  retranslateConfidenceField();
}

void TAnalysisOptionForm::retranslateConfidenceField() {
  if (!lblConfidence) return;
  lblConfidence->setText(tr("置信水平："));
  edtConfidence->setToolTip(tr("Cpk、Cp、Cpm 等指数置信区间的置信水平（0 到 1 之间）"));
}
