// The withdrawal, records and rebirth replies, from scripted replies of the local server:
// the body, every "retCode", the order of a success, the guard on its balance, the replies
// that count as lost (the records and the task list asked for instead, the form blocked
// until they are in) and the rebirth's amount.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/HttpHelper.h"
#include "core/LocalizeUtil.h"
#include "tests/core/RewardSessionFixture.h"

namespace {

using nlohmann::json;

// Stands for the open cash-out view: what the client held when it was refreshed.
class RefreshProbe : public UIBaseView {
public:
    // Empty until a test sets it; RefreshView() checks before calling, so a probe without a
    // callback takes a refresh and does nothing.
    std::function<void()> onRefresh;
    void RefreshView() override {
        if (onRefresh) onRefresh();
    }
};

// The tests script a reply with Answer(), send through Withdraw() or the client, and call Settle()
// to let the exchange finish. Results are then read from the client's fields, from the requests
// the server received and from the log. Requests and log lines pile up during a test, so loops
// compare against counts taken at the start of the round.
class WithdrawalRepliesTest : public RewardSessionTest {
protected:
    // The hook is static, so it outlives the test, and one test puts a lambda there that captures
    // its locals by reference. It goes back before the base teardown, so nothing that runs there
    // can reach a lambda whose locals are gone.
    void TearDown() override {
        RedPacketData::hooks.redpacketDataChanged = savedChanged_;
        RewardSessionTest::TearDown();
    }
    // Call it first, before replacing the hook: it saves the hook that TearDown() puts back, and
    // without the call TearDown() would install an empty function. The balance is written to the
    // client's field only, so a new login replaces it with the server's.
    RedPacketData* Ready() {
        savedChanged_ = RedPacketData::hooks.redpacketDataChanged;
        RedPacketData* client = LoggedIn();
        EXPECT_TRUE(client->IsLogin());
        client->score = 1050000;
        return client;
    }
    // Counts over the whole log of the test, not since the last send. The text is looked up
    // through LocalizeUtil, so the match follows the language table in use.
    int Messages(const char* key) {
        return LinesWith("ViewContoller.CreateView 9 content=" + LocalizeUtil::GetText(key) + " font=30");
    }
    // Only the option varies. The address and way 3 are fixed here, and the body test checks them
    // on the server's side.
    static void Withdraw(RedPacketData& client, int option = 1) {
        client.GetRedPacket("", option, "ann.lee@mail.example.com", 3);
    }

    // The hook as Ready() found it, kept for TearDown().
    std::function<void()> savedChanged_;
};

}  // namespace

// extType needs two things at once: option 2 chosen and an entry 20 in redpacketData. The cases
// {2, no ticket}, {1, ticket} and {3, ticket} each meet only one or the other, so the key has to
// be absent there.
TEST_F(WithdrawalRepliesTest, TheBodyCarriesTheTicketOnlyForOptionTwoWhileOptionTwentyIsOffered) {
    struct Case {
        int option;
        bool ticketOffered;
        bool extType;
    };
    RedPacketData* client = Ready();
    // A success with retCode 5 shows no message and starts no recovery, as the next test checks,
    // so the five sends of this loop do not disturb one another.
    Answer("redeem.php", {{"result", "success"}, {"retCode", 5}});
    for (Case c : {Case{1, false, false}, Case{1, true, false}, Case{2, false, false}, Case{2, true, true},
                   Case{3, true, false}}) {
        // The client is shared by all the rounds, so a ticket offered in one would otherwise still
        // be there in the next.
        client->redpacketData.clear();
        if (c.ticketOffered) client->redpacketData[20] = ModelRedPacketItem(20, 0, 0, 1, 0);
        // The body as written: its keys in order.
        const std::optional<engine::Json> body = engine::ParseJson(
            client->BuildPlayerExchangeJson("app", "dev", "sid", c.option, "", "ann@mail.example.com", 3));
        // Stops here when the text does not parse, since the lines below dereference the optional.
        ASSERT_TRUE(body);
        std::vector<std::string> keys;
        // The wanted list is not alphabetical (type, unionId, openId), so a parser that sorts its
        // keys would fail the comparison. That is why this half reads engine::Json, while the
        // received body, a sorted nlohmann::json, is only asked for single keys.
        for (auto it = body->begin(); it != body->end(); ++it) keys.push_back(it.key());
        std::vector<std::string> wanted = {"appId", "deviceId", "sid", "type", "unionId", "openId", "way"};
        if (c.extType) wanted.push_back("extType");
        EXPECT_EQ(keys, wanted) << "option " << c.option << " ticket " << c.ticketOffered;
        if (c.extType) {
            EXPECT_EQ((*body)["extType"], 20);
        }

        // The same option once more through the full path: above, only the builder's text was
        // checked; here, what reached the server.
        Withdraw(*client, c.option);
        Settle();
        // Requests of earlier rounds stay in the list, so the newest one is this round's.
        const json sent = ReceivedOf("redeem.php").back().body;
        EXPECT_EQ(sent.value("type", 0), c.option);
        EXPECT_EQ(sent.value("openId", ""), "ann.lee@mail.example.com");
        EXPECT_EQ(sent.value("way", 0), 3);
        EXPECT_EQ(sent.contains("extType"), c.extType) << "option " << c.option << " ticket " << c.ticketOffered;
    }
}

// One client goes through the whole table, each round starting from the same balance. The outcomes
// are a message, a new login, a request for the records and the task list, or nothing visible at
// all; in each of them the pending state has to end.
TEST_F(WithdrawalRepliesTest, EachRetCodeShowsItsMessageOrRecovers) {
    struct Case {
        const char* name;
        json reply;  // a string: no JSON object; null: the transfer fails
        const char* message;
        bool relogin;
        bool asksAgain;  // the records and the task list
    };
    const json noObject = "Service temporarily unavailable";
    // The negative codes count before "result": -2 shows its message even with an error. Code 5
    // depends on it: a success is silent, an error with status -4 logs in again. A reply lacking
    // either field counts as lost, and its numbers must not be used: "no result" carries score 0
    // and msgId 999, so taking them would turn the balance to 0 and the index to 999.
    const Case cases[] = {
        {"-1", {{"result", "success"}, {"retCode", -1}}, "Text_exchange_reason_type", false, false},
        {"-2", {{"result", "success"}, {"retCode", -2}}, "Text_exchange_reason_enough", false, false},
        {"-3", {{"result", "success"}, {"retCode", -3}}, "Text_exchange_reason_bind", false, false},
        {"-4", {{"result", "success"}, {"retCode", -4}}, "Text_exchange_fail", false, false},
        {"-2 with error", {{"result", "error"}, {"retCode", -2}, {"status", -4}}, "Text_exchange_reason_enough", false, false},
        {"5 success", {{"result", "success"}, {"retCode", 5}}, nullptr, false, false},
        {"5 error", {{"result", "error"}, {"retCode", 5}, {"status", -4}}, nullptr, true, false},
        {"no retCode", {{"result", "success"}, {"score", 0}}, nullptr, false, true},
        {"no result", {{"retCode", 0}, {"score", 0}, {"msgId", 999}}, nullptr, false, true},
        {"no object", noObject, nullptr, false, true},
        {"transport", nullptr, nullptr, false, true},
    };
    RedPacketData* client = Ready();
    for (const Case& c : cases) {
        // The body sent with the 500 would be a complete success if it were read, so this round
        // also shows that a failed transfer outweighs its body.
        if (c.reply.is_null()) Answer("redeem.php", {{"result", "success"}, {"retCode", 0}}, 500);
        else Answer("redeem.php", c.reply);
        const int logins = Count("login.php"), records = Count("getredeemrecord.php"), tasks = Count("updateevent.php");
        const std::vector<std::string> before = Lines();
        // Set again in every round because the "5 error" round logs in and takes the server's
        // balance.
        client->score = 1050000;
        const int msgId = client->ScoreSessionIndex;
        Withdraw(*client);
        // Read before Settle(): the withdrawal is pending from the moment it is sent, not from its
        // reply.
        EXPECT_TRUE(client->WithdrawalPending()) << c.name;
        Settle();
        EXPECT_FALSE(client->WithdrawalPending()) << c.name;
        if (!c.relogin) {  // a new login takes the server's balance
            EXPECT_EQ(client->score, 1050000) << c.name;
            EXPECT_EQ(client->ScoreSessionIndex, msgId) << c.name;
        }
        for (const char* key : {"Text_exchange_reason_type", "Text_exchange_reason_enough", "Text_exchange_reason_bind",
                                "Text_exchange_fail", "Text_exchange_success"}) {
            // Messages() also counts earlier rounds, so each matching line of the snapshot takes
            // one off. In "-2 with error" the log holds two "enough" messages, one of them from
            // the "-2" round: 2 - 1 = 1.
            int shown = Messages(key);
            for (const std::string& l : before)
                shown -= l.find("ViewContoller.CreateView 9 content=" + LocalizeUtil::GetText(key) + " font=30") != std::string::npos;
            // The null check comes first, as a std::string cannot be built from null. The
            // conversion makes this a comparison of text and not of two pointers.
            EXPECT_EQ(shown, c.message && std::string(c.message) == key ? 1 : 0) << c.name << " " << key;
        }
        // A new login only has to happen at least once, while the records and the task list below
        // are held to exact numbers.
        EXPECT_EQ(Count("login.php") > logins, c.relogin) << c.name;
        EXPECT_EQ(Count("getredeemrecord.php") - records, c.asksAgain ? 1 : 0) << c.name;
        EXPECT_EQ(Count("updateevent.php") - tasks, c.asksAgain ? 1 : 0) << c.name;
        // The loop variable is a reference, so its distance from the array's start is the index of
        // the round: 0 expects 1 request in all, 10 expects 11. Iterating by value would break
        // this.
        EXPECT_EQ(Count("redeem.php"), static_cast<int>(&c - cases) + 1) << "nothing sent again by itself: " << c.name;
    }
}

TEST_F(WithdrawalRepliesTest, ASuccessAsksForTheRecordsThenTakesTheBalanceCountMessageOptionsAndRefreshesTheView) {
    RedPacketData* client = Ready();
    // Above the index the client holds, so the guard accepts the balance that comes with it.
    const int msgId = client->ScoreSessionIndex + 5;
    const json options = json::array({{{"type", 1}, {"amount", 100}, {"score", 1000000}, {"count", 0}, {"adcount", 0}},
                                      {{"type", 2}, {"amount", 200}, {"score", 2000000}, {"count", 1}, {"adcount", 0}}});
    Answer("redeem.php", {{"result", "success"}, {"retCode", 0}, {"score", 50000}, {"msgId", msgId},
                          {"redeemCount", 4}, {"redpacketList", options}});
    const int records = Count("getredeemrecord.php");
    std::vector<std::string> order;
    // Runs in the middle of handling the reply, so its checks pin down what has already happened
    // by then. It captures locals by reference and is taken out again by TearDown().
    RedPacketData::hooks.redpacketDataChanged = [&] {
        // Options come after the records were asked, the balance, the count and the message.
        EXPECT_TRUE(HttpHelper::IsBusy()) << "the records are on their way";
        EXPECT_EQ(client->score, 50000);
        EXPECT_EQ(client->ScoreSessionIndex, msgId);
        EXPECT_EQ(client->playerExchangeTimes, 4);
        EXPECT_EQ(Messages("Text_exchange_success"), 1);
        order.push_back("options");
    };
    engine::GameObject* go = engine::GameObject::Create("CashViewProbe");
    auto* probe = go->AddComponent<RefreshProbe>();
    // Listed under the cash-out view's id, so the refresh after a withdrawal reaches the probe as
    // it would the real view.
    ViewContoller::_instance->dicViews[ENUM_VIEWS::WITH_DRAWAL].emplace_back(probe);
    // By now the two options of the reply have replaced the old ones, but the withdrawal still
    // counts as pending; it ends only after this callback.
    probe->onRefresh = [&] {
        EXPECT_EQ(client->redpacketData.size(), 2u);
        EXPECT_EQ(client->redpacketData[1].Count, 0);
        EXPECT_TRUE(client->WithdrawalPending()) << "the buttons come back after the refresh";
        order.push_back("view");
    };
    Withdraw(*client);
    Settle();
    // Comparing the whole list also shows that each callback ran exactly once.
    EXPECT_EQ(order, (std::vector<std::string>{"options", "view"}));
    EXPECT_EQ(Count("getredeemrecord.php"), records + 1);
    EXPECT_EQ(Count("updateevent.php"), 0) << "the task list is asked for only when the reply is lost";
    EXPECT_FALSE(client->WithdrawalPending());
}

// The client holds index 40. A reply with 39 is older, so balance and index stay at 1050000 and
// 40; 40 and 41 are taken, and the balance becomes 50000. An equal index is therefore accepted.
// The guard covers only these two fields, and the count is taken in all three rounds.
TEST_F(WithdrawalRepliesTest, ASuccessBalanceGoesThroughTheGuard) {
    struct Case {
        int msgIdStep;
        bool taken;
    };
    RedPacketData* client = Ready();
    for (Case c : {Case{-1, false}, Case{0, true}, Case{1, true}}) {
        client->score = 1050000;
        // Both fields are set back, since an accepted round leaves 50000 and possibly a higher
        // index behind.
        client->ScoreSessionIndex = 40;
        Answer("redeem.php", {{"result", "success"}, {"retCode", 0}, {"score", 50000}, {"msgId", 40 + c.msgIdStep},
                              {"redeemCount", 1}});
        Withdraw(*client);
        Settle();
        EXPECT_EQ(client->score, c.taken ? 50000 : 1050000) << c.msgIdStep;
        EXPECT_EQ(client->ScoreSessionIndex, c.taken ? 40 + c.msgIdStep : 40) << c.msgIdStep;
        EXPECT_EQ(client->playerExchangeTimes, 1) << "the rest of the success still happens";
    }
}

TEST_F(WithdrawalRepliesTest, APressWhileOneIsOnItsWaySendsNothingAndALostReplyBlocksUntilTheRecoveryIsIn) {
    RedPacketData* client = Ready();
    Answer("redeem.php", {{"result", "success"}, {"retCode", -2}});
    Withdraw(*client);
    // No Settle() in between, so the first withdrawal is still pending and this press has to be
    // dropped.
    Withdraw(*client);
    Settle();
    EXPECT_EQ(Count("redeem.php"), 1);

    // Lost: blocked until both the records and the task list are back. A press while the task
    // list's reply is being read sends nothing either.
    AnswerGarbage("redeem.php");
    Answer("updateevent.php", {{"result", "success"}, {"score", 0}, {"msgId", 0}, {"taskList", json::array()}});
    int raised = 0, pendingAtTasks = 0;
    // Raised when the pending state changes: once inside Withdraw(), seen as 1 before Settle(),
    // and once when the recovery ends, giving 2. The dropped press in the handler below adds
    // nothing.
    engine::EventHandle changed = client->WithdrawalRefresh.Add([&] { ++raised; });
    // Called while the task list's reply is being handled. The sum grows only if the form is still
    // blocked at that moment, and the press made here must not go out.
    engine::EventHandle tasks = client->TaskRefresh.Add([&] {
        pendingAtTasks += client->WithdrawalPending();
        Withdraw(*client);
    });
    Withdraw(*client);
    EXPECT_EQ(raised, 1);
    Settle();
    EXPECT_EQ(pendingAtTasks, 1);
    // One request from the first half and the lost one; had the press inside the handler been
    // sent, there would be 3.
    EXPECT_EQ(Count("redeem.php"), 2);
    EXPECT_FALSE(client->WithdrawalPending());
    EXPECT_EQ(raised, 2);
    // Both handlers capture locals by reference, so they are removed before those go out of scope.
    client->WithdrawalRefresh.Remove(changed);
    client->TaskRefresh.Remove(tasks);

    // Banned: nothing is sent and nothing stays blocked.
    client->isBanLogin = true;
    Withdraw(*client);
    // Checked without Settle(), so the refusal has to be complete when the call returns.
    EXPECT_FALSE(client->WithdrawalPending());
    client->isBanLogin = false;
}

// The amount is only handed to the view: the balance stays as it was. A success also shows a
// congratulation and asks for two prize lists, types 0 and 1.
TEST_F(WithdrawalRepliesTest, ARebirthOpensItsViewWithTheFirstAmountOrZero) {
    struct Case {
        const char* name;
        json reply;
        const char* view;  // the logged opening of view 22, or null
    };
    // Only the first entry counts, so [1500, 20] gives 1500, and a number sent as text is
    // converted. A missing and an empty list both still open the view, with 0.
    const Case cases[] = {
        {"amount", {{"result", "success"}, {"changeScoreList", json::array({1500, 20})}}, "ViewContoller.CreateView 22 score=1500"},
        {"text amount", {{"result", "success"}, {"changeScoreList", json::array({"300"})}}, "ViewContoller.CreateView 22 score=300"},
        {"no list", {{"result", "success"}}, "ViewContoller.CreateView 22 score=0"},
        {"empty list", {{"result", "success"}, {"changeScoreList", json::array()}}, "ViewContoller.CreateView 22 score=0"},
        {"error", {{"result", "error"}, {"status", -4}}, nullptr},
    };
    RedPacketData* client = Ready();
    const std::string congratulation = LocalizeUtil::GetText("Congratulation22");
    for (const Case& c : cases) {
        Answer("rebornscore.php", c.reply);
        // The error case has no view text to search for, so the null is kept away from
        // LinesWith().
        const int opened = c.view ? LinesWith(c.view) : 0, messages = LinesWith("content=" + congratulation + " font=24");
        const int prizes = Count("getlevelprizedata.php"), logins = Count("login.php");
        // A number found in none of the replies, so any amount written to the balance would show.
        client->score = 777;
        client->SendRebornRequest();
        Settle();
        EXPECT_EQ(client->score, 777) << c.name;
        // An error with status -4 leads to a new login for a withdrawal with retCode 5, but not
        // here.
        EXPECT_EQ(Count("login.php"), logins) << "no recovery: " << c.name;
        if (!c.view) {
            EXPECT_EQ(Count("getlevelprizedata.php"), prizes) << c.name;
            // After an error no prize lists are requested, so the checks below would look at
            // requests of earlier rounds.
            continue;
        }
        EXPECT_EQ(LinesWith(c.view), opened + 1) << c.name;
        // The baseline was counted with a shorter pattern. The sum works out because these
        // messages have an empty tip and repeat their content as title.
        EXPECT_EQ(LinesWith("content=" + congratulation + " font=24 tip= title=" + congratulation), messages + 1) << c.name;
        std::vector<int> types;
        for (const auto& r : ReceivedOf("getlevelprizedata.php")) types.push_back(r.body.value("type", -1));
        // Has to hold before end() - 2 is formed below.
        ASSERT_GE(types.size(), 2u);
        // Only the last two requests belong to this round. They are sorted because the order in
        // which they arrive is not part of the check.
        std::sort(types.end() - 2, types.end());
        EXPECT_EQ(std::vector<int>(types.end() - 2, types.end()), (std::vector<int>{0, 1})) << c.name;
    }
}
