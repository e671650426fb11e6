// libgsf stays in this file only (its glib headers clash with Qt's keywords).
#include "exchange/import_containers.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile-zip.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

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
             reason::Reason& reason) {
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
    pos += chunk;
  }
  got = n;
  return true;
}

}  // namespace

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
  bool ok = ReadAll(in, maxBytes, &out, got, true, why);
  g_object_unref(in);
  if (!ok) reason = reason::Reason(reason::Id::inFile, {reason::Data(partName), why});
  return ok;
}

}  // namespace exchange
