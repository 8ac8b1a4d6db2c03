/*
 * Tests PasswordStore against a unins000.dll in the folder each TempProgramFolder provides. It
 * covers the outcome of a password change for each broken rule, and reading and writing the Valore
 * key of section Accesso while every other byte, line end and text encoding of the file stays as
 * it was. It also covers refusing a store that is damaged, read-only or not an ordinary file. Each
 * test starts from a fresh folder, so no state passes between tests.
 */
#include "varcanto_core.h"

#include "TestFolder.h"

#include <QFile>
#include <QTest>
#include <sys/stat.h>

class TestPasswordStore : public QObject
{
    Q_OBJECT
private slots:
    // The rules of a change, in the order the user is told about them; the
    // store changes only when every rule is met.
    void changeOfPassword_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<int>("result");
        using C = PasswordStore::PasswordChange;
        // The stored password is SEGRETO, so an old password in small letters still matches, and
        // Nuova1 is expected back as NUOVA1.
        QTest::newRow("done, old in small letters") << "segreto"
                                                    << "Nuova1"
                                                    << "Nuova1" << int(C::Done);
        QTest::newRow("wrong old") << "ALTRO"
                                   << "NUOVA1"
                                   << "NUOVA1" << int(C::WrongOld);
        // A blank old password is reported as wrong, not as a case of its own.
        QTest::newRow("empty old") << " "
                                   << "NUOVA1"
                                   << "NUOVA1" << int(C::WrongOld);
        // The old password is right, but the confirmation must match the new one with letter case
        // included.
        QTest::newRow("confirmation differs in case") << "SEGRETO"
                                                      << "nuova1"
                                                      << "NUOVA1" << int(C::NotConfirmed);
        QTest::newRow("euro sign") << "SEGRETO" << QString::fromUtf8("€uro") << QString::fromUtf8("€uro")
                                   << int(C::NotStorable);
        // 256 characters are one more than CryptEncode enciphers, and the euro sign above has no
        // 8-bit code, so neither could be stored and read back.
        QTest::newRow("256 characters") << "SEGRETO" << QString(256, 'A') << QString(256, 'A') << int(C::NotStorable);
    }
    void changeOfPassword()
    {
        QFETCH(QString, old);
        QFETCH(QString, fresh);
        QFETCH(QString, confirm);
        QFETCH(int, result);
        TempProgramFolder dir;
        // Seeds the store with SEGRETO and snapshots the file, so a refused change can be checked
        // as leaving it unchanged byte for byte.
        PasswordStore::WriteValue(CryptEncode(QStringLiteral("SEGRETO")));
        const QByteArray before = dir.bytes("unins000.dll");
        QCOMPARE(int(PasswordStore::ChangePassword(old, fresh, confirm)), result);
        if (result == int(PasswordStore::PasswordChange::Done)) {
            QCOMPARE(PasswordStore::ReadPassword(), std::optional<QString>(QStringLiteral("NUOVA1")));
            // Logging in trims blanks and ignores letter case.
            QCOMPARE(PasswordStore::CheckLogin(QStringLiteral(" nuova1 ")), PasswordStore::LoginCheck::Correct);
        } else {
            QCOMPARE(dir.bytes("unins000.dll"), before);
        }
    }

    void changeWithADamagedStore()
    {
        TempProgramFolder dir;
        dir.write("unins000.dll", "[Accesso]\r\nValore=ZZ\r\n");
        // ZZ is not a hex pair, so the stored value cannot be decoded. A blank login is still
        // reported as Empty rather than as a damaged store.
        QCOMPARE(PasswordStore::ChangePassword("A", "B", "B"), PasswordStore::PasswordChange::StoreDamaged);
        QCOMPARE(PasswordStore::CheckLogin("A"), PasswordStore::LoginCheck::StoreDamaged);
        QCOMPARE(PasswordStore::CheckLogin("  "), PasswordStore::LoginCheck::Empty);
    }

    void missingFileSectionOrKeyReadsEmpty()
    {
        TempProgramFolder dir;
        // With no file, a wrong section or a missing key, the value reads as an empty string
        // instead of an error.
        QCOMPARE(PasswordStore::ReadValue(), QString());
        dir.write("unins000.dll", "[Altro]\r\nValore=AB\r\n");
        QCOMPARE(PasswordStore::ReadValue(), QString());
        dir.write("unins000.dll", "[Accesso]\r\nAltro=AB\r\n");
        QCOMPARE(PasswordStore::ReadValue(), QString());
    }

    void readsSectionAndKeyInAnyCase()
    {
        TempProgramFolder dir;
        // Lower-case names are accepted, and so are blanks around the equals sign and the value.
        dir.write("unins000.dll", "[accesso]\nvalore = 1A2B \n");
        QCOMPARE(PasswordStore::ReadValue(), QStringLiteral("1A2B"));
    }

    void writeCreatesTheFile()
    {
        TempProgramFolder dir;
        PasswordStore::WriteValue(QStringLiteral("0F"));
        QCOMPARE(dir.bytes("unins000.dll"), QByteArray("[Accesso]\r\nValore=0F\r\n"));
        QCOMPARE(PasswordStore::ReadValue(), QStringLiteral("0F"));
    }

    void writeChangesOnlyItsKey_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("key replaced, comments and order kept")
            << QByteArray("; note\r\n[Zeta]\r\nA=1\r\n\r\n[Accesso]\r\nAltro=x\r\nValore=OLD\r\n[Beta]\r\nB=2\r\n")
            << QByteArray("; note\r\n[Zeta]\r\nA=1\r\n\r\n[Accesso]\r\nAltro=x\r\nValore=NEW\r\n[Beta]\r\nB=2\r\n");
        // The new key goes after the section's last key, ahead of the blank line that ends the
        // section.
        QTest::newRow("key added at the end of its section")
            << QByteArray("[Accesso]\r\nAltro=x\r\n\r\n[Beta]\r\nB=2\r\n")
            << QByteArray("[Accesso]\r\nAltro=x\r\nValore=NEW\r\n\r\n[Beta]\r\nB=2\r\n");
        // The appended lines use the file's LF line ends, and the missing final line end stays
        // missing.
        QTest::newRow("section added, line ends of the file kept")
            << QByteArray("[Beta]\nB=2") << QByteArray("[Beta]\nB=2\n[Accesso]\nValore=NEW");
        // As a text editor saves it: the section is found, never added again.
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF[Accesso]\r\nValore=OLD\r\n")
                                             << QByteArray("\xEF\xBB\xBF[Accesso]\r\nValore=NEW\r\n");
        QTest::newRow("old Mac line ends")
            << QByteArray("[Accesso]\rValore=OLD\r[Beta]\rB=2\r") << QByteArray("[Accesso]\rValore=NEW\r[Beta]\rB=2\r");
        // Builds little-endian UTF-16 with its byte-order mark; this is valid only for ASCII text,
        // since each byte is followed by a zero byte.
        const auto utf16 = [](const char *text) {
            QByteArray bytes("\xFF\xFE");
            for (const char *c = text; *c; ++c)
                bytes.append(*c).append('\0');
            return bytes;
        };
        QTest::newRow("UTF-16") << utf16("[Accesso]\r\nValore=OLD\r\n") << utf16("[Accesso]\r\nValore=NEW\r\n");
    }
    void writeChangesOnlyItsKey()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        TempProgramFolder dir;
        dir.write("unins000.dll", before);
        PasswordStore::WriteValue(QStringLiteral("NEW"));
        QCOMPARE(dir.bytes("unins000.dll"), after);
        QCOMPARE(PasswordStore::ReadValue(), QStringLiteral("NEW"));
    }

    // A named pipe or a device in the file's place is refused at once, never
    // waited on; the settings then read their defaults.
    void onlyAnOrdinaryFileIsRead()
    {
        TempProgramFolder dir;
        // A named pipe takes the settings file's name; opening it for reading would otherwise
        // block until some writer opened it.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.path(Settings::FileName)).constData(), 0600), 0);
        QVERIFY_THROWS_EXCEPTION(StoreError, ReadIniKey(dir.path(Settings::FileName), "Impostazioni", "A"));
        // With the file unreadable, the setting reads its default (30 here), and Unreadable names
        // the file for the warning TfrmImpostazioni shows.
        QCOMPARE(Settings::Value(Settings::DeadlineNoticeDays), 30);
        QVERIFY(Settings::Unreadable().contains(QLatin1String(Settings::FileName)));
        QVERIFY_THROWS_EXCEPTION(IoError, Settings::Store({{QLatin1String(Settings::MaxHoursInside), 5}}));
        // A device is refused too, since /dev/zero would never reach an end of file.
        QVERIFY_THROWS_EXCEPTION(StoreError, ReadIniKey(QStringLiteral("/dev/zero"), "Impostazioni", "A"));
    }

    void readOnlyStoreRefusesTheWriteAndKeepsTheOldValue()
    {
        TempProgramFolder dir;
        dir.write("unins000.dll", "[Accesso]\r\nValore=OLD\r\n");
        QFile::setPermissions(dir.path("unins000.dll"), QFileDevice::ReadOwner | QFileDevice::ReadOther);
        // The write is tried as an ordinary user, since a superuser could write the file despite
        // its permissions.
        AsOrdinaryUser user;
        QVERIFY_THROWS_EXCEPTION(StoreError, PasswordStore::WriteValue(QStringLiteral("NEW")));
        QCOMPARE(PasswordStore::ReadValue(), QStringLiteral("OLD"));
    }
};

QTEST_GUILESS_MAIN(TestPasswordStore)
#include "tst_passwordstore.moc"
