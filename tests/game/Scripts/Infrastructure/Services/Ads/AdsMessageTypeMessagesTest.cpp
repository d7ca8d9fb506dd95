/*
 * Pins the exact text of two ad message types, line-break tags included, and the error for a value
 * that has no text.
 */
#include "engine/core/Errors.h"
#include "game/Scripts/Infrastructure/Services/Ads/AdsMessageTypeMessages.h"

#include <gtest/gtest.h>

namespace Scripts::Infrastructure::Services::Ads {
namespace {

TEST(AdsMessageTypeMessagesTest, EachTypeHasItsTextAndOthersAreOutOfRange) {
    EXPECT_EQ(AdsMessageTypeMessages::GetMessage(AdsMessageType::RewardIsNotAvailable),
              "ADVERTISING IS NOT YET <br>AVAILABLE<br>TRY LATER");
    EXPECT_EQ(AdsMessageTypeMessages::GetMessage(AdsMessageType::RewardError),
              "AN ERROR OCCURED WHILE<br>RECEIVING THE REWARD<br>TRY AGAIN");
    try {
        // The cast makes a value outside the known types; the error must carry the parameter's
        // name and the number as a string.
        AdsMessageTypeMessages::GetMessage(static_cast<AdsMessageType>(2));
        FAIL() << "no error";
    } catch (const Engine::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "parameter");
        EXPECT_EQ(e.ActualValue(), "2");
    }
}

}  // namespace
}  // namespace Scripts::Infrastructure::Services::Ads
