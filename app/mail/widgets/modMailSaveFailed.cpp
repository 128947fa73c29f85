/*
 * Shows a warning of three lines: that some settings were not saved, the file name, and a pointer
 * to the detailed log.
 */
#include "mail/widgets/modMailSaveFailed.h"

#include "core/modVocabulary.h"
#include "core/widgets/modPlainMsgBox.h"

void gShowMailSaveFailed(QWidget *owner, const QString &fileName)
{
    gPlainMsgBox(owner,
                 QStringLiteral("一部の設定を保存できませんでした。") + kCrLf + fileName + kCrLf
                     + QStringLiteral("詳細ログを確認してください。"),
                 QMessageBox::Warning);
}
