#pragma once
// The phone dial as its gallery entries show it; the tests show it the same way.
class DialPhoneView;

namespace phonedialgallery {

// Shows the phone dial over the view layer (the view under it hidden) and sets it up; null
// without the layer or the template.
DialPhoneView* ShowDialPhoneView();

}  // namespace phonedialgallery
