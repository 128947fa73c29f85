/*
 * Checks the driver that turns a pattern of eight relays into commands, sends them and judges the
 * replies. The first fixture puts a fake port under it that records calls and plays prepared
 * replies; the second runs the real port control against a simulated device on a pseudo-terminal.
 * WriteStatus() gives 0 on success, 2 for an output time-out, 3 for a missing reply and 4 for a
 * refusal, after up to three attempts. A port has to be bound with SetPortCtl() before opening can
 * succeed.
 */
#include "core/modGlobals.h"
#include "events/clsPatlitePhc.h"
#include "events/clsPortCtl.h"

#include "EventTest.h"
#include "FakePort.h"
#include "PatliteSimulator.h"

#include <gtest/gtest.h>

namespace {

class PatliteTest : public EventTest
{
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        // The fake port writes into the same list as the pauses; otherwise the order between a
        // pause and a command could not be checked.
        port.journal = &waits;   // waits and port calls in one order
        driver.SetPortCtl(&port);
    }
    FakePort port;
    clsPatlitePhc driver;
};

} // namespace

TEST_F(PatliteTest, PatternsBecomeTheTabledCommandsWithTheirPauses)
{
    struct Case
    {
        const char *pattern;
        qint32 mode;
        QStringList journal;
    };
    const Case cases[] = {
        {"CCCCCCCC", 1, {"sleep 500", "@??1?\?!"}},
        {"OOOOOOOO", 1, {"sleep 500", "@??0?\?!"}},
        {"CCOO__C_", 1, {"sleep 500", "@??00<!", "sleep 500", "@??143!"}},
        {"C_O_____", 0, {"sleep 500", "@??004!", "sleep 500", "@??101!", "wait 7000", "sleep 500", "@??005!"}},
        {"O_______", 0, {"sleep 500", "@??001!"}},
        {"Cc______", 1, {"sleep 500", "@??103!"}},
        // The lower-case relay goes off with the pulse as well.
        {"Cc______", 0, {"sleep 500", "@??103!", "wait 7000", "sleep 500", "@??003!"}},
        {"cc______", 1, {}},
        {"________", 0, {}},
        {"", 1, {}},
        {"C", 2, {"sleep 500", "@??101!"}},   // short: the rest unchanged; 2 is continuous
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " mode " + std::to_string(c.mode));
        waits.clear();
        driver.setOutputMode(c.mode);
        // The width is in seconds and shows up in the journal as a wait of 7000.
        driver.setPulsWidth(7);
        driver.setRelayValues(QString::fromLatin1(c.pattern));
        EXPECT_EQ(driver.WriteStatus(), 0);
        EXPECT_EQ(waits, c.journal);
        EXPECT_EQ(driver.RelayValues(), QString::fromLatin1(c.pattern));
    }
}

TEST_F(PatliteTest, RepliesDecideTheCodeAndFailuresAreTriedThreeTimes)
{
    struct Case
    {
        const char *name;
        QList<QByteArray> replies;
        bool outputTimesOut;
        qint32 code;
        int commands;
    };
    const QByteArray ten(10, 'x');
    // A reply of 0x06 accepts and 0x15 refuses. Up to ten other bytes before the answer are
    // skipped, while eleven count as no answer. Once the prepared replies are used up the fake
    // port accepts, so a single refusal ends well with the second command.
    const Case cases[] = {
        {"accepted", {"\x06"}, false, 0, 1},
        {"refused three times", {"\x15", "\x15", "\x15"}, false, 4, 3},
        {"refused once", {"\x15"}, false, 0, 2},
        {"ten stray bytes", {ten + "\x06"}, false, 0, 1},
        {"eleven stray bytes", {ten + "x\x06", ten + "x\x06", ten + "x\x06"}, false, 3, 3},
        {"silence", {"", "", ""}, false, 3, 3},
        {"output time-out", {}, true, 2, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        port.calls.clear();
        port.replies = c.replies;
        port.outputTimesOut = c.outputTimesOut;
        // Continuous output sends one command per attempt here, so the number of calls is the
        // number of attempts.
        driver.setOutputMode(1);
        driver.setRelayValues("C_______");
        EXPECT_EQ(driver.WriteStatus(), c.code);
        EXPECT_EQ(port.calls.size(), c.commands);
    }
}

TEST_F(PatliteTest, EachRetryRepeatsTheWholeAttemptWithThePulse)
{
    // Two replies for each of the three attempts: the closing command is accepted and the opening
    // one after the pulse refused.
    port.replies = {"\x06", "\x15", "\x06", "\x15", "\x06", "\x15"};   // every pulse-off refused
    driver.setOutputMode(0);
    driver.setPulsWidth(3);
    driver.setRelayValues("C_______");
    EXPECT_EQ(driver.WriteStatus(), 4);
    EXPECT_EQ(waits.count("wait 3000"), 3);
    EXPECT_EQ(port.calls, QStringList({"@??101!", "@??001!", "@??101!", "@??001!", "@??101!", "@??001!"}));
}

TEST_F(PatliteTest, AnOpenThatFailsLeavesThePortClosed)
{
    port.failOpen = true;
    driver.setPortNum(4);
    EXPECT_EQ(driver.PortOpen(), 1);
    // A failed open is followed by a close, so the port is not left half open.
    EXPECT_EQ(waits, QStringList({"sleep 200", "open 4", "close"}));

    // Without a port bound, opening fails with the usual code and closing counts as done.
    clsPatlitePhc unbound;
    EXPECT_EQ(unbound.PortOpen(), 1);
    EXPECT_EQ(unbound.PortClose(), 0);

    // Code 0 and the unknown code 5 both give an empty text.
    const std::pair<qint32, const char *> messages[] = {
        {0, ""}, {1, "COMポートのオープンに失敗しました。"}, {2, "送信タイムアウトです。"},
        {3, "受信タイムアウトです。"}, {4, "通信不良です。"}, {5, ""}};
    for (const auto &[code, text] : messages)
        EXPECT_EQ(clsPatlitePhc::GetErrMsg(code), QString::fromUtf8(text)) << code;
}

namespace {

// The driver over the real port control on a pseudo-terminal, the device
// named for COM2 in the data folder's "kelvara.ini".
class PatlitePtyTest : public EventTest
{
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        ASSERT_TRUE(sim.isOpen());
        writeFile("kelvara.ini", "[SerialPorts]\nCOM2=" + sim.slavePath() + "\n");
        gIniFile.setFileName(dir.file("kelvara.ini"));
        // The limit is static and so holds for all port controls; TearDown sets it back to 0. It
        // keeps the attempts without a reply short.
        clsPortCtl::setTimeoutLimit(150);
        driver.SetPortCtl(&port);
        driver.setPortNum(2);
        driver.setOutputMode(1);
    }
    void TearDown() override
    {
        driver.PortClose();
        clsPortCtl::setTimeoutLimit(0);
        gIniFile.setFileName(QString());
        EventTest::TearDown();
    }
    PatliteSimulator sim;
    clsPortCtl port;
    clsPatlitePhc driver;
};

} // namespace

TEST_F(PatlitePtyTest, TheDeviceSwitchesItsRelaysAndAnswersAsItIsTold)
{
    ASSERT_EQ(driver.PortOpen(), 0);
    driver.setRelayValues("CC_O____");
    EXPECT_EQ(driver.WriteStatus(), 0);
    // Relay 4 is bit 3, which gives 8 to open; relays 1 and 2 give 3 to close.
    EXPECT_EQ(sim.frames(), QStringList({"@??008!", "@??103!"}));
    EXPECT_EQ(sim.relays(), 0x03u);

    sim.clearFrames();
    // Three refusals use up all attempts, so the device must not have switched.
    sim.queueReplies({{PatliteSimulator::Reply::Refuse}, {PatliteSimulator::Reply::Refuse},
                      {PatliteSimulator::Reply::Refuse}});
    driver.setRelayValues("_____C__");
    EXPECT_EQ(driver.WriteStatus(), 4);
    EXPECT_EQ(sim.frames().size(), 3);
    EXPECT_EQ(sim.relays(), 0x03u);   // refused: nothing switched

    sim.queueReplies({{PatliteSimulator::Reply::Accept, 10}});
    EXPECT_EQ(driver.WriteStatus(), 0);
    // The same pattern is sent again without being set anew. Relay 6 is bit 5, so 0x20 joins the
    // 0x03 already closed.
    EXPECT_EQ(sim.relays(), 0x23u);

    sim.clearFrames();
    sim.queueReplies({{PatliteSimulator::Reply::Silent}, {PatliteSimulator::Reply::Silent},
                      {PatliteSimulator::Reply::Silent}});
    driver.setRelayValues("O_______");
    EXPECT_EQ(driver.WriteStatus(), 3);
    EXPECT_EQ(sim.frames(), QStringList({"@??001!", "@??001!", "@??001!"}));
    EXPECT_EQ(driver.PortClose(), 0);
}

TEST_F(PatlitePtyTest, APortWithoutADeviceDoesNotOpen)
{
    driver.setPortNum(3);   // the default device: /dev/ttyS2
    // The file is written anew and now names a device for COM3. A port without an entry, such as
    // 9, gets the default device numbered one lower.
    writeFile("kelvara.ini", "[SerialPorts]\nCOM3=" + dir.file("no-such-tty") + "\n");
    EXPECT_EQ(clsPortCtl::DeviceOf(3), dir.file("no-such-tty"));
    EXPECT_EQ(clsPortCtl::DeviceOf(9), "/dev/ttyS8");
    EXPECT_EQ(driver.PortOpen(), 1);
    // Output on a port that is not open throws, which shows that the failed open left it closed.
    EXPECT_THROW(port.Output("@??101!"), std::exception);   // closed again
}
