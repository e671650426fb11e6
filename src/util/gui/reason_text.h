// The reasons of util/reason.h in the interface language: the Chinese templates are the
// built-in texts, looked up through QCoreApplication::translate("TMainForm", ...) so the
// language modules give their own (the English module gives the catalogue's English).
#pragma once

#include <QString>

#include "util/reason.h"

// The reason in the current interface language; data arguments pass through as they are.
QString ReasonText(const reason::Reason& why);

// The built-in (Chinese) template of an id; nullptr for an id without one.
const char* reasonChineseTemplate(reason::Id id);
