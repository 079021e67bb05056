/*
 * Draws a fixed two-step section as a guide and runs the dialog that edits the values it names.
 * For the picture, sketchSection computes the points in its own units, SketchPainter turns them
 * into pixels, and CBoxSectionPicture::draw paints the board, then the housings, then the
 * dimensions over both. The dialog's values live in the controller: a handler copies the widgets
 * into it with readFields, calls it, and shows the outcome with showFields. While showFields runs,
 * m_showing stops the cut type's handler from taking the refill for a choice by the user.
 */
#include "CBoxConfigDlg.h"
#include "shared/PageSession.h"

#include "ConfigDialogButtons.h"
#include "UnitField.h"
#include "util/ProgramNumbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace torvelix {

namespace {

// ------------------------------------------------------------------------ the picture

// The sketch's own frame: 460 by 360 units, y up. Its proportions are chosen to be
// readable, not taken from the settings.
constexpr double kSketchWidth = 460.0;
constexpr double kSketchHeight = 360.0;

// The points of one step in sketch units. The housing outline does not follow their numbers: it
// runs p0, p1, round the nose up to p3, then p4, p7, p6, p5 and back to p0.
struct SketchStep {
    QPointF p0;     // riser face at the lower edge
    QPointF p1;     // riser face at the underside of the tread
    QPointF nose;   // centre of the nose
    QPointF p3;     // upper face of the tread above the nose centre
    QPointF p4;     // upper face of the tread at the lower edge
    QPointF p5;     // riser wedge line at the lower edge
    QPointF p6;     // back of the riser housing at the bottom of the tread gap
    QPointF p7;     // tread wedge line at the lower edge
    QPointF origin; // step origin, on the lower edge
    double noseFront = 0.0;
    double treadTop = 0.0;
    double reliefTop = 0.0; // the upper edge above the nose front
};

// The lines and sizes both steps share. The two edges are parallel, and widthUp is measured
// upright, so the board's width square to its edge is smaller: 140 upright at a slope of 0.7 is
// about 115.
struct Sketch {
    double slope = 0.0; // rise over run
    double lowerAt0 = 0.0; // the lower edge's height at x = 0
    double widthUp = 0.0;  // the board's height measured upright
    double treadThickness = 0.0, noseOverhang = 0.0, riserThickness = 0.0, riserGap = 0.0;
    double treadGap = 0.0, wedgeSlope = 0.0;
    SketchStep steps[2];

    double lower(double x) const { return lowerAt0 + slope * x; }
    double upper(double x) const { return lower(x) + widthUp; }
    // Where the line through p with slope m (dy/dx) meets the lower edge.
    QPointF lowerMeets(QPointF p, double m) const
    {
        // Equating the two lines gives this x. The slope m must differ from the edge's own, or the
        // divisor is zero; the callers pass 0 or a negative m against 0.7. For the first step's
        // p3, (140, 170) with m = 0, x is 207 / 0.7, about 295.7.
        const double x = (p.y() - m * p.x() - lowerAt0) / (slope - m);
        return {x, lower(x)};
    }
};

// Two housed steps, every point computed here once.
Sketch sketchSection()
{
    Sketch s;
    const double run = 100.0, rise = 70.0, relief = 24.0, offset = 34.0;
    s.slope = rise / run;
    s.treadThickness = 20.0;
    s.noseOverhang = 20.0;
    s.riserThickness = 18.0;
    s.riserGap = 9.0;
    s.treadGap = 7.0;
    s.wedgeSlope = std::tan(12.0 * kHalfTurn / 180.0);
    s.widthUp = 140.0;
    // With these numbers lowerAt0 is 170 + 24 - 0.7 * 130 - 140 = -37. The upper edge over the
    // first nose front, x = 130, is then at 194, the tread top plus the relief of 24.
    const double firstFace = 150.0, firstTread = 170.0;
    // The upper edge passes the relief above the first nose.
    s.lowerAt0 = firstTread + relief - s.slope * (firstFace - s.noseOverhang) - s.widthUp;
    // The second step is moved by one run and one rise, which is along the slope, so it gets the
    // same relief and the same housing shape. Its face is at 250, its tread top at 240 and the
    // upper edge over its nose at 264.
    for (int k = 0; k < 2; ++k) {
        SketchStep& st = s.steps[k];
        const double face = firstFace + run * k;
        st.treadTop = firstTread + rise * k;
        st.noseFront = face - s.noseOverhang;
        st.reliefTop = s.upper(st.noseFront);
        const double half = s.treadThickness / 2.0;
        st.p0 = {face, s.lower(face)};
        st.p1 = {face, st.treadTop - s.treadThickness};
        // Half a thickness behind the front and below the top, so an arc of that radius touches
        // the front, the top and the underside of the tread.
        st.nose = {st.noseFront + half, st.treadTop - half};
        st.p3 = {st.nose.x(), st.treadTop};
        st.p4 = s.lowerMeets(st.p3, 0.0);
        // Both wedge lines start here. For the first step it is (150 + 18 + 9, 170 - 20 - 7) =
        // (177, 143).
        st.p6 = {face + s.riserThickness + s.riserGap, st.treadTop - s.treadThickness - s.treadGap};
        // The tread wedge line falls away from the level by the wedge angle, the riser's from the
        // upright, hence the slopes -w and -1/w. In the first step they meet the lower edge near
        // (238.5, 129.9) and (187.4, 94.2).
        st.p7 = s.lowerMeets(st.p6, -s.wedgeSlope);
        // The riser wedge line leans back by the wedge angle as it goes down.
        st.p5 = s.lowerMeets(st.p6, -1.0 / s.wedgeSlope);
        st.origin = {face - offset, s.lower(face - offset)};
    }
    return s;
}

// Maps sketch units to pixels and draws the dimension marks. It keeps a reference to the painter,
// which must outlive it, and uses whatever pen and font are set at the time of each call.
class SketchPainter {
public:
    SketchPainter(QPainter& painter, const QRectF& area)
        : m_painter(painter)
    {
        // The smaller ratio lets the whole frame fit without distortion, and the spare length is
        // split between the two sides. An area of 452 by 352 gives a scale of 0.978 from its
        // height and about 1.1 spare pixels at the left and right.
        m_scale = std::min(area.width() / kSketchWidth, area.height() / kSketchHeight);
        m_left = area.left() + (area.width() - kSketchWidth * m_scale) / 2.0;
        m_top = area.top() + (area.height() - kSketchHeight * m_scale) / 2.0;
    }
    QPointF at(QPointF p) const { return at(p.x(), p.y()); }
    QPointF at(double x, double y) const
    {
        // The sketch's y grows upwards and the painter's downwards, so y is taken from the frame's
        // height.
        return {m_left + x * m_scale, m_top + (kSketchHeight - y) * m_scale};
    }
    QPolygonF polygon(std::initializer_list<QPointF> points) const
    {
        QPolygonF shape;
        for (QPointF p : points)
            shape << at(p);
        return shape;
    }
    // A measured distance from a to b with arrow heads and its name beside it.
    void dimension(QPointF a, QPointF b, const QString& name, Qt::Alignment side)
    {
        // The ends are converted first and the rest is worked out in pixels, so arrow heads and
        // label distances keep their size at every scale.
        const QPointF sa = at(a), sb = at(b);
        m_painter.drawLine(sa, sb);
        arrowHead(sb, sa);
        arrowHead(sa, sb);
        const QPointF middle = (sa + sb) / 2.0;
        const QSizeF size = textSize(name);
        QRectF box(QPointF(0, 0), size);
        // The side says where the name stands relative to the middle of the line; a value without
        // left, right or top puts it below.
        if (side & Qt::AlignLeft)
            box.moveCenter(middle + QPointF(-4 - size.width() / 2.0, 0));
        else if (side & Qt::AlignRight)
            box.moveCenter(middle + QPointF(4 + size.width() / 2.0, 0));
        else if (side & Qt::AlignTop)
            box.moveCenter(middle + QPointF(0, -2 - size.height() / 2.0));
        else
            box.moveCenter(middle + QPointF(0, 2 + size.height() / 2.0));
        label(box, name);
    }
    // A name on a light ground, so that it reads over the board and the housings.
    void label(const QRectF& box, const QString& name)
    {
        m_painter.fillRect(box, QColor(255, 255, 255, 215));
        m_painter.drawText(box, Qt::AlignCenter, name);
    }
    QSizeF textSize(const QString& name) const
    {
        const QFontMetricsF metrics(m_painter.font());
        return {metrics.horizontalAdvance(name) + 6.0, metrics.height() + 2.0};
    }
    double scale() const { return m_scale; }

private:
    void arrowHead(QPointF from, QPointF tip)
    {
        const QPointF d = tip - from;
        const double length = std::hypot(d.x(), d.y());
        // Two ends on the same point give no direction, and the division below would be by zero.
        if (length < 1e-6)
            return;
        const QPointF u = d / length;
        const QPointF n(-u.y(), u.x());
        const double size = 5.0;
        // Each stroke goes 5 pixels back from the tip and 2 pixels to one side.
        m_painter.drawLine(tip, tip - u * size + n * (size / 2.5));
        m_painter.drawLine(tip, tip - u * size - n * (size / 2.5));
    }

    QPainter& m_painter;
    double m_scale = 1.0;
    double m_left = 0.0;
    double m_top = 0.0;
};

} // namespace

CBoxSectionPicture::CBoxSectionPicture(QWidget* parent)
    : SketchPicture("boxSectionPicture", {440, 344}, {460, 360}, parent)
{
}

void CBoxSectionPicture::draw(QPainter& painter)
{
    const Sketch s = sketchSection();
    SketchPainter sketch(painter, QRectF(rect()).adjusted(4, 4, -4, -4));
    // Because y is flipped, (0, height) is the top left corner and (width, 0) the bottom right.
    // The clip cuts off the board's ends, which run 100 units past the frame.
    painter.setClipRect(QRectF(sketch.at(0, kSketchHeight), sketch.at(kSketchWidth, 0)));

    // The stringer board, running on beyond the picture at both ends.
    const double from = -100.0, to = kSketchWidth + 100.0;
    QPainterPath board;
    board.addPolygon(sketch.polygon({{from, s.lower(from)}, {to, s.lower(to)}, {to, s.upper(to)},
                                     {from, s.upper(from)}}));
    board.closeSubpath();
    painter.setPen(QPen(QColor(120, 90, 50), 1.5));
    painter.setBrush(QColor(226, 196, 150));
    painter.drawPath(board);

    // The housings, each running on to the lower edge; the tread and riser set in them
    // leave the wedge gaps open.
    for (const SketchStep& st : s.steps) {
        QPainterPath housing;
        housing.moveTo(sketch.at(st.p0));
        housing.lineTo(sketch.at(st.p1));
        housing.lineTo(sketch.at(st.nose.x(), st.p1.y()));
        const double r = s.treadThickness / 2.0;
        for (int i = 1; i <= 16; ++i) {
            // The angle goes from -90 degrees at the underside through -180 at the nose front (i =
            // 8) to -270 at the top, so the last point is p3 and the outline can go straight on to
            // p4.
            const double a = -kQuarterTurn - kHalfTurn * i / 16.0; // round the front, bottom to top
            housing.lineTo(sketch.at(st.nose.x() + r * std::cos(a), st.nose.y() + r * std::sin(a)));
        }
        housing.lineTo(sketch.at(st.p4));
        housing.lineTo(sketch.at(st.p7));
        housing.lineTo(sketch.at(st.p6));
        housing.lineTo(sketch.at(st.p5));
        housing.closeSubpath();
        painter.setPen(QPen(Qt::black, 1.0));
        // The dark fill is what stays visible as the wedge gaps once the tread and riser are
        // painted over it.
        painter.setBrush(QColor(70, 70, 70));
        painter.drawPath(housing);

        // The housing's clip must end with this step, or the next housing and the dimensions would
        // be cut to it; restore brings back the frame's clip.
        painter.save();
        painter.setClipPath(housing, Qt::IntersectClip);
        painter.setPen(QPen(QColor(60, 60, 60), 1.0, Qt::DashLine));
        painter.setBrush(QColor(245, 235, 215));
        QPainterPath tread;
        // The rectangle is rounded at both ends, but 400 units put the far end well outside the
        // housing, so only the nose shows round.
        tread.addRoundedRect(QRectF(sketch.at(st.noseFront, st.treadTop),
                                    sketch.at(st.noseFront + 400.0, st.treadTop - s.treadThickness)),
                             r * sketch.scale(), r * sketch.scale());
        painter.drawPath(tread);
        // The riser reaches 40 units below p0, past the sloping lower edge; the clip trims it
        // there.
        painter.drawRect(QRectF(sketch.at(st.p1.x(), st.p1.y()),
                                sketch.at(st.p1.x() + s.riserThickness, st.p0.y() - 40.0)));
        painter.restore();
    }

    painter.setPen(QPen(QColor(20, 40, 140), 1.0));
    painter.setBrush(Qt::NoBrush);
    QFont font = painter.font();
    // Set before the first dimension, because textSize measures with the painter's current font.
    font.setPointSizeF(std::max(6.0, 7.5 * sketch.scale())); // the names grow with the sketch
    painter.setFont(font);
    const SketchStep& low = s.steps[0];
    const SketchStep& high = s.steps[1];

    // Upper edge down to the nose, and the tread's thickness below it.
    const double markX = high.noseFront - 8.0;
    sketch.dimension({markX, high.reliefTop}, {markX, high.treadTop}, "Relief", Qt::AlignLeft);
    sketch.dimension({markX, high.treadTop}, {markX, high.treadTop - s.treadThickness}, "Tread Thickness",
                     Qt::AlignLeft);
    // Riser face to the front of the nose.
    sketch.dimension({low.noseFront, low.treadTop + 8.0}, {low.p1.x(), low.treadTop + 8.0}, "Nose Overhang",
                     Qt::AlignTop);
    // The step origin on the lower edge, and the riser face behind it.
    const double offsetY = low.origin.y() - 16.0;
    painter.drawEllipse(sketch.at(low.origin), 2.5, 2.5);
    painter.drawLine(sketch.at(low.p0), sketch.at(low.p0.x(), offsetY - 4.0));
    sketch.dimension({low.origin.x(), offsetY}, {low.p0.x(), offsetY}, "Offset", Qt::AlignBottom);
    // The riser and the gap behind it.
    const double riserY = high.p1.y() - 22.0;
    sketch.dimension({high.p1.x(), riserY}, {high.p1.x() + s.riserThickness, riserY}, "Riser Thickness",
                     Qt::AlignLeft);
    sketch.dimension({high.p1.x() + s.riserThickness, riserY - 12.0}, {high.p6.x(), riserY - 12.0}, "Riser Gap",
                     Qt::AlignRight);
    // The gap under the tread behind the riser.
    sketch.dimension({high.p6.x() + 6.0, high.p6.y()}, {high.p6.x() + 6.0, high.p1.y()}, "Tread Gap",
                     Qt::AlignRight);
    // The riser wedge line leans back from the upright by the wedge angle.
    painter.setPen(QPen(QColor(20, 40, 140), 1.0, Qt::DashLine));
    painter.drawLine(sketch.at(low.p6), sketch.at(low.p6.x(), low.p5.y()));
    painter.setPen(QPen(QColor(20, 40, 140), 1.0));
    // The radius is in pixels: 0.8 of the upright's drawn length, so the arc crosses both the
    // upright and the wedge line.
    const double arcRadius = (low.p6.y() - low.p5.y()) * 0.8 * sketch.scale();
    const double lean = std::atan(s.wedgeSlope) * 180.0 / kHalfTurn;
    const QPointF centre = sketch.at(low.p6);
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. The start is
    // straight down, and the 12 degree span turns towards the riser wedge line on the right.
    painter.drawArc(QRectF(centre.x() - arcRadius, centre.y() - arcRadius, 2 * arcRadius, 2 * arcRadius),
                    static_cast<int>(-90.0 * 16), static_cast<int>(lean * 16));
    const QSizeF size = sketch.textSize("Wedge Angle");
    sketch.label(QRectF(QPointF(centre.x() + arcRadius * 0.35, centre.y() + arcRadius + 2), size), "Wedge Angle");
}

// ------------------------------------------------------------------------- the dialog

CBoxConfigDlg::CBoxConfigDlg(PageSession& session, Operator& op, QWidget* parent)
    : QDialog(parent)
    , m_controller(std::make_unique<BoxConfigController>(session, op))
    , m_drill(new QComboBox(this))
    , m_cutType(new QComboBox(this))
    , m_shortRise(new QCheckBox("Use Short Rise Correction", this))
    , m_shortRiseLimitLabel(new QLabel("Add Correction to Rise Heights Less Than:", this))
    , m_shortRiseAmountLabel(new QLabel("Amount to Add to Relief:", this))
{
    setObjectName("boxConfigDialog");
    setWindowTitle("Box Configuration");
    m_drill->setObjectName("drill");
    // Typed drill texts are allowed, but Enter does not add them to the list; the text travels in
    // drillText.
    m_drill->setEditable(true);
    m_drill->setInsertPolicy(QComboBox::NoInsert);
    // The three names only: a typed name would choose no generator.
    m_cutType->setObjectName("cutType");
    m_shortRise->setObjectName("useShortRiseCorrection");

    auto* boxGroup = new QGroupBox("Box Stringers", this);
    auto* boxForm = new QFormLayout(boxGroup);
    boxForm->addRow("Tread Thickness:", WithUnit(addEdit(BoxField::TreadThickness, "treadThickness"), "in"));
    boxForm->addRow("Tread Gap:", WithUnit(addEdit(BoxField::TreadGap, "treadGap"), "in"));
    boxForm->addRow("Riser Gap:", WithUnit(addEdit(BoxField::RiserGap, "riserGap"), "in"));
    boxForm->addRow("Solid Riser Thickness:", WithUnit(addEdit(BoxField::SolidRiserThickness, "solidRiserThickness"), "in"));
    boxForm->addRow("Ply Riser Thickness:", WithUnit(addEdit(BoxField::PlyRiserThickness, "plyRiserThickness"), "in"));
    boxForm->addRow("Relief:", WithUnit(addEdit(BoxField::Relief, "relief"), "in"));
    boxForm->addRow("Offset:", WithUnit(addEdit(BoxField::Offset, "offset"), "in"));
    boxForm->addRow("Nose Overhang:", WithUnit(addEdit(BoxField::NoseOverhang, "noseOverhang"), "in"));
    boxForm->addRow("Wedge Angle:", WithUnit(addEdit(BoxField::WedgeAngle, "wedgeAngle"), "\u00b0"));
    boxForm->addRow("Drill Depth:", WithUnit(addEdit(BoxField::DrillDepth, "drillDepth"), "in"));
    boxForm->addRow("Drill:", m_drill);
    boxForm->addRow("Cut Type:", m_cutType);

    auto* bitsGroup = new QGroupBox("Bits", this);
    auto* bits = new QGridLayout(bitsGroup);
    bits->addWidget(new QLabel("Diameter (in)", bitsGroup), 0, 1);
    bits->addWidget(new QLabel("Angle (\u00b0)", bitsGroup), 0, 2);
    bits->addWidget(new QLabel("Tool Number", bitsGroup), 0, 3);
    bits->addWidget(new QLabel("Box Route:", bitsGroup), 1, 0);
    bits->addWidget(addEdit(BoxField::RouteDiameter, "routeDiameter"), 1, 1);
    bits->addWidget(addEdit(BoxField::RouteAngle, "routeAngle"), 1, 2);
    bits->addWidget(addEdit(BoxField::RouteTool, "routeTool"), 1, 3);
    bits->addWidget(new QLabel("Cut Off:", bitsGroup), 2, 0);
    bits->addWidget(addEdit(BoxField::CutoffDiameter, "cutoffDiameter"), 2, 1);
    // The cut off bit has no angle field, so column 2 stays empty in this row.
    bits->addWidget(addEdit(BoxField::CutoffTool, "cutoffTool"), 2, 3);

    auto* shortGroup = new QGroupBox("Short Rise Relief Correction", this);
    auto* shortGrid = new QGridLayout(shortGroup);
    shortGrid->addWidget(m_shortRise, 0, 0, 1, 2);
    shortGrid->addWidget(m_shortRiseLimitLabel, 1, 0);
    shortGrid->addWidget(WithUnit(addEdit(BoxField::ShortRiseLimit, "shortRiseLimit"), "in"), 1, 1);
    shortGrid->addWidget(m_shortRiseAmountLabel, 2, 0);
    shortGrid->addWidget(WithUnit(addEdit(BoxField::ShortRiseAmount, "shortRiseAmount"), "in"), 2, 1);

    const FileButtons files = MakeFileButtons(this);
    const OkCancelButtons okCancel = MakeOkCancelButtons(this);
    // Push buttons in a QDialog are auto-default, and one of these holding the focus would take
    // Enter for itself.
    for (QPushButton* button : {files.load, files.save, okCancel.cancel})
        button->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(boxGroup);
    left->addWidget(bitsGroup);
    auto* right = new QVBoxLayout;
    right->addWidget(new CBoxSectionPicture(this), 1);
    right->addWidget(shortGroup);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(DialogButtonRow({files.load, files.save}, okCancel));

    // The controller's values are shown again even when it refuses, and the focus is set last, on
    // the field as it then stands.
    connect(okCancel.ok, &QPushButton::clicked, this, [this] {
        readFields();
        const bool accepted = m_controller->ok();
        showFields();
        if (accepted)
            accept();
        else
            focusRefused();
    });
    // readFields has already stored the new index when cutTypeChanged is called, so the controller
    // cannot learn the earlier choice from its cutType.
    connect(m_cutType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_showing)
            return;
        readFields();
        const bool accepted = m_controller->cutTypeChanged(index);
        showFields();
        if (!accepted)
            focusRefused();
    });
    // clicked comes only from the user, not from setChecked in showFields, so this handler needs
    // no m_showing test.
    connect(m_shortRise, &QCheckBox::clicked, this, [this](bool checked) {
        readFields();
        m_controller->setShortRise(checked);
        showFields();
    });
    ConnectFileButtons(this, files, *m_controller, [this] { readFields(); }, [this] { showFields(); });

    // The controller must have loaded its values before the first showFields.
    m_controller->open();
    showFields();
}

CBoxConfigDlg::~CBoxConfigDlg() = default;

// Entering the edit in m_edits is what ties it to its field: showFields, readFields and
// focusRefused find it there.
QLineEdit* CBoxConfigDlg::addEdit(BoxField field, const char* objectName)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    m_edits[field] = edit;
    return edit;
}

void CBoxConfigDlg::showFields()
{
    m_showing = true;
    for (const auto& [field, edit] : m_edits)
        edit->setText(QString::fromStdString(m_controller->text(field)));
    // Adding to an empty combo box selects its first item and overwrites the edit text, so the
    // drill's own text is set after the list is filled.
    m_drill->clear();
    for (const std::string& item : m_controller->drillItems)
        m_drill->addItem(QString::fromStdString(item));
    m_drill->setEditText(QString::fromStdString(m_controller->drillText));
    // Refilled only when the number of names differs, as on the first call, when the box is still
    // empty.
    if (m_cutType->count() != static_cast<int>(m_controller->cutTypeItems.size())) {
        m_cutType->clear();
        for (const std::string& item : m_controller->cutTypeItems)
            m_cutType->addItem(QString::fromStdString(item));
    }
    m_cutType->setCurrentIndex(m_controller->cutType);
    m_shortRise->setChecked(m_controller->useShortRise);
    const bool shown = m_controller->useShortRise;
    m_shortRiseLimitLabel->setVisible(shown);
    m_shortRiseAmountLabel->setVisible(shown);
    // This hides the edit's parent, so both edits must stay wrapped by WithUnit; placed straight
    // in the grid, their parent would be the whole group with its check box.
    m_edits[BoxField::ShortRiseLimit]->parentWidget()->setVisible(shown); // with its unit
    m_edits[BoxField::ShortRiseAmount]->parentWidget()->setVisible(shown);
    m_showing = false;
}

// Copies texts unchecked; judging them is left to the controller. The short rise check box is not
// read here, since its click handler passes it on.
void CBoxConfigDlg::readFields()
{
    for (const auto& [field, edit] : m_edits)
        m_controller->text(field) = edit->text().toStdString();
    m_controller->drillText = m_drill->currentText().toStdString();
    m_controller->cutType = m_cutType->currentIndex();
}

void CBoxConfigDlg::focusRefused()
{
    // The field named must have been made by addEdit, because the map would otherwise supply a
    // null pointer.
    if (m_controller->focused)
        m_edits[*m_controller->focused]->setFocus();
}

} // namespace torvelix
