/*
 * Parses small literal documents and checks what comes back through three routes: elements reached
 * from a loaded XmlDocument, the flat map XmlToMap builds straight from text, and the list of maps
 * XmlToMapList takes from a named element of a loaded document. Lookups that find nothing and text
 * that does not parse are expected to give null or empty results, so calls can be chained without
 * testing each step.
 */
#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "engine/platform/Xml.h"

using engine::XmlDocument;
using platform_test::ErrorLog;

TEST(Xml, ElementsAttributesAndTexts) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadText(R"(<?xml version="1.0" encoding="utf-8"?>
<table>
  <StrIndex id="1"><Index>title</Index><en>Hello <b>there</b></en><ch>&#20320;&#22909;</ch></StrIndex>
  <StrIndex id="2"><Index>bye</Index><en><![CDATA[a < b]]></en></StrIndex>
  <Other/>
</table>)"));
    auto root = doc.Root();
    EXPECT_EQ(root.Name(), "table");
    auto items = root.Children("StrIndex");
    ASSERT_EQ(items.size(), 2u);
    // Only elements count here: two StrIndex and Other make 3, and the line breaks between them
    // add nothing.
    EXPECT_EQ(root.Children().size(), 3u);
    EXPECT_EQ(items[0].Attribute("id"), "1");
    EXPECT_EQ(items[0].Attribute("missing", "none"), "none");
    EXPECT_TRUE(items[0].HasAttribute("id"));
    EXPECT_EQ(items[0].Child("en").Text(), "Hello there");
    // Decimal 20320 and 22909 are U+4F60 and U+597D, three bytes each in UTF-8.
    EXPECT_EQ(items[0].Child("ch").Text(), "\xE4\xBD\xA0\xE5\xA5\xBD");
    EXPECT_EQ(items[1].Child("en").Text(), "a < b");
    // Null elements answer empty values all the way down.
    auto none = root.Child("Nope").Child("Deeper");
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(none.Text(), "");
    EXPECT_TRUE(none.Children().empty());
    EXPECT_EQ(doc.Find("Index").Text(), "title");
}

TEST(Xml, FlatMapsAndListsOfMaps) {
    auto map =
        engine::XmlToMap("<English><Key_One>One</Key_One><two>Two <i>2</i></two><two>dup</two></English>");
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map["Key_One"], "One");
    EXPECT_EQ(map["two"], "Two 2") << "the first of a name wins";

    XmlDocument doc;
    ASSERT_TRUE(doc.LoadText(R"(<root><UnitInfoList>
        <Unit><name>a</name><value>1</value></Unit>
        <Unit><name>b</name><value>2</value></Unit>
    </UnitInfoList></root>)"));
    auto list = engine::XmlToMapList(doc, "UnitInfoList");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].at("name"), "b");
    EXPECT_EQ(list[1].at("value"), "2");
    EXPECT_TRUE(engine::XmlToMapList(doc, "Missing").empty());
}

TEST(Xml, MalformedTextIsLoggedAndEntitiesStayUnexpanded) {
    ErrorLog errors;
    XmlDocument doc;
    EXPECT_FALSE(doc.LoadText("<a><b></a>", "LocalizeCN"));
    EXPECT_TRUE(errors.Contains("LocalizeCN"));
    EXPECT_TRUE(doc.Root().IsNull());
    EXPECT_TRUE(engine::XmlToMap("not xml at all <").empty());

    XmlDocument external;
    external.LoadText(R"(<?xml version="1.0"?>
<!DOCTYPE r [<!ENTITY x SYSTEM "file:///etc/passwd">]>
<r><v>&x;</v></r>)");
    // LoadText's result is not checked above, so a refused document passes as well: a null
    // element's text is empty, and find gives npos.
    EXPECT_EQ(external.Root().Child("v").Text().find("root:"), std::string::npos);
}
