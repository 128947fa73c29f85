// The launchers of dialogs that libraries above bind: their arguments in
// gDlgArgs, the page handed to the print dialog, IsCancel read before the
// dialog goes, and nothing opened while unbound.

#include "core/clsDlgArgs.h"
#include "core/widgets/clsAlarmResetDialog.h"
#include "core/widgets/clsModalDialog.h"
#include "core/widgets/modFrmShow.h"

#include "ModalDriver.h"
#include "QStringPrint.h"

#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// The print launcher and its factory take the page by reference, so an empty class is enough: the
// tests only compare its address.
class clsGraphFrame
{
};

namespace {

// Copies its arguments when it is made, as the bound dialogs do.
class ArgsDialog : public clsModalDialog
{
public:
    explicit ArgsDialog(QWidget *parent) : clsModalDialog(parent, true)
    {
        // gOnNextModal finds the dialog by this name, so each dialog driven here must carry it.
        setObjectName(QStringLiteral("frmBoundTest"));
        args = {gDlgArgs.Arg1, gDlgArgs.Arg2, gDlgArgs.Arg3, gDlgArgs.Arg4, gDlgArgs.Arg5};
        last = this;
        lastParent = parent;
    }
    QStringList args;
    // Goes null by itself when the dialog is destroyed, so a null here means either that nothing
    // was opened or that the dialog has already been deleted. lastParent is a plain pointer and
    // keeps its last value.
    static inline QPointer<ArgsDialog> last;
    static inline QWidget *lastParent = nullptr;
};

// Filled by the handler while the dialog is open, since the dialog is gone by the time the
// launcher returns.
QStringList lastArgs;

ModalDialogFactory factory()
{
    return [](QWidget *owner) { return new ArgsDialog(owner); };
}

// Arms one answer for one launch, so it is called again before each launch. The cast assumes an
// ArgsDialog; FakeResetDialog carries the same object name and needs a handler of its own.
void answer(bool ok)
{
    gOnNextModal("frmBoundTest", [ok](QWidget *w) {
        auto *d = static_cast<ArgsDialog *>(w);
        lastArgs = d->args;
        ok ? d->cmdOK_Click() : d->cmdCancel_Click();
    });
}

class BoundLaunchersTest : public ::testing::Test
{
protected:
    void SetUp() override { gDlgArgs = clsDlgArgs(); }
    void TearDown() override
    {
        gCancelModalDrivers();
        // Bindings outlive a test, so they are cleared here. Some factories capture locals of the
        // test body by reference, and those are gone once the body ends.
        gSetImportRawCsvFactory({});
        gSetImportActualCsvFactory({});
        gSetAutoOptionFactory({});
        gSetPrintGraphFactory({});
        gSetMailGroupFactory({});
        gSetAlarmResetFactory({});
        for (const auto &l : plainLaunchers())
            l.bind({});
    }

    struct Launcher
    {
        const char *name;
        void (*bind)(ModalDialogFactory);
        bool (*isBound)();
        bool (*show)();
    };
    // One row per launcher that takes no arguments and is tested the same way. TearDown and the
    // window test both walk this table, so a new row is unbound and tested without further code.
    static std::vector<Launcher> plainLaunchers()
    {
        return {
            {"ExportManyCsv", gSetExportManyCsvFactory, gIsExportManyCsvBound, gShowExportManyCsv},
            {"ExportManyZel", gSetExportManyZelFactory, gIsExportManyZelBound, gShowExportManyZel},
            {"ExportManyTalv", gSetExportManyTalvFactory, gIsExportManyTalvBound, gShowExportManyTalv},
            {"WebOption", gSetWebOptionFactory, gIsWebOptionBound, gShowWebOption},
            {"AlarmOption", gSetAlarmOptionFactory, gIsAlarmOptionBound, gShowAlarmOption},
            {"AlarmValue", gSetAlarmValueFactory, gIsAlarmValueBound, gShowAlarmValue},
            {"Event", gSetEventFactory, gIsEventBound, gShowEvent},
            {"MailAccount", gSetMailAccountFactory, gIsMailAccountBound, gShowMailAccount},
            {"MailSended", gSetMailSendedFactory, gIsMailSendedBound, gShowMailSended},
        };
    }
    QWidget owner;
};

} // namespace

TEST_F(BoundLaunchersTest, UnboundLaunchersOpenNothingAndReportNothingDone)
{
    clsGraphFrame page;
    // true is also the result of a cancelled dialog, so the bool alone does not tell the two
    // apart.
    EXPECT_TRUE(gShowImportRawCsv("KS0001", "SD"));
    EXPECT_TRUE(gShowImportActualCsv("KS0001"));
    EXPECT_TRUE(gShowAutoOption());
    EXPECT_TRUE(gShowPrintGraph(&owner, page));
    EXPECT_TRUE(ArgsDialog::last.isNull());
}

TEST_F(BoundLaunchersTest, ArgumentsReachTheDialogAndItsIsCancelComesBack)
{
    gSetImportRawCsvFactory(factory());
    gSetImportActualCsvFactory(factory());
    gSetAutoOptionFactory(factory());

    answer(true);
    EXPECT_FALSE(gShowImportRawCsv("KS0001", "ANY"));
    // Only the first two of the five copied arguments belong to this call.
    EXPECT_EQ(lastArgs.mid(0, 2), (QStringList{"KS0001", "ANY"}));
    EXPECT_TRUE(ArgsDialog::last.isNull());   // destroyed after the result was read

    answer(false);
    EXPECT_TRUE(gShowImportActualCsv("PH0002"));
    EXPECT_EQ(lastArgs[0], "PH0002");

    gOnNextModal("frmBoundTest", [](QWidget *w) { w->close(); });   // the close box cancels
    EXPECT_TRUE(gShowAutoOption());
}

TEST_F(BoundLaunchersTest, PrintDialogIsHandedThePage)
{
    clsGraphFrame page;
    clsGraphFrame *handed = nullptr;
    gSetPrintGraphFactory([&handed](QWidget *owner, clsGraphFrame &p) {
        // Keeping the address shows that the page itself arrives and not a copy.
        handed = &p;
        return new ArgsDialog(owner);
    });
    answer(true);
    EXPECT_FALSE(gShowPrintGraph(&owner, page));
    EXPECT_EQ(handed, &page);
    EXPECT_EQ(ArgsDialog::lastParent, &owner);
}

TEST_F(BoundLaunchersTest, WindowLaunchersOpenTheBoundDialogAndGiveItsIsCancel)
{
    for (const auto &l : plainLaunchers()) {
        SCOPED_TRACE(l.name);
        // The unbound checks come before bind(), because a binding lasts until TearDown.
        EXPECT_FALSE(l.isBound());
        EXPECT_TRUE(l.show());   // unbound: nothing opens, nothing done
        EXPECT_TRUE(ArgsDialog::last.isNull());

        l.bind(factory());
        EXPECT_TRUE(l.isBound());
        answer(true);
        EXPECT_FALSE(l.show());
        answer(false);
        EXPECT_TRUE(l.show());
        EXPECT_TRUE(ArgsDialog::last.isNull());
    }
}

TEST_F(BoundLaunchersTest, MailGroupDialogIsPreparedWithModeAndGroup)
{
    EXPECT_FALSE(gIsMailGroupBound());
    EXPECT_TRUE(gShowMailGroup("EDIT", ""));
    QStringList handed;
    // Mode and group come as factory arguments, not through gDlgArgs; the empty group has to
    // arrive as an empty string beside the mode.
    gSetMailGroupFactory([&handed](QWidget *owner, const QString &mode, const QString &group) {
        handed = {mode, group};
        return new ArgsDialog(owner);
    });
    EXPECT_TRUE(gIsMailGroupBound());
    answer(true);
    EXPECT_FALSE(gShowMailGroup("EDIT", ""));
    EXPECT_EQ(handed, (QStringList{"EDIT", ""}));
}

namespace {

// Stands in for the alarm reset dialog: InitDialog records the mode it is given, and the two
// getters return whatever a handler has put into level and speed.
class FakeResetDialog : public clsAlarmResetDialog
{
public:
    explicit FakeResetDialog(QWidget *parent) : clsAlarmResetDialog(parent)
    {
        setObjectName(QStringLiteral("frmBoundTest"));
    }
    void InitDialog(const QString &strMode) override { mode = strMode; }
    qint32 SelectedLevel() const override { return level; }
    bool IsSpeedReset() const override { return speed; }
    QString mode;
    qint32 level = 1;
    bool speed = false;
};

} // namespace

TEST_F(BoundLaunchersTest, ResetDialogAnswersAreReadOnlyAfterOK)
{
    // 7 differs from the fake's initial 1 and from the 3 set below, so a write to level shows up.
    qint32 level = 7;
    bool speed = false;
    EXPECT_TRUE(gShowAlarmReset("LEVEL", level, speed));
    EXPECT_FALSE(gIsAlarmResetBound());

    gSetAlarmResetFactory([](QWidget *owner) { return new FakeResetDialog(owner); });
    EXPECT_TRUE(gIsAlarmResetBound());
    QString mode;
    // Sets level 3 and speed true before either answer. After a cancel the caller must still see 7
    // and false, so the launcher may copy the values out only after OK.
    auto drive = [&mode](bool ok) {
        gOnNextModal("frmBoundTest", [&mode, ok](QWidget *w) {
            auto *d = static_cast<FakeResetDialog *>(w);
            mode = d->mode;
            d->level = 3;
            d->speed = true;
            ok ? d->cmdOK_Click() : d->cmdCancel_Click();
        });
    };
    drive(false);
    EXPECT_TRUE(gShowAlarmReset("BAD_STATUS", level, speed));
    EXPECT_EQ(mode, "BAD_STATUS");
    EXPECT_EQ(level, 7);
    EXPECT_FALSE(speed);

    drive(true);
    EXPECT_FALSE(gShowAlarmReset("LEVEL", level, speed));
    EXPECT_EQ(mode, "LEVEL");
    EXPECT_EQ(level, 3);
    EXPECT_TRUE(speed);

    gOnNextModal("frmBoundTest", [](QWidget *w) { w->close(); });   // the close box cancels
    EXPECT_TRUE(gShowAlarmReset("LEVEL", level, speed));
}
