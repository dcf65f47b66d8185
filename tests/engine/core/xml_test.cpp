/*
 * Covers both directions of the XML code: XmlWriter's text is compared character by character,
 * then parsed back through XmlDocument and read as XmlElement values. Start and End calls must
 * pair up, and the nesting sets the two-space indent. Broken text gives no document and fills the
 * error string.
 */
#include <gtest/gtest.h>

#include "engine/core/Xml.h"

TEST(XmlWriter, WritesTheExactLayout) {
    eng::XmlWriter xml;
    xml.Declaration("1.0", "utf-16");
    xml.Start("GameData", {{"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"},
                           {"xmlns:xsd", "http://www.w3.org/2001/XMLSchema"}});
    xml.Start("D_Player");
    xml.Leaf("D_PlayerCoins", "-5");
    xml.End();
    xml.Empty("D_Bounties");
    xml.Start("D_Open");  // no content: collapses like an empty element
    xml.End();
    xml.Start("D_List");
    xml.Start("BountyData");
    // In text the ampersand and both angle brackets are escaped but quotes are not. Attribute
    // values, as in E below, need their quotes escaped as well.
    xml.Leaf("D_Key", "Rat & <Bat> \"x\"");
    xml.Leaf("D_Empty", "");
    xml.End();
    xml.End();
    xml.Empty("E", {{"a", "1 < 2 & \"q\""}});
    xml.End();
    // Zero means that each Start has had its End.
    EXPECT_EQ(xml.Depth(), 0);
    EXPECT_EQ(xml.Str(),
              "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
              "<GameData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
              "  <D_Player>\n"
              "    <D_PlayerCoins>-5</D_PlayerCoins>\n"
              "  </D_Player>\n"
              "  <D_Bounties />\n"
              "  <D_Open />\n"
              "  <D_List>\n"
              "    <BountyData>\n"
              "      <D_Key>Rat &amp; &lt;Bat&gt; \"x\"</D_Key>\n"
              "      <D_Empty />\n"
              "    </BountyData>\n"
              "  </D_List>\n"
              "  <E a=\"1 &lt; 2 &amp; &quot;q&quot;\" />\n"
              "</GameData>");
}

TEST(XmlDocument, ReadsWhatTheWriterWrites) {
    eng::XmlWriter xml;
    xml.Declaration("1.0", "utf-16");  // the label is ignored: the bytes are UTF-8
    xml.Start("GameData", {{"version", "2"}});
    // The two escapes are the UTF-8 bytes of one letter. A hex escape runs on through any hex
    // digits, so it ends here only because n is not one.
    xml.Leaf("D_Key", "Gr\xC3\xBCn & <Rot>");
    xml.Start("D_Bounties");
    xml.Start("BountyData");
    xml.Leaf("D_BountyCount", "3");
    xml.End();
    xml.Start("BountyData");
    xml.Leaf("D_BountyCount", "4");
    xml.End();
    xml.End();
    xml.End();

    std::string error;
    auto doc = eng::XmlDocument::Parse(xml.Str(), &error);
    ASSERT_TRUE(doc) << error;
    const eng::XmlElement root = doc->Root();
    EXPECT_EQ(root.Name(), "GameData");
    EXPECT_EQ(root.Attribute("version"), "2");
    EXPECT_FALSE(root.Attribute("missing"));
    EXPECT_EQ(root.Child("D_Key").Text(), "Gr\xC3\xBCn & <Rot>");
    const auto bounties = root.Child("D_Bounties").Children();
    // Stops the test before bounties[1] could read past the end.
    ASSERT_EQ(bounties.size(), 2u);
    EXPECT_EQ(bounties[1].Child("D_BountyCount").Text(), "4");

    // A missing child is an invalid element, not an error. Lookups on it give further invalid
    // elements, empty text and no children, so a chain of Child calls needs no check at each step.
    const eng::XmlElement missing = root.Child("D_Town");
    EXPECT_FALSE(missing.Valid());
    EXPECT_FALSE(missing.Child("D_AlchemistLevel").Valid());
    EXPECT_EQ(missing.Text(), "");
    EXPECT_TRUE(missing.Children().empty());
}

TEST(XmlDocument, RejectsMalformedText) {
    // In order: nothing, blanks only, an unclosed element, a wrong end tag, two roots, bare text
    // and a declaration without a root.
    const char* bad[] = {"", "   ", "<a>", "<a></b>", "<a/><b/>", "not xml", "<?xml version=\"1.0\"?>"};
    for (const char* text : bad) {
        // Declared inside the loop so that a message from the previous text cannot pass for this
        // one.
        std::string error;
        EXPECT_FALSE(eng::XmlDocument::Parse(text, &error)) << '"' << text << '"';
        EXPECT_FALSE(error.empty()) << '"' << text << '"';
    }
}
