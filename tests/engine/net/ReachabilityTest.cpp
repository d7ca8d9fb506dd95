/*
 * Checks two answers the net code gives. The reachability tests drive a process-wide override
 * through static calls and compare its result with the plain interface check. The address test
 * runs a table through one check, which hands back either a normalised address or a reason for
 * refusing it.
 */
#include "engine/net/Reachability.h"
#include "engine/net/WebUrl.h"
#include "engine/runtime/ProcessState.h"

#include <gtest/gtest.h>

namespace {

class ReachabilityTest : public ::testing::Test {
protected:
    // The override is set through static calls and so outlives the test body; resetting here keeps
    // it from reaching the next test.
    void TearDown() override { Engine::ResetProcessState(); }
};

TEST_F(ReachabilityTest, AForcedAnswerWinsEitherWayAndClearingItAsksTheInterfaces) {
    Engine::Reachability::SetForced(true);
    EXPECT_TRUE(Engine::Reachability::IsReachable());
    Engine::Reachability::SetForced(false);
    EXPECT_FALSE(Engine::Reachability::IsReachable());
    // False here clears the override and does not force "online": Forced() is empty afterwards and
    // the interfaces decide.
    Engine::Reachability::SetForcedOffline(false);
    EXPECT_FALSE(Engine::Reachability::Forced().has_value());
    EXPECT_EQ(Engine::Reachability::IsReachable(), Engine::Reachability::InterfacesReachable());
    Engine::Reachability::SetForcedOffline(true);
    EXPECT_FALSE(Engine::Reachability::IsReachable());
}

TEST(WebUrlTest, OnlyAbsoluteHttpAndHttpsAddressesPass) {
    struct Case {
        const char* address;
        const char* checked;  // null: refused
    };
    // Accepted rows also pin the rewriting: the scheme becomes lower case, and each byte above
    // 0x7f is escaped by itself, so \xc3\xa9 gives %c3%a9. A space or line break is refused, not
    // escaped.
    const Case cases[] = {
        {"http://example.com/a.mp4", "http://example.com/a.mp4"},
        {"HTTPS://example.com/a?dl=1", "https://example.com/a?dl=1"},
        {"http://user@127.0.0.1:8080/x", "http://user@127.0.0.1:8080/x"},
        {"http://example.com/caf\xe9.mp4?dl=1", "http://example.com/caf%e9.mp4?dl=1"},
        {"http://example.com/caf\xc3\xa9.mp4", "http://example.com/caf%c3%a9.mp4"},
        {"file:///etc/passwd", nullptr},
        {"/etc/passwd", nullptr},
        {"data:text/plain,hi", nullptr},
        {"concat:http://a|http://b", nullptr},
        {"https:/example.com", nullptr},
        {"http://", nullptr},
        {"http://:80/x", nullptr},
        {"http://example.com/a b", nullptr},
        {"http://example.com/\r\nHost: x", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        Engine::WebUrl::Checked result = Engine::WebUrl::Check(c.address);
        if (c.checked) {
            ASSERT_TRUE(result.url) << c.address << ": " << result.reason;
            EXPECT_EQ(*result.url, c.checked);
        } else {
            EXPECT_FALSE(result.url) << c.address;
            EXPECT_FALSE(result.reason.empty()) << c.address;
        }
    }
}

}  // namespace
