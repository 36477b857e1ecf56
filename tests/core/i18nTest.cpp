/*
 * Checks the components that put localized text on a label. One looks its text up by tag when its
 * object becomes active, and again on request, and picks the font by device language; the other
 * takes its text from the language table by key. The dictionary, the Arabic font and the language
 * setting are shared between tests, so the fixture puts them back around each one.
 */
#include "core/i18n.h"

#include "core/LocalizeUtil.h"
#include "core/LocalizingText.h"
#include "core/ServerDataTable.h"
#include "core/UGuiExtension.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "tests/core/StoreFixture.h"

namespace {

class i18nTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        LocalizeUtil::dictionary.clear();
    }
    void TearDown() override {
        LocalizeUtil::dictionary.clear();
        engine::Settings::Set("device.systemLanguage", "");
        // The font is static, so one set by the Arabic test would otherwise still be there in the
        // next.
        i18n::arabicFont.reset();
        StoreTest::TearDown();
    }
    // A label on an inactive object, so that the tag can be set before the component wakes.
    static engine::Text* Label(engine::GameObject*& go) {
        go = engine::GameObject::CreateUI("Label");
        go->SetActive(false);
        auto* text = go->AddComponent<engine::Text>();
        text->SetText("template text");
        return text;
    }
};

TEST_F(i18nTest, ShowsTheRedPacketTextOfItsTagWhenCreated) {
    engine::GameObject* go = nullptr;
    engine::Text* text = Label(go);
    auto* label = go->AddComponent<i18n>();
    label->m_tag = "Text_option_title";
    go->SetActive(true);
    EXPECT_EQ(text->GetText(), "Notice");
    EXPECT_EQ(text->font, "DejaVuSans");
    label->m_fConfig = i18n::FromConfig::RedPack;
    label->m_tag = "GoldType";
    // The argument is kept in `param` with its own type, and for this tag the shown text is the
    // same as GetText returns without an argument.
    label->ChangeTextByFormat(42);
    EXPECT_EQ(text->GetText(), LocalizeUtil::GetText("GoldType"));
    EXPECT_EQ(std::any_cast<int>(label->param), 42);
}

TEST_F(i18nTest, EmptyTagLeavesTheTextAndAMissingTextElementIsLogged) {
    engine::GameObject* go = nullptr;
    engine::Text* text = Label(go);
    go->AddComponent<i18n>();
    go->SetActive(true);
    EXPECT_EQ(text->GetText(), "template text");

    engine::GameObject* bare = engine::GameObject::CreateUI("Bare");
    bare->SetActive(false);
    // There is no Text on this object, so the tag has nowhere to go when it wakes and is named in
    // the log instead.
    bare->AddComponent<i18n>()->m_tag = "GoldType";
    bare->SetActive(true);
    EXPECT_TRUE(Logged("content missing GoldType"));
}

TEST_F(i18nTest, ArabicDevicesGetTheArabicFont) {
    engine::Settings::Set("device.systemLanguage", "Arabic");
    engine::GameObject* go = nullptr;
    engine::Text* text = Label(go);
    go->AddComponent<i18n>()->m_tag = "GoldType";
    go->SetActive(true);
    EXPECT_EQ(text->font, "arabicfont");
    // The language is read again by the call: after the switch no font is offered, although the
    // Arabic one was in use just before.
    engine::Settings::Set("device.systemLanguage", "French");
    EXPECT_FALSE(i18n::GetTextFont().has_value());
}

TEST_F(i18nTest, ColourTable) {
    i18n* label = engine::GameObject::Create("c")->AddComponent<i18n>();
    // The table's channels are bytes, compared here as fractions of 255, and the colour is opaque.
    engine::Color c = label->GetColor(i18n::ColorType::COLOR_LIGHT_RED);
    EXPECT_FLOAT_EQ(c.r, 222 / 255.0f);
    EXPECT_FLOAT_EQ(c.g, 50 / 255.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_FLOAT_EQ(label->GetColor(i18n::ColorType::COLOR_BROWN).b, 16 / 255.0f);
    EXPECT_FLOAT_EQ(label->GetColor(i18n::ColorType::COLOR_PURPLE).g, 1 / 255.0f);
}

TEST_F(i18nTest, LocalizingTextShowsTheLanguageTableText) {
    // The title holds a backslash and an n as two characters, between spaces; shown, they become a
    // real line break and the ends are trimmed. The other entry trims to nothing, which counts as
    // no text: the placed text stays, though the line spacing is still set.
    ServerDataTable::Instance()->LoadLangTable({{"title", " Level\\nClear "}, {"empty", "   "}});
    engine::GameObject* go = engine::GameObject::CreateUI("Title");
    auto* text = go->AddComponent<engine::Text>();
    text->SetText("placed");
    go->AddComponent<LocalizingText>()->StringKey = "title";
    engine::GameObject* keep = engine::GameObject::CreateUI("Keep");
    auto* kept = keep->AddComponent<engine::Text>();
    kept->SetText("placed");
    keep->AddComponent<LocalizingText>()->StringKey = "empty";
    // The keys are set after the components were added to active objects, so the labels are read
    // after a frame has run.
    Frame();
    EXPECT_EQ(text->GetText(), "Level\nClear");
    EXPECT_FLOAT_EQ(text->lineSpacing, 0.8f);
    EXPECT_EQ(kept->GetText(), "placed");
    EXPECT_FLOAT_EQ(kept->lineSpacing, 0.8f);

    // The helper writes at once, without a frame in between, and gives the same trimmed text with
    // its line break.
    UGuiExtension::SetLangValue(kept, "title");
    EXPECT_EQ(kept->GetText(), "Level\nClear");
}

}  // namespace
