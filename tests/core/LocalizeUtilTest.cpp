/*
 * Checks text lookup by key in LocalizeUtil, mostly against a small LocalizeCN.xml that the test
 * writes itself. GetText on an empty dictionary reads the English section of the file, and later
 * calls answer from memory, so a test has to write its file before it asks for a text. The
 * dictionary is static, which is why the fixture empties it on both sides of a test. The last test
 * writes no file and reads the shipped texts.
 */
#include "core/LocalizeUtil.h"

#include "tests/core/StoreFixture.h"

namespace {

class LocalizeUtilTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        LocalizeUtil::dictionary.clear();
    }
    void TearDown() override {
        LocalizeUtil::dictionary.clear();
        StoreTest::TearDown();
    }
    // Puts the body next to a Chinese section that holds a Title key, so looking up Title shows
    // whether the wrong section was read. Call it before the first GetText, since a filled
    // dictionary is not loaded again.
    void UseTexts(const std::string& englishBody) {
        DataFolder();
        WriteData("LocalizeCN.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<language>\n<Chinese><Title>中文</Title></Chinese>\n<English>" +
                                        englishBody + "</English>\n</language>\n");
    }
};

TEST_F(LocalizeUtilTest, KeysMatchWithoutRegardToCase) {
    UseTexts("<Text_Option_Title>Notice</Text_Option_Title><plain>a <b>bold</b> word</plain>");
    EXPECT_EQ(LocalizeUtil::GetText("text_option_title"), "Notice");
    EXPECT_EQ(LocalizeUtil::GetText("TEXT_OPTION_TITLE"), "Notice");
    EXPECT_EQ(LocalizeUtil::GetText("Text_option_Title"), "Notice");
    // Inner markup is dropped, the text kept.
    EXPECT_EQ(LocalizeUtil::GetText("plain"), "a bold word");
    // Only the English section is read.
    EXPECT_EQ(LocalizeUtil::GetText("Title"), "");
}

TEST_F(LocalizeUtilTest, DuplicateKeyKeepsTheFirstValueAndLogs) {
    // The first two names differ only in case and so fold to one key. The entry after them shows
    // that loading goes on past the repeat.
    UseTexts("<GoldType>Coins</GoldType><goldtype>Gold</goldtype><After>next</After>");
    EXPECT_EQ(LocalizeUtil::GetText("GoldType"), "Coins");
    EXPECT_EQ(LocalizeUtil::GetText("after"), "next");
    EXPECT_TRUE(Logged("repeat key:goldtype"));
}

TEST_F(LocalizeUtilTest, MissingKeyIsEmptyFromEveryOverload) {
    UseTexts("<one>{0}</one>");
    EXPECT_EQ(LocalizeUtil::GetText("nothing"), "");
    EXPECT_EQ(LocalizeUtil::GetText("nothing", std::vector<std::string>{"a", "b"}), "");
    EXPECT_EQ(LocalizeUtil::GetText("nothing", "a"), "");
    EXPECT_EQ(LocalizeUtil::GetText("nothing", 0.5f), "");
}

TEST_F(LocalizeUtilTest, FormatOverloads) {
    // Doubled braces stand for literal ones, so {{{0}}} with k gives {k}. F2 asks for two decimals
    // and turns 2.5 into 2.50, while a plain {0} prints 0.5 as it is and 1234567 without an
    // exponent.
    UseTexts("<two>{0} of {1}</two><one>[{0}]</one><money>${0:F2}</money><braces>{{{0}}}</braces>");
    EXPECT_EQ(LocalizeUtil::GetText("two", std::vector<std::string>{"3", "5"}), "3 of 5");
    EXPECT_EQ(LocalizeUtil::GetText("one", "x"), "[x]");
    EXPECT_EQ(LocalizeUtil::GetText("one", std::string("y")), "[y]");
    EXPECT_EQ(LocalizeUtil::GetText("one", 0.5f), "[0.5]");
    EXPECT_EQ(LocalizeUtil::GetText("one", 1234567.0f), "[1234567]");
    EXPECT_EQ(LocalizeUtil::GetText("money", 2.5f), "$2.50");
    EXPECT_EQ(LocalizeUtil::GetText("braces", "k"), "{k}");
}

TEST_F(LocalizeUtilTest, DescriptionsAndItemNames) {
    // The title numbers skip 2: the hammer reads 0, the candy pack 1, the row bomb 3 and the
    // column bomb 4.
    UseTexts("<description_12>Twelve</description_12><BoosterTitle0>Hammer</BoosterTitle0>"
             "<BoosterTitle1>Candy</BoosterTitle1><BoosterTitle3>Row</BoosterTitle3>"
             "<BoosterTitle4>Column</BoosterTitle4><GoldType>Coins</GoldType>");
    EXPECT_EQ(LocalizeUtil::GetDescByID(12), "Twelve");
    EXPECT_EQ(LocalizeUtil::GetItemName(ServerItemIndex::BoosterHammer), "Hammer");
    EXPECT_EQ(LocalizeUtil::GetItemName(ServerItemIndex::BoosterCandyPack), "Candy");
    EXPECT_EQ(LocalizeUtil::GetItemName(ServerItemIndex::BoosterHBomb), "Row");
    EXPECT_EQ(LocalizeUtil::GetItemName(ServerItemIndex::BoosterVBomb), "Column");
    EXPECT_EQ(LocalizeUtil::GetItemName(ServerItemIndex::Coin), "Coins");
    // This item and the shuffle below share the GoldType text with Coin.
    EXPECT_EQ(LocalizeUtil::GetItemName(ServerItemIndex::RedpackScore), "Coins");
    EXPECT_EQ(LocalizeUtil::GetItemName(ServerItemIndex::BoosterShuffle), "Coins");
}

TEST_F(LocalizeUtilTest, SetContentByKeyKeepsTheKeyAsGiven) {
    UseTexts("<a>A</a>");
    // GetText lowers the key it is given, but this call stores the key untouched, so only an
    // all-lowercase key can be found again.
    LocalizeUtil::SetContentByKey("Upper", "never found");
    LocalizeUtil::SetContentByKey("lower", "found");
    EXPECT_EQ(LocalizeUtil::GetText("Upper"), "");
    EXPECT_EQ(LocalizeUtil::GetText("LOWER"), "found");
    // The store already held entries, so the file was not read.
    EXPECT_EQ(LocalizeUtil::GetText("a"), "");
}

TEST_F(LocalizeUtilTest, NoEnglishSectionLeavesTheStoreEmptyAndRetries) {
    DataFolder();
    WriteData("LocalizeCN.xml", "<language><Chinese><a>x</a></Chinese></language>");
    EXPECT_EQ(LocalizeUtil::GetText("a"), "");
    // The empty dictionary is what makes the next GetText read the file again, so the second
    // version is picked up without any reset.
    EXPECT_TRUE(LocalizeUtil::dictionary.empty());
    WriteData("LocalizeCN.xml", "<language><English><a>x</a></English></language>");
    EXPECT_EQ(LocalizeUtil::GetText("a"), "x");
}

TEST_F(LocalizeUtilTest, BrokenOrMissingFileGivesEmptyTexts) {
    DataFolder();
    EXPECT_EQ(LocalizeUtil::GetText("a"), "");
    // The inner element is not closed, so this is the broken file; the lookup before it ran with
    // no file written.
    WriteData("LocalizeCN.xml", "<language><English><a>x</English>");
    EXPECT_EQ(LocalizeUtil::GetText("a"), "");
    EXPECT_FALSE(errors.empty());
}

TEST_F(LocalizeUtilTest, LanguageIsAlwaysEnglish) {
    EXPECT_EQ(LocalizeUtil::GetSysLanguage(), "English");
    EXPECT_FALSE(LocalizeUtil::IsChineseChannel());
}

TEST_F(LocalizeUtilTest, ShippedStoreLoadsWithoutDuplicates) {
    EXPECT_FALSE(LocalizeUtil::GetText("Text_option_title").empty());
    // The lookup above has to come first, because it fills the dictionary that is counted here.
    EXPECT_GT(LocalizeUtil::dictionary.size(), 100u);
    EXPECT_FALSE(Logged("repeat key:"));
}

}  // namespace
