/*
 * Checks which strings count as web links and what OpenLink does with each kind. Both tests turn
 * log-only mode on before they call OpenLink, then compare its result, the captured log and
 * LastLinkAsked, which also returns a refused link.
 */
#include "platform/os/browser.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

class NotWebLinks : public ::testing::TestWithParam<const char*> {};

TEST_P(NotWebLinks, AreRefusedAndLoggedButRemembered) {
  tw::SetLinksLogOnly(true);
  LogCapture log;
  EXPECT_FALSE(tw::IsWebLink(GetParam()));
  EXPECT_FALSE(tw::OpenLink(GetParam()));
  EXPECT_EQ(tw::LastLinkAsked(), GetParam());
  // Exactly one line is required before lines[0] is read. A link holding a line break must not
  // split the message, or its tail would read as a separate error.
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
  // Only the scheme's case varies; a port and a query are accepted, and the link is logged and
  // remembered unaltered.
  for (const char* link : {"https://tiltwing.example/privacy", "HTTPS://tiltwing.example/rate",
                           "Http://tiltwing.example:8080/more?x=1&y=%20"}) {
    EXPECT_TRUE(tw::IsWebLink(link)) << link;
    EXPECT_TRUE(tw::OpenLink(link)) << link;
    EXPECT_EQ(tw::LastLinkAsked(), link);
    EXPECT_TRUE(log.Contains(std::string("open link ") + link));
  }
}

}  // namespace
