#include "web/modWebXml.h"

#include <gtest/gtest.h>

TEST(WebXml, ElementEscapesTheValueOnly)
{
    struct Case
    {
        QString value, line;
    };
    const Case cases[] = {
        {"", "<Name></Name>\r\n"},
        {"A&B<1>", "<Name>A&amp;B&lt;1&gt;</Name>\r\n"},
        {"'q' \"d\"", "<Name>&apos;q&apos; &quot;d&quot;</Name>\r\n"},
        {"&amp;", "<Name>&amp;amp;</Name>\r\n"},
        {"上\r\n下\tx", "<Name>上\r\n下\tx</Name>\r\n"},
        // Control characters break every XML reader: they are dropped.
        {QString("a") + QChar(1) + "b" + QChar(0x1B) + QChar(0x7F) + "c", "<Name>abc</Name>\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gXmlElement("Name", c.value), c.line) << c.value.toStdString();
}

TEST(WebXml, UnescapeUndoesTheEscaping)
{
    for (const QString &v : {QString("A&B<1>"), QString("&amp;&lt;"), QString("'\"&quot;'"), QString("&&;")}) {
        QString line = gXmlElement("x", v);
        line = line.mid(3, line.size() - 3 - 6);   // between <x> and </x>CR LF
        EXPECT_EQ(gXmlUnescape(line), v) << v.toStdString();
    }
    EXPECT_EQ(gXmlUnescape("&amp;lt;"), "&lt;");   // no double unescaping
    // The references of the Shift_JIS form read as their characters; what
    // is no reference of a character stays as it is.
    struct Case
    {
        QString text, read;
    };
    const Case cases[] = {
        {"&#x2460;号&#x9AD9;", "①号髙"},
        {"&#12316;&#x1F600;", "〜😀"},
        {"&amp;#x41;", "&#x41;"},
        {"&#x;&#xD800;&#0;&#x110000;&#xZZ;&#65", "&#x;&#xD800;&#0;&#x110000;&#xZZ;&#65"},
        {"a&b;c&", "a&b;c&"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gXmlUnescape(c.text), c.read) << c.text.toStdString();
}
