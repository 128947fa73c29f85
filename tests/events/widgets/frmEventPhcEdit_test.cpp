/*
 * Tests the small dialog that edits one pattern of eight relays, for contact output (kind 3) and
 * for the warning light (kind 4). A pattern has one letter per relay, C for on, O for off and an
 * underscore for no setting, and the list entries 1, 2 and 0 stand for them in that order. The
 * kind decides captions, layout and whether the lamp rule applies. The tests set patterns or
 * single lists and read the result back through RelayValues.
 */
#include "events/widgets/frmEventPhcEdit.h"

#include "EventWindowTest.h"
#include "ModalDriver.h"
#include "events/clsEventPhc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

class PhcEditTest : public EventWindowTest
{
protected:
    std::unique_ptr<frmEventPhcEdit> open(qint32 kind)
    {
        event = std::make_unique<clsEventPhc>(kind);
        auto d = std::make_unique<frmEventPhcEdit>();
        d->InitDialog(event.get());
        d->show();
        return d;
    }
    // Relays count from 1 here, while the widget names count from 0: relay 6 is cmbRelay_5.
    static QComboBox *relay(frmEventPhcEdit &d, int k) { return child<QComboBox>(&d, QStringLiteral("cmbRelay_%1").arg(k - 1)); }
    static QString label(frmEventPhcEdit &d, const QString &name) { return child<QLabel>(&d, name)->text(); }
    // The dialog is given a bare pointer, so the event is held here and outlives the call to open.
    std::unique_ptr<clsEventPhc> event;
};

} // namespace

TEST_F(PhcEditTest, CaptionsAndLayoutFollowTheKind)
{
    auto contact = open(3);
    EXPECT_EQ(contact->windowTitle(), QStringLiteral("接点出力動作の選択"));
    EXPECT_EQ(label(*contact, "lblRelay_0"), QStringLiteral("接点No.1："));
    EXPECT_EQ(label(*contact, "lblRelay_7"), QStringLiteral("接点No.8："));
    EXPECT_EQ(label(*contact, "lblMsg_4"), QStringLiteral("= 接点をONに設定する"));
    EXPECT_TRUE(child<QLabel>(contact.get(), "lblBz1")->isHidden());
    // Relays 1..4 left, 5..8 right, level with each other.
    EXPECT_EQ(relay(*contact, 5)->y(), relay(*contact, 1)->y());
    EXPECT_GT(relay(*contact, 5)->x(), relay(*contact, 4)->x());
    // Both relays of one contact may be on.
    relay(*contact, 1)->setCurrentIndex(1);
    relay(*contact, 6)->setCurrentIndex(1);
    EXPECT_EQ(contact->RelayValues(), QStringLiteral("C____C__"));

    auto light = open(4);
    EXPECT_EQ(light->windowTitle(), QStringLiteral("警告灯動作の選択"));
    EXPECT_EQ(child<QGroupBox>(light.get(), "fraMain")->title(), QStringLiteral("警告灯動作の選択"));
    // The order fixes the meaning of each place in the pattern: 1 to 3 are steady lamps, 4 and 5
    // buzzers, 6 to 8 flashing lamps. The steady and flashing lamp of one colour are thus five
    // places apart.
    const QStringList captions = {"赤ランプ　点灯：", "黄ランプ　点灯：", "緑ランプ　点灯：", "ブザー１：",
                                  "ブザー２：",       "赤ランプ　点滅：", "黄ランプ　点滅：", "緑ランプ　点滅："};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(label(*light, QStringLiteral("lblRelay_%1").arg(k)), captions[k]);
    EXPECT_EQ(label(*light, "lblMsg_4"), QStringLiteral("= 作動させる"));
    EXPECT_EQ(label(*light, "lblMsg_6"), QStringLiteral("= 停止させる"));
    EXPECT_EQ(label(*light, "lblMsg_2"), QStringLiteral("= 設定なし"));
    EXPECT_FALSE(child<QLabel>(light.get(), "lblBz1")->isHidden());
    EXPECT_FALSE(child<QLabel>(light.get(), "lblBz2")->isHidden());
    // Relay 5 under relay 4 on the left; the flashing lamps level with the steady ones.
    EXPECT_EQ(relay(*light, 5)->x(), relay(*light, 4)->x());
    EXPECT_GT(relay(*light, 5)->y(), relay(*light, 4)->y());
    EXPECT_EQ(relay(*light, 6)->y(), relay(*light, 1)->y());
    EXPECT_EQ(relay(*light, 8)->y(), relay(*light, 3)->y());
}

// Relays 1 and 6, 2 and 7, 3 and 8 exclude each other as soon as both have a setting, even if it
// is "off". The changed list falls back to no setting, and the message names it first.
TEST_F(PhcEditTest, LampRuleOfTheWarningLight)
{
    struct Case
    {
        const char *name;
        const char *before;
        int relay, choice;
        QString message;
        const char *after;
    };
    const Case cases[] = {
        {"flashing red while steady red is on", "C_______", 6, 2, "「赤ランプ　点滅」 と 「赤ランプ　点灯」は同時に設定できません。", "C_______"},
        {"steady yellow while flashing yellow is off", "______O_", 2, 1, "「黄ランプ　点灯」 と 「黄ランプ　点滅」は同時に設定できません。", "______O_"},
        {"steady green alone", "________", 3, 1, "", "__C_____"},
        {"buzzers with lamps of both kinds", "CC_____C", 4, 1, "", "CC_C___C"},
        {"second buzzer", "CCCC____", 5, 2, "", "CCCCO___"},
        {"another colour", "C_______", 7, 1, "", "C_____C_"},
    };
    auto d = open(4);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this step the case "second buzzer" would fail: the case before leaves
        // "CC_C___C", and setting relay 3 from "CCCC____" would meet relay 8 still on.
        d->setRelayValues("________");   // relay by relay: no old lamp may clash
        d->setRelayValues(QString::fromLatin1(c.before));
        QString shown;
        if (!c.message.isEmpty())
            gAnswerNextPlainBox(QMessageBox::Ok, &shown);
        relay(*d, c.relay)->setCurrentIndex(c.choice);
        EXPECT_EQ(shown, c.message);
        EXPECT_EQ(d->RelayValues(), QString::fromLatin1(c.after));
    }
    // Also while a stored pattern is set: the later relay goes back.
    d->setRelayValues("________");
    QString shown;
    gAnswerNextPlainBox(QMessageBox::Ok, &shown);
    d->setRelayValues("C____C__");
    EXPECT_EQ(shown, QStringLiteral("「赤ランプ　点滅」 と 「赤ランプ　点灯」は同時に設定できません。"));
    EXPECT_EQ(d->RelayValues(), QStringLiteral("C_______"));
}

TEST_F(PhcEditTest, PatternsAreNormalisedAndCancelIsReported)
{
    auto d = open(3);
    struct Case
    {
        const char *in, *out;
    };
    // A letter other than C or O, lower case included, becomes an underscore but keeps its place,
    // so "CxO" gives "C_O_____". Short input is filled up to eight places, and the ten letters of
    // the last case are cut to eight.
    const Case cases[] = {{"cc", "________"}, {"", "________"}, {"CxO", "C_O_____"}, {"OOOOOOOOCC", "OOOOOOOO"}};
    for (const Case &c : cases) {
        d->setRelayValues(QString::fromLatin1(c.in));
        EXPECT_EQ(d->RelayValues(), QString::fromLatin1(c.out)) << c.in;
    }
    d->setRelayValue(2, "C");
    // Relay 3 is "O" from the last case above. A value of two letters is neither cut to its first
    // letter nor ignored: it resets the relay to no setting.
    d->setRelayValue(3, "CC");
    EXPECT_EQ(d->RelayValue(2), QStringLiteral("C"));
    EXPECT_EQ(d->RelayValue(3), QStringLiteral("_"));
    EXPECT_EQ(relay(*d, 2)->currentText(), QStringLiteral("ON"));

    child<QPushButton>(d.get(), "cmdOK")->click();
    EXPECT_FALSE(d->IsCancel());
    d->show();
    child<QPushButton>(d.get(), "cmdCancel")->click();
    EXPECT_TRUE(d->IsCancel());
    // Cancel has just set the flag, so it is cleared to let the close event prove that it sets it
    // again.
    d->setIsCancel(false);
    d->show();
    QCloseEvent close;
    // Sending the event directly bypasses QWidget::close, which would hide the window itself. The
    // dialog's own handling must therefore do the hiding.
    QApplication::sendEvent(d.get(), &close);
    EXPECT_TRUE(d->IsCancel());
    EXPECT_TRUE(d->isHidden());
}
