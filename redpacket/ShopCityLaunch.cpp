#include "redpacket/ShopCityLaunch.h"

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(ShopCityLaunch);

void ShopCityLaunch::Awake() { Instance = this; }

void ShopCityLaunch::Start() {
    engine::Object::DontDestroyOnLoad(gameObject());
    if (ViewContoller::_instance) return;
    engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate(kLayerTemplate), transform(), false);
    ViewContoller* layer = go ? go->GetComponent<ViewContoller>() : nullptr;
    if (!layer) {
        engine::Log::Error("ShopCityLaunch: the red-packet view layer could not be built");
        if (go) engine::Object::Destroy(go);
        return;
    }
    go->SetName("[Canvas]ShopCity");
    ViewContoller::_instance = layer;
}

void ShopCityLaunch::ShowFunctionButton() {
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->Initialize();
}
