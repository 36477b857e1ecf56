#pragma once
// Bound to a button: opens the customer-service page (the tables' help address) in the
// system browser.
#include <string>

#include "engine/Behaviour.h"

class ButtonLinkToCSUrl : public engine::Behaviour {
public:
    void OnPressButton();

    template <class F>
    static void DescribeFields(F& f) {
        f.Method("OnPressButton", &ButtonLinkToCSUrl::OnPressButton);
    }
};
