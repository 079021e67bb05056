/*
 * Builds the setup form and keeps its widgets in step with a SetupDialogController, which holds
 * the field states and takes the decisions. The constructor creates the controls through addField
 * and addCheck, which also enter them in maps keyed by field or check id; those maps drive the
 * copying in both directions. The controls must therefore exist before the signals are connected,
 * and the controller must be opened before the first pushFields. From then on a handled event goes
 * through handle(): widgets to controller, one controller call, controller back to widgets, then
 * the focus. OK closes the dialog only if the controller reports success, while Cancel bypasses
 * the controller.
 */
#include "CSetupDlg.h"

#include "FieldWidget.h"
#include "PlainButton.h"
#include "ComboItems.h"
#include "QtOperator.h"
#include "shared/PageSession.h"
#include "CVacuumZoneDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace torvelix {

namespace {

// Object names for tests: "materialWidth", "tableWidth", ...
const char* objectNameOf(SetupField id)
{
    // The result is also the stem for the caption and unit names: HomeX gives "homeX",
    // "homeXLabel" and "homeXUnit". With no default case, a compiler that warns about unhandled
    // enumerators can point out a new SetupField that lacks a name.
    switch (id) {
    case SetupField::MaterialName: return "materialName";
    case SetupField::MaterialWidth: return "materialWidth";
    case SetupField::MaterialThickness: return "materialThickness";
    case SetupField::FinishedThickness: return "finishedThickness";
    case SetupField::Skin: return "skin";
    case SetupField::Clearance: return "clearance";
    case SetupField::RoutingFeed: return "routingFeed";
    case SetupField::NoseFeed: return "noseFeed";
    case SetupField::CutoffFeed: return "cutoffFeed";
    case SetupField::MitreFeed: return "mitreFeed";
    case SetupField::VerticalFeed: return "verticalFeed";
    case SetupField::CutoffPasses: return "cutoffPasses";
    case SetupField::MitrePasses: return "mitrePasses";
    case SetupField::OffsetPasses: return "offsetPasses";
    case SetupField::DrillPecks: return "drillPecks";
    case SetupField::Drill: return "drill";
    case SetupField::FixtureName: return "fixtureName";
    case SetupField::FixtureX: return "fixtureX";
    case SetupField::FixtureY: return "fixtureY";
    case SetupField::FixtureZ: return "fixtureZ";
    case SetupField::FixtureW: return "fixtureW";
    case SetupField::FixtureU: return "fixtureU";
    case SetupField::LeftSpindle: return "leftSpindle";
    case SetupField::RightSpindle: return "rightSpindle";
    case SetupField::PinFirst: return "pinFirst";
    case SetupField::PinSecond: return "pinSecond";
    case SetupField::PinSpacing: return "pinSpacing";
    case SetupField::SafeDistance: return "safeDistance";
    case SetupField::TableXStart: return "tableXStart";
    case SetupField::TableYStart: return "tableYStart";
    case SetupField::TableWidth: return "tableWidth";
    case SetupField::TableHeight: return "tableHeight";
    case SetupField::TableBorder: return "tableBorder";
    case SetupField::HomeX: return "homeX";
    case SetupField::HomeU: return "homeU";
    case SetupField::EndX: return "endX";
    case SetupField::EndY: return "endY";
    case SetupField::EndU: return "endU";
    case SetupField::StartCommand: return "startCommand";
    case SetupField::EndCommand: return "endCommand";
    case SetupField::AutorunPath: return "autorunPath";
    case SetupField::InstallPath: return "installPath";
    case SetupField::ControllerPath: return "controllerPath";
    case SetupField::Password: return "password";
    case SetupField::PasswordStatus: return "passwordStatus";
    case SetupField::MachineType: return "machineType";
    }
    // Reached only by an id without a case above; two such fields would share this name and could
    // not be told apart by it.
    return "field";
}

// The unit a field is given in, shown beside it; nothing for names, counts and lists.
const char* unitOf(SetupField id)
{
    switch (id) {
    case SetupField::MaterialWidth:
    case SetupField::MaterialThickness:
    case SetupField::FinishedThickness:
    case SetupField::Skin:
    case SetupField::Clearance:
    case SetupField::FixtureX:
    case SetupField::FixtureY:
    case SetupField::FixtureZ:
    case SetupField::FixtureW:
    case SetupField::FixtureU:
    case SetupField::PinFirst:
    case SetupField::PinSecond:
    case SetupField::PinSpacing:
    case SetupField::SafeDistance:
    case SetupField::TableXStart:
    case SetupField::TableYStart:
    case SetupField::TableWidth:
    case SetupField::TableHeight:
    case SetupField::TableBorder:
    case SetupField::HomeX:
    case SetupField::HomeU:
    case SetupField::EndX:
    case SetupField::EndY:
    case SetupField::EndU:
        return "in";
    case SetupField::RoutingFeed:
    case SetupField::NoseFeed:
    case SetupField::CutoffFeed:
    case SetupField::MitreFeed:
    case SetupField::VerticalFeed:
        return "in/min";
    default:
        // A null result makes addField leave out the unit label and the m_units entry. A new
        // length or feed field has to be listed above, or it appears without a unit.
        return nullptr;
    }
}

// A titled group with a grid of labelled controls.
QGridLayout* group(const char* title, QWidget* parent, QLayout* into, const char* name)
{
    // The grid is installed on the box, so its parentWidget() is the box. The constructor uses
    // that to get the box back, and addField uses it to choose the owner of new controls.
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    into->addWidget(box);
    return new QGridLayout(box);
}

} // namespace

// The controller is given a reference to *m_operator, so the operator must be built first and
// outlive it. Members are built in the order the class declares them, whatever the order written
// here, and destroyed in reverse.
CSetupDlg::CSetupDlg(PageSession& session, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_operator(std::make_unique<QtOperator>(session, this, nullptr))
    , m_controller(std::make_unique<SetupDialogController>(session, *m_operator))
{
    setObjectName("setupDialog");
    setWindowTitle("Setup");
    using F = SetupField;

    // ---- Material
    auto* materialColumn = new QVBoxLayout;
    QGridLayout* material = group("Material", this, materialColumn, "materialGroup");
    QWidget* materialBox = material->parentWidget();
    // Here row becomes the first free row after the six fields, 6. Feedrates then takes row 6,
    // Passes row 7, the two drill fields rows 8 and 9, and the Add and Delete buttons share row
    // 10.
    int row = addFields(material, 0,
                        {{F::MaterialName, "Name:", Kind::EditableList},
                         {F::MaterialWidth, "Width:", Kind::Edit},
                         {F::MaterialThickness, "Thickness:", Kind::Edit},
                         {F::FinishedThickness, "Finished Thickness:", Kind::Edit},
                         {F::Skin, "Skin:", Kind::Edit},
                         {F::Clearance, "Clearance:", Kind::Edit}});
    auto* feeds = new QGroupBox("Feedrates", materialBox);
    feeds->setObjectName("feedratesGroup");
    // Installed on the inner box at once, so that addField makes these controls children of that
    // box and not of the dialog.
    auto* feedGrid = new QGridLayout(feeds);
    addFields(feedGrid, 0,
              {{F::RoutingFeed, "Routing:", Kind::Edit},
               {F::NoseFeed, "Nose:", Kind::Edit},
               {F::CutoffFeed, "Cutoff:", Kind::Edit},
               {F::MitreFeed, "Miter:", Kind::Edit},
               {F::VerticalFeed, "Vertical Axes:", Kind::Edit}});
    // Spans the three columns addField fills: caption, control and unit.
    material->addWidget(feeds, row++, 0, 1, 3);
    auto* passes = new QGroupBox("Passes", materialBox);
    passes->setObjectName("passesGroup");
    auto* passGrid = new QGridLayout(passes);
    addFields(passGrid, 0,
              {{F::CutoffPasses, "Cutoff:", Kind::Edit},
               {F::MitrePasses, "Miter:", Kind::Edit},
               {F::OffsetPasses, "Offset:", Kind::Edit}});
    material->addWidget(passes, row++, 0, 1, 3);
    row = addFields(material, row, {{F::DrillPecks, "Drill Pecks:", Kind::Edit}, {F::Drill, "Drill:", Kind::List}});
    auto* addMat = PlainButton("Add Mat", "addMaterialButton", materialBox);
    auto* deleteMat = PlainButton("Delete Mat", "deleteMaterialButton", materialBox);
    material->addWidget(addMat, row, 0);
    material->addWidget(deleteMat, row++, 1);
    materialColumn->addStretch();

    // ---- Fixture and pins
    auto* fixtureColumn = new QVBoxLayout;
    QGridLayout* fixture = group("Fixture", this, fixtureColumn, "fixtureGroup");
    QWidget* fixtureBox = fixture->parentWidget();
    // Counting starts again for this grid: fields in rows 0 to 5, the spindle box in row 6, the
    // two buttons in row 7.
    row = addFields(fixture, 0,
                    {{F::FixtureName, "Positions:", Kind::EditableList},
                     {F::FixtureX, "X:", Kind::Edit},
                     {F::FixtureY, "Y:", Kind::Edit},
                     {F::FixtureZ, "Z:", Kind::Edit},
                     {F::FixtureW, "W:", Kind::Edit},
                     {F::FixtureU, "U:", Kind::Edit}});
    auto* spindles = new QGroupBox("Spindle To Use", fixtureBox);
    spindles->setObjectName("spindleGroup");
    auto* spindleGrid = new QGridLayout(spindles);
    addFields(spindleGrid, 0, {{F::LeftSpindle, "Left Only:", Kind::List}, {F::RightSpindle, "Right Only:", Kind::List}});
    fixture->addWidget(spindles, row++, 0, 1, 3);
    auto* addFix = PlainButton("Add Fix", "addFixtureButton", fixtureBox);
    auto* deleteFix = PlainButton("Delete Fix", "deleteFixtureButton", fixtureBox);
    fixture->addWidget(addFix, row, 0);
    fixture->addWidget(deleteFix, row++, 1);
    QGridLayout* pins = group("Fixture Pins", this, fixtureColumn, "pinsGroup");
    addFields(pins, 0,
              {{F::PinFirst, "First:", Kind::Edit},
               {F::PinSecond, "Second:", Kind::Edit},
               {F::PinSpacing, "Spacing:", Kind::Edit},
               {F::SafeDistance, "Safe Distance:", Kind::Edit}});
    fixtureColumn->addStretch();

    // ---- The machine
    auto* machineColumn = new QVBoxLayout;
    QGridLayout* table = group("Table Size", this, machineColumn, "tableGroup");
    addFields(table, 0,
              {{F::TableXStart, "X Start:", Kind::Edit},
               {F::TableYStart, "Y Start:", Kind::Edit},
               {F::TableWidth, "Width:", Kind::Edit},
               {F::TableHeight, "Height:", Kind::Edit},
               {F::TableBorder, "Border:", Kind::Edit}});
    QGridLayout* home = group("Home Positions", this, machineColumn, "homeGroup");
    addFields(home, 0, {{F::HomeX, "X:", Kind::Edit}, {F::HomeU, "U:", Kind::Edit}});
    QGridLayout* end = group("File Complete - End Axis Position", this, machineColumn, "endGroup");
    addFields(end, 0, {{F::EndX, "X:", Kind::Edit}, {F::EndY, "Y:", Kind::Edit}, {F::EndU, "U:", Kind::Edit}});
    // Row 3 is written out because the three fields above occupy rows 0 to 2. Another field in
    // this group means moving the check box down as well.
    end->addWidget(addCheck(SetupCheck::UseEndY, "Use End Y", "useEndY"), 3, 0, 1, 2);
    auto* runBox = new QGroupBox("Action on Run", this);
    runBox->setObjectName("runActionGroup");
    auto* runLayout = new QHBoxLayout(runBox);
    m_minimize = new QRadioButton("Minimize", runBox);
    m_minimize->setObjectName("minimizeOnRun");
    m_close = new QRadioButton("Close", runBox);
    m_close->setObjectName("closeOnRun");
    // A QButtonGroup is exclusive by default, so choosing one button clears the other. That is why
    // pullFields needs to read only m_close.
    auto* runGroup = new QButtonGroup(runBox);
    runGroup->addButton(m_minimize);
    runGroup->addButton(m_close);
    runLayout->addWidget(m_minimize);
    runLayout->addWidget(m_close);
    machineColumn->addWidget(runBox);
    machineColumn->addStretch();

    // ---- Commands, folders, switches and the password, across the dialog
    auto* general = new QGridLayout;
    // This grid is not installed on a widget yet, so its parentWidget() is null and addField falls
    // back to the dialog as owner.
    row = addFields(general, 0,
                    {{F::StartCommand, "Auxiliary Start Command:", Kind::Edit},
                     {F::EndCommand, "Auxiliary End Command:", Kind::Edit},
                     {F::AutorunPath, "AutoRun Path:", Kind::Edit},
                     {F::InstallPath, "Install Path:", Kind::Edit},
                     {F::ControllerPath, "Controller Path:", Kind::Edit},
                     {F::MachineType, "Machine Type:", Kind::List}});
    general->addWidget(addCheck(SetupCheck::PrintLabels, "Print Labels", "printLabels"), row++, 0, 1, 2);
    general->addWidget(addCheck(SetupCheck::VacuumZones, "Programmatically Controlled Vacuum Zones", "vacuumZones"),
                       row++, 0, 1, 2);
    general->addWidget(addCheck(SetupCheck::UsePassword, "Use Password", "usePassword"), row++, 0, 1, 2);
    // Must come before the m_edits lookups below, which dereference the line edit registered here.
    addField(general, row++, F::Password, "Password:", Kind::Edit);
    // The entry is only ever for a new password: the stored one is a digest and is never
    // shown. The line under it says what OK will do with the stored one.
    m_edits[F::Password]->setEchoMode(QLineEdit::Password);
    m_edits[F::Password]->setPlaceholderText("new password");
    // This label is in neither m_edits nor m_lists, so pullFields never reads it and pushFields
    // sets its text in a separate step.
    m_passwordStatus = new QLabel(this);
    m_passwordStatus->setObjectName(objectNameOf(F::PasswordStatus));
    m_clearPassword = PlainButton("Clear Password", "clearPasswordButton", this);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(m_passwordStatus, 1);
    passwordRow->addWidget(m_clearPassword);
    general->addLayout(passwordRow, row++, 1);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("okButton");
    // Enter presses a dialog's default button, so Enter in a line edit runs the OK handler below.
    ok->setDefault(true);
    auto* cancel = PlainButton("Cancel", "cancelButton", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* columns = new QHBoxLayout;
    columns->addLayout(materialColumn);
    columns->addLayout(fixtureColumn);
    columns->addLayout(machineColumn);
    // The fields scroll when the screen is too small for them (1024 x 768); OK and
    // Cancel stay in view beneath them.
    auto* fields = new QWidget;
    // Made without a parent; setWidget at the end of the constructor gives it to the scroll area,
    // which then owns it.
    fields->setObjectName("setupFields");
    auto* fieldsLayout = new QVBoxLayout(fields);
    // fieldsLayout is already installed on fields, so adding a layout to it makes that layout's
    // widgets children of fields, including those created with the dialog as parent.
    fieldsLayout->addLayout(columns);
    fieldsLayout->addLayout(general);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("setupScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the fields widen with the dialog; otherwise they would keep their own size inside the
    // scroll area.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);

    // ---- Events
    for (SetupField list : {F::MaterialName, F::FixtureName}) {
        // pushFields refills these lists and sets their index, which emits this signal too.
        // Without the m_pushing test, handle would start again in the middle of a push and pull
        // half-updated widgets into the controller. The other lists have no handler; their choice
        // is picked up by the next pullFields.
        connect(m_lists[list], &QComboBox::currentIndexChanged, this, [this, list](int) {
            if (!m_pushing)
                handle([this, list] { m_controller->selectionChanged(list); });
        });
    }
    // handle pulls the widgets first, so the controller already has the name typed in the list
    // when it adds an entry.
    connect(addMat, &QPushButton::clicked, this, [this] { handle([this] { m_controller->addMaterial(); }); });
    connect(deleteMat, &QPushButton::clicked, this, [this] { handle([this] { m_controller->deleteMaterial(); }); });
    connect(addFix, &QPushButton::clicked, this, [this] { handle([this] { m_controller->addFixture(); }); });
    connect(deleteFix, &QPushButton::clicked, this, [this] { handle([this] { m_controller->deleteFixture(); }); });
    // clicked is not emitted by setChecked, so the check boxes need no m_pushing test when
    // pushFields sets them.
    connect(m_checks[SetupCheck::UseEndY], &QCheckBox::clicked, this,
            [this](bool on) { handle([this, on] { m_controller->useEndYClicked(on); }); });
    connect(m_checks[SetupCheck::PrintLabels], &QCheckBox::clicked, this,
            [this](bool on) { handle([this, on] { m_controller->printLabelsClicked(on); }); });
    connect(m_checks[SetupCheck::VacuumZones], &QCheckBox::clicked, this, [this](bool on) {
        bool openCommands = false;
        // handle runs the call before it returns, so capturing the local by reference works. The
        // second dialog opens only afterwards, when the widgets already show the controller's
        // answer, and not in the middle of an update.
        handle([this, on, &openCommands] { openCommands = m_controller->vacuumZonesClicked(on); });
        if (openCommands) {
            // This dialog is handed the session's setup, not the controller's fields, and the
            // result of exec() is not used.
            CVacuumZoneDlg commands(m_session.setup, this);
            commands.exec();
        }
    });
    connect(m_clearPassword, &QPushButton::clicked, this,
            [this] { handle([this] { m_controller->clearPasswordClicked(); }); });
    connect(ok, &QPushButton::clicked, this, [this] {
        bool saved = false;
        // When ok() returns false the dialog stays open, and handle has already refreshed the
        // fields and moved the focus to the one the controller named, if it named one.
        handle([this, &saved] { saved = m_controller->ok(); });
        if (saved)
            accept();
    });
    // No pullFields here: whatever was typed since the last handled event never reaches the
    // controller.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // open() comes before the push, which copies the controller's fields into the widgets. The
    // signals are connected by now, so this first push relies on m_pushing too.
    m_controller->open();
    pushFields();

    // The widgets above were made with the dialog as their parent; the scroll area takes
    // them over now that they are laid out.
    scroll->setWidget(fields);
    // Comes after pushFields because hidden fields take no room in the size hint.
    fitToScreen(fields);
}

// std::unique_ptr needs the complete types of the operator and the controller to delete them, and
// both are known in this file.
CSetupDlg::~CSetupDlg() = default;

// Each dimension is capped on its own. With a free screen area of 1024 x 768 the limit is 1004 x
// 708, so fields wanting 1100 x 600 give 1140 x 680 and a dialog of 1004 x 680.
void CSetupDlg::fitToScreen(QWidget* fields)
{
    // As large as the fields want, but never past the screen: at 1024 x 768 the dialog
    // scrolls rather than putting OK and Cancel off-screen.
    QSize wanted = fields->sizeHint() + QSize(40, 80);
    // Uses the parent's screen so that the limit fits the monitor the program is on. With no
    // screen at all the size stays uncapped.
    if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
        wanted = wanted.boundedTo(screen->availableGeometry().size() - QSize(20, 60));
    resize(wanted);
}

// Returns the row after the last field: starting at 8 with two fields gives 10. An empty list
// returns row unchanged. The parameter is a copy, so a caller placing more below must take the
// result.
int CSetupDlg::addFields(QGridLayout* grid, int row, std::initializer_list<FieldRow> fields)
{
    for (const FieldRow& field : fields)
        addField(grid, row++, field.id, field.label, field.kind);
    return row;
}

// Registering the control in m_edits or m_lists is what makes pullFields and pushFields cover it;
// no other wiring is needed for its value. Each id may be added once only: a second control would
// replace the first in the map and leave it on screen, no longer updated.
void CSetupDlg::addField(QGridLayout* grid, int row, SetupField id, const char* label, Kind kind)
{
    QWidget* owner = grid->parentWidget() ? grid->parentWidget() : this;
    auto* caption = new QLabel(label, owner);
    caption->setObjectName(QString(objectNameOf(id)) + "Label");
    m_labels[id] = caption;
    grid->addWidget(caption, row, 0);
    QWidget* control = nullptr;
    if (kind == Kind::Edit) {
        auto* edit = new QLineEdit(owner);
        m_edits[id] = edit;
        control = edit;
    } else {
        auto* combo = new QComboBox(owner);
        if (kind == Kind::EditableList) {
            // A new entry's name is typed here; no completion, so what is typed is what
            // Add takes.
            combo->setEditable(true);
            // Otherwise Enter would append the typed text to the items, which are meant to match
            // the controller's list.
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setCompleter(nullptr);
        }
        m_lists[id] = combo;
        control = combo;
    }
    control->setObjectName(objectNameOf(id));
    caption->setBuddy(control);
    grid->addWidget(control, row, 1);
    if (const char* unit = unitOf(id)) {
        auto* unitLabel = new QLabel(unit, owner);
        unitLabel->setObjectName(QString(objectNameOf(id)) + "Unit");
        m_units[id] = unitLabel;
        grid->addWidget(unitLabel, row, 2);
    }
}

// Only creates and registers the check box; the caller has to place it in a layout.
QCheckBox* CSetupDlg::addCheck(SetupCheck id, const char* text, const char* name)
{
    auto* check = new QCheckBox(text, this);
    check->setObjectName(name);
    m_checks[id] = check;
    return check;
}

// pushFields asks only for ids in m_labels, which addField registers together with a control.
// handle passes whatever field the controller names, so it tests the result for null.
QWidget* CSetupDlg::fieldWidget(SetupField id) const
{
    return FieldWidget(m_edits, m_lists, id);
}

// Copies the registered controls as they stand, without checking or converting the text, so
// judging the input is left to the controller.
void CSetupDlg::pullFields()
{
    for (const auto& [id, edit] : m_edits)
        m_controller->field(id).text = edit->text().toStdString();
    for (const auto& [id, combo] : m_lists) {
        FieldState& state = m_controller->field(id);
        state.text = combo->currentText().toStdString();
        const int index = combo->currentIndex();
        // A name typed by hand that is not the entry's own text selects no entry.
        state.selection = index >= 0 && combo->itemText(index) == combo->currentText() ? index : -1;
    }
    for (const auto& [id, check] : m_checks)
        m_controller->setChecked(id, check->isChecked());
    // CloseOnRun is shown by two radio buttons, not a check box in m_checks, so it is copied
    // separately.
    m_controller->setChecked(SetupCheck::CloseOnRun, m_close->isChecked());
}

// The reverse of pullFields, which also applies what the widgets cannot decide themselves: list
// items, visibility and whether the password can be cleared.
void CSetupDlg::pushFields()
{
    m_pushing = true;
    for (const auto& [id, edit] : m_edits) {
        const QString text = QString::fromStdString(m_controller->field(id).text);
        // setText moves the cursor to the end and drops the undo history, so an unchanged field is
        // left alone.
        if (edit->text() != text)
            edit->setText(text);
    }
    for (const auto& [id, combo] : m_lists) {
        const FieldState& state = m_controller->field(id);
        // The order matters: the index refers to the new items, and setting it replaces the text
        // of an editable list. A typed name that matches no entry (selection -1) would be lost if
        // it were not put back last.
        SetComboItems(combo, state.items);
        combo->setCurrentIndex(state.selection);
        const QString text = QString::fromStdString(state.text);
        if (combo->isEditable() && combo->currentText() != text)
            combo->setEditText(text);
    }
    // Caption, control and unit are shown or hidden together, so a hidden field leaves no part of
    // its row behind.
    for (const auto& [id, label] : m_labels) {
        const FieldState& state = m_controller->field(id);
        label->setVisible(state.visible);
        fieldWidget(id)->setVisible(state.visible);
        // A hidden field's unit goes with it (no lone "in" row).
        if (auto unit = m_units.find(id); unit != m_units.end())
            unit->second->setVisible(state.visible);
    }
    for (const auto& [id, check] : m_checks)
        check->setChecked(m_controller->checked(id));
    const bool close = m_controller->checked(SetupCheck::CloseOnRun);
    // An exclusive group refuses to uncheck its checked button directly. Going from Close to
    // Minimize, the first call has no effect and checking m_minimize then clears m_close.
    m_close->setChecked(close);
    m_minimize->setChecked(!close);
    m_passwordStatus->setText(QString::fromStdString(m_controller->field(SetupField::PasswordStatus).text));
    m_clearPassword->setEnabled(m_controller->canClearPassword());
    m_pushing = false;
}

// Event is a callable without arguments that makes one controller call. Pulling first lets that
// call see what is on screen; pushing afterwards shows everything it changed, not just the field
// that was clicked. The focus comes last, once the push has made the target visible if it was
// hidden. A controller call made outside handle would work on old values, and its changes would
// not show.
template <typename Event>
void CSetupDlg::handle(Event event)
{
    pullFields();
    event();
    pushFields();
    if (const std::optional<SetupField> focus = m_controller->takeFocus()) {
        if (QWidget* widget = fieldWidget(*focus))
            widget->setFocus();
    }
}

} // namespace torvelix
