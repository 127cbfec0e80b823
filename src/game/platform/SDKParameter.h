#pragma once
#include <string>

#include "game/platform/SdkTypes.h"

// The build's platform parameters.
struct SDKParameter {
    static inline SDKTYPE sdkType = SDKTYPE::DOUYIN;
    // The app's id at the advert-control configuration service.
    static inline std::string kgSDK;
};
