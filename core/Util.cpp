/*
 * Switches images and buttons between grey and normal by setting or clearing their material,
 * replaces sprites, and formats money amounts. The grey material for images is kept in a shared
 * static after its first use.
 */
#include "core/Util.h"

#include <string>

#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "engine/Log.h"
#include "engine/Resources.h"

std::shared_ptr<const engine::Material> Util::GetGrayMat() {
    if (!grayMat) grayMat = engine::Material::Named("Custom/UI/ImageGrayShader");
    return grayMat;
}

void Util::SetUIGray(engine::Image* img) {
    if (!img) return;
    img->material = GetGrayMat();
    img->SetMaterialDirty();
}

void Util::Recovery(engine::Image* img) {
    if (img) img->material = nullptr;
}

void Util::SetButtonGray(engine::Button* btn, bool flag) {
    if (!btn) return;
    engine::Image* img = btn->image();
    if (flag) {
        if (img) img->material = engine::Material::Named("Mat/GrayMaterial");
        btn->interactable = false;
    } else {
        if (img) img->material = nullptr;
        btn->interactable = true;
    }
}

void Util::RestImg(engine::Image* img, std::string_view path) {
    if (!img) return;
    // A drawing counts as the picture, as everywhere sprites are loaded.
    if (engine::Resources::FindFile(path, {PNG_EX_NAME, SVG_EX_NAME}).empty()) {
        engine::Log::Error("纹理不存在" + std::string(path));
        return;
    }
    if (auto sprite = engine::Resources::LoadSprite(path)) img->sprite = sprite;
}

std::string Util::SetRmbFormat(int num) {
    // Amounts up to 100 points, that is 0.01 of a unit, use a text of their own. Dividing by
    // 10000.0 keeps the fraction: 2500 points are passed to the format as 0.25.
    std::string text = LocalizeUtil::GetText(num <= 100 ? "Text_exchange_rmb2" : "Text_exchange_rmb");
    return Format(text, num / 10000.0);
}
