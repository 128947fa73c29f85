/*
 * Builds the web settings dialog around five page objects and drives them through their common
 * interface: load on construction, enter on each switch, check and store on OK. What one page asks
 * about another arrives through the host interface and is passed on to the page that holds the
 * answer. OK runs in stages: the pages are checked, then stored, then the files are saved, and a
 * failed file keeps the dialog open. Tabs, captions and m_pages share one numbering, while loading
 * and storing follow kPageOrder.
 */
#include "web/widgets/frmWebOption.h"

#include "web/widgets/clsWebBasicPage.h"
#include "web/widgets/clsWebGroupPage.h"
#include "web/widgets/clsWebItemPage.h"
#include "web/widgets/clsWebPermissionPage.h"
#include "web/widgets/clsWebUserPage.h"

#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/widgets/clsSaveReport.h"
#include "core/widgets/modMainForm.h"
#include "customgraph/clsGraphItem.h"
#include "customgraph/clsGraphItems.h"
#include "model/clsFolders.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"
#include "web/modWebSetting.h"
#include "web/modWebUsers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The pages load and store in this order: the access rights are built from
// the item page's marks, before the group names are shown; the user list is
// saved last, before the settings files.
constexpr int kPageOrder[5] = {0, 1, 4, 2, 3};

} // namespace

// The pages are built one after another, so a page must not question the host from its own
// constructor: GroupName() and PublishedSensorIDs() go through page pointers that may still be
// null then.
frmWebOption::frmWebOption(QWidget *parent, bool isDebugMode) : clsModalDialog(parent, true)
{
    setObjectName(QStringLiteral("frmWebOption"));
    static const char *const captions[5] = {"基本設定", "出力アイテム選択", "グループ管理", "ユーザー管理",
                                            "アクセス権管理"};
    m_tabGroup = new QButtonGroup(this);
    m_tabGroup->setExclusive(true);
    auto *tabRow = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        optTab[size_t(i)] = gNewButton(this, QStringLiteral("optTab%1").arg(i), QString::fromUtf8(captions[i]));
        optTab[size_t(i)]->setCheckable(true);
        m_tabGroup->addButton(optTab[size_t(i)], i);
        tabRow->addWidget(optTab[size_t(i)]);
        connect(optTab[size_t(i)], &QPushButton::clicked, this, [this, i] { optTab_Click(i); });
    }
    tabRow->addStretch(1);

    // The host base is private, so the conversion has to be made here, inside the class;
    // std::make_unique could not make it from a plain this.
    clsWebOptionHost *host = this;
    m_basicPage = std::make_unique<clsWebBasicPage>(this, host, isDebugMode);
    m_itemPage = std::make_unique<clsWebItemPage>(this);
    m_groupPage = std::make_unique<clsWebGroupPage>(this);
    m_userPage = std::make_unique<clsWebUserPage>(this, host);
    m_permissionPage = std::make_unique<clsWebPermissionPage>(this, host);
    // The position is the tab number: entry 3 is the user page, as are optTab3 and captions[3].
    m_pages = {m_basicPage.get(), m_itemPage.get(), m_groupPage.get(), m_userPage.get(), m_permissionPage.get()};
    auto *pages = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        QFrame *frame = m_pages[size_t(i)]->Frame();
        frame->setObjectName(QStringLiteral("fraPage%1").arg(i));
        // All frames share one grid cell; myShowPage leaves a single one visible.
        pages->addWidget(frame, 0, 0);
    }

    cmdOK = myNewOKButton(QStringLiteral("設定(&O)"));
    QPushButton *cancel = myNewCancelButton(QStringLiteral("キャンセル(&C)"));
    QPushButton *help = gNewButton(this, QStringLiteral("cmdHelp"), QStringLiteral("ヘルプ(&H)"));
    connect(help, &QPushButton::clicked, this, [] { gShowHelpTopic(1130400); });
    // Enter makes a new line in the title, not OK.
    connect(m_basicPage.get(), &clsWebBasicPage::TitleFocusChanged, this,
            [this](bool focused) { cmdOK->setDefault(!focused); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tabRow);
    layout->addLayout(pages, 1);
    layout->addLayout(gNewButtonRow({cmdOK, cancel, help}));
    gSetupDialogFrame(this, QStringLiteral("WEB出力設定"));

    // Form_Load.
    for (int n : kPageOrder)
        m_pages[size_t(n)]->LoadPage();
    // Entering comes after all the loading, since a page may ask the host for what another page
    // has loaded.
    myShowPage(0);
}

// Defaulted here because the header only forward-declares the page classes, and unique_ptr needs
// the full types to delete them.
frmWebOption::~frmWebOption() = default;

// ---- What the pages answer ---------------------------------------------------

bool frmWebOption::IsUseDelayNotice() const
{
    return m_basicPage->IsUseDelayNotice();
}

void frmWebOption::setIsUseDelayNotice(bool v)
{
    m_basicPage->setIsUseDelayNotice(v);
}

qint16 frmWebOption::DelayNoticeTime() const
{
    return m_basicPage->DelayNoticeTime();
}

void frmWebOption::setDelayNoticeTime(qint16 v)
{
    m_basicPage->setDelayNoticeTime(v);
}

QList<WebUser> frmWebOption::Users() const
{
    return m_userPage->Users();
}

bool frmWebOption::IsUserListChanged() const
{
    return m_userPage->IsUserListChanged();
}

QString frmWebOption::GroupName(int g) const
{
    return m_groupPage->GroupName(g);
}

QStringList frmWebOption::PublishedSensorIDs() const
{
    return m_itemPage->PublishedSensorIDs();
}

// ---- Pages and OK ------------------------------------------------------------

void frmWebOption::ShowPage(const clsWebOptionPage &page)
{
    // Pages are matched by address; one that is not in m_pages changes nothing.
    for (int i = 0; i < 5; ++i)
        if (m_pages[size_t(i)] == &page)
            myShowPage(i);
}

void frmWebOption::optTab_Click(int n)
{
    // A click on the tab already shown does not enter its page again.
    if (n != m_currentPage)
        myShowPage(n);
}

void frmWebOption::myShowPage(int n)
{
    if (n < 0 || n > 4)
        return;
    // Entered while still hidden, so that the page appears with its contents refreshed.
    m_pages[size_t(n)]->EnterPage();
    for (int i = 0; i < 5; ++i)
        m_pages[size_t(i)]->Frame()->setVisible(i == n);
    // Needed when the switch comes from ShowPage or the constructor, where no click has checked
    // the button. setChecked does not emit clicked, so optTab_Click is not called back.
    optTab[size_t(n)]->setChecked(true);
    m_currentPage = n;
}

void frmWebOption::cmdOK_Click()
{
    // Checks run in tab order, and the first refusal ends OK before anything is stored.
    for (clsWebOptionPage *page : m_pages)
        if (!page->CheckPage())
            return;
    clsSaveReport saved;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Restores the cursor at the end of this block, before the report below, and on an early
        // exit too.
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        for (int n : kPageOrder)
            m_pages[size_t(n)]->StorePage(saved);
        // A failure does not stop the later saves: each result goes into the same report, and
        // files already written stay written.
        saved.Check(gWriteIni(), gIniFile.FileName());
        mySaveFolderLists(saved);
        mySaveSensors(saved);
        mySaveGraphItems(saved);
    }
    // The savers logged what failed; the user learns which files did not
    // take the settings, and the dialog stays open with the edits, so that
    // OK can try again.
    if (!saved.Report(this))
        return;
    clsModalDialog::cmdOK_Click();
}

void frmWebOption::mySaveFolderLists(clsSaveReport &report)
{
    // Both lists are tried, even when the first cannot be written.
    report.Check(gFolders.SaveFolderList(), gFolders.FilePath());
    report.Check(gCustomGraphFolders.SaveFolderList(), gCustomGraphFolders.FilePath());
}

void frmWebOption::mySaveSensors(clsSaveReport &report)
{
    // The path only names the file in the report; the sensor's save is not given it.
    for (clsSensor *s : gSensors)
        report.Check(s->SaveSensorParameter(), s->DataDir() + QStringLiteral("sensor.ini"));
}

void frmWebOption::mySaveGraphItems(clsSaveReport &report)
{
    for (clsGraphItem *g : gCustomGraphs)
        report.Check(g->SaveGraphItemParameter(), g->INIFILENAME());
}
