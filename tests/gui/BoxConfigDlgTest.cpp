/*
 * Drives the box settings dialog through its widgets, found by object name, and checks what
 * reaches the session and what the operator is told. Each dialog test reads the example shop into
 * its own folder and session, so edits made by one test don't carry over to the next. The
 * recording operator collects messages as text, which lets a test compare a refusal word for word.
 * The picture test needs no shop: it renders the section picture into an image and looks for its
 * colours.
 */
#include "CBoxConfigDlg.h"
#include "shared/PageSession.h"
#include "settings/SettingsLifecycle.h"
#include "support/ExampleShop.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <filesystem>

namespace torvelix {

using test::ReadExampleShop;
using test::TempDir;

class BoxConfigDlgTest : public QObject {
    Q_OBJECT

private slots:
    void okWithAnEmptyToolNumberIsRefused();
    void cutTypeChangeChecksAtOnce();
    void shortRiseFieldsFollowTheCheckBox();
    void pictureDraws();
};

namespace {

void openShop(TempDir& dir, PageSession& session)
{
    QVERIFY(ReadExampleShop(dir, session));
}

} // namespace

void BoxConfigDlgTest::okWithAnEmptyToolNumberIsRefused()
{
    TempDir dir;
    PageSession session;
    openShop(dir, session);
    test::RecordingOperator op;
    CBoxConfigDlg dialog(session, op);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* tool = dialog.findChild<QLineEdit*>("routeTool");
    QVERIFY(tool);
    QCOMPARE(tool->text(), QString::number(session.stringer.bits.boxRouteTool));
    tool->clear();
    QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    // Comparing the whole vector also proves that exactly one message was given, not just that
    // this one is among them.
    QCOMPARE(op.messages, std::vector<std::string>{"Tool Number must be positive."});
    QVERIFY(dialog.isVisible()); // the dialog stays open
    // The refused OK has already stored the emptied field as 0, so a refusal does not mean the
    // session is untouched.
    QCOMPARE(session.stringer.bits.boxRouteTool, 0);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tool));

    tool->setText("3");
    QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    QCOMPARE(dialog.result(), static_cast<int>(QDialog::Accepted));
    QCOMPARE(session.stringer.bits.boxRouteTool, 3);
}

void BoxConfigDlgTest::cutTypeChangeChecksAtOnce()
{
    TempDir dir;
    PageSession session;
    openShop(dir, session);
    test::RecordingOperator op;
    CBoxConfigDlg dialog(session, op);
    auto* cutType = dialog.findChild<QComboBox*>("cutType");
    QCOMPARE(cutType->count(), 3);
    QCOMPARE(cutType->itemText(2), QString("CONTINUOUS WITH CENTERCUT"));
    dialog.findChild<QLineEdit*>("noseOverhang")->setText("0");
    // No OK is clicked in this test: changing the list alone must run the check.
    cutType->setCurrentIndex(2);
    QCOMPARE(op.messages, std::vector<std::string>{"Nose must be positive."});
    QCOMPARE(dialog.findChild<QLineEdit*>("noseOverhang")->text(), QString(""));

    dialog.findChild<QLineEdit*>("noseOverhang")->setText("1.125");
    // A combo box signals a change only when the index differs, so going to 1 first makes the step
    // to 2 a real change whatever index the refusal left.
    cutType->setCurrentIndex(1);
    cutType->setCurrentIndex(2);
    QCOMPARE(session.stringer.boxPage.cutType, 2);
    QCOMPARE(session.stringer.boxPage.centreCut, 1);
}

void BoxConfigDlgTest::shortRiseFieldsFollowTheCheckBox()
{
    TempDir dir;
    PageSession session;
    openShop(dir, session);
    test::RecordingOperator op;
    CBoxConfigDlg dialog(session, op);
    dialog.show();
    // isVisible() is true only when the parents are shown as well, so the field checks below need
    // the dialog on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* check = dialog.findChild<QCheckBox*>("useShortRiseCorrection");
    auto* limit = dialog.findChild<QLineEdit*>("shortRiseLimit");
    QVERIFY(!check->isChecked());
    QVERIFY(!limit->isVisible());
    check->click();
    QVERIFY(limit->isVisible());
    QCOMPARE(limit->text(), QString("6.5000"));
    QCOMPARE(session.stringer.box.useShortRiseCorrection, 1);
    check->click();
    QVERIFY(!limit->isVisible());
}

void BoxConfigDlgTest::pictureDraws()
{
    CBoxSectionPicture picture;
    picture.resize(360, 300);
    QImage image(picture.size(), QImage::Format_RGB32);
    // Black is none of the three colours looked for, so a match must come from the picture's own
    // painting.
    image.fill(Qt::black);
    picture.render(&image);
    // The board, the dark housings and the white ground all appear.
    bool white = false, dark = false, wood = false;
    // Every third pixel each way gives 120 by 100 samples of the 360 by 300 image; colours must
    // match exactly, so blended edges don't count.
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            const QColor c = image.pixelColor(x, y);
            white = white || c == QColor(Qt::white);
            dark = dark || c == QColor(70, 70, 70);
            wood = wood || c == QColor(226, 196, 150);
        }
    }
    QVERIFY(white && dark && wood);
}

} // namespace torvelix

QTEST_MAIN(torvelix::BoxConfigDlgTest)
#include "BoxConfigDlgTest.moc"
