// Every window and dialog the program opens, opened as its command does,
// shows each caption whole and lies on its screen: no label, check box,
// option button, push button or frame caption is narrower than its text in
// the Japanese fonts the program uses, and no list column narrower than its
// texts.

#include "ListColumnCuts.h"
#include "PaneFixture.h"

#include "alarm/clsAlarmLevels.h"
#include "core/widgets/modFrmShow.h"
#include "import/modAutoOption.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <map>
#include <set>

namespace {

QString shown(const QString &caption)
{
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        out += caption.at(i);
    }
    return out;
}

int widest(const QFontMetrics &fm, const QString &text)
{
    int w = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

QString where(const QWidget *window, const QWidget *control)
{
    return window->objectName() + QLatin1Char('/') + control->objectName() + QLatin1Char('(')
        + QString::fromLatin1(control->metaObject()->className()) + QLatin1Char(')');
}

// The captions of the window that its control shows cut, and whether the
// window lies outside the available geometry of its screen.
QStringList cutTexts(QWidget *window)
{
    QStringList cut;
    // On its screen: inside its available geometry, or, where the window is
    // larger than the screen, from the screen's edge on.
    const QRect avail = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    const auto fits = [](int start, int length, int availStart, int availLength) {
        return start >= availStart
            && (start + length <= availStart + availLength || (length > availLength && start == availStart));
    };
    if (!fits(frame.x(), frame.width(), avail.x(), avail.width())
        || !fits(frame.y(), frame.height(), avail.y(), avail.height()))
        cut << window->objectName()
                + QStringLiteral(": off the screen (%1,%2 %3x%4)")
                      .arg(window->frameGeometry().x())
                      .arg(window->frameGeometry().y())
                      .arg(window->frameGeometry().width())
                      .arg(window->frameGeometry().height());
    for (QWidget *c : window->findChildren<QWidget *>()) {
        if (!c->isVisibleTo(window) || c->window() != window)
            continue;
        const QFontMetrics fm = c->fontMetrics();
        QString text;
        int need = 0;
        int room = 0;
        if (auto *l = qobject_cast<QLabel *>(c)) {
            if (l->text().isEmpty() || Qt::mightBeRichText(l->text()))
                continue;
            text = l->text();
            if (l->wordWrap()) {
                need = l->heightForWidth(l->width());
                room = l->height();
            } else {
                need = widest(fm, shown(text)) + 2 * l->margin() + std::max(0, l->indent());
                room = l->contentsRect().width();
            }
        } else if (auto *b = qobject_cast<QAbstractButton *>(c);
                   b && (qobject_cast<QCheckBox *>(c) || qobject_cast<QRadioButton *>(c)
                         || qobject_cast<QPushButton *>(c))) {
            text = b->text();
            if (text.isEmpty())
                continue;
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = text;
            const QStyle::SubElement element = qobject_cast<QCheckBox *>(c)      ? QStyle::SE_CheckBoxContents
                                               : qobject_cast<QRadioButton *>(c) ? QStyle::SE_RadioButtonContents
                                                                                 : QStyle::SE_PushButtonContents;
            const bool pushIcon = qobject_cast<QPushButton *>(c) && !b->icon().isNull();
            need = widest(fm, shown(text)) + (pushIcon ? b->iconSize().width() : 0);
            room = c->style()->subElementRect(element, &opt, c).width();
        } else if (auto *g = qobject_cast<QGroupBox *>(c)) {
            text = g->title();
            if (text.isEmpty())
                continue;
            QStyleOptionGroupBox opt;
            opt.initFrom(g);
            opt.text = text;
            opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect label = c->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, c);
            need = label.left() + widest(fm, shown(text));
            room = c->width();
        } else {
            continue;
        }
        if (need > room)
            cut << QStringLiteral("%1 \"%2\": needs %3, has %4").arg(where(window, c), text).arg(need).arg(room);
    }
    return cut;
}

bool haveIpaFonts()
{
    QProcess fc;
    fc.start(QStringLiteral("fc-list"), {QStringLiteral(":family"), QStringLiteral("family")});
    if (!fc.waitForFinished(10000))
        return false;
    const QString families = QString::fromUtf8(fc.readAllStandardOutput());
    return families.contains(QLatin1String("IPAPGothic")) && families.contains(QLatin1String("IPAGothic"));
}

class WindowTextsTest : public PaneFixture
{
protected:
    void SetUp() override
    {
        if (!haveIpaFonts())
            GTEST_SKIP() << "the IPA fonts (fonts-ipafont-gothic) are not installed: fc-list names no IPAGothic";
        PaneFixture::SetUp();
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { myVisit(); });
        m_poll.start();
    }
    void TearDown() override
    {
        m_poll.stop();
        PaneFixture::TearDown();
    }

    // On a window's first visit its texts are checked; then the buttons
    // given for its name are clicked one per visit (each opens a window of
    // its own, which is visited in turn), and at the last visit it is closed.
    void myVisit()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || m_acting)
            return;
        if (!m_seen.count(w)) {
            m_seen.insert(w);
            // a later window may come at the same address
            QObject::connect(w, &QObject::destroyed, &m_poll, [this, w] {
                m_seen.erase(w);
                m_clicked.erase(w);
            });
            opened << w->objectName();
            gProcessEvents(30);   // the fitting passes a shown window asks for
            cut << cutTexts(w) << gListColumnCuts(w);
        }
        std::vector<QString> &clicks = m_clicks[w->objectName()];
        const int done = m_clicked[w]++;
        if (done < int(clicks.size())) {
            const QString name = clicks[size_t(done)];
            QTimer::singleShot(0, w, [w, name] {
                if (auto *b = w->findChild<QAbstractButton *>(name); b && b->isEnabled())
                    b->click();
            });
            return;
        }
        w->close();
        if (w->isVisible())
            w->hide();
    }

    // Runs a menu item as a user does (its opening rule first).
    void run(const char *menu, const char *item)
    {
        SCOPED_TRACE(item);
        emit child<QMenu>(menu)->aboutToShow();
        QAction *a = child<QAction>(item);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled()) << item;
        if (a->isEnabled())
            a->trigger();
        gProcessEvents(30);
    }

    void select(const QString &key)
    {
        auto *tree = child<QTreeWidget>("cTView");
        gWaitActive(form.get());
        tree->setFocus();
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key) {
                tree->setCurrentItem(*it);
                emit tree->itemClicked(*it, 0);
            }
        form->myChangWindowEnabled();
        gProcessEvents(50);
    }

    void checkModeless(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        gProcessEvents(50);
        opened << w->objectName();
        cut << cutTexts(w);
        if (w != form.get())
            cut << gListColumnCuts(w);
        w->close();
    }

    QTimer m_poll;
    bool m_acting = false;
    std::set<QWidget *> m_seen;
    std::map<QString, std::vector<QString>> m_clicks;
    std::map<QWidget *, int> m_clicked;
    QStringList opened;
    QStringList cut;
};

} // namespace

TEST_F(WindowTextsTest, EveryWindowShowsItsTextsWholeOnItsScreen)
{
    // Three alarm levels, monitoring on: every alarm window has its full
    // layout.
    gAlarm.AlarmLevels().Clear();
    for (int i = 0; i < 3; ++i)
        gAlarm.AlarmLevels().Add();
    gAlarm.setIsUseAlarm(true);
    // Texts that take room: the bold lines of an alarm pass in the alarm
    // log, and a collection program's folder longer than its box.
    gLogAlarm.Add(99, QStringLiteral("警報が発生しました"), QStringLiteral("2026/12/24 18:37"));
    gLogAlarm.Add(98, QStringLiteral("メール送信に失敗しました"), QStringLiteral("2026/12/24 18:37"));
    gLogAlarm.Add(0, QStringLiteral("孔1 深度1 変位量が警報レベル1を超えました"), QStringLiteral("2026/12/24 18:36"));
    gAutoImportOption.Programs[0].Dir =
        QStringLiteral("/home/site/データ/収集プログラム/Corvane/ロガー出力フォルダ/2026年/第4四半期/");

    m_clicks[QStringLiteral("frmAlarmValue")] = {QStringLiteral("cmdAdd")};
    m_clicks[QStringLiteral("frmAutoOption")] = {QStringLiteral("cmdDetail")};
    m_clicks[QStringLiteral("frmBackupFile")] = {QStringLiteral("cmdDetail")};

    struct Item
    {
        const char *menu, *item;
    };
    const Item items[] = {
        {"mnuFile", "mnuFileExportManyCsv"},  {"mnuFile", "mnuFileExportManyZel"},
        {"mnuFile", "mnuFileExportManyTalv"}, {"mnuFile", "mnuFileBackup"},
        {"mnuFile", "mnuFileDataDirChange"},  {"mnuItem", "mnuItemSort"},
        {"mnuAuto", "mnuAutoOption"},         {"mnuAlarm", "mnuAlarmOption"},
        {"mnuAlarm", "mnuAlarmValue"},        {"mnuAlarm", "mnuAlarmEvent"},
        {"mnuAlarm", "mnuAlarmMailAccount"},  {"mnuAlarm", "mnuAlarmMailGroup"},
        {"mnuAlarm", "mnuAlarmMailSended"},   {"mnuWeb", "mnuWebOption"},
        {"mnuOption", "mnuOptionOption"},     {"mnuPrivate", "mnuPrivateDateSpanCheck"},
        {"mnuHelp", "mnuHelpAbout"},
    };
    for (const Item &i : items)
        run(i.menu, i.item);
    select(QStringLiteral("KEY_ROOT"));
    run("mnuItem", "mnuFolderAdd");

    // The sensor's own windows: its property dialog, the imports and, on
    // its graph tab, the graph print dialog.
    for (const QString &key : {tpId, ksId}) {
        select(key);
        run("mnuItem", "mnuItemProperty");
    }
    run("mnuFile", "mnuFileImportCsvNama");
    run("mnuFile", "mnuFileImportCsvJitu");
    run("mnuFile", "mnuFileImportSDCard");
    for (qint16 i = 0; i < 8; ++i)
        if (form->GetTabKind(i) == QLatin1String("G")) {
            form->setTabSelectedIndex(i);
            break;
        }
    gProcessEvents(50);
    run("mnuFile", "mnuFilePrintGraph");

    // The reset dialogs in each alarm mode's wording.
    for (const qint32 mode : {0, 1, 2}) {
        gAlarm.setAlarmMode(mode);
        qint32 level = 0;
        bool speed = false;
        gShowAlarmReset(QStringLiteral("LEVEL"), level, speed);
        gShowAlarmReset(QStringLiteral("BAD_STATUS"), level, speed);
    }

    // The modeless windows.
    gShowLog(QString());
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmLog") && w->isVisible())
            checkModeless(w);
    run("mnuView", "mnuViewGraph");
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmGraphMain") && w->isVisible())
            checkModeless(w);
    checkModeless(form.get());

    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    // The windows that the items above open, each at least once.
    for (const char *name :
         {"frmAlarmReset", "frmAlarmValue", "frmAlarmValue_SelectSensor", "frmAlarmOption", "frmAutoOption",
          "frmMailAccount", "frmMailGroup", "frmMailSended", "frmEvent", "frmExportManyCsv", "frmWebOption",
          "frmOption", "frmAbout", "frmBackupFile", "frmBackupFileDetail", "frmSort", "frmFolder", "frmSensorKS",
          "frmSensorTP", "frmImportCsvJitu", "frmPrintGraph", "frmLog", "frmGraphMain"})
        EXPECT_TRUE(opened.contains(QString::fromLatin1(name))) << name << "\n"
                                                                 << opened.join(QLatin1Char(' ')).toStdString();
}
