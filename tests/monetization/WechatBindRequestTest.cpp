// The reward server's bind of the WeChat account: the body's keys in order, and what each
// reply tells the bind flow (bound or not, and the status that makes it forget the account).
#include <gtest/gtest.h>

#include <string>

#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "tests/core/StoreFixture.h"

namespace {

// Gives each test a client that never woke up; the tests call its body builder and its reply
// handler directly, so no request is made.
class WechatBindRequestTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Inactive: the client's wake-up would go online.
        engine::GameObject* host = engine::GameObject::Create("RedPacketData");
        // Has to come before AddComponent, while the object can still keep the component from
        // waking.
        host->SetActive(false);
        data = host->AddComponent<RedPacketData>();
        // Set by hand, as the wake-up does not run here.
        RedPacketData::Instance = data;
    }
    void TearDown() override {
        RedPacketData::Instance = nullptr;
        StoreTest::TearDown();
    }
    RedPacketData* data = nullptr;
};

TEST_F(WechatBindRequestTest, TheBodyKeepsItsKeysInOrder) {
    // Compares the raw text and not parsed JSON, because parsing would hide a change in the order
    // of the keys.
    EXPECT_EQ(RedPacketData::BuildWechatBindJson("app", "dev", "s1", "u1", "Ann", "https://h/1.png", "o1"),
              R"({"appId":"app","deviceId":"dev","sid":"s1","unionId":"u1","nickname":"Ann",)"
              R"("headImgUrl":"https://h/1.png","openId":"o1"})");
}

TEST_F(WechatBindRequestTest, EachReplyTellsTheFlowOnceWhetherTheAccountIsBound) {
    // The status is the one passed on to the flow, which is not always the text's own: a missing
    // or unreadable one arrives as 0.
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        int status;
    };
    // Bound needs a success result and a status that is 0 or absent. So success with -5 is
    // refused, and success with a status of "x" is refused although 0 is reported.
    for (const Case& c : {Case{"bound", R"({"result":"success","status":0})", true, 0},
                          Case{"bound, no status", R"({"result":"success"})", true, 0},
                          Case{"refused", R"({"result":"success","status":-5})", false, -5},
                          Case{"not bound", R"({"result":"fail","status":3})", false, 3},
                          Case{"a new login first", R"({"result":"error","status":-4})", false, -4},
                          Case{"a status that does not read", R"({"result":"success","status":"x"})", false, 0},
                          Case{"no reply", "error", false, 0}}) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        // Starts as the opposite of the expected answer, and the status at a value no case
        // expects, so a callback that never ran cannot pass.
        bool ok = !c.ok;
        int status = 12345;
        data->OnWechatBindReply(c.text, [&](bool bound, int s) {
            ++calls;
            ok = bound;
            status = s;
        });
        // Checked without running a frame: the handler must call back before it returns, and
        // exactly once for each reply, bad ones included.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(status, c.status);
    }
}

}  // namespace
