// Print jobs: refused without a printer or with printing off, and a real job rendered
// as a PDF into the print folder; each with the printer a run would choose for it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "platform/files/FileIo.h"
#include "platform/print/PrintJob.h"
#include "platform/print/impl/CupsPrinter.h"
#include "platform/print/impl/FolderPrinter.h"
#include "platform/print/impl/PrintChoice.h"
#include "platform/support/TempFolder.h"
#include "runtime/core/EventLoop.h"

namespace {

using namespace platform;

class Print : public ::testing::Test {
 protected:
  // Runs the event loop until done holds, or for about ten seconds. It does not report which, so
  // each test checks its own result afterwards.
  void drainUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      runtime::EventLoop::instance().drain();
      if (!done()) usleep(2000);
    }
  }
  platformtest::TempFolder tmp;
};

TEST_F(Print, WithNoPrinterStartIsRefused) {
  auto owned = std::make_unique<CupsPrinter>();
  // Ownership moves into Use below; this pointer stays for the calls that only CupsPrinter has.
  CupsPrinter* cups = owned.get();
  Use<Printer> printer{std::move(owned)};
  cups->probe();
  drainUntil([&] { return cups->printerFound().has_value(); });
  ASSERT_TRUE(cups->printerFound().has_value()) << "the printer search answers through the event loop";
  if (*cups->printerFound()) GTEST_SKIP() << "this machine has a printer: " << cups->printerName();
  PrintJob job;
  EXPECT_FALSE(job.start());
  runtime::BitmapData page(10, 10);
  EXPECT_FALSE(job.addPage(page, {0, 0, 10, 10}));
  std::optional<Status> sent;
  // Sending a job that never started still reports back, with a failed status through the event
  // loop.
  job.send([&](const Status& s) { sent = s; });
  drainUntil([&] { return sent.has_value(); });
  ASSERT_TRUE(sent);
  EXPECT_FALSE(*sent);
}

TEST_F(Print, PrintingOffRefusesStart) {
  PrintChoice choice;
  // Takes out the printing option and returns the other arguments in their order, so --seed keeps
  // its value 1.
  auto rest = PrintChoice::take({"--headless", "--no-print", "--seed", "1"}, choice);
  EXPECT_EQ(rest, (std::vector<std::string>{"--headless", "--seed", "1"}));
  EXPECT_EQ(choice.kind, PrintChoice::Kind::Refuse);
  Use<Printer> printer{std::make_unique<RefusingPrinter>()};
  PrintJob job;
  EXPECT_FALSE(job.start());
}

TEST_F(Print, AJobToTheFolderIsAPdfWithOnePagePerAddedPage) {
  PrintChoice choice;
  PrintChoice::take({"--print-to", tmp / "prints"}, choice);
  ASSERT_EQ(choice.kind, PrintChoice::Kind::Folder);
  Use<Printer> printer{std::make_unique<FolderPrinter>(choice.folder)};
  runtime::BitmapData art(800, 600, false, 0xFF2080C0);
  PrintJob job;
  ASSERT_TRUE(job.start());
  EXPECT_FALSE(job.start()) << "one start per job";
  // A rectangle without width is refused and adds no page, which is why the count below is 2.
  EXPECT_FALSE(job.addPage(art, {0, 0, 0, 10}));
  ASSERT_TRUE(job.addPage(art, {100, 50, 700, 500}));
  ASSERT_TRUE(job.addPage(art, {0, 0, 200, 100}));
  EXPECT_EQ(job.pageCount(), 2);
  std::optional<Status> sent;
  job.send([&](const Status& s) { sent = s; });
  EXPECT_FALSE(sent) << "the outcome comes through the event loop";
  drainUntil([&] { return sent.has_value(); });
  ASSERT_TRUE(sent);
  EXPECT_TRUE(*sent) << sent->error;

  // A missing file reads as empty text, so the checks below fail instead of the test crashing.
  const std::string pdf = platformtest::fileBytes(tmp / "prints/print-001.pdf").value_or("");
  EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
  // The page takes the width and height of the rectangle: {100, 50, 700, 500} gives 700 by 500,
  // and its corner does not enter into it.
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 700 500 ]"), std::string::npos);
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 200 100 ]"), std::string::npos);
  EXPECT_NE(pdf.find("/Count 2"), std::string::npos);

  PrintJob second;
  ASSERT_TRUE(second.start());
  ASSERT_TRUE(second.addPage(art, {0, 0, 10, 10}));
  second.send();
  // This job is sent without a callback, so the test waits for the file itself.
  drainUntil([&] { return fileExists(tmp / "prints/print-002.pdf"); });
  EXPECT_TRUE(fileExists(tmp / "prints/print-002.pdf")) << "a second job does not overwrite the first";
}

TEST_F(Print, AFolderPrinterRemovesOnlyItsKilledWritesTemporaryFiles) {
  const std::string folder = tmp / "prints";
  ASSERT_TRUE(makeFolders(folder));
  // Two of these names have to go: three or more digits, then .pdf and a suffix of six characters.
  // The rest differ in one point each: a finished print, two digits, letters for digits, another
  // stem, a suffix of five.
  for (const char* name : {"print-001.pdf", "print-002.pdf.Ab12Cd", "print-1234.pdf.zzzzzz", "print-01.pdf.Ab12Cd",
                           "print-abc.pdf.Ab12Cd", "notes.pdf.Ab12Cd", "print-003.pdf.Ab12C"})
    ASSERT_TRUE(writeBytesAtomic(folder + "/" + name, "x"));
  // Making the printer does the clearing; no job is needed.
  FolderPrinter printer(folder);
  EXPECT_EQ(listFolder(folder), (std::vector<std::string>{"notes.pdf.Ab12Cd", "print-001.pdf", "print-003.pdf.Ab12C",
                                                          "print-01.pdf.Ab12Cd", "print-abc.pdf.Ab12Cd"}));
}

}  // namespace
