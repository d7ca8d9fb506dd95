#include "engine/core/Errors.h"
#include "game/Scripts/Infrastructure/Services/Ads/AdsMessageTypeMessages.h"

#include <gtest/gtest.h>

namespace Scripts::Infrastructure::Services::Ads {
namespace {

// The texts themselves are data; what the code decides is which type gets which, and what an
// unknown type does.
TEST(AdsMessageTypeMessagesTest, EachTypeHasATextOfItsOwnAndOthersAreOutOfRange) {
    EXPECT_NE(AdsMessageTypeMessages::GetMessage(AdsMessageType::RewardIsNotAvailable),
              AdsMessageTypeMessages::GetMessage(AdsMessageType::RewardError));
    EXPECT_NE(AdsMessageTypeMessages::GetMessage(AdsMessageType::RewardError).find("REWARD"), std::string::npos);
    try {
        AdsMessageTypeMessages::GetMessage(static_cast<AdsMessageType>(2));
        FAIL() << "no error";
    } catch (const Engine::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "parameter");
        EXPECT_EQ(e.ActualValue(), "2");
    }
}

}  // namespace
}  // namespace Scripts::Infrastructure::Services::Ads
