/*
 * Runs one page of the web options dialog: delay notice, site title and output folder. LoadPage
 * fills the widgets from the global settings, CheckPage tests the input and StorePage writes it
 * back, in that order. Edits stay in the widgets until StorePage, which tests nothing itself. When
 * a check fails, the page asks its host to bring it to the front before it shows the message.
 */
#include "web/widgets/clsWebBasicPage.h"

#include "web/widgets/clsWebOptionHost.h"

#include "core/modMain.h"
#include "core/modNumberText.h"
#include "core/modScreenUnits.h"
#include "core/modTextCheckTool.h"
#include "core/modVocabulary.h"
#include "core/widgets/modBrowseFolder.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"
#include "web/modWebSetting.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>

// The page's widgets hang below m_frame, which has the dialog as parent, so Qt deletes them with
// it. Values are not set here but in LoadPage.
clsWebBasicPage::clsWebBasicPage(QWidget *dialog, clsWebOptionHost *host, bool isDebugMode)
    : m_dialog(dialog), m_host(host), m_isDebugMode(isDebugMode), m_frame(new QFrame(dialog))
{
    QFrame *page = m_frame;
    chkIsUseDelayNotice = new QCheckBox(QStringLiteral("データ更新の遅延を強調表示する"), page);
    chkIsUseDelayNotice->setObjectName(QStringLiteral("chkIsUseDelayNotice"));
    connect(chkIsUseDelayNotice, &QCheckBox::toggled, this, [this] { chkIsUseDelayNotice_Click(); });
    lblDelayNotice1 = gNewLabel(page, QStringLiteral("lblDelayNotice1"), QStringLiteral("最新データ一覧画面で"));
    txtDelayNoticeTime = new QLineEdit(page);
    txtDelayNoticeTime->setObjectName(QStringLiteral("txtDelayNoticeTime"));
    // A twip is 1/1440 inch, so 900 twips are 60 pixels at 96 dpi.
    txtDelayNoticeTime->setFixedWidth(gTwipsToPixels(900, dialog->logicalDpiX()));
    gSetTypedCharFilter(txtDelayNoticeTime, QStringLiteral("0123456789"));
    gSelectAllTextOnFocus(txtDelayNoticeTime);
    lblDelayNotice2 = gNewLabel(page, QStringLiteral("lblDelayNotice2"),
                                QStringLiteral("（分） 以上データ更新が無い場合に強調表示する"));
    lblDelayNotice3 = gNewLabel(page, QStringLiteral("lblDelayNotice3"),
                                QStringLiteral("※メール遅延など一時的な遅延を考慮して、実際の観測インターバルよりも"
                                               "余裕を持った値を設定してください。"));
    lblDelayNotice3->setWordWrap(true);

    auto *title = new QGroupBox(QStringLiteral("WEBサイトタイトル"), page);
    txtWebTitle = new QPlainTextEdit(title);
    txtWebTitle->setObjectName(QStringLiteral("txtWebTitle"));
    // Without this, Tab would be typed into the title and the keyboard could not leave the box
    // with it.
    txtWebTitle->setTabChangesFocus(true);
    // The focus events go to the editor and not to this object; the filter is what lets
    // eventFilter see them.
    txtWebTitle->installEventFilter(this);
    gSelectAllTextOnFocus(txtWebTitle);
    auto *titleLayout = new QVBoxLayout(title);
    titleLayout->addWidget(txtWebTitle);
    titleLayout->addWidget(new QLabel(
        QStringLiteral("改行に対応していますが、実際の表示はWEBブラウザ上で確認してください。"), title));

    fraWebDir = new QGroupBox(QStringLiteral("出力先フォルダ"), page);
    fraWebDir->setObjectName(QStringLiteral("fraWebDir"));
    txtWebDir = new QLineEdit(fraWebDir);
    txtWebDir->setObjectName(QStringLiteral("txtWebDir"));
    gSelectAllTextOnFocus(txtWebDir);
    QPushButton *browse = gNewButton(fraWebDir, QStringLiteral("cmdBrowse"), QStringLiteral("参照..."));
    connect(browse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    auto *dirLayout = new QHBoxLayout(fraWebDir);
    dirLayout->addWidget(txtWebDir, 1);
    dirLayout->addWidget(browse);

    auto *delayRow = new QHBoxLayout;
    delayRow->addWidget(lblDelayNotice1);
    delayRow->addWidget(txtDelayNoticeTime);
    delayRow->addWidget(lblDelayNotice2);
    delayRow->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(chkIsUseDelayNotice);
    layout->addLayout(delayRow);
    layout->addWidget(lblDelayNotice3);
    // The only stretch in the column, so the title box takes the spare height.
    layout->addWidget(title, 1);
    layout->addWidget(fraWebDir);
}

// Reports when the title editor gains or loses the focus. The event is only observed: the base
// class's result is returned so that the editor still handles it.
bool clsWebBasicPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtWebTitle) {
        if (event->type() == QEvent::FocusIn)
            Q_EMIT TitleFocusChanged(true);
        else if (event->type() == QEvent::FocusOut)
            Q_EMIT TitleFocusChanged(false);
    }
    return QObject::eventFilter(watched, event);
}

bool clsWebBasicPage::IsUseDelayNotice() const
{
    return chkIsUseDelayNotice->checkState() != Qt::Unchecked;
}

// toggled is emitted only when the state really changes. The direct call sets the enabled state of
// the minutes row also when the box already had the value v; running twice does no more than once.
void clsWebBasicPage::setIsUseDelayNotice(bool v)
{
    chkIsUseDelayNotice->setChecked(v);
    chkIsUseDelayNotice_Click();
}

// Text that yields no number reads as 0, which myCheckDelayNoticeTime refuses. Its upper bound of
// 9999 fits a qint16.
qint16 clsWebBasicPage::DelayNoticeTime() const
{
    return gTextToInt(txtDelayNoticeTime->text()).value_or(0);
}

void clsWebBasicPage::setDelayNoticeTime(qint16 v)
{
    txtDelayNoticeTime->setText(QString::number(v));
}

void clsWebBasicPage::chkIsUseDelayNotice_Click()
{
    const bool on = IsUseDelayNotice();
    for (QWidget *w : std::initializer_list<QWidget *>{lblDelayNotice1, lblDelayNotice2, lblDelayNotice3,
                                                       txtDelayNoticeTime})
        w->setEnabled(on);
}

void clsWebBasicPage::LoadPage()
{
    // The folder box shows in debug mode only, but its text is filled in either case. StorePage
    // writes that text back regardless, so LoadPage must have run first or the folder setting
    // would be overwritten with an empty text.
    fraWebDir->setVisible(m_isDebugMode);
    myShowSettings();
}

// Stops at the first failure, so the user gets one complaint at a time, the minutes first.
bool clsWebBasicPage::CheckPage()
{
    return myCheckDelayNoticeTime() && myCheckWebDir(txtWebDir->text());
}

void clsWebBasicPage::StorePage(clsSaveReport &report)
{
    (void)report;
    myStoreSettings();
}

void clsWebBasicPage::myShowSettings()
{
    txtWebDir->setText(gGetWebDir());
    QString title = gWebTitle;
    title.replace(kCrLf, QStringLiteral("\n"));
    txtWebTitle->setPlainText(title);
    setIsUseDelayNotice(gIsUseDelayNotice);
    setDelayNoticeTime(gDelayNoticeTime);
}

void clsWebBasicPage::myStoreSettings()
{
    gSetWebDir(txtWebDir->text());
    QString title = txtWebTitle->toPlainText();
    // Folding CR LF to LF first keeps the next step from doubling the CR: "A", CR LF, "B" would
    // otherwise become "A", CR CR LF, "B". The stored title thus has CR LF throughout, which
    // myShowSettings turns back to LF for the editor.
    title.replace(kCrLf, QStringLiteral("\n"));
    title.replace(u'\n', kCrLf);
    gWebTitle = title;
    gIsUseDelayNotice = IsUseDelayNotice();
    gDelayNoticeTime = DelayNoticeTime();
}

void clsWebBasicPage::myInfo(const QString &text)
{
    gPlainMsgBox(m_dialog, text, QMessageBox::Information);
}

// Checks the minutes even while the notice is off, since StorePage stores them in that case too.
// An empty msg means accepted: 1 and 9999 pass, 0 and 10000 do not.
bool clsWebBasicPage::myCheckDelayNoticeTime()
{
    const QString text = txtDelayNoticeTime->text();
    const QString msg = text.isEmpty() ? QStringLiteral("値が入力されていません。") : gCheckLongRange(text, 1, 9999);
    if (msg.isEmpty())
        return true;
    m_host->ShowPage(*this);
    myInfo(msg);
    // A disabled minutes box cannot take the focus: the check box that
    // enables it is where the user goes to mend it.
    if (txtDelayNoticeTime->isEnabled())
        txtDelayNoticeTime->setFocus();
    else
        chkIsUseDelayNotice->setFocus();
    return false;
}

bool clsWebBasicPage::myCheckWebDir(const QString &strDir)
{
    // Outside debug mode the box is hidden and the user could not correct it, so the folder is not
    // tested.
    if (!m_isDebugMode)
        return true;
    if (gFolderExists(strDir))
        return true;
    m_host->ShowPage(*this);
    txtWebDir->setFocus();
    if (gIsBlankText(strDir)) {
        myInfo(QStringLiteral("出力先フォルダが入力されていません。"));
        return false;
    }
    // Cancel fails the check and leaves the focus in the folder box.
    if (gPlainMsgBox(m_dialog,
                     strDir + QStringLiteral("\r\nこのフォルダは存在しません。新規にフォルダを作成してもよろしいですか？"),
                     QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return false;
    // The folder is created during the check, so it remains even if the settings are not stored
    // afterwards.
    const QString err = gCreateFolder(strDir);
    if (err.isEmpty())
        return true;
    myInfo(err);
    return false;
}

void clsWebBasicPage::cmdBrowse_Click()
{
    const QString dir =
        gBrowseForFolder(QStringLiteral("フォルダの選択"), m_dialog, 0, BIF_RETURNONLYFSDIRS, QString());
    // An empty result leaves the typed folder as it was. A chosen one goes only into the box and
    // is tested by CheckPage like typed text.
    if (!dir.isEmpty())
        txtWebDir->setText(dir);
    txtWebDir->setFocus();
}
