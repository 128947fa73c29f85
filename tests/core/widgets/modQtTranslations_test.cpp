// Qt's own texts in Japanese once the translations are installed: the
// standard buttons of a message box and the context menu of a text box.

#include "core/modQtTranslations.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>

#include <memory>

#include <gtest/gtest.h>

TEST(QtTranslations, StandardButtonsAndTextBoxMenusSpeakJapanese)
{
    // Loaded before the widgets are built, so that their texts are looked up with the translations
    // in place. A failure prints the directory and ends the test.
    ASSERT_TRUE(gLoadQtTranslations(*qApp)) << gQtTranslationsDir().toStdString();

    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    const std::pair<QMessageBox::StandardButton, QString> buttons[] = {
        {QMessageBox::Yes, QStringLiteral("はい")},
        {QMessageBox::No, QStringLiteral("いいえ")},
        {QMessageBox::Cancel, QStringLiteral("キャンセル")},
        {QMessageBox::Ok, QStringLiteral("OK")},
    };
    // Only the start is compared, because a translated button text can go on with a mnemonic such
    // as "(&Y)".
    for (const auto &[which, text] : buttons)
        EXPECT_TRUE(box.button(which)->text().startsWith(text)) << box.button(which)->text().toStdString();

    QLineEdit edit(QStringLiteral("abc"));
    // The caller owns the menu that createStandardContextMenu returns, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction *a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    // Searches the joined texts, as a menu text can also hold a mnemonic and a shortcut.
    EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(QStringLiteral("コピー"))) << texts.join('|').toStdString();
}
