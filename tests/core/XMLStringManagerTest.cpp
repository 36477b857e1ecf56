/*
 * Checks the string table, its manager and the images that follow the chosen language. The first
 * Instance() call already loads the English column, so a test with its own files sets up the data
 * folder before it. LoadData then switches the texts at once, while the images take their new
 * sprites in the frames that follow, looked up by sprite name in the language's atlas.
 */
#include "core/XMLStringManager.h"

#include "core/LocalizingImage.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "tests/core/StoreFixture.h"

namespace {

class XMLStringManagerTest : public StoreTest {};

TEST_F(XMLStringManagerTest, LoadsTheEnglishColumnAtCreation) {
    XMLStringManager* manager = XMLStringManager::Instance();
    EXPECT_TRUE(manager->isInit);
    EXPECT_EQ(manager->SelectedLanguageCode, LanguageCode::en);
    EXPECT_EQ(manager->GetString("STR_OK"), "OK");
    EXPECT_EQ(manager->GetString("str_ok"), "");  // case-sensitive
    EXPECT_EQ(manager->GetString("NO_SUCH"), "");
    // English selected from the start: no atlas, so no localized sprite.
    EXPECT_FALSE(manager->dicLocalizeAtlas.has_value());
    EXPECT_EQ(manager->GetSprite("anything"), nullptr);
}

TEST_F(XMLStringManagerTest, TableReadsOneLanguageColumn) {
    // Row A holds en twice and the first counts; row B has no en; one row has no Index and is
    // skipped with a log entry; the second A is logged and does not replace the first.
    const std::string xml =
        "<table><StrIndex><Index>A</Index><en>apple</en><kr>sagwa</kr><en>second</en></StrIndex>"
        "<StrIndex><Index>B</Index><kr>bae</kr></StrIndex>"
        "<StrIndex><en>no index</en></StrIndex>"
        "<StrIndex><Index>A</Index><en>again</en></StrIndex></table>";
    StringDataTable table;
    ASSERT_TRUE(table.LoadXML(xml, LanguageCode::en));
    StringData data;
    ASSERT_TRUE(table.LookupData("A", data));
    EXPECT_EQ(data.m_strData, "apple");
    ASSERT_TRUE(table.LookupData("B", data));
    // B is found but has no value, which differs from a key that is not in the table.
    EXPECT_FALSE(data.m_strData.has_value());
    EXPECT_EQ(table.m_Table.size(), 2u);
    EXPECT_TRUE(Logged("without Index"));
    EXPECT_TRUE(Logged("repeated Index A"));

    StringDataTable korean;
    ASSERT_TRUE(korean.LoadXML(xml, LanguageCode::kr));
    ASSERT_TRUE(korean.LookupData("B", data));
    EXPECT_EQ(data.m_strData, "bae");

    EXPECT_FALSE(table.LoadXML("", LanguageCode::en));
    // Cut-off XML and an absent table are reported by the return value.
    EXPECT_FALSE(StringDataTable().LoadXML("<table><StrIndex>", LanguageCode::en));
    EXPECT_FALSE(StringDataTable().Load("Table/NoSuchTable", LanguageCode::en));
}

TEST_F(XMLStringManagerTest, MissingTableStillInitialises) {
    DataFolder();
    // With no table file written, creation still sets isInit and leaves the table empty.
    XMLStringManager* manager = XMLStringManager::Instance();
    EXPECT_TRUE(manager->isInit);
    EXPECT_TRUE(manager->Table.m_Table.empty());
}

TEST_F(XMLStringManagerTest, AnotherLanguageLoadsItsAtlasAndRefreshesImages) {
    DataFolder();
    WriteData("Table/StrIndex.xml", "<table><StrIndex><Index>A</Index><en>a</en><kr>ga</kr></StrIndex></table>");
    // The atlas is a folder of pictures, and title.png supplies the sprite named title.
    WriteData("AtlasLocalizeImage/AtlasLocalize_kr/title.png", "png");
    XMLStringManager* manager = XMLStringManager::Instance();

    engine::GameObject* go = engine::GameObject::CreateUI("Logo");
    auto* image = go->AddComponent<engine::Image>();
    // A sprite made by name has no file, which later tells it from the atlas sprite of the same
    // name.
    image->sprite = engine::Sprite::Named("title");
    auto* localized = go->AddComponent<LocalizingImage>();
    engine::GameObject* other = engine::GameObject::CreateUI("Other");
    auto* otherImage = other->AddComponent<engine::Image>();
    otherImage->sprite = engine::Sprite::Named("not_in_atlas");
    other->AddComponent<LocalizingImage>();
    Frame();
    // Nothing changes while English is selected.
    EXPECT_FALSE(localized->isInit);
    EXPECT_EQ(image->sprite->name, "title");
    EXPECT_TRUE(image->sprite->file.empty());

    manager->LoadData(LanguageCode::kr, false);
    EXPECT_EQ(manager->GetString("A"), "ga");
    Frame();
    Frame();
    ASSERT_TRUE(manager->dicLocalizeAtlas.has_value());
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->name, "title");
    EXPECT_FALSE(image->sprite->file.empty());
    EXPECT_TRUE(localized->isInit);
    EXPECT_EQ(localized->setLangCode, LanguageCode::kr);
    // A sprite name missing from the atlas clears the sprite.
    EXPECT_EQ(otherImage->sprite, nullptr);
}

}  // namespace
