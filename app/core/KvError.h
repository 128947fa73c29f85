#pragma once

// The error that members which do not trap their own errors raise to their
// caller; the caller's trap turns it into its debug-log lines.

#include <QString>

#include <stdexcept>

class KvError : public std::runtime_error
{
public:
    explicit KvError(const QString &description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    QString description() const { return m_description; }

private:
    QString m_description;
};

// The description of a trapped error for its debug-log line: a KvError's
// own text, else the exception's.
inline QString gErrorDescription(const std::exception &e)
{
    if (const auto *kv = dynamic_cast<const KvError *>(&e))
        return kv->description();
    return QString::fromLocal8Bit(e.what());
}

// The runtime messages that many procedures raise or log, each written once.
namespace KvMsg {
inline QString Overflow() { return QStringLiteral("オーバーフローしました。"); }
inline QString IndexOutOfRange() { return QStringLiteral("インデックスが有効範囲にありません。"); }
inline QString TypeMismatch() { return QStringLiteral("型が一致しません。"); }
inline QString DivisionByZero() { return QStringLiteral("0 で除算しました。"); }
inline QString ObjectNotSet() { return QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"); }
inline QString BadFileNameOrNumber() { return QStringLiteral("ファイル名または番号が不正です。"); }
inline QString FileNotFound() { return QStringLiteral("ファイルが見つかりません。"); }
inline QString PathNotFound() { return QStringLiteral("パスが見つかりません。"); }
inline QString PathFileAccess() { return QStringLiteral("パス/ファイル アクセス エラーです。"); }
inline QString PermissionDenied() { return QStringLiteral("書き込みできません。"); }
inline QString WriteFailed() { return QStringLiteral("ファイルに書き込めませんでした。"); }
} // namespace KvMsg
