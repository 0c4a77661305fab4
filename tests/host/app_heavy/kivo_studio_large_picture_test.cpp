// A large picture in the real `kivo studio`: the page fetches it at its own address, sent from the
// document's own bytes, so that the studio's memory at its peak stays within half again of what
// `kivo open` takes for the same document; and an answer of such a picture that its reader does
// not read holds no end of the studio. Heavy: each test opens a document of 60 MiB.
#include "host/app/studio_session.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_file.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstring>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::size_t kPictureBytes = std::size_t{60} << 20;

class KivoStudioLargePictureTest : public KivoStudioTest {
protected:
  // large.docx in the work folder: a line of text, then the picture, bytes that do not deflate
  // (as a photograph's), 600 by 400 points.
  void writeLargePictureDocument() {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(kPictureBytes);
    std::uint64_t state = 88172645463325252u;
    for (std::uint8_t &byte : *bytes) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      byte = static_cast<std::uint8_t>(state);
    }
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::copy(std::begin(signature), std::end(signature), bytes->begin());
    picture_ = bytes;
    host::word::Document document;
    document.insertText(0, u"A large picture: ");
    host::word::PictureData picture;
    picture.bytes = bytes;
    picture.contentType = "image/png";
    picture.width = picture.naturalWidth = 600;
    picture.height = picture.naturalHeight = 400;
    (void)document.insertPicture(document.length() - 1, std::move(picture));
    host::word::docx::Package package = host::word::docx::newDocxPackage();
    host::word::docx::saveDocx(document, package, work_ / "large.docx");
  }

  // The studio shows large.docx: its view's picture address.
  std::string openLargePicture() {
    startStudio();
    (void)nextView();
    act(R"({"kind":"open","path":"large.docx"})");
    const std::string view = settledView();
    // The view names the picture: it does not carry it.
    EXPECT_LT(view.size(), 100'000u);
    const json shown = json::parse(view);
    for (const json &block : shown["document"]["blocks"])
      for (const json &item : block.value("items", json::array()))
        if (item["t"] == "picture") {
          EXPECT_EQ(item["width"], 600);
          EXPECT_EQ(item["height"], 400);
          return item.value("src", "");
        }
    ADD_FAILURE() << "no picture in the view: " << view;
    return {};
  }

  // Waits for the child's end: its status as `exitStatus` gives it, and its resident memory at
  // its peak, in KiB.
  static std::pair<int, long> endOf(pid_t child) {
    int waited = 0;
    rusage usage{};
    EXPECT_EQ(wait4(child, &waited, 0, &usage), child);
    return {WIFEXITED(waited) ? WEXITSTATUS(waited) : -1, usage.ru_maxrss};
  }

  std::shared_ptr<const std::vector<std::uint8_t>> picture_;
};

TEST_F(KivoStudioLargePictureTest, ThePictureCostsTheStudioItsSizeOnce) {
  writeLargePictureDocument();
  const auto [openStatus, openPeak] = endOf(spawn({"open", "large.docx"}, {}, work_, "open"));
  ASSERT_EQ(openStatus, 0) << readFile(folder_.path() / "open.err");

  const std::string address = openLargePicture();
  const host::studio::testing::Answer sent = ask("GET", address, pageHeaders());
  EXPECT_EQ(sent.status, 200);
  EXPECT_EQ(sent.header("Content-Type"), "image/png");
  EXPECT_TRUE(sent.body.size() == picture_->size() &&
              std::memcmp(sent.body.data(), picture_->data(), picture_->size()) == 0)
      << "the page was sent " << sent.body.size() << " other bytes";
  kill(child_, SIGTERM);
  const auto [studioStatus, studioPeak] = endOf(std::exchange(child_, 0));
  EXPECT_EQ(studioStatus, 0) << readFile(folder_.path() / "studio.err");
  EXPECT_LE(studioPeak, openPeak * 3 / 2) << "the studio's peak " << studioPeak / 1024
                                          << " MiB, `kivo open`'s " << openPeak / 1024 << " MiB";
}

// The page's fetch of the picture has begun and its reader reads nothing more: the studio's
// answer waits on a full socket when SIGTERM comes, and the studio ends all the same.
TEST_F(KivoStudioLargePictureTest, SigtermEndsTheStudioWhileAPicturesAnswerIsUnread) {
  writeLargePictureDocument();
  const std::string address = openLargePicture();
  host::studio::testing::Connection reader(port_);
  reader.send(host::studio::testing::requestText(port_, "GET", address, pageHeaders()));
  char begun[4096];
  const ssize_t got = recv(reader.descriptor(), begun, sizeof begun, 0);
  ASSERT_GT(got, 0);
  EXPECT_TRUE(std::string(begun, static_cast<std::size_t>(got)).starts_with("HTTP/1.1 200"));
  kill(child_, SIGTERM);
  const auto [status, peak] = endOf(std::exchange(child_, 0));
  EXPECT_EQ(status, 0) << readFile(folder_.path() / "studio.err");
}

} // namespace
} // namespace kivo_test
