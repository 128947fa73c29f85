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
