#include "monetization/SubscribeWindow.h"

// Nothing to refresh while no window is open.
void SubscribeWindow::UpdateButtonState() {}

void SubscribeWindow::SynTimeLegal() {}
