// libgsf stays in this file only (its glib headers clash with Qt's keywords).
#include "exchange/import_containers.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile-zip.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include <array>
#include <cstring>
#include <mutex>

namespace exchange {

void quietGsfMessages() {
  // libgsf reports damaged containers through glib's log (warnings, and "CRITICAL"
  // assertion failures such as ole_seek_block's); the caller gets our own message, which
  // stays the one line on stderr. glib's fatal errors still end the program.
  constexpr auto kLevels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE |
                                                       G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG);
  for (const char* domain : {"libgsf:msole", "libgsf:zip", "libgsf", "libgsf:utils"})
    g_log_set_handler(domain, kLevels, [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
}

namespace {

void initGsf() {
  static std::once_flag once;
  std::call_once(once, [] {
    gsf_init();
    quietGsfMessages();
  });
}

reason::Reason takeError(GError* err, reason::Id fallback) {
  reason::Reason r(fallback);
  if (err) {
    if (err->message && *err->message) r = reason::Reason(reason::Id::WithDetail, {r, reason::Data(err->message)});
    g_error_free(err);
  }
  return r;
}

// Reads a whole stream into `out`, refusing declared sizes beyond maxBytes.
bool ReadAll(GsfInput* in, std::size_t maxBytes, void* outData, std::size_t& got, bool isString,
             reason::Reason& reason, std::uint32_t* crc = nullptr) {
  gsf_off_t size = gsf_input_size(in);
  if (size < 0) {
    reason = reason::Reason(reason::Id::ContainerUnreadablePart);
    return false;
  }
  if (static_cast<std::uint64_t>(size) > maxBytes) {
    reason = reason::Reason(reason::Id::ContainerPartTooLarge, {reason::Data(std::to_string(size / (1024 * 1024))),
                                                               reason::Data(std::to_string(maxBytes / (1024 * 1024)))});
    return false;
  }
  auto n = static_cast<std::size_t>(size);
  std::uint8_t* dst;
  if (isString) {
    auto* s = static_cast<std::string*>(outData);
    s->resize(n);
    dst = reinterpret_cast<std::uint8_t*>(s->data());
  } else {
    auto* v = static_cast<std::vector<std::uint8_t>*>(outData);
    v->resize(n);
    dst = v->data();
  }
  std::size_t pos = 0;
  while (pos < n) {
    std::size_t chunk = std::min<std::size_t>(n - pos, 1 << 20);
    if (!gsf_input_read(in, chunk, dst + pos)) {
      reason = reason::Reason(reason::Id::ContainerTruncated);
      return false;
    }
    if (crc) *crc = crc32Update(*crc, dst + pos, chunk);
    pos += chunk;
  }
  got = n;
  return true;
}

std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint64_t Le64(const std::uint8_t* p) { return std::uint64_t(Le32(p)) | std::uint64_t(Le32(p + 4)) << 32; }

std::string hex8(std::uint32_t v) {
  static const char* digits = "0123456789ABCDEF";
  std::string s(8, '0');
  for (int i = 7; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = digits[v & 15];
  return s;
}

// A part name as the directory lists it: no leading or doubled slashes.
std::string normalPartName(const std::string& name) {
  std::string out;
  for (char ch : name) {
    if (ch == '/' && (out.empty() || out.back() == '/')) continue;
    out.push_back(ch);
  }
  return out;
}

}  // namespace

std::uint32_t crc32Update(std::uint32_t crc, const std::uint8_t* p, std::size_t n) {
  static const auto table = [] {
    std::array<std::array<std::uint32_t, 256>, 4> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (std::uint32_t i = 0; i < 256; ++i)
      for (int k = 1; k < 4; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
  }();
  crc = ~crc;
  while (n >= 4) {
    crc ^= Le32(p);
    crc = table[3][crc & 0xFF] ^ table[2][(crc >> 8) & 0xFF] ^ table[1][(crc >> 16) & 0xFF] ^ table[0][crc >> 24];
    p += 4;
    n -= 4;
  }
  while (n--) crc = table[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

bool readZipDirectory(const std::uint8_t* d, std::size_t n, std::unordered_map<std::string, ZipEntry>& out) {
  out.clear();
  // The end-of-directory record: 22 bytes and a comment of up to 65,535, searched from the end.
  if (n < 22) return false;
  std::size_t eocd = std::string::npos;
  const std::size_t lowest = n > 22 + 65535 ? n - 22 - 65535 : 0;
  for (std::size_t i = n - 22 + 1; i-- > lowest;) {
    if (Le32(d + i) == 0x06054b50u) {
      eocd = i;
      break;
    }
  }
  if (eocd == std::string::npos) return false;
  std::uint64_t entries = Le16(d + eocd + 10);
  std::uint64_t cdSize = Le32(d + eocd + 12), cdOffset = Le32(d + eocd + 16);
  if (eocd >= 20 && Le32(d + eocd - 20) == 0x07064b50u) {  // zip64 locator
    const std::uint64_t z = Le64(d + eocd - 20 + 8);
    if (z > n || n - z < 56 || Le32(d + z) != 0x06064b50u) return false;
    entries = Le64(d + z + 32);
    cdSize = Le64(d + z + 40);
    cdOffset = Le64(d + z + 48);
  }
  if (cdOffset > n || cdSize > n - cdOffset) return false;
  // Each entry takes at least 46 bytes, so the directory bounds the count.
  if (entries > cdSize / 46) return false;
  std::size_t at = static_cast<std::size_t>(cdOffset);
  const std::size_t end = static_cast<std::size_t>(cdOffset + cdSize);
  for (std::uint64_t k = 0; k < entries; ++k) {
    if (end - at < 46 || Le32(d + at) != 0x02014b50u) return false;
    ZipEntry e;
    e.crc = Le32(d + at + 16);
    std::uint64_t csize = Le32(d + at + 20);
    e.size = Le32(d + at + 24);
    const std::size_t nameLen = Le16(d + at + 28), extraLen = Le16(d + at + 30), commentLen = Le16(d + at + 32);
    if (end - at - 46 < nameLen + extraLen + commentLen) return false;
    std::string name(reinterpret_cast<const char*>(d + at + 46), nameLen);
    // zip64: the sizes that do not fit 32 bits follow in the extra field 0x0001.
    const std::uint8_t* x = d + at + 46 + nameLen;
    for (std::size_t i = 0; i + 4 <= extraLen;) {
      const std::uint16_t id = Le16(x + i), len = Le16(x + i + 2);
      if (i + 4 + len > extraLen) break;
      if (id == 0x0001) {
        std::size_t q = i + 4;
        if (e.size == 0xFFFFFFFFu && q + 8 <= i + 4 + len) {
          e.size = Le64(x + q);
          q += 8;
        }
        if (csize == 0xFFFFFFFFu && q + 8 <= i + 4 + len) csize = Le64(x + q);
      }
      i += 4 + len;
    }
    out[normalPartName(name)] = e;
    at += 46 + nameLen + extraLen + commentLen;
  }
  return true;
}

bool looksLikeOle2(const std::uint8_t* data, std::size_t size) {
  static const std::uint8_t sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  return size >= 8 && std::memcmp(data, sig, 8) == 0;
}

bool looksLikeZip(const std::uint8_t* data, std::size_t size) {
  return size >= 4 && data[0] == 'P' && data[1] == 'K' && data[2] == 3 && data[3] == 4;
}

bool readOle2WorkbookStream(const std::uint8_t* data, std::size_t size, std::size_t maxBytes,
                            std::vector<std::uint8_t>& stream, reason::Reason& reason) {
  initGsf();
  GsfInput* mem = gsf_input_memory_new(data, static_cast<gsf_off_t>(size), FALSE);
  if (!mem) {
    reason = reason::Reason(reason::Id::ContainerCannotRead);
    return false;
  }
  GError* err = nullptr;
  GsfInfile* ole = gsf_infile_msole_new(mem, &err);
  g_object_unref(mem);
  if (!ole) {
    reason = takeError(err, reason::Id::ContainerOle2Damaged);
    return false;
  }
  bool ok = false;
  GsfInput* wb = gsf_infile_child_by_name(ole, "Workbook");
  if (!wb) wb = gsf_infile_child_by_name(ole, "WORKBOOK");
  if (!wb) wb = gsf_infile_child_by_name(ole, "Book");
  if (!wb) wb = gsf_infile_child_by_name(ole, "BOOK");
  if (wb) {
    std::size_t got = 0;
    ok = ReadAll(wb, maxBytes, &stream, got, false, reason);
    g_object_unref(wb);
  } else {
    GsfInput* enc = gsf_infile_child_by_name(ole, "EncryptedPackage");
    if (enc) {
      g_object_unref(enc);
      reason = reason::Reason(reason::Id::ImportPasswordProtected);
    } else {
      reason = reason::Reason(reason::Id::ContainerNoWorkbookStream);
    }
  }
  g_object_unref(ole);
  return ok;
}

ImportZip::~ImportZip() {
  if (infile_) g_object_unref(static_cast<GsfInfile*>(infile_));
  if (input_) g_object_unref(static_cast<GsfInput*>(input_));
}

std::unique_ptr<ImportZip> ImportZip::Open(const std::uint8_t* data, std::size_t size,
                                           reason::Reason& reason) {
  initGsf();
  GsfInput* mem = gsf_input_memory_new(data, static_cast<gsf_off_t>(size), FALSE);
  if (!mem) {
    reason = reason::Reason(reason::Id::ContainerCannotRead);
    return nullptr;
  }
  GError* err = nullptr;
  GsfInfile* zip = gsf_infile_zip_new(mem, &err);
  if (!zip) {
    g_object_unref(mem);
    reason = takeError(err, reason::Id::ContainerZipDamaged);
    return nullptr;
  }
  std::unique_ptr<ImportZip> z(new ImportZip);
  z->infile_ = zip;
  z->input_ = mem;
  // The directory's CRC-32 and size of each part, to check each part read against.
  if (!readZipDirectory(data, size, z->directory_)) {
    reason = reason::Reason(reason::Id::ContainerZipDamaged);
    return nullptr;
  }
  return z;
}

namespace {
GsfInput* openPart(GsfInfile* root, const std::string& partName) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  std::string name = partName;
  while (!name.empty() && name.front() == '/') name.erase(0, 1);
  while (start <= name.size()) {
    std::size_t slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    if (slash > start) parts.push_back(name.substr(start, slash - start));
    start = slash + 1;
  }
  if (parts.empty() || parts.size() > 32) return nullptr;
  std::vector<const char*> names;
  for (auto& p : parts) names.push_back(p.c_str());
  names.push_back(nullptr);
  return gsf_infile_child_by_aname(root, names.data());
}
}  // namespace

bool ImportZip::Has(const std::string& partName) const {
  GsfInput* in = openPart(static_cast<GsfInfile*>(infile_), partName);
  if (!in) return false;
  g_object_unref(in);
  return true;
}

bool ImportZip::Read(const std::string& partName, std::size_t maxBytes, std::string& out,
                     reason::Reason& reason) const {
  GsfInput* in = openPart(static_cast<GsfInfile*>(infile_), partName);
  if (!in) {
    reason = reason::Reason(reason::Id::ContainerPartMissing, {reason::Data(partName)});
    return false;
  }
  if (GSF_IS_INFILE(in) && gsf_infile_num_children(GSF_INFILE(in)) > 0) {
    g_object_unref(in);
    reason = reason::Reason(reason::Id::ContainerPartIsFolder, {reason::Data(partName)});
    return false;
  }
  std::size_t got = 0;
  reason::Reason why;
  std::uint32_t crc = 0;
  bool ok = ReadAll(in, maxBytes, &out, got, true, why, &crc);
  g_object_unref(in);
  if (ok) {
    // A part whose bytes differ from what the directory recorded is damaged: reading it
    // would give changed values without a word.
    const auto it = directory_.find(normalPartName(partName));
    if (it == directory_.end()) {
      why = reason::Reason(reason::Id::ContainerPartNotInDirectory);
      ok = false;
    } else if (it->second.size != got) {
      why = reason::Reason(reason::Id::ContainerPartSizeMismatch,
                           {reason::Count(static_cast<long long>(got)),
                            reason::Count(static_cast<long long>(it->second.size))});
      ok = false;
    } else if (it->second.crc != crc) {
      why = reason::Reason(reason::Id::ContainerPartCrcMismatch, {reason::Data(hex8(crc)), reason::Data(hex8(it->second.crc))});
      ok = false;
    }
    if (!ok) out.clear();
  }
  if (!ok) reason = reason::Reason(reason::Id::inFile, {reason::Data(partName), why});
  return ok;
}

}  // namespace exchange
