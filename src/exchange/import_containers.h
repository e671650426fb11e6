// The containers around workbook data: the OLE2 compound file of .xls and the zip
// archive of .xlsx. A thin Qt-free wrapper over libgsf; the glib types stay in the .cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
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

// The CRC-32 of zip archives (the polynomial 0xEDB88320), continued from `crc`.
std::uint32_t crc32Update(std::uint32_t crc, const std::uint8_t* p, std::size_t n);

// The entries of a zip archive's central directory by part name ("xl/workbook.xml");
// false when the directory cannot be found or runs outside the bytes.
struct ZipEntry {
  std::uint32_t crc = 0;
  std::uint64_t size = 0;  // uncompressed
};
bool readZipDirectory(const std::uint8_t* data, std::size_t size, std::unordered_map<std::string, ZipEntry>& out);

// A zip archive held in memory (the bytes must outlive the archive).
class ImportZip {
 public:
  ~ImportZip();
  static std::unique_ptr<ImportZip> Open(const std::uint8_t* data, std::size_t size,
                                         reason::Reason& reason);
  bool Has(const std::string& partName) const;
  // Reads a part ("xl/workbook.xml"). Fails when it is missing, unreadable, its
  // uncompressed size exceeds maxBytes, or its size or CRC-32 differs from the zip
  // directory's (reason says which, naming the part).
  bool Read(const std::string& partName, std::size_t maxBytes, std::string& out,
            reason::Reason& reason) const;

 private:
  ImportZip() = default;
  std::unordered_map<std::string, ZipEntry> directory_;
  void* infile_ = nullptr;  // GsfInfile*
  void* input_ = nullptr;   // GsfInput* over the memory
};

}  // namespace exchange
