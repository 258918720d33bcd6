/*
 * Turns a password into a salted, deliberately slow hash, stores it as one text record in
 * QSettings and checks later entries against it. setPassword() and verify() run the same
 * derivation: the first with a fresh random salt, the second with the salt, iteration count and
 * key length read back by parseRecord(). A record that does not parse makes verify() fail,
 * although hasPassword() still reports it as set.
 */
#include "passwordstore.h"

#include <QCoreApplication>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSettings>
#include <QtEndian>

namespace {

const char RecordScheme[] = "pbkdf2-sha256";
// Upper bound for a stored iteration count, so an edited settings file cannot make
// the sign-in dialog hang for minutes.
constexpr int MaximumIterations = 10000000;

// Gathers the differences of all bytes instead of stopping at the first, so the time taken does
// not tell how much of a key matched.
bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

struct Record
{
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

// Expects exactly four parts; Base64 does not use '$', so salt and key cannot add one. On failure
// the record may be partly filled and must not be used.
bool parseRecord(const QString &text, Record *record)
{
    const QStringList parts = text.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != QLatin1String(RecordScheme))
        return false;
    bool ok = false;
    record->iterations = parts.at(1).toInt(&ok);
    // Counts below MinimumIterations are accepted here; that limit applies only when a password is
    // set.
    if (!ok || record->iterations < 1 || record->iterations > MaximumIterations)
        return false;
    const auto decode = [](const QString &part, QByteArray *out) {
        auto result = QByteArray::fromBase64Encoding(part.toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
        if (!result)
            return false;
        *out = *result;
        // An empty key has to be refused: verify() would derive zero bytes for it, and two empty
        // arrays compare as equal.
        return !out->isEmpty();
    };
    return decode(parts.at(2), &record->salt) && decode(parts.at(3), &record->key);
}

} // namespace

PasswordStore::PasswordStore(QSettings *settings)
    : m_settings(settings)
{
    if (!m_settings) {
        // Without an organisation name QSettings reports a failed write even when the
        // record was written, so the application stands in for it.
        const QString application = QCoreApplication::applicationName();
        const QString organization = QCoreApplication::organizationName();
        m_ownSettings = new QSettings(QSettings::IniFormat, QSettings::UserScope,
                                      organization.isEmpty() ? application : organization,
                                      application);
        m_settings = m_ownSettings;
    }
}

PasswordStore::~PasswordStore()
{
    // Null when the settings were handed in, and deleting null does nothing.
    delete m_ownSettings;
}

QSettings *PasswordStore::settings() const
{
    return m_settings;
}

QString PasswordStore::settingsKey()
{
    return QStringLiteral("AppSettings/AdminPasswordHash");
}

bool PasswordStore::hasPassword() const
{
    // A record that does not parse still counts as set: treating it as "no password"
    // would let anyone who garbles the file choose a new one. Removing the key is
    // the deliberate way back.
    return !m_settings->value(settingsKey()).toString().isEmpty();
}

bool PasswordStore::setPassword(const QString &password, int iterations)
{
    if (password.isEmpty())
        return false;
    // Out-of-range counts are moved to the nearest limit: 5 becomes 100000. The upper limit is the
    // one parseRecord() enforces, so a record written here can be read back.
    iterations = qBound(MinimumIterations, iterations, MaximumIterations);

    QByteArray salt(SaltLength, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray key = pbkdf2Sha256(password.toUtf8(), salt, iterations, KeyLength);
    const QString record = QStringLiteral("%1$%2$%3$%4")
                               .arg(QLatin1String(RecordScheme))
                               .arg(iterations)
                               .arg(QString::fromLatin1(salt.toBase64()),
                                    QString::fromLatin1(key.toBase64()));
    if (!m_settings->isWritable())
        return false;
    m_settings->setValue(settingsKey(), record);
    // setValue() only changes the value in memory; sync() writes it out, so the status below
    // reflects the actual write.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

bool PasswordStore::verify(const QString &password) const
{
    Record record;
    if (password.isEmpty() || !parseRecord(m_settings->value(settingsKey()).toString(), &record))
        return false;
    // Uses the parameters from the record rather than today's defaults, which keeps older records
    // valid after those change.
    const QByteArray key = pbkdf2Sha256(password.toUtf8(), record.salt, record.iterations,
                                        static_cast<int>(record.key.size()));
    return constantTimeEquals(key, record.key);
}

void PasswordStore::clear()
{
    m_settings->remove(settingsKey());
    m_settings->sync();
}

// Builds the key in 32-byte blocks and cuts off the excess: a length of 40 takes two blocks, 64
// bytes, truncated to 40. The default KeyLength needs one.
QByteArray PasswordStore::pbkdf2Sha256(const QByteArray &password, const QByteArray &salt,
                                       int iterations, int length)
{
    QByteArray derived;
    if (iterations < 1 || length < 1)
        return derived;
    derived.reserve(length);
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    // Block numbers start at 1 and enter the hash as four big-endian bytes, as PBKDF2 prescribes;
    // changing either would invalidate stored passwords.
    for (quint32 block = 1; derived.size() < length; ++block) {
        uchar index[4];
        qToBigEndian(block, index);
        mac.reset();
        mac.addData(salt);
        mac.addData(reinterpret_cast<const char *>(index), 4);
        QByteArray u = mac.result();
        QByteArray t = u;
        // Starts at 1 because the MAC over salt and block number was the first iteration. reset()
        // keeps the key, so the object serves every round.
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            char *out = t.data();
            const char *in = u.constData();
            for (qsizetype j = 0; j < t.size(); ++j)
                out[j] ^= in[j];
        }
        derived.append(t);
    }
    derived.truncate(length);
    return derived;
}
