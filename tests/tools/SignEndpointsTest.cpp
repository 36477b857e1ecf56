// The timed sign-in and the cash sign-in of the local reward server, across its clock.
#include <gtest/gtest.h>

#include <cstdlib>

#include "RewardServerTestSupport.h"

namespace rstest {
namespace {

// Runs the server on a clock that can be set to an hour of the day, in a fixed time zone. A test
// logs in once and hands the reply to the helpers, which take the sid from it for requests of the
// device dev-s.
class SignEndpointsTest : public RewardServerFixture {
protected:
    void SetUp() override {
        // The server's day and hours are local: fixed to UTC here.
        const char* tz = std::getenv("TZ");
        // Copied before setenv, which may invalidate the pointer from getenv. No value means TZ
        // was unset, which differs from an empty TZ.
        savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "UTC0", 1);
        // Makes the C library read the new zone before the server is started.
        tzset();
        RewardServerFixture::SetUp();
    }
    void TearDown() override {
        // The shift is static and outlives this fixture, so without the reset the next test would
        // start at this one's hour.
        clockShiftSeconds = 0;
        // Destroys the server before the environment changes again, so no request runs while the
        // zone is being switched.
        RewardServerFixture::TearDown();
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // The server's clock at an hour of FixedNow's day (17:06 UTC).
    static void AtHour(int hour, int minute = 0) { clockShiftSeconds = (hour - 17) * 3600 + (minute - 6) * 60 - 7; }

    // Reads the slots without signing; only the body is returned, so callers check the result
    // themselves where it matters.
    json Signs(const json& session) { return Post("/getsigndata.php", SessionBody("dev-s", session["sid"])).body; }
    HttpReply Sign(const json& session, int signId, int mode) {
        json body = SessionBody("dev-s", session["sid"]);
        body["signId"] = signId;
        body["mode"] = mode;
        return Post("/sign.php", body);
    }
    // Gives -1 for a slot that is not in the list, which matches none of the expected statuses.
    static int StatusOf(const json& reply, int signId) {
        for (const json& slot : reply["signList"])
            if (slot["signId"] == signId) return slot["status"].get<int>();
        return -1;
    }

private:
    // Empty when TZ was not set before the test; TearDown then removes the variable instead of
    // setting it to an empty text.
    std::optional<std::string> savedTz_;
};

// Default slots: 1 at 8, 2 at 12, 3 at 18, 4 at 21, two hours each.
TEST_F(SignEndpointsTest, TheServerClockDecidesEverySlot) {
    json session = Login("dev-s");
    struct Case {
        int hour, minute;
        int s1, s2, s3, s4;
    };
    // Status 0 is a slot still to come, 1 an open one and 2 a missed one. The start hour belongs
    // to the slot and the end hour does not: slot 1 is open at 8:00 and at 9:59 but missed at
    // 10:00.
    for (const Case& c : {Case{0, 0, 0, 0, 0, 0}, Case{8, 0, 1, 0, 0, 0}, Case{9, 59, 1, 0, 0, 0},
                          Case{10, 0, 2, 0, 0, 0}, Case{19, 30, 2, 2, 1, 0}, Case{22, 30, 2, 2, 2, 1}, Case{23, 59, 2, 2, 2, 2}}) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
        AtHour(c.hour, c.minute);
        json reply = Signs(session);
        ASSERT_EQ(reply["result"], "success");
        EXPECT_EQ(StatusOf(reply, 1), c.s1);
        EXPECT_EQ(StatusOf(reply, 2), c.s2);
        EXPECT_EQ(StatusOf(reply, 3), c.s3);
        EXPECT_EQ(StatusOf(reply, 4), c.s4);
    }
    // The clock still stands at 23:59 here, so the prizes are listed for missed slots too.
    EXPECT_EQ(Signs(session)["signList"][0]["prize"], 5000);
    EXPECT_EQ(Signs(session)["signList"][0]["repPrize"], 3000);
}

TEST_F(SignEndpointsTest, ASignInTimeAndALateSignPayOnce) {
    json session = Login("dev-s");
    const int64_t start = session["score"].get<int64_t>();
    // The shift is (12 - 17) * 3600 + (30 - 6) * 60 - 7 = -16567 seconds, which takes 17:06:07
    // back to 12:30:00. Slot 2 is then open and slot 1 missed.
    AtHour(12, 30);
    // Mode 0 signs an open slot for its prize, which leaves it at status 3.
    HttpReply routine = Sign(session, 2, 0);
    ASSERT_EQ(routine.Result(), "success") << routine.text;
    EXPECT_EQ(routine.body["score"], start + 5000);
    EXPECT_EQ(routine.body["changeScoreList"], json::array({5000}));
    EXPECT_EQ(StatusOf(routine.body, 2), 3);
    // Mode 1 signs a missed slot for the smaller repPrize and leaves it at status 4: 5000 + 3000 =
    // 8000 in all.
    HttpReply late = Sign(session, 1, 1);
    ASSERT_EQ(late.Result(), "success") << late.text;
    EXPECT_EQ(late.body["score"], start + 8000);
    EXPECT_EQ(StatusOf(late.body, 1), 4);

    // The last pair asks for slot 1 in mode 0 although it was signed late. It still answers
    // success, so a slot already signed is recognised whatever mode is asked for.
    for (auto [id, mode] : {std::pair{2, 0}, std::pair{1, 1}, std::pair{1, 0}}) {
        HttpReply again = Sign(session, id, mode);
        EXPECT_EQ(again.Result(), "success") << "a sign already done answers success";
        EXPECT_EQ(again.body["score"], start + 8000);
        EXPECT_FALSE(again.body.contains("changeScoreList"));
    }
    AtHour(13, 30);
    EXPECT_EQ(StatusOf(Signs(session), 2), 3) << "signed stays signed after the interval";
}

TEST_F(SignEndpointsTest, AnyOtherSignIsRefused) {
    json session = Login("dev-s");
    AtHour(12, 30);
    struct Case {
        const char* name;
        int signId, mode;
    };
    // At 12:30 slot 1 is missed, slot 2 open and slot 3 still to come, so each row breaks one
    // rule. The unknown mode is tried on the open slot, where nothing but the mode can be the
    // cause.
    for (const Case& c : {Case{"a locked slot", 3, 0}, Case{"a locked slot late", 3, 1}, Case{"an open slot late", 2, 1},
                          Case{"a missed slot in time", 1, 0}, Case{"an unknown slot", 99, 0},
                          Case{"an unknown mode", 2, 7}}) {
        SCOPED_TRACE(c.name);
        HttpReply r = Sign(session, c.signId, c.mode);
        EXPECT_EQ(r.Result(), "error");
        EXPECT_EQ(r.body["status"], -5);
        EXPECT_TRUE(r.body["retMsg"].is_string());
    }
    // Slot 2 is still open after all six refusals, so none of them signed it.
    EXPECT_EQ(Post("/getsigndata.php", SessionBody("dev-s", session["sid"])).body["signList"][1]["status"], 1);
}

TEST_F(SignEndpointsTest, ANewDayOpensTheSlotsAgain) {
    json session = Login("dev-s");
    AtHour(8, 10);
    ASSERT_EQ(Sign(session, 1, 0).Result(), "success");
    // One day in seconds: it is 8:10 again, and slot 1 is back at 1 instead of staying at the
    // signed status 3.
    clockShiftSeconds += 86400;
    EXPECT_EQ(StatusOf(Signs(session), 1), 1);
}

TEST_F(SignEndpointsTest, ALostReplyIsPaidOnceOnTheResend) {
    json session = Login("dev-s");
    const int64_t start = session["score"].get<int64_t>();
    AtHour(12, 30);
    // Makes the server carry out one request and then fail its reply, so the client cannot tell
    // that it was paid.
    ASSERT_EQ(Admin("applyThenFail", {{"count", 1}}).status, 200);
    HttpReply lost = Sign(session, 2, 0);
    EXPECT_NE(lost.Result(), "success");
    EXPECT_EQ(StatusOf(Signs(session), 2), 3) << "paid by the server";
    HttpReply again = Sign(session, 2, 0);
    EXPECT_EQ(again.Result(), "success");
    // A resend that paid twice would show start + 10000.
    EXPECT_EQ(again.body["score"], start + 5000);
}

TEST_F(SignEndpointsTest, TheCashSignCountsOneDayADay) {
    json session = Login("dev-s");
    json body = SessionBody("dev-s", session["sid"]);
    HttpReply before = Post("/getcashsigndata.php", body);
    ASSERT_EQ(before.Result(), "success") << before.text;
    // Flags, ids and counts come back as texts in these replies, while the request below sends
    // signId as a number.
    EXPECT_EQ(before.body["isTodaySigned"], "False");
    EXPECT_EQ(before.body["signList"][0]["signId"], "60101");
    EXPECT_EQ(before.body["signList"][0]["finishSignCount"], "0");
    body["signId"] = 60101;
    // Both rounds succeed with the same count, so repeating a sign on one day does no harm.
    for (int i = 0; i < 2; ++i) {
        HttpReply signed_ = Post("/cashsign.php", body);
        ASSERT_EQ(signed_.Result(), "success") << signed_.text;
        EXPECT_EQ(signed_.body["isTodaySigned"], "True");
        EXPECT_EQ(signed_.body["signList"][0]["finishSignCount"], "1") << "a second sign on one day counts nothing";
    }
    clockShiftSeconds += 86400;
    // The flag starts afresh on the new day, but the count goes on from 1 to 2.
    EXPECT_EQ(Post("/getcashsigndata.php", SessionBody("dev-s", session["sid"])).body["isTodaySigned"], "False");
    EXPECT_EQ(Post("/cashsign.php", body).body["signList"][0]["finishSignCount"], "2");
    // An id that is not a cash sign is refused even on a day that is already signed.
    body["signId"] = 5;
    EXPECT_EQ(Post("/cashsign.php", body).body["status"], -5);
}

TEST_F(SignEndpointsTest, AnOldSessionIsAskedToLogInAgain) {
    json first = Login("dev-8");
    // The second login replaces the session, so the sid from the first is out of date.
    Login("dev-8");
    for (const char* path : {"/getsigndata.php", "/sign.php", "/getcashsigndata.php", "/cashsign.php"}) {
        // The bodies hold no signId or mode, so status -4 also shows that the session is checked
        // before those fields.
        HttpReply r = Post(path, SessionBody("dev-8", first["sid"]));
        EXPECT_EQ(r.Result(), "error") << path;
        EXPECT_EQ(r.body["status"], -4) << path;
    }
}

}  // namespace
}  // namespace rstest
