// Pictures written like every other output of the program: to a temporary file beside the
// target, renamed over it only when complete, so that a full disk or a killed program never
// leaves a cut-off picture under the final name.
#pragma once

#include <QImage>
#include <QString>

// Writes image to path in format ("PNG", "JPG", "BMP"; nullptr: from the file name's
// extension) with quality (-1: the format's default). False with the reason in *error
// (when given) if anything fails; an existing file at path is then left as it was.
bool savePictureAtomically(const QImage& image, const QString& path, const char* format = nullptr,
                           int quality = -1, QString* error = nullptr);
