/*
 * XmlDocument::Parse turns a text into a document or an error, and FirstText then looks up an
 * element by name and returns its text or an error. The tests cover what counts as an element's
 * text, and which inputs are refused for their syntax, a DOCTYPE, their size or their depth. A
 * refused document can still be queried: each lookup fails with the parse error, so a caller may
 * check once, at the lookup.
 */
#include <gtest/gtest.h>

#include "platform/web/XmlDocument.h"

using platform::XmlDocument;

namespace {

TEST(XmlDocumentTest, FindsTheFirstElementOfANameAtAnyDepth) {
    const auto doc = XmlDocument::Parse(R"(<?xml version="1.0" encoding="utf-8"?>
<consent>
  <page><titleText>  Your data  </titleText></page>
  <titleText>second</titleText>
  <text1>We &amp; our partners &lt;3 <b>you</b><![CDATA[ <raw> ]]>&#233;</text1>
  <enableCheck>yes</enableCheck>
  <empty/>
</consent>)");
    ASSERT_TRUE(doc.Ok()) << doc.Error();
    // The nested titleText wins over the later one that is closer to the root: the search goes by
    // document order, not by depth. Surrounding spaces are kept.
    EXPECT_EQ(doc.FirstText("titleText").text, "  Your data  ");
    // The text joins all parts in order: decoded entities, the text of the child element, the
    // CDATA content with its angle brackets taken literally, and character 233 as its two UTF-8
    // bytes.
    EXPECT_EQ(doc.FirstText("text1").text, "We & our partners <3 you <raw> \xC3\xA9");
    EXPECT_EQ(doc.FirstText("enableCheck").text, "yes");
    EXPECT_EQ(doc.FirstText("empty").text, "");
}

TEST(XmlDocumentTest, MissingElementIsAnErrorNamingIt) {
    const auto doc = XmlDocument::Parse("<a><TitleText>x</TitleText><b titleText='y'/></a>");
    ASSERT_TRUE(doc.Ok()) << doc.Error();
    const auto found = doc.FirstText("titleText"); // names are case-sensitive; attributes are not elements
    EXPECT_FALSE(found);
    EXPECT_EQ(found.error, "XML element \"titleText\" not found");
}

TEST(XmlDocumentTest, BadDocumentsFailAndEveryLookupSaysWhy) {
    struct Case {
        const char* name;
        std::string text;
        std::string errorStart;
    };
    // The HTML page fails because its br element is not closed before the p ends. The DOCTYPE rows
    // are refused whatever the declaration holds, so no entity gets expanded. In the last row c
    // stands for ten b, each b for ten a, each a for ten letters: 1000 letters from one reference,
    // and ten times more with each further level.
    const std::vector<Case> cases{
        {"empty", "", "malformed XML"},
        {"plain text", "no markup here", "malformed XML"},
        {"unclosed", "<a><titleText>x</titleText>", "malformed XML"},
        {"mismatched", "<a></b>", "malformed XML"},
        {"an HTML error page", "<html><body><p>Not found<br></body></html>", "malformed XML"},
        {"internal entity", "<!DOCTYPE a [<!ENTITY t \"injected\">]><a><titleText>&t;</titleText></a>",
         "XML document with a DOCTYPE refused"},
        {"external entity",
         "<!DOCTYPE a [<!ENTITY t SYSTEM \"file:///etc/passwd\">]><a><titleText>&t;</titleText></a>",
         "XML document with a DOCTYPE refused"},
        {"entity bomb",
         "<!DOCTYPE a [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><a><titleText>&c;</titleText></a>",
         "XML document with a DOCTYPE refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto doc = XmlDocument::Parse(c.text);
        EXPECT_FALSE(doc.Ok());
        // Only the start is compared, so the message may go on with details of the syntax error.
        EXPECT_EQ(doc.Error().rfind(c.errorStart, 0), 0u) << doc.Error();
        const auto found = doc.FirstText("titleText");
        EXPECT_FALSE(found);
        EXPECT_EQ(found.error, doc.Error());
    }
}

TEST(XmlDocumentTest, SizeCapIsInclusive) {
    const std::string text = "<a><b>12345</b></a>"; // 19 bytes
    EXPECT_TRUE(XmlDocument::Parse(text, text.size()).Ok());
    const auto tooBig = XmlDocument::Parse(text, text.size() - 1);
    EXPECT_FALSE(tooBig.Ok());
    EXPECT_EQ(tooBig.Error(), "XML document larger than 18 bytes");
    EXPECT_FALSE(tooBig.FirstText("b"));
}

TEST(XmlDocumentTest, DepthIsCappedAndTheWalkKeepsTheStackFlat) {
    // Builds depth nested elements with a single "x" in the innermost one, at 7 bytes of markup
    // per level.
    const auto nested = [](std::size_t depth) {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i) text += "<a>";
        text += "x";
        for (std::size_t i = 0; i < depth; ++i) text += "</a>";
        return text;
    };
    const auto atCap = XmlDocument::Parse(nested(XmlDocument::kMaxDepth));
    ASSERT_TRUE(atCap.Ok()) << atCap.Error();
    // The match is the outermost element, so its text has to be gathered from the bottom of the
    // deepest nesting allowed.
    EXPECT_EQ(atCap.FirstText("a").text, "x");

    // At 50000 levels a walk that used one stack frame per level could exhaust the stack, so the
    // refusal has to come without such recursion.
    const auto deep = XmlDocument::Parse(nested(50000)); // 350 KB, under the size cap
    EXPECT_FALSE(deep.Ok());
    EXPECT_EQ(deep.Error(), "XML document nested deeper than 256 levels");
    EXPECT_FALSE(deep.FirstText("a"));
}

} // namespace
