/*
 * Maps each ad message type to its fixed text and throws for other values.
 */
#include "game/Scripts/Infrastructure/Services/Ads/AdsMessageTypeMessages.h"

#include "engine/core/Errors.h"

namespace Scripts::Infrastructure::Services::Ads {

std::string AdsMessageTypeMessages::GetMessage(AdsMessageType type) {
    switch (type) {
        case AdsMessageType::RewardIsNotAvailable: return "ADVERTISING IS NOT YET <br>AVAILABLE<br>TRY LATER";
        case AdsMessageType::RewardError: return "AN ERROR OCCURED WHILE<br>RECEIVING THE REWARD<br>TRY AGAIN";
    }
    // Outside the switch, which has no default label, so compilers can still warn of an enumerator
    // without a text; a cast 2 ends here and is reported as "2".
    throw Engine::ArgumentOutOfRangeError("parameter", std::to_string(static_cast<int>(type)));
}

}  // namespace Scripts::Infrastructure::Services::Ads
