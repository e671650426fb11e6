// Whether the upper and lower limits (USL, LSL) of an analysis are in order. Qt-free; the
// options dialog and the command line both ask it.
#pragma once

#include <string>

// False when both limits are enabled and LSL is not below USL (LSL >= USL, or either is
// not a number): such limits give no meaningful index or PPM.
bool limitsInOrder(bool USLEnabled, double USL, bool LSLEnabled, double LSL);

// Empty when the limits are in order, else the reason in English, e.g.
// "the lower specification limit (LSL 10) must be below the upper one (USL 9)".
std::string limitOrderProblem(bool USLEnabled, double USL, bool LSLEnabled, double LSL);
