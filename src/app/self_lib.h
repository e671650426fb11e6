// Shell and picture helpers. Opening goes through the desktop's standard way
// (QDesktopServices), never through a command line.
#pragma once

#include <QString>

// Opens a web address or a document with the desktop's default handler. A
// failure is ignored.
void ShellOpen(const QString& target);

// Opens fileName with its default application when the file exists; otherwise
// does nothing. The desktop's "open" takes no arguments, so params (trimmed)
// are not passed on.
void ShellOpenFile(const QString& fileName, const QString& params);

// The version of a file as 1 to 4 numbers joined by full stops ("2.4.1" for
// three parts of 2.4.1.120). The running program's own file has the version
// compiled in; every other file, and any other part count, gives "N/A".
QString GetFileVersionText(const QString& fileName, int parts);

// The formatting rule of GetFileVersionText on given numbers.
QString formatVersionText(int major, int minor, int release, int build, int parts);

// Reads a picture file (BMP or any format Qt reads) and writes it as a 24-bit
// JPEG with the default quality. Throws std::runtime_error naming the file when
// the picture cannot be read or written.
void BitmapFileToJpeg(const QString& bitmapFile, const QString& jpegFile);

// Shows the folder of fileName in the file manager (the file need not exist).
void showInFileManager(const QString& fileName);
