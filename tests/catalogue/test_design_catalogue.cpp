// The catalogue a path names: the Filename that makes Open use that file,
// and the paths that name none.
#include "catalogue/DesignCatalogue.h"
#include "catalogue/Tdata.h"

#include <QtTest>
#include <stdexcept>

// Checks which Filename a path yields and which paths are refused. Accepted paths go through
// DesignCatalogue::filenameOf and then Tdata::resolvePath, so the rows state the file opened, not
// the Filename in between. Qt Test runs a slot once for each row of the slot with its name plus
// _data, so the two must be renamed together.
class TestDesignCatalogue : public QObject {
    Q_OBJECT

private slots:
    void filenameOpensThePathNamed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("opened"); // the file Open uses
        QTest::newRow("bare name") << "shop.TDA"
                                   << "./shop.TDA";
        QTest::newRow("relative") << "boards/shop.TDA"
                                  << "boards/shop.TDA";
        QTest::newRow("absolute") << "/home/me/boards/shop.TDA"
                                  << "/home/me/boards/shop.TDA";
        QTest::newRow("parent") << "../shop.TDA"
                                << "../shop.TDA";
        // The dot and the doubled slash drop out and b/.. cancels, leaving a/shop.TDA.
        QTest::newRow("cleaned") << "./a//b/../shop.TDA"
                                 << "a/shop.TDA";
        // The comparison is of text, so the second slash counts, though Linux opens /shop.TDA for
        // both spellings.
        QTest::newRow("in the root") << "/shop.TDA"
                                     << "//shop.TDA";
        // Taking off both endings would open ./shop.TDA, a different file.
        QTest::newRow("only the last .TDA goes") << "shop.TDA.TDA"
                                                 << "./shop.TDA.TDA";
        QTest::newRow("spaces and accents") << "my boards/Planche été.TDA"
                                            << "my boards/Planche été.TDA";
    }
    void filenameOpensThePathNamed()
    {
        QFETCH(QString, path);
        QFETCH(QString, opened);
        const std::string filename = DesignCatalogue::filenameOf(path);
        QCOMPARE(QFile::decodeName(QByteArray::fromStdString(Tdata::resolvePath(filename))), opened);
    }

    // board2.TDA named gives the catalogue the program opens by default.
    void defaultCatalogueNamed()
    {
        QCOMPARE(DesignCatalogue::filenameOf("board2.TDA"), std::string(DesignCatalogue::DefaultFilename));
    }

    void pathsThatNameNoCatalogue_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("why");
        const QString ending = "ends in .TDA, in capitals";
        QTest::newRow("empty") << "" << ending;
        QTest::newRow("lower-case ending") << "shop.tda" << ending;
        QTest::newRow("no ending") << "shop" << ending;
        // Ends in .TDA but has no name before it, so it is refused with the same reason.
        QTest::newRow("only the ending") << "boards/.TDA" << ending;
        QTest::newRow("a directory") << "boards/" << ending;
        // In a Filename the backslash separates folders: link\board2 opens link/board2.TDA.
        QTest::newRow("backslash") << "my\\boards/shop.TDA"
                                   << "backslash or a colon";
        QTest::newRow("colon") << "c:/shop.TDA"
                               << "backslash or a colon";
    }
    void pathsThatNameNoCatalogue()
    {
        QFETCH(QString, path);
        QFETCH(QString, why);
        try {
            DesignCatalogue::filenameOf(path);
            // Reached only when nothing was thrown; QFAIL then returns from the slot.
            QFAIL("accepted");
        } catch (const std::invalid_argument& refused) {
            const QString text = QString::fromStdString(refused.what());
            // The message must open with the quoted path, so the empty row expects two quote marks
            // first.
            QVERIFY2(text.startsWith('"' + path + '"') && text.contains(why), qPrintable(text));
        }
    }
};

QTEST_GUILESS_MAIN(TestDesignCatalogue)
#include "test_design_catalogue.moc"
