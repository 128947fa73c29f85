/*
 * Builds the message by appending; an empty list leaves the first and last sentences.
 */
#include "core/modSaveFailedText.h"

QString gSaveFailedText(const QStringList &files)
{
    QString text = QStringLiteral("一部の設定を保存できませんでした。\r\n");
    for (const QString &f : files)
        text += QStringLiteral("「") + f + QStringLiteral("」\r\n");
    return text + QStringLiteral("詳細ログを確認してください。");
}
