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
    EXPECT_EQ(gXmlUnescape("&amp;lt;"), "&lt;");   // "&amp;" last: no double unescaping
}
