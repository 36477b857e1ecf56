/*
 * Follows a web command from numbering to completion. The makers and MakeParam draw a serial
 * number from one counter, Pack writes the request as JSON into RequestString, and Complete passes
 * res to the handler in OnComplete. The tests call these steps directly, and a failed Pack ends in
 * the handler as well. The expected numbers hold only if the counter starts again at 1 for the
 * test that checks them.
 */
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "GameServerFixture.h"
#include "core/NetRequest.h"
#include "core/WebCommand.h"
#include "engine/GameObject.h"

namespace {

class WebCommandTest : public GameServerTest {};

TEST_F(WebCommandTest, SerialNumbersCountFromOneAndAnUnmadeCommandKeepsMinusOne) {
    WebCommand<ResPacketBase> unmade;
    EXPECT_EQ(unmade.CommandKey, -1);
    auto first = WebCommand<ResPacketBase>::MakeForm("resume", std::make_shared<ReqPacketBase>(), nullptr);
    auto second = WebCommand<ResPacketBase>::MakeFormForMapTool("load_game", std::make_shared<ReqPacketBase>(),
                                                                nullptr);
    // The unmade command came first but drew no number, and both makers share one count.
    EXPECT_EQ(first->CommandKey, 1);
    EXPECT_EQ(second->CommandKey, 2);
    EXPECT_EQ(unmade.CommandKey, -1);
    EXPECT_FLOAT_EQ(first->TimeOut, 10.0f);
    EXPECT_EQ(first->AES128Key, "");
}

TEST_F(WebCommandTest, SerialNumbersStayUniqueWhenCommandsAreNumberedOnSeveralThreads) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 2000;
    std::vector<std::vector<int32_t>> keys(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // A thread writes to its own inner list and the outer one never grows, so no lock is
        // needed; t is captured by value because the loop goes on changing it.
        threads.emplace_back([&keys, t] {
            for (int i = 0; i < kPerThread; ++i) {
                WebCommand<ResPacketBase> cmd;
                cmd.MakeParam("u");
                keys[t].push_back(cmd.CommandKey);
            }
        });
    }
    for (auto& th : threads) th.join();
    std::set<int32_t> all;
    for (const auto& list : keys) {
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));  // each thread sees its numbers rise
        all.insert(list.begin(), list.end());
    }
    // 8 * 2000 = 16000 distinct numbers between 1 and 16000 leave no gap. The assertion also stops
    // the test before begin() of an empty set is read.
    ASSERT_EQ(all.size(), static_cast<size_t>(kThreads * kPerThread));
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), kThreads * kPerThread);
}

TEST_F(WebCommandTest, TheMakersSetTheFlagsOfTheirKind) {
    auto zipped = std::make_shared<ReqPacketBase>();
    zipped->zip = 1;
    auto form = WebCommand<ResPacketBase>::MakeForm("game_data", zipped, nullptr, true, true, true);
    EXPECT_EQ(form->URL, std::string(kBase) + "game_data");  // the editor base is the same URL
    EXPECT_TRUE(form->IsRetComressed);
    EXPECT_TRUE(form->IsRetry);
    EXPECT_TRUE(form->IgnoreNetworkOrder);
    EXPECT_FALSE(form->requestBodyJson);

    auto editor = WebCommand<ResPacketBase>::MakeFormForMapTool("save_map", zipped, nullptr);
    // The same zipped request leaves the flag off here, so zip alone does not set it.
    EXPECT_FALSE(editor->IsRetComressed);
    EXPECT_EQ(editor->URL, std::string(kBase) + "save_map?is_mobile=m");

    auto json = WebCommand<ResPacketBase>::MakeCommand("game_end", zipped, nullptr);
    EXPECT_TRUE(json->requestBodyJson);
    EXPECT_EQ(json->URL, std::string(kBase) + "game_end");
}

struct CompletionCase {
    const char* name;
    bool handler;
    bool ownerDestroyed;
    bool reply;
    std::string result;  // of the reply's language block
    int cryptFail;
    bool called;
};

TEST_F(WebCommandTest, CompletionFollowsTheRuleOfTheLayer) {
    // Complete stays silent without a handler, with a destroyed owner, or on a reply whose result
    // is fail, unless crypt_fail is set. A missing reply still calls the handler, which then gets
    // null.
    const CompletionCase cases[] = {
        {"no handler", false, false, true, "success", 0, false},
        {"owner destroyed", true, true, true, "success", 0, false},
        {"error reply", true, false, true, "fail", 0, false},
        {"error reply with a cipher failure", true, false, true, "fail", 1, true},
        {"good reply", true, false, true, "success", 0, true},
        {"no reply", true, false, false, "", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* owner = engine::GameObject::Create("Owner");
        int calls = 0;
        std::shared_ptr<ResPacketLanguage> got;
        WebCommand<ResPacketLanguage> cmd;
        if (c.handler) {
            cmd.OnComplete = {owner, [&](std::shared_ptr<ResPacketLanguage> res) {
                                  ++calls;
                                  got = res;
                              }};
        }
        if (c.reply) {
            cmd.res = std::make_shared<ResPacketLanguage>();
            cmd.res->m_SPEC_LANG.result = c.result;
            cmd.res->crypt_fail = c.cryptFail;
        }
        // Destroyed between making the command and completing it, as happens when a view closes
        // while a request is under way.
        if (c.ownerDestroyed) engine::Object::DestroyImmediate(owner);
        cmd.Complete();
        EXPECT_EQ(calls, c.called ? 1 : 0);
        if (c.called) {
            EXPECT_EQ(got, cmd.res);
        }
        if (!c.ownerDestroyed) engine::Object::DestroyImmediate(owner);
    }
}

TEST_F(WebCommandTest, ATextThatIsNotUtf8FailsThePackAndReachesTheHandler) {
    auto req = std::make_shared<ReqPacketLanguage>();
    req->lang = std::string("E\xC3", 2);  // a cut-off two-byte sequence
    int calls = 0;
    auto cmd = WebCommand<ResPacketLanguage>::MakeForm(
        "m_json_lang.php", req, [&](std::shared_ptr<ResPacketLanguage> res) {
            ++calls;
            EXPECT_EQ(res, nullptr);
        });
    // Pack reports the failure itself, calling the handler at once with null; nothing is left in
    // RequestString, while reqBase keeps the request.
    cmd->Pack();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cmd->RequestString, "");
    EXPECT_EQ(cmd->reqBase, req);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Logged("m_json_lang.php"));
}

TEST_F(WebCommandTest, APackedRecordKeepsItsTextsAsTheyAre) {
    auto req = std::make_shared<ReqPacketLanguage>();
    req->lang = "中文\"\\";
    WebCommand<ResPacketLanguage> cmd;
    cmd.req = req;
    cmd.Pack();
    // Parsing the text back tests the meaning and not the way the quote and the backslash were
    // escaped.
    auto parsed = engine::ParseJson(cmd.RequestString);
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)["lang"], "中文\"\\");
    EXPECT_TRUE(errors.empty());
}

TEST_F(WebCommandTest, GetBytesGivesTwoBytesPerUtf16Unit) {
    const std::vector<uint8_t> ascii = {'A', 0, 'b', 0};
    EXPECT_EQ(WebCommand<ResPacketBase>::GetBytes("Ab"), ascii);
    // The low byte goes first: 0x4E2D becomes 2D 4E.
    const std::vector<uint8_t> han = {0x2D, 0x4E};  // U+4E2D
    EXPECT_EQ(WebCommand<ResPacketBase>::GetBytes("中"), han);
    // 0x1F600 - 0x10000 = 0xF600; its upper ten bits, 0x3D, give D83D and the lower ten, 0x200,
    // give DE00.
    const std::vector<uint8_t> pair = {0x3D, 0xD8, 0x00, 0xDE};  // U+1F600 as a surrogate pair
    EXPECT_EQ(WebCommand<ResPacketBase>::GetBytes("\xF0\x9F\x98\x80"), pair);
}

}  // namespace
