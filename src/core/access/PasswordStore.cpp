#include "core/access/PasswordStore.h"

#include "core/access/Crypt.h"
#include "core/files/Environment.h"
#include "core/files/IniFile.h"
#include "core/store/DataSource.h"
#include "core/text/TextRules.h"

const QString PasswordStore::DamagedStoreText =
    QStringLiteral("Attenzione: il file della password è mancante o danneggiato. "
                   "Ripristinarlo da una copia di sicurezza o rivolgersi all'amministratore.");

namespace {
const QString Section = QStringLiteral("Accesso");
const QString Key = QStringLiteral("Valore");

std::unique_ptr<SiteDocument> store()
{
    return CurrentDataSource().Document(PasswordStore::Path());
}
} // namespace

QString PasswordStore::Path()
{
    return ProgramFolder() + QLatin1String(FileName);
}

QString PasswordStore::ReadValue()
{
    return Ini::Value(store()->Read(Ini::MostBytes).value_or(QByteArray()), Section, Key);
}

void PasswordStore::WriteValue(const QString &value)
{
    store()->Change(Ini::MostBytes, [&value](const std::optional<QByteArray> &now) {
        return Ini::WithValues(now.value_or(QByteArray()), Section, {{Key, value}});
    });
}

PasswordStore::LoginCheck PasswordStore::CheckLogin(const QString &typed)
{
    // The stored password is in capitals.
    const QString entered = Trim(UpperAZ(typed));
    if (entered.isEmpty())
        return LoginCheck::Empty; // never compared, not even with an empty store
    const std::optional<QString> expected = ReadPassword();
    if (!expected)
        return LoginCheck::StoreDamaged;
    return *expected == entered ? LoginCheck::Correct : LoginCheck::Wrong;
}

bool PasswordStore::CipherCanHold(const QString &password)
{
    // The cipher keeps 8 bits per character and counts characters in one
    // byte: a longer password, or one with a character above U+00FF, would be
    // stored differently from what is typed at login and lock everybody out.
    if (password.size() > 255)
        return false;
    for (const QChar c : password) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

PasswordStore::PasswordChange PasswordStore::ChangePassword(const QString &typedOld, const QString &typedNew,
                                                            const QString &typedConfirm)
{
    const std::optional<QString> expected = ReadPassword();
    if (!expected)
        return PasswordChange::StoreDamaged;
    // An empty entry never matches, not even an empty store.
    const QString old = Trim(UpperAZ(typedOld));
    if (old.isEmpty() || old != *expected)
        return PasswordChange::WrongOld;
    // Compared as typed: a confirmation differing only in case is refused.
    if (Trim(typedNew) != Trim(typedConfirm))
        return PasswordChange::NotConfirmed;
    const QString password = Trim(UpperAZ(typedNew));
    if (!CipherCanHold(password))
        return PasswordChange::NotStorable;
    try {
        WriteValue(Trim(CryptEncode(password)));
    } catch (const DiskFull &) {
        return PasswordChange::DiskFull;
    } catch (const IoError &) {
        return PasswordChange::WriteFailed;
    }
    return PasswordChange::Done;
}

std::optional<QString> PasswordStore::ReadPassword()
{
    try {
        const std::optional<QString> plain = CryptDecode(ReadValue());
        if (!plain || Trim(*plain).isEmpty())
            return std::nullopt;
        return Trim(*plain);
    } catch (const StoreError &) {
        return std::nullopt;
    }
}
