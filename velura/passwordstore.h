#pragma once

#include "velura_global.h"

#include <QByteArray>
#include <QString>

class QSettings;

// Keeps the administrator password as a salted PBKDF2-HMAC-SHA256 record, never the
// password itself. The record reads "pbkdf2-sha256$<iterations>$<salt>$<key>" with
// salt and key in Base64, so the iteration count can be raised later without
// invalidating passwords already stored.
class VELURA_EXPORT PasswordStore
{
public:
    static constexpr int DefaultIterations = 310000;
    static constexpr int MinimumIterations = 100000;
    static constexpr int SaltLength = 16;
    static constexpr int KeyLength = 32;

    // Uses the given settings (not owned); a program hands in its own settings file.
    // Without one, the store keeps the record in the application's per-user INI
    // settings (organisation, or else application, and application name).
    explicit PasswordStore(QSettings *settings = nullptr);
    ~PasswordStore();

    PasswordStore(const PasswordStore &) = delete;
    PasswordStore &operator=(const PasswordStore &) = delete;

    QSettings *settings() const;

    bool hasPassword() const;
    // Stores a new password; false when it is empty or could not be written.
    bool setPassword(const QString &password, int iterations = DefaultIterations);
    bool verify(const QString &password) const;
    void clear();

    static QString settingsKey();
    static QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt,
                                   int iterations, int length);

private:
    QSettings *m_settings = nullptr;
    QSettings *m_ownSettings = nullptr;
};
