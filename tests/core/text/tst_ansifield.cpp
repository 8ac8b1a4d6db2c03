/*
 * Checks the length-prefixed text fields of the stored records. StoreAnsiField writes one count
 * byte and then up to capacity bytes of Windows-1252 text, and LoadAnsiField reads them back as a
 * trimmed string. The store table fixes how text is trimmed, cut, zero-padded and kept on one
 * line. The load table fixes how a count byte out of range, or bytes after the counted text, are
 * read.
 */
#include "varcanto_core.h"

#include <QTest>

class TestAnsiField : public QObject
{
    Q_OBJECT
private slots:
    void store_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("field");
        // The field is capacity + 1 bytes. For "ab" at capacity 5 it holds count 2, then "ab",
        // then three zero bytes filling the unused rest. The explicit size 6 keeps the trailing
        // NULs in the QByteArray.
        QTest::newRow("text then zeros") << 5 << "ab"
                                         << QByteArray("\x02"
                                                       "ab\0\0\0",
                                                       6);
        QTest::newRow("trimmed both ends") << 5 << " \t ab \r\n"
                                           << QByteArray("\x02"
                                                         "ab\0\0\0",
                                                         6);
        // Blanks alone trim to nothing, so the count is 0 and all three text bytes are zeroed,
        // giving four zero bytes.
        QTest::newRow("only blanks is empty") << 3 << "    " << QByteArray(4, '\0');
        // Longer text is cut, not refused: "abcdef" at capacity 3 stores count 3 and "abc".
        QTest::newRow("cut to capacity") << 3 << "abcdef"
                                         << QByteArray("\x03"
                                                       "abc",
                                                       4);
        // The ì is one byte in the code page, so the two characters of "Sì" fit a capacity of 2.
        QTest::newRow("code page") << 2 << "Sì"
                                   << QByteArray("\x02"
                                                 "S\xEC",
                                                 3);
        QTest::newRow("inner blanks kept") << 5 << "a  b"
                                           << QByteArray("\x04"
                                                         "a  b\0",
                                                         6);
        // Every field is one line: breaks and tabs inside become blanks.
        QTest::newRow("tab inside") << 5 << "a\tb"
                                    << QByteArray("\x03"
                                                  "a b\0\0",
                                                  6);
        // CR LF is one break and so becomes one blank: "a\r\nb" stores the three characters "a b".
        QTest::newRow("CR LF inside is one blank") << 5 << "a\r\nb"
                                                   << QByteArray("\x03"
                                                                 "a b\0\0",
                                                                 6);
        // U+2028 is a break too. "a b c" fills capacity 5 exactly, so there is no zero padding.
        QTest::newRow("LF, line separator") << 5 << QString("a\nb") + QChar(0x2028) + "c"
                                            << QByteArray("\x05"
                                                          "a b c",
                                                          6);
    }
    void store()
    {
        QFETCH(int, capacity);
        QFETCH(QString, text);
        QFETCH(QByteArray, field);
        // The buffer is prefilled with 0xFF, so any byte the store leaves unwritten would differ
        // from the expected zeros.
        QByteArray bytes(capacity + 1, '\xFF');
        StoreAnsiField(bytes.data(), capacity, text);
        QCOMPARE(bytes, field);
    }

    void longTextKeepsItsFirstCapacityCharacters()
    {
        // 300 characters against a capacity of 250: the store cuts the text and does not refuse
        // it.
        const QString text = QString(240, QLatin1Char('a')) + QString(60, QLatin1Char('b'));
        QByteArray bytes(251, '\0');
        StoreAnsiField(bytes.data(), 250, text);
        // The count byte is read unsigned, so 250 is not taken as a negative char.
        QCOMPARE(int(static_cast<unsigned char>(bytes[0])), 250);
        // The loaded text is the first 240 a and 10 b, the same as the first 250 characters of the
        // input.
        QCOMPARE(LoadAnsiField(bytes.constData(), 250), text.left(250));
    }

    void load_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("text");
        // Only as many bytes as the count are read: count 2 takes "ab", and "XYZ" after it is
        // ignored.
        QTest::newRow("bytes after the length ignored") << 5
                                                        << QByteArray("\x02"
                                                                      "abXYZ")
                                                        << "ab";
        // The explicit size 4 is needed because the literal starts with a NUL, which would
        // otherwise end it.
        QTest::newRow("length zero") << 3
                                     << QByteArray("\x00"
                                                   "abc",
                                                   4)
                                     << "";
        // A count of 0xFF above capacity 3 is read as 3, so loading never goes past the field.
        QTest::newRow("length over capacity read as capacity") << 3
                                                               << QByteArray("\xFF"
                                                                             "abc")
                                                               << "abc";
        // Count 5 covers " ab \x01". The blank and the control byte 0x01 at the ends are trimmed
        // after loading.
        QTest::newRow("loaded text is trimmed") << 5 << QByteArray("\x05 ab \x01") << "ab";
        QTest::newRow("code page") << 2
                                   << QByteArray("\x02"
                                                 "S\xEC")
                                   << "Sì";
    }
    void load()
    {
        QFETCH(int, capacity);
        QFETCH(QByteArray, field);
        QFETCH(QString, text);
        QCOMPARE(LoadAnsiField(field.constData(), capacity), text);
    }
};

QTEST_GUILESS_MAIN(TestAnsiField)
#include "tst_ansifield.moc"
