#pragma once

// The text that tells the user which files could not be written:
// "一部の設定を保存できませんでした。", each file in 「」 on a line of its
// own, then "詳細ログを確認してください。" (the savers logged the details).
// Windows show it in a box (clsSaveReport); the unattended cycle adds it to
// the operation log as an error, which opens the log window.

#include <QString>
#include <QStringList>

QString gSaveFailedText(const QStringList &files);
