#pragma once

// Protection of a secret that a settings file holds for the current user
// (the SMTP password). A random 256-bit key lives in a file readable by
// the user alone (mode 0600) in the user's configuration folder; a value
// is sealed with AES-256-GCM under it and stored as "enc1:" followed by
// the base64 of nonce, cipher text and tag. A stored value without that
// prefix is an older plain one and is taken as it stands.

#include <QString>

class clsUserSecret
{
public:
    // The stored form of `plain` ("" stays ""). Throws KvError when no key
    // file can be read or made, so that a save never writes the secret in
    // clear.
    static QString Protect(const QString &plain);
    // The plain text of a stored value. An unprefixed value is returned
    // unchanged; a protected one that does not open (another user's key, a
    // damaged value) gives "" and a debug-log line that holds no secret.
    static QString Unprotect(const QString &stored);
    // True for a value in the protected form.
    static bool IsProtected(const QString &stored);

    // The key file: "mail_secret.key" in the configuration folder, unless
    // set (tests); an empty path puts the default back.
    static void setKeyFilePath(const QString &path);
    static QString KeyFilePath();
};
