// The shop drawing of an open stringer as an SVG document and as a printed PDF sheet:
// both read back the way their readers read them.

#include "Application.h"
#include "DrawingActions.h"
#include "DrawingSheetPainter.h"
#include "CMainSheet.h"
#include "batch/WindowCalls.h"
#include "shared/PageSession.h"
#include "drawing/DrawingSvg.h"
#include "shared/PageDrawing.h"
#include "stringers/open/OpenStringer.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/TestShop.h"
#include "support/WriteFault.h"
#include "util/CText.h"
#include "util/TextFile.h"

#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtTest>

#include <stdexcept>
#include <cerrno>

namespace torvelix {

using test::TempDir;

class DrawingExportTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void svgIsWellFormedAndSizedToTheStringer();
    void pdfIsOnePageWithTheFiguresAndTheBoardToScale();
    void exportChoosesTheWriterByTheFileType();
    void everyPageOffersExportAndPrint();
    void exportFailureLeavesTheWindowRunningWithItsChanges();
    void anActionThatThrowsIsReportedAndTheWindowGoesOn();

private:
    TempDir m_dir;
    std::unique_ptr<PageSession> m_session;
    DrawingSheet m_sheet;
};

namespace {

// Twelve rises of 7.375 by 10.25 on a right-hand 2X12, 11.25 wide.
StairJob openJob()
{
    StairJob job;
    job.stringerType = 2;
    job.material = 0;
    job.fixture = 1;
    job.rises = 12;
    job.riseHeight = 7.375f;
    job.run = 10.25f;
    return job;
}

// Returns what the program printed, or an empty string if it could not start, took over 30 seconds
// or gave a non-zero exit code. Callers notice a failure by the text they miss.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

void DrawingExportTest::init()
{
    m_session = std::make_unique<PageSession>();
    test::FillTestShop(*m_session, m_dir.path());
    m_session->recorder.setFile(m_dir / "sdraw.tmp");
    const StairJob job = openJob();
    QVERIFY(GenerateOpenStringer(*m_session, job, {}));

    DrawingJob d;
    d.name = "STAIR 7";
    d.kind = "Open Stringer";
    d.stringerType = "RIGHT";
    d.topCut = "REG";
    d.bottomCut = "REG";
    d.materialName = "2X12";
    d.boardWidth = 11.25;
    d.boardThickness = 1.5;
    d.materialLength = m_session->writer.maxY;
    d.rises = job.rises;
    d.rise = job.riseHeight;
    d.run = job.run;
    d.shop = "North Shop";
    d.date = "2026-12-15";
    d.programFile = "stair7.tap";
    const RecordedPreview preview = ReadRecordedPreview(m_session->recorder);
    m_sheet = {};
    m_sheet.title = "STAIR 7 - Open Stringer";
    m_sheet.figures = JobFigures(d);
    m_sheet.stringers.push_back(BuildStringerDrawing(preview, 0, preview.records.size(), d));
}

void DrawingExportTest::svgIsWellFormedAndSizedToTheStringer()
{
    const StringerDrawing& drawing = m_sheet.stringers.front();
    QVERIFY(drawing.length > 100.0);
    QCOMPARE(drawing.width, 11.25);

    QXmlStreamReader xml(QString::fromStdString(RenderDrawingSvg(m_sheet)));
    QStringList texts;
    QString viewBox;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("svg"))
            viewBox = xml.attributes().value("viewBox").toString();
        if (xml.isStartElement() && xml.name() == QLatin1String("text"))
            texts << xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

    // The view box holds the board, its dimensions, table and legend, and little else:
    // a margin of a few text heights (a hundredth of the board) on each side.
    const QStringList box = viewBox.split(' ');
    QCOMPARE(box.size(), 4);
    const double width = box[2].toDouble();
    const double height = box[3].toDouble();
    QVERIFY2(width > drawing.length && width < drawing.length * 1.15, qPrintable(viewBox));
    QVERIFY2(height > drawing.width && height < drawing.width + 0.6 * drawing.length, qPrintable(viewBox));

    // The board is as long as the program needs, by hand: pitch sine 0.584044 and cosine
    // 0.811722 (7.375 on 10.25); the board measures 11.25 / 0.811722 = 13.8594 along a
    // riser; the bottom cut's point (0.25, 13.8594 - 7.375 - 0.5) lies 5.9844 * 0.584044 -
    // 0.25 * 0.811722 = 3.2922 along the board, put at 1; the top cut's point
    // (-13.8594 / 0.719512 - 0.2 / 0.584044, 13.8594) moved 11 steps by (-10.25, 7.375) is
    // (-132.3547, 94.9844), 162.9103 along: 1 + 162.9103 - 3.2922 = 160.618.
    QCOMPARE(QString::fromStdString(CFormat("%.3f", drawing.length)), QString("160.618"));
    for (const std::string& expected :
         {std::string("material length 160.618"), std::string("width 11.250"), std::string("rise 7.375"),
          std::string("run 10.250"), std::string("Pitch: 35.74 deg"), std::string("Total rise: 88.500"),
          std::string("Total run: 112.750"), std::string("Shop: North Shop"), std::string("ROUTE"),
          std::string("STAIR")})
        QVERIFY2(texts.contains(QString::fromStdString(expected)), expected.c_str());
}

void DrawingExportTest::pdfIsOnePageWithTheFiguresAndTheBoardToScale()
{
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    QVERIFY2(!pdfinfo.isEmpty() && !pdftotext.isEmpty() && !pdftoppm.isEmpty(),
             "poppler-utils (scripts/install-deps.sh) reads the PDF back");
    const QString file = QString::fromStdString((m_dir / "sheet.pdf").string());
    QCOMPARE(WriteDrawingPdf({m_sheet}, file.toStdString()), QString());

    const QString info = run(pdfinfo, {file});
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
    const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(info);
    QVERIFY(size.hasMatch());
    QVERIFY(size.captured(1).toDouble() > size.captured(2).toDouble()); // landscape

    const QString text = run(pdftotext, {"-layout", file, "-"});
    // The horizontal texts (pdftotext reads the turned dimension texts in pieces).
    for (const char* expected : {"STAIR 7 - Open Stringer", "Total rise", "88.500", "Total run", "112.750",
                                 "35.74 deg", "stair7.tap", "North Shop", "2026-12-15", "Program check"})
        QVERIFY2(text.contains(expected), expected);
    const QString lengthText = QString::fromStdString(CFormat("material length %.3f", m_sheet.stringers[0].length));
    QVERIFY2(text.contains(lengthText), qPrintable(text));
    const QRegularExpressionMatch scale = QRegularExpression("Scale\\s+1:(\\d+)").match(text);
    QVERIFY2(scale.hasMatch(), qPrintable(text));
    const int denominator = scale.captured(1).toInt();

    // Rendered at 150 dots an inch, the board's long edge is its length at the printed
    // scale: the widest row of black pixels spans it.
    const QString prefix = QString::fromStdString((m_dir / "page").string());
    run(pdftoppm, {"-r", "150", "-png", "-singlefile", file, prefix});
    QImage page(prefix + ".png");
    QVERIFY(!page.isNull());
    page = page.convertToFormat(QImage::Format_RGB32);
    int bestSpan = 0;
    int bestCount = 0;
    for (int y = 0; y < page.height(); ++y) {
        int first = -1, last = -1, count = 0;
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            if (qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90) {
                first = first < 0 ? x : first;
                last = x;
                ++count;
            }
        }
        if (count > bestCount) {
            bestCount = count;
            bestSpan = last - first + 1;
        }
    }
    const double expected = m_sheet.stringers[0].length / denominator * 150.0;
    QVERIFY2(std::abs(bestSpan - expected) <= 0.005 * expected,
             qPrintable(QString("board %1 px, expected %2 px at 1:%3").arg(bestSpan).arg(expected).arg(denominator)));
}

void DrawingExportTest::exportChoosesTheWriterByTheFileType()
{
    const std::vector<DrawingSheet> sheets{m_sheet};
    struct Case {
        const char* name;
        const char* start; // the file's first bytes
    } cases[] = {{"a.dxf", "999\ndxflib"}, {"a.svg", "<?xml"}, {"a.PDF", "%PDF"}};
    for (const Case& c : cases) {
        const QString path = QString::fromStdString((m_dir / c.name).string());
        QCOMPARE(ExportDrawingFile(sheets, path), QString());
        QVERIFY2(QString::fromStdString(m_dir.read(c.name)).startsWith(c.start), c.name);
    }
    // An unknown type gives an error text and leaves no file behind. An empty list of sheets is
    // refused even with a known type.
    QVERIFY(!ExportDrawingFile(sheets, QString::fromStdString((m_dir / "a.txt").string())).isEmpty());
    QVERIFY(!std::filesystem::exists(m_dir / "a.txt"));
    QVERIFY(!ExportDrawingFile({}, QString::fromStdString((m_dir / "b.svg").string())).isEmpty());
}

void DrawingExportTest::everyPageOffersExportAndPrint()
{
    WindowCalls windowCalls;
    CMainSheet sheet(*m_session, windowCalls);
    QCOMPARE(sheet.pages()->count(), 5);
    for (int i = 0; i < sheet.pages()->count(); ++i) {
        QWidget* page = sheet.pages()->widget(i);
        auto* exportButton = page->findChild<QPushButton*>("exportDrawingButton");
        auto* printButton = page->findChild<QPushButton*>("printDrawingButton");
        QVERIFY2(exportButton && printButton, qPrintable(sheet.pages()->tabText(i)));
        QCOMPARE(exportButton->text(), QString("Export Drawing…"));
        QCOMPARE(printButton->text(), QString("Print…"));
    }
}

// A drawing exported onto a full disk, or refused by the file system, in each type: the
// message names the file and why, no file is left, and the window stays with the rise
// the operator typed. (The file dialog itself lets no FIFO or device be chosen; the
// writers refuse them too, as the core's tests show.)
void DrawingExportTest::exportFailureLeavesTheWindowRunningWithItsChanges()
{
    const struct {
        std::filesystem::path file;
        int error;
        const char* reason;
    } cases[] = {
        {m_dir / "full.pdf", ENOSPC, "No space left on device"},
        {m_dir / "refused.dxf", EACCES, "Permission denied"},
        {m_dir / "full.svg", ENOSPC, "No space left on device"},
    };
    WindowCalls windowCalls;
    CMainSheet sheet(*m_session, windowCalls);
    sheet.show();
    sheet.pages()->setCurrentIndex(1); // Open
    QWidget* page = sheet.pages()->currentWidget();
    auto* rise = test::child<QLineEdit>(page, "riseHeight");
    rise->selectAll();
    QTest::keyClicks(rise, "7.125");
    for (const auto& c : cases) {
        QString said;
        test::ModalScript script([&](QWidget* modal) {
            if (test::chooseFile(modal, c.file))
                return;
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return;
            if (QAbstractButton* replace = box->button(QMessageBox::Yes)) {
                replace->click(); // "already exists. Do you want to replace it?"
                return;
            }
            said = box->text() + "\n" + box->informativeText();
            box->accept();
        });
        SetWriteFaultForTesting([](const std::filesystem::path&) { return true; }, c.error);
        QTest::mouseClick(test::child<QPushButton>(page, "exportDrawingButton"), Qt::LeftButton);
        SetWriteFaultForTesting({});
        QTRY_VERIFY(!said.isEmpty());
        QCOMPARE(said, QString::fromStdString("The drawing was not written.\n" + c.file.string() + ": " + c.reason));
        QVERIFY(sheet.isVisible());
        QCOMPARE(rise->text(), QString("7.125"));
    }
    for (const auto& c : cases)
        QVERIFY(!std::filesystem::exists(c.file));
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(m_dir.path()))
        QVERIFY2(!IsTemporaryFileName(entry.path().filename().string()), entry.path().c_str());
}

// Any action that fails with an exception is stopped, said, and the window goes on.
void DrawingExportTest::anActionThatThrowsIsReportedAndTheWindowGoesOn()
{
    QVERIFY(dynamic_cast<GuardedApplication*>(QCoreApplication::instance()));
    WindowCalls windowCalls;
    CMainSheet sheet(*m_session, windowCalls);
    sheet.show();
    QPushButton failing("Fail", &sheet);
    QObject::connect(&failing, &QPushButton::clicked, [] { throw std::runtime_error("out of memory"); });
    failing.show();
    QString said;
    test::ModalScript script([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            said = box->text();
            box->accept();
        }
    });
    QTest::mouseClick(&failing, Qt::LeftButton);
    QTRY_VERIFY(!said.isEmpty());
    QCOMPARE(said, QString("That could not be done: out of memory.\nThe window goes on with every change kept."));
    QVERIFY(sheet.isVisible());
}

} // namespace torvelix

// The application object of the program itself, which stops a failing action.
int main(int argc, char** argv)
{
    torvelix::GuardedApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    torvelix::DrawingExportTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "DrawingExportTest.moc"
