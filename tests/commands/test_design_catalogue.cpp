// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue a path names: the file Open uses, and the paths that name
// none.
#include "commands/DesignCatalogue.h"

#include <QtTest>
#include <stdexcept>

// Checks DesignCatalogue::pathOf from both sides, each test fed by a table of rows. One table
// pairs accepted paths with the file to be opened, the other lists paths that must be refused with
// std::invalid_argument. Between them, a single case ties the name board2.TDA to defaultPath(), so
// the two functions cannot drift apart.
class TestDesignCatalogue : public QObject {
    Q_OBJECT

private slots:
    void pathOfTheFileNamed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("opened"); // the file Open uses
        // A name without a directory gains "./", the same form defaultPath() has; paths that
        // already hold a directory gain nothing.
        QTest::newRow("bare name") << "shop.TDA"
                                   << "./shop.TDA";
        QTest::newRow("relative") << "boards/shop.TDA"
                                  << "boards/shop.TDA";
        QTest::newRow("absolute") << "/home/me/boards/shop.TDA"
                                  << "/home/me/boards/shop.TDA";
        QTest::newRow("parent") << "../shop.TDA"
                                << "../shop.TDA";
        // The leading "./" goes, "//" becomes "/", and "b/.." cancels out, which leaves
        // "a/shop.TDA".
        QTest::newRow("cleaned") << "./a//b/../shop.TDA"
                                 << "a/shop.TDA";
        QTest::newRow("in the root") << "/shop.TDA"
                                     << "/shop.TDA";
        // Taking off both endings would lead to "./shop.TDA", a different file.
        QTest::newRow("only the last .TDA goes") << "shop.TDA.TDA"
                                                 << "./shop.TDA.TDA";
        QTest::newRow("spaces and accents") << "my boards/Planche été.TDA"
                                            << "my boards/Planche été.TDA";
        // A plain path: what Filename's rule would read as a directory or a
        // drive is part of the name.
        QTest::newRow("backslash") << "my\\boards/shop.TDA"
                                   << "my\\boards/shop.TDA";
        QTest::newRow("colon") << "c:/shop.TDA"
                               << "c:/shop.TDA";
    }
    void pathOfTheFileNamed()
    {
        QFETCH(QString, path);
        QFETCH(QString, opened);
        // pathOf gives a std::string in the encoding of file names, so it is decoded before
        // comparing; the accented row depends on this.
        QCOMPARE(QFile::decodeName(QByteArray::fromStdString(DesignCatalogue::pathOf(path))), opened);
    }

    // board2.TDA named gives the catalogue the program opens by default,
    // the file that the Filename ".\board2" names.
    void defaultCatalogueNamed()
    {
        QCOMPARE(DesignCatalogue::defaultPath(), std::string("./board2.TDA"));
        QCOMPARE(DesignCatalogue::pathOf("board2.TDA"), DesignCatalogue::defaultPath());
    }

    void pathsThatNameNoCatalogue_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("why");
        const QString ending = "ends in .TDA, in capitals";
        QTest::newRow("empty") << "" << ending;
        QTest::newRow("lower-case ending") << "shop.tda" << ending;
        QTest::newRow("no ending") << "shop" << ending;
        // The ending is there but no name stands before it, so this is refused like a missing
        // ending.
        QTest::newRow("only the ending") << "boards/.TDA" << ending;
        QTest::newRow("a directory") << "boards/" << ending;
    }
    void pathsThatNameNoCatalogue()
    {
        QFETCH(QString, path);
        QFETCH(QString, why);
        try {
            DesignCatalogue::pathOf(path);
            // Reached only when pathOf returns normally; an exception of another type is not
            // caught here and fails the test as well.
            QFAIL("accepted");
        } catch (const std::invalid_argument& refused) {
            const QString text = QString::fromStdString(refused.what());
            // The message must open with the path in double quotes, exactly as given; for the
            // empty path that is a bare pair of quotes.
            QVERIFY2(text.startsWith('"' + path + '"') && text.contains(why), qPrintable(text));
        }
    }
};

QTEST_GUILESS_MAIN(TestDesignCatalogue)
#include "test_design_catalogue.moc"
