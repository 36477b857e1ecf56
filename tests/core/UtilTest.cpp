/*
 * Checks the helpers that switch sprite renderers, layers, grey looks and pictures on small object
 * trees, and the text that shows points as money. The picture and money tests point the engine's
 * data folder at their own files and put the old folder back at the end, because the setting is
 * shared by the whole process. A missing picture is expected to show up as an entry in errors,
 * which comes from the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CoreEngineFixture.h"
#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/Util.h"
#include "core/Utils.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteRenderer.h"

namespace {

class UtilTest : public CoreEngineTest {};

}  // namespace

TEST_F(UtilTest, SpriteRenderersOfATree) {
    engine::GameObject* root = engine::GameObject::Create("Chip");
    engine::GameObject* shown = engine::GameObject::Create("Shown", *root);
    engine::GameObject* hidden = engine::GameObject::Create("Hidden", *root);
    auto* a = root->AddComponent<engine::SpriteRenderer>();
    auto* b = shown->AddComponent<engine::SpriteRenderer>();
    auto* c = hidden->AddComponent<engine::SpriteRenderer>();
    hidden->SetActive(false);

    Utils::DisableAllSpriteRenderer(root);  // active children only
    EXPECT_FALSE(a->enabled());
    EXPECT_FALSE(b->enabled());
    EXPECT_TRUE(c->enabled());
    // Switched off by hand, since the call above skipped the inactive child; otherwise the next
    // check of c would prove nothing.
    c->SetEnabled(false);
    Utils::EnableAllSpriteRenderer(root);  // inactive children too
    EXPECT_TRUE(a->enabled());
    EXPECT_TRUE(b->enabled());
    EXPECT_TRUE(c->enabled());

    // Layers follow the active children too: Hidden is inactive and stays on 0.
    Utils::SetLayers(root, 5);
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(shown->layer(), 5);
    EXPECT_EQ(hidden->layer(), 0);

    Utils::EnableAllSpriteRenderer(nullptr);
    Utils::SetLayers(nullptr, 1);
    EXPECT_FALSE(Utils::IsUGUIHit({10, 10}));  // no event system
}

TEST_F(UtilTest, GreyLookOfImagesAndButtons) {
    engine::GameObject* go = engine::GameObject::CreateUI("Button");
    auto* img = go->AddComponent<engine::Image>();
    auto* btn = go->AddComponent<engine::Button>();
    Util::SetUIGray(img);
    ASSERT_TRUE(img->material);
    EXPECT_TRUE(img->material->grayscale);
    // The image carries the material GetGrayMat returns, and Recovery takes it off by clearing the
    // reference.
    EXPECT_EQ(img->material, Util::GetGrayMat());
    Util::Recovery(img);
    EXPECT_FALSE(img->material);

    // The button's greying reaches the Image on the same object and blocks clicks along with it;
    // false undoes both.
    Util::SetButtonGray(btn, true);
    EXPECT_FALSE(btn->interactable);
    ASSERT_TRUE(img->material);
    EXPECT_EQ(img->material->name, "Mat/GrayMaterial");
    Util::SetButtonGray(btn, false);
    EXPECT_TRUE(btn->interactable);
    EXPECT_FALSE(img->material);
}

TEST_F(UtilTest, RestImgKeepsThePictureWhenTheFileIsMissing) {
    namespace fs = std::filesystem;
    std::string saved = engine::Resources::DataFolder();
    fs::path dir = fs::temp_directory_path() / "vex_util_restimg";
    fs::remove_all(dir);
    fs::create_directories(dir / "Head");
    std::ofstream(dir / "Head" / "a.png") << "png";
    engine::Resources::SetDataFolder(dir.string());

    auto* img = engine::GameObject::CreateUI("Img")->AddComponent<engine::Image>();
    // The name goes without its extension: Head/a finds Head/a.png.
    Util::RestImg(img, "Head/a");
    ASSERT_TRUE(img->sprite);
    auto before = img->sprite;
    Util::RestImg(img, "Head/missing");
    // A failed load must not clear the sprite; it leaves one error that ends with the requested
    // name.
    EXPECT_EQ(img->sprite, before);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "纹理不存在Head/missing");

    engine::Resources::SetDataFolder(saved);
    fs::remove_all(dir);
}

TEST_F(UtilTest, RestImgTakesADrawingAsThePicture) {
    namespace fs = std::filesystem;
    std::string saved = engine::Resources::DataFolder();
    fs::path dir = fs::temp_directory_path() / "vex_util_restimg_svg";
    fs::remove_all(dir);
    fs::create_directories(dir / "Art");
    std::ofstream(dir / "Art" / "icon_cn.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>";
    engine::Resources::SetDataFolder(dir.string());

    auto* img = engine::GameObject::CreateUI("Img")->AddComponent<engine::Image>();
    Util::RestImg(img, "Art/icon_cn");
    ASSERT_TRUE(img->sprite);
    // The sprite takes the file's bare name, without folder or .svg.
    EXPECT_EQ(img->sprite->name, "icon_cn");
    EXPECT_TRUE(errors.empty());

    engine::Resources::SetDataFolder(saved);
    fs::remove_all(dir);
}

TEST_F(UtilTest, MoneyTextOfPoints) {
    std::string saved = engine::Resources::DataFolder();
    engine::Resources::SetDataFolder(std::string(VEX_SOURCE_DIR) + "/data");
    LocalizeUtil::dictionary.clear();
    LocalizeUtil::LoadLocalizeXML();
    // 10000 points are one unit of money.
    EXPECT_EQ(Util::SetRmbFormat(100), Format(LocalizeUtil::GetText("Text_exchange_rmb2"), 0.01));
    // 500 / 10000 = 0.05, and 25000 / 10000 = 2.5 without a padding zero.
    EXPECT_EQ(Util::SetRmbFormat(500), "\u2248 $0.05");
    EXPECT_EQ(Util::SetRmbFormat(25000), "\u2248 $2.5");
    // The dictionary is static, so its texts are cleared before another test can see them.
    LocalizeUtil::dictionary.clear();
    engine::Resources::SetDataFolder(saved);
}
