// Components that only screen templates name register themselves from static initialisers of
// the core and game libraries. This file names them by their text alone, so nothing here keeps
// their code in the link: a template still builds them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Template.h"
#include "engine/TypeRegistry.h"
#include "tests/core/CoreEngineFixture.h"

namespace {

class TemplateOnlyComponentsTest : public CoreEngineTest {};

TEST_F(TemplateOnlyComponentsTest, ATemplateBuildsComponentsOfTheCoreAndGameLibraries) {
    // DontDestroyCS lives in core, SupportNotchScreenAnchoredPosition and UpdateCoin in the game.
    const char* names[] = {"DontDestroyCS", "SupportNotchScreenAnchoredPosition", "UpdateCoin"};
    for (const char* name : names) EXPECT_NE(engine::TypeRegistry::Find(name), nullptr) << name;

    std::string error;
    auto t = engine::Template::Parse(R"({"name": "Holder", "rect": {}, "components": [
        {"type": "Text", "text": "-"}, {"type": "DontDestroyCS"},
        {"type": "SupportNotchScreenAnchoredPosition"}, {"type": "UpdateCoin"}]})",
                                     "Prefabs/Holder", &error);
    ASSERT_TRUE(t) << error;
    engine::GameObject* go = engine::Instantiate(*t);
    ASSERT_NE(go, nullptr);
    std::set<std::string> built;
    for (const auto& c : go->components())
        if (const engine::TypeInfo* info = c ? engine::TypeRegistry::FindFor(*c) : nullptr) built.insert(info->name);
    for (const char* name : names) EXPECT_TRUE(built.count(name)) << name;
}

}  // namespace
