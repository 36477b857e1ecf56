/*
 * Restarts an endless icon coroutine from the first picture each time the button is enabled.
 */
#include "screens/views/DialPhoneButton.h"

#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "redpacket/RedPacketIconData.h"

VEX_REGISTER_COMPONENT(DialPhoneButton);

void DialPhoneButton::OnEnable() {
    _index = FirstIcon;
    StartCoroutine("CycleIcon", CycleIcon());
}

// The routine stops with the button when it is hidden.
engine::Routine DialPhoneButton::CycleIcon() {
    while (true) {
        if (engine::Image* icon = imgIcon.Get()) icon->sprite = RedPacketIconData::Shipped().GetIcon(_index);
        // Wraps after the last picture: 1009 is followed by 1001, so a full round of nine takes 27
        // s.
        _index = _index >= LastIcon ? FirstIcon : _index + 1;
        co_await engine::WaitSeconds{StepSeconds};
    }
}
