#include "platform/os/browser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace {

class NotWebLinks : public ::testing::TestWithParam<const char*> {};

TEST_P(NotWebLinks, AreRefusedAndLoggedButRemembered) {
  tw::SetLinksLogOnly(true);
  LogCapture log;
  EXPECT_FALSE(tw::IsWebLink(GetParam()));
  EXPECT_EQ(tw::OpenLink(GetParam()), tw::LinkResult::kRefused);
  EXPECT_EQ(tw::LastLinkAsked(), GetParam());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("error: refused to open"), std::string::npos) << log.lines[0];
  EXPECT_EQ(log.lines[0].find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NotWebLinks,
    ::testing::Values("", "tiltwing.example/rate", "file:///etc/passwd", "javascript:alert(1)",
                      "ftp://tiltwing.example/x", "mailto:pilot@tiltwing.example", "http:/x",
                      "https://", "https:///etc/passwd", "httpx://tiltwing.example",
                      " https://tiltwing.example", "-https://x.example",
                      "https://tiltwing.example/a b", "https://tiltwing.example/\nerror: forged",
                      "https://tiltwing.example/\t", "https://x.example/\x7f"));

TEST(WebLinks, AnyCaseOfHttpOrHttpsIsOpened) {
  tw::SetLinksLogOnly(true);
  LogCapture log;
  for (const char* link : {"https://tiltwing.example/privacy", "HTTPS://tiltwing.example/rate",
                           "Http://tiltwing.example:8080/more?x=1&y=%20"}) {
    EXPECT_TRUE(tw::IsWebLink(link)) << link;
    EXPECT_EQ(tw::OpenLink(link), tw::LinkResult::kOpened) << link;
    EXPECT_EQ(tw::LastLinkAsked(), link);
    EXPECT_TRUE(log.Contains(std::string("open link ") + link));
  }
}

// A device with no opener: the link goes nowhere and the caller is told, where SDL alone would
// report success. Nothing can start here: the opener is looked for on an empty folder.
TEST(WebLinks, FindNoBrowserWithoutAnOpener) {
  LogCapture log;
#if defined(__linux__) && !defined(__ANDROID__)  // elsewhere the system's own call would open it
  const char* path = std::getenv("PATH");
  const std::string saved = path ? path : "";
  const std::filesystem::path empty = std::filesystem::temp_directory_path() / "tiltwing-no-opener";
  std::filesystem::create_directories(empty);
  setenv("PATH", empty.c_str(), 1);
  tw::SetLinksLogOnly(false);
  EXPECT_EQ(tw::OpenLink("https://tiltwing.example/privacy"), tw::LinkResult::kNoBrowser);
  tw::SetLinksLogOnly(true);
  setenv("PATH", saved.c_str(), 1);
  EXPECT_TRUE(log.Contains("no browser found to open https://tiltwing.example/privacy"));
#endif
  // Told to find none, a run that only logs links says the same; a refused link stays refused.
  tw::SetNoBrowser(true);
  EXPECT_EQ(tw::OpenLink("https://tiltwing.example/rate"), tw::LinkResult::kNoBrowser);
  EXPECT_EQ(tw::OpenLink("file:///etc/passwd"), tw::LinkResult::kRefused);
  tw::SetNoBrowser(false);
  EXPECT_EQ(tw::OpenLink("https://tiltwing.example/rate"), tw::LinkResult::kOpened);
}

}  // namespace
