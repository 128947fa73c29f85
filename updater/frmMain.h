#pragma once

// Brisk's one window: it fetches the version list, compares the product's
// listed version with the running one and shows one of three pages (newer,
// latest, error), offering the download page when a newer version is out.
// In silent mode (/h) it stays hidden unless a newer version is found; in
// debug mode (/d) it is taller and shows a log of every step.

#include "clsCommandLine.h"

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class clsInet;

class frmMain : public QDialog
{
    Q_OBJECT

public:
    // Brisk's own version.
    static constexpr int VersionMajor = 1;
    static constexpr int VersionMinor = 0;

    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // Reads the command line and sets the window up; shows it unless in
    // silent mode without debug mode, and starts the one-second wait before
    // the request. False when the command line cannot be read: the program
    // then ends without showing anything.
    bool Form_Load(const QString &strCommandLine);

    clsInet &Inet() const { return *cInet; }
    const clsCommandLine &CommandLine() const { return m_commandLine; }
    // The window has closed (the program ends).
    bool IsUnloaded() const { return m_unloaded; }

signals:
    void Unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    enum class Page { Newer, Latest, Error };

    void myAddLog(const QString &line);
    void myShowPage(Page page, const QString &text);
    void myShowOrQuit(bool bIsNewer);
    void myRequest();
    void myMoveProgress();
    void myStateChanged(int state);
    void myResponseCompleted();
    void cmdOK_Click();
    int myTwipsToPx(int twips) const;

    clsCommandLine m_commandLine;
    QFrame *fraPage[2];
    QLabel *lblMsg1;
    QLabel *lblProg;
    QLabel *lblMsg2;
    QLabel *lblMsg3;
    QPushButton *cmdOK;
    QPushButton *cmdClose;
    QLabel *Label1;
    QPlainTextEdit *txtLog;
    QTimer *cTimer1;
    QTimer *cTimer2;
    clsInet *cInet;
    int m_progPos = 0;
    bool m_escapeCloses = false;
    bool m_unloaded = false;
};
