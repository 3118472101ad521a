/*
 * Writes each print job as a numbered PDF in a folder, or refuses every job when printing is off.
 * Construction clears leftovers of interrupted writes, ready makes the folder, and send picks a
 * free name and reports through finish.
 */
#include "platform/print/impl/FolderPrinter.h"

#include <glib.h>
#include <glib/gstdio.h>

#include "platform/files/FileIo.h"
#include "platform/files/LocalFiles.h"
#include "runtime/trace/Trace.h"

namespace platform {
namespace {

// Counts up from 1 until a name is free, so gaps are filled first. Three digits are a minimum: 999
// is followed by print-1000.pdf.
std::string freeFileName(const std::string& folder) {
  for (int n = 1;; ++n) {
    gchar* name = g_strdup_printf("print-%03d.pdf", n);
    gchar* path = g_build_filename(folder.c_str(), name, nullptr);
    std::string p = path;
    g_free(name);
    g_free(path);
    if (!g_file_test(p.c_str(), G_FILE_TEST_EXISTS)) return p;
  }
}

// A temporary file of an atomic write of a page, "print-NNN.pdf.XXXXXX".
bool isPageTemporary(const std::string& name) {
  // Seven characters are the dot and the six-character suffix.
  if (name.size() < 7 || name.rfind("print-", 0) != 0) return false;
  const std::string page = name.substr(0, name.size() - 7);
  // For "print-001.pdf.AB12CD" the page is "print-001.pdf", 13 characters, and the first non-digit
  // from index 6 is at 9 = 13 - 4.
  return page.size() >= 13 && page.ends_with(".pdf") && isTemporaryOf(name, page) &&
         page.find_first_not_of("0123456789", 6) == page.size() - 4;
}

}  // namespace

FolderPrinter::FolderPrinter(std::string folder) : m_folder(std::move(folder)) {
  // Nothing is printed yet: a page's temporary file is a killed write's.
  for (const auto& name : listFolder(m_folder))
    if (isPageTemporary(name) && fileExists(m_folder + "/" + name)) (void)removeFile(m_folder + "/" + name);
}

bool FolderPrinter::ready() {
  // An existing folder also gives 0 here, so repeated jobs pass.
  if (m_folder.empty() || g_mkdir_with_parents(m_folder.c_str(), 0755) != 0) {
    runtime::trace("[print] print folder unusable: " + m_folder);
    return false;
  }
  return true;
}

void FolderPrinter::send(std::string pdf, Done done) {
  std::string path = freeFileName(m_folder);
  GError* err = nullptr;
  Status s = Status::success();
  if (!g_file_set_contents(path.c_str(), pdf.data(), static_cast<gssize>(pdf.size()), &err)) {
    s = Status::failure(std::string("write ") + path + ": " + (err ? err->message : "?"));
    if (err) g_error_free(err);
  } else {
    runtime::trace("[print] wrote " + path);
  }
  finish(std::move(done), s);
}

bool RefusingPrinter::ready() {
  runtime::trace("[print] printing is off");
  return false;
}

void RefusingPrinter::send(std::string, Done done) { finish(std::move(done), Status::failure("printing is off")); }

}  // namespace platform
