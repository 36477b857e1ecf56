#include "redpacket/FlyResBox.h"

#include "engine/GameObject.h"

void FlyResBox::ShowBox() {
    if (FlyResBox* box = instance.Get()) box->gameObject()->SetActive(true);
}
