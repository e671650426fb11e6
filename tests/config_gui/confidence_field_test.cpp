// The confidence level field of the options dialog.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>

#include <gtest/gtest.h>

#include "config/gui/analysis_option_form.h"

TEST(OptionsConfidenceField, ShowsTakesAndKeepsTheLevel) {
  TAnalysisOptionForm form;
  QDoubleSpinBox* field = form.confidenceField();
  ASSERT_NE(field, nullptr);
  EXPECT_GT(field->minimum(), 0.0);
  EXPECT_LT(field->maximum(), 1.0);
  // Reachable by its label's mnemonic partner and by Tab.
  const auto* label = form.findChild<QLabel*>(QStringLiteral("lblConfidence"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->buddy(), field);
  EXPECT_FALSE(label->text().isEmpty());
  EXPECT_NE(field->focusPolicy() & Qt::TabFocus, 0);

  TFileConfig c = initialFileConfig();
  c.ConfidenceLevel = 0.9;
  form.SetData(c);
  EXPECT_DOUBLE_EQ(field->value(), 0.9);
  EXPECT_EQ(form.Data().ConfidenceLevel, 0.9);

  // A level with more digits than the field shows comes back unchanged while untouched...
  c.ConfidenceLevel = 0.9995;
  form.SetData(c);
  EXPECT_EQ(form.Data().ConfidenceLevel, 0.9995);
  // ...and the user's choice once the field is changed.
  field->setValue(0.99);
  EXPECT_DOUBLE_EQ(form.Data().ConfidenceLevel, 0.99);
  // An unusable level from elsewhere shows (and gives) the default.
  c.ConfidenceLevel = 1.5;
  form.SetData(c);
  EXPECT_DOUBLE_EQ(field->value(), 0.95);
  EXPECT_EQ(form.Data().ConfidenceLevel, 0.95);
}

// The choice of shown or stored numbers, beside the confidence level: set, shown and taken.
TEST(OptionsValuesChoice, ShowsAndTakesTheDocumentsChoice) {
  TAnalysisOptionForm form;
  auto* box = form.findChild<QCheckBox*>(QStringLiteral("chkStoredValues"));
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->text().isEmpty());
  TFileConfig c = initialFileConfig();
  for (TValueSource v : {TValueSource::Stored, TValueSource::Shown}) {
    c.Values = v;
    form.SetData(c);
    EXPECT_EQ(box->isChecked(), v == TValueSource::Stored);
    EXPECT_EQ(form.Data().Values, v);
  }
  box->setChecked(true);
  EXPECT_EQ(form.Data().Values, TValueSource::Stored);
}
