// The containers around workbook data: the OLE2 compound file of .xls and the zip
// archive of .xlsx. A thin Qt-free wrapper over libgsf; the glib types stay in the .cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "util/reason.h"

namespace exchange {

// Keeps libgsf's log messages (damage it notices, failed assertions) off stderr: every
// failure reaches the user as the caller's own message. Called once after gsf_init().
void quietGsfMessages();

// True when the bytes start with the OLE2 compound-file signature.
bool looksLikeOle2(const std::uint8_t* data, std::size_t size);
// True when the bytes start with a zip local-file header ("PK\3\4").
bool looksLikeZip(const std::uint8_t* data, std::size_t size);

// Extracts the workbook stream ("Workbook", else the BIFF5 "Book") of a compound file held
// in memory. At most maxBytes are read. On failure sets `reason` (encrypted packages give the
// password message).
bool readOle2WorkbookStream(const std::uint8_t* data, std::size_t size, std::size_t maxBytes,
                            std::vector<std::uint8_t>& stream, reason::Reason& reason);

// A zip archive held in memory (the bytes must outlive the archive).
class ImportZip {
 public:
  ~ImportZip();
  static std::unique_ptr<ImportZip> Open(const std::uint8_t* data, std::size_t size,
                                         reason::Reason& reason);
  bool Has(const std::string& partName) const;
  // Reads a part ("xl/workbook.xml"). Fails when it is missing, unreadable or its
  // uncompressed size exceeds maxBytes (reason says which).
  bool Read(const std::string& partName, std::size_t maxBytes, std::string& out,
            reason::Reason& reason) const;

 private:
  ImportZip() = default;
  void* infile_ = nullptr;  // GsfInfile*
  void* input_ = nullptr;   // GsfInput* over the memory
};

}  // namespace exchange
