/*
 * Turns the outcome of a mail session into the Japanese text shown to the user. Message words the
 * kind, SkipMessage words one recipient left out, and AllMessages joins the two, so a mail that
 * was only partly delivered still yields its skip lines.
 */
#include "mail/clsMailResult.h"

#include "core/modVocabulary.h"

QString clsMailResult::Message() const
{
    const QString answer = Detail.isEmpty() ? QString() : QStringLiteral(" サーバーの応答: ") + Detail;
    switch (kind) {
    case Kind::Sent:
        return QString();
    case Kind::NoServer:
        return QStringLiteral("送信（SMTP）サーバー名が設定されていません。");
    // Detail is the entire message here, so whoever sets this kind must put a complete sentence in
    // it.
    case Kind::BadSetting:
        return Detail;
    case Kind::NoRecipient:
        return QStringLiteral("宛先が指定されていません。");
    case Kind::HostNotFound:
        return QStringLiteral("メールサーバーが見つかりませんでした。サーバー名が間違っていないか確認してください。");
    case Kind::NoAnswer:
        return QStringLiteral(
            "接続先メールサーバーから応答がありません。接続先メールサーバーに障害があるか設定が間違っています。");
    case Kind::NoEncryption:
        return QStringLiteral("メールサーバーが暗号化（STARTTLS）に対応していないため、パスワードを送信しませんでした。");
    case Kind::TlsFailed:
        return QStringLiteral("メールサーバーとの暗号化接続を確立できませんでした。(") + Detail + QLatin1Char(')');
    case Kind::AuthFailed:
        return QStringLiteral("SMTP認証に失敗しました。") + answer;
    case Kind::Refused:
        return QStringLiteral("メールサーバーがメールを受け付けませんでした。") + answer;
    case Kind::Unexpected:
        return QStringLiteral("メールの送信途中で予期せぬエラーが発生しました。");
    case Kind::Stopped:
        return QStringLiteral("アプリケーションの終了により送信を打ち切りました。");
    // Leaves the switch for the general text below, which shows Detail in brackets.
    case Kind::Failed:
        break;
    }
    return QStringLiteral("メールを送信できませんでした。(") + Detail + QLatin1Char(')');
}

QString clsMailResult::SkipMessage(const Skip &skip)
{
    if (skip.kind == SkipKind::BadAddress)
        return QStringLiteral("宛先のメールアドレスが不正です: ") + skip.address;
    return QStringLiteral("宛先 ") + skip.address + QStringLiteral(" はメールサーバーに受け付けられませんでした。")
        + (skip.serverText.isEmpty() ? QString() : QStringLiteral(" サーバーの応答: ") + skip.serverText);
}

QString clsMailResult::AllMessages() const
{
    QStringList out;
    // With NoRecipient and skips, the skip lines already say why nobody was left: two bad
    // addresses give two lines, not three. Without skips the general line stays.
    if (!IsSent() && !(kind == Kind::NoRecipient && !Skips.isEmpty()))
        out << Message();
    for (const Skip &s : Skips)
        out << SkipMessage(s);
    return out.join(kCrLf);
}
