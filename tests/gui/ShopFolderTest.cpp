/*
 * Checks how the program settles on a shop folder at start: from the command line, from the
 * starting folder, from the remembered setting, or by offering to create one from the example.
 * ChooseShopFolder returns the folder, or nothing if the operator quits. A ModalScript answers the
 * offer and, in two of the tests, counts how often it appears, which is how they prove that a
 * later start doesn't ask. The tests share one temporary home, emptied before each of them.
 */
#include "ShopFolder.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>

namespace torvelix {

namespace fs = std::filesystem;
using test::child;
using test::TempDir;

// The cases run in a home folder and a settings store of their own (HOME and
// XDG_CONFIG_HOME point into a temporary folder), so nothing of the tester's is touched;
// each case starts without a shop there and with nothing remembered.
class ShopFolderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void shopArgumentIsReadInBothForms();
    void creatingAShopKeepsTheFilesAlreadyThere();
    void firstStartOffersTheExampleShopAndRemembersIt();
    void aNamedFolderIsUsedAndNotRemembered();
    void quittingTheOfferStartsNothing();

private:
    // Held by pointer so that it can be made in initTestCase and its folder dropped in
    // cleanupTestCase, apart from the life of the test object.
    std::unique_ptr<TempDir> m_home;
};

void ShopFolderTest::initTestCase()
{
    m_home = std::make_unique<TempDir>();
    // Both variables must be set before the first use of the home folder or of QSettings.
    qputenv("HOME", QByteArray::fromStdString(m_home->path().string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((m_home->path() / ".config").string()));
    // A default-made QSettings takes its location from these two names, so the store cleared in
    // init is the one that goes by them.
    QCoreApplication::setOrganizationName("torvelix");
    QCoreApplication::setApplicationName("torvelix");
}

void ShopFolderTest::init()
{
    // The settings folder is spared here and emptied through QSettings below, so that the values
    // QSettings holds in memory go as well as those on disk.
    for (const fs::directory_entry& entry : fs::directory_iterator(m_home->path()))
        if (entry.path().filename() != ".config")
            fs::remove_all(entry.path());
    QSettings().clear();
}

void ShopFolderTest::cleanupTestCase()
{
    m_home.reset();
}

void ShopFolderTest::shopArgumentIsReadInBothForms()
{
    QCOMPARE(ShopArgument({"torvelix", "--shop", "/srv/shop"}), std::optional<fs::path>("/srv/shop"));
    QCOMPARE(ShopArgument({"torvelix", "--shop=rel/shop"}), std::optional<fs::path>("rel/shop"));
    QCOMPARE(ShopArgument({"torvelix"}), std::optional<fs::path>());
    // The option without a value counts as no option at all.
    QCOMPARE(ShopArgument({"torvelix", "--shop"}), std::optional<fs::path>());
}

void ShopFolderTest::creatingAShopKeepsTheFilesAlreadyThere()
{
    const fs::path shop = m_home->path() / "a" / "shop";
    fs::create_directories(shop);
    {
        // The inner block closes the stream, so the text is on disk before the shop is created
        // around it.
        std::ofstream mine(shop / "setup.ini");
        mine << "MINE\n";
    }
    QString reason;
    QVERIFY(CreateShopFromExample(ExampleShopFolder(), shop, reason));
    QCOMPARE(TempDir::ReadWhole(shop / "setup.ini"), std::string("MINE\n"));
    for (const char* name : {"stringer.ini", "shop.ini", "jobs.csv"})
        QCOMPARE(TempDir::ReadWhole(shop / name), TempDir::ReadWhole(ExampleShopFolder() / name));

    // A missing example must fail with a reason and leave no half-made target folder behind.
    QVERIFY(!CreateShopFromExample(m_home->path() / "no-example", m_home->path() / "b", reason));
    QVERIFY(reason.contains("example shop"));
    QVERIFY(!fs::exists(m_home->path() / "b"));
}

void ShopFolderTest::firstStartOffersTheExampleShopAndRemembersIt()
{
    // An empty starting folder is no shop, and init has cleared the remembered one, so the offer
    // is the only way left.
    const fs::path start = m_home->path() / "empty";
    fs::create_directory(start);
    int offers = 0;
    QString offerText;
    test::ModalScript script([&](QWidget* modal) {
        ++offers;
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        offerText = box->informativeText();
        child<QPushButton>(modal, "createShopButton")->click();
    });
    const fs::path expected = m_home->path() / "torvelix-shop";
    QCOMPARE(ChooseShopFolder({"torvelix"}, start), std::optional<fs::path>(expected));
    QCOMPARE(offers, 1);
    QVERIFY(offerText.contains(QString::fromStdString(expected.string())));
    QVERIFY(IsShopFolder(expected));
    QCOMPARE(RememberedShopFolder(), std::optional<fs::path>(expected));

    // The next start finds the remembered shop without asking.
    QCOMPARE(ChooseShopFolder({"torvelix"}, start), std::optional<fs::path>(expected));
    // The count is still 1, so the second start took the remembered folder without a dialog.
    QCOMPARE(offers, 1);
    // A start inside another shop folder works there, as it always has.
    QCOMPARE(ChooseShopFolder({"torvelix"}, ExampleShopFolder()), std::optional<fs::path>(ExampleShopFolder()));
    QCOMPARE(offers, 1);
}

void ShopFolderTest::aNamedFolderIsUsedAndNotRemembered()
{
    // The folder doesn't exist yet, so the first call has to offer to create it.
    const fs::path named = m_home->path() / "other";
    int offers = 0;
    test::ModalScript script([&](QWidget* modal) {
        ++offers;
        // With the folder already named on the command line, the offer has no button for choosing
        // another.
        QVERIFY(!modal->findChild<QPushButton*>("chooseShopButton"));
        child<QPushButton>(modal, "createShopButton")->click();
    });
    const QStringList arguments = {"torvelix", "--shop", QString::fromStdString(named.string())};
    QCOMPARE(ChooseShopFolder(arguments, m_home->path()), std::optional<fs::path>(named));
    QCOMPARE(offers, 1);
    QVERIFY(IsShopFolder(named));
    QCOMPARE(RememberedShopFolder(), std::optional<fs::path>());
    // Once it is a shop, it is used without asking.
    QCOMPARE(ChooseShopFolder(arguments, m_home->path()), std::optional<fs::path>(named));
    QCOMPARE(offers, 1);
}

void ShopFolderTest::quittingTheOfferStartsNothing()
{
    test::ModalScript script([](QWidget* modal) { child<QPushButton>(modal, "quitButton")->click(); });
    // Quitting gives an empty result, and the two checks below make sure that neither a folder nor
    // a setting was left by the refused offer.
    QCOMPARE(ChooseShopFolder({"torvelix"}, m_home->path()), std::optional<fs::path>());
    QVERIFY(!fs::exists(m_home->path() / "torvelix-shop"));
    QCOMPARE(RememberedShopFolder(), std::optional<fs::path>());
}

} // namespace torvelix

QTEST_MAIN(torvelix::ShopFolderTest)
#include "ShopFolderTest.moc"
