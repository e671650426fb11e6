// The main window's small commands and web links: about box, feedback page,
// advertising picture, the status-bar links.
#pragma once

#include <QString>

class QWidget;

inline constexpr const char* kProductUrl = "https://example.org/capaview/";
inline constexpr const char* kFeedbackUrl = "https://example.org/capaview/feedback";
inline constexpr const char* kCompanyUrl = "https://example.org/capaview/";
inline constexpr const char* kTechnologyUrl = "https://example.org/capaview/tech";
inline constexpr const char* kCheckUpdateUrl = "https://example.org/capaview/update";

// The maker's name shown by the status bar's link label lblAbout; its hint is kCompanyUrl.
QString companyName();

// "版本号：%1" filled with the program's version in three parts (lblVer).
QString versionLabelText();

// actAboutExecute: the about box, modal, owned by owner, freed afterwards.
void executeAbout(QWidget* owner);
// actFeedbackExecute: the feedback page in the default browser.
void executeFeedback();
// imgADClick: the product page in the default browser.
void executeAdvertisingClick();
// lblAbout click: the maker's page.
void executeCompanyLink();
// lblCheckUpdateClick: does nothing.
void executeCheckUpdate();
