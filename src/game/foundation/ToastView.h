#pragma once
#include <string>

// Implemented by the toast component of a tips template; CustomFun::showAdTips calls it on
// the copy it creates so that the toast can run its own lifetime.
class ToastView {
public:
    virtual ~ToastView() = default;
    virtual void show(const std::string& strTips) = 0;
};
