#include "pages/SetupDialogController.h"

#include "settings/Password.h"
#include "shared/FieldChecks.h"
#include "shared/PageSession.h"
#include "util/CText.h"
#include "util/IndexIn.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace torvelix {

namespace {

std::string RealText(float value)
{
    return CFormat("%.3f", static_cast<double>(value));
}

std::string IntegerText(int value)
{
    return CFormat("%d", value);
}

// A list with its entries, one of them (or none) selected, and the selected text shown.
void FillList(FieldState& list, std::vector<std::string> items, int selection)
{
    list.items = std::move(items);
    list.selection = IndexIn(selection, list.items.size()) ? selection : -1;
    list.text = list.selection >= 0 ? list.items[static_cast<std::size_t>(list.selection)] : std::string();
}

// The longest name a settings line holds.
constexpr std::size_t kMaxNameLength = 27;

} // namespace

SetupDialogController::SetupDialogController(PageSession& session, Operator& op)
    : m_session(session)
    , m_operator(op)
{
    field(SetupField::MachineType).visible = false; // kept, but not offered
    field(SetupField::PasswordStatus).enabled = false;
}

int SetupDialogController::currentMaterial() const
{
    return m_session.pages.setupMaterial;
}

// ------------------------------------------------------------------------------ filling

void SetupDialogController::open()
{
    m_currentFixture = 0;
    // The material shown last time, as long as it still exists.
    if (!IndexIn(m_session.pages.setupMaterial, m_session.stringer.materials.size()))
        m_session.pages.setupMaterial = 0;
    m_clearPassword = false;
    m_previewDue = false;
    m_focus.reset();
    fill();
}

void SetupDialogController::fill()
{
    const StringerSettings& s = m_session.stringer;
    const MachineSetup& m = m_session.setup;

    // With no material or fixture yet, the fields show what a new one would start with.
    const int materialIndex = currentMaterial();
    const bool haveMaterial = IndexIn(materialIndex, s.materials.size());
    const Material material = haveMaterial ? s.materials[static_cast<std::size_t>(materialIndex)] : Material{};
    std::vector<std::string> names;
    for (const Material& entry : s.materials)
        names.push_back(entry.name);
    FillList(field(SetupField::MaterialName), std::move(names), haveMaterial ? materialIndex : -1);
    FillList(field(SetupField::Drill), {"YES", "NO"}, material.drill == 0 ? 0 : 1);
    field(SetupField::MaterialWidth).text = RealText(material.width);
    field(SetupField::MaterialThickness).text = RealText(material.thickness);
    field(SetupField::FinishedThickness).text = RealText(material.finishedThickness);
    field(SetupField::Skin).text = RealText(material.skin);
    field(SetupField::RoutingFeed).text = IntegerText(material.routingFeed);
    field(SetupField::NoseFeed).text = IntegerText(material.noseFeed);
    field(SetupField::CutoffFeed).text = IntegerText(material.cutoffFeed);
    field(SetupField::MitreFeed).text = IntegerText(material.mitreFeed);
    field(SetupField::VerticalFeed).text = IntegerText(material.verticalFeed);
    field(SetupField::CutoffPasses).text = IntegerText(material.cutoffPasses);
    field(SetupField::MitrePasses).text = IntegerText(material.mitrePasses);
    field(SetupField::OffsetPasses).text = IntegerText(material.offsetPasses);
    field(SetupField::DrillPecks).text = IntegerText(material.drillPecks);

    field(SetupField::StartCommand).text = m.startCommand;
    field(SetupField::EndCommand).text = m.endCommand;

    const bool haveFixture = IndexIn(m_currentFixture, s.fixtures.size());
    const Fixture fixture = haveFixture ? s.fixtures[static_cast<std::size_t>(m_currentFixture)] : Fixture{};
    names.clear();
    for (const Fixture& entry : s.fixtures)
        names.push_back(entry.name);
    FillList(field(SetupField::FixtureName), std::move(names), haveFixture ? m_currentFixture : -1);
    FillList(field(SetupField::LeftSpindle), {"Z", "W"}, fixture.leftSpindle == 0 ? 0 : 1);
    FillList(field(SetupField::RightSpindle), {"Z", "W"}, fixture.rightSpindle == 0 ? 0 : 1);
    field(SetupField::FixtureX).text = RealText(fixture.x);
    field(SetupField::FixtureY).text = RealText(fixture.y);
    field(SetupField::FixtureZ).text = RealText(fixture.z);
    field(SetupField::FixtureW).text = RealText(fixture.w);
    field(SetupField::FixtureU).text = RealText(fixture.u);

    field(SetupField::TableXStart).text = RealText(m.tableX);
    field(SetupField::TableYStart).text = RealText(m.tableY);
    field(SetupField::TableWidth).text = RealText(m.tableW);
    field(SetupField::TableHeight).text = RealText(m.tableH);
    field(SetupField::TableBorder).text = RealText(m.tableB);
    field(SetupField::HomeX).text = RealText(m.homeX);
    field(SetupField::HomeU).text = RealText(m.homeU);
    field(SetupField::EndX).text = RealText(m.endX);
    // End Y is filled even while hidden: a save reads it, and an empty field would store 0.
    field(SetupField::EndY).text = RealText(m.endY);
    field(SetupField::EndU).text = RealText(m.endU);
    field(SetupField::AutorunPath).text = m.autorunPath;
    field(SetupField::InstallPath).text = m.installPath;
    field(SetupField::ControllerPath).text = m.controllerPath;
    FillList(field(SetupField::MachineType), {"Type 1", "Type 2", "Type 3"}, m.machineType);
    field(SetupField::PinFirst).text = RealText(s.pins.first);
    field(SetupField::PinSecond).text = RealText(s.pins.second);
    field(SetupField::PinSpacing).text = RealText(s.pins.spacing);
    field(SetupField::SafeDistance).text = RealText(s.pins.safeDistance);
    field(SetupField::Clearance).text = RealText(s.clearance);

    setChecked(SetupCheck::CloseOnRun, m.runAction != 0);
    setChecked(SetupCheck::UsePassword, m.usePassword != 0);
    // The stored password is a digest and is never shown: the entry is for a new one.
    field(SetupField::Password).text.clear();
    fillPasswordStatus();
    setChecked(SetupCheck::UseEndY, m.useYPos != 0);
    field(SetupField::EndY).visible = m.useYPos != 0;
    if (m.useYPos != 0)
        field(SetupField::EndY).text = CFormat("%.4f", static_cast<double>(m.endY));
    setChecked(SetupCheck::PrintLabels, m.printLabels != 0);
    setChecked(SetupCheck::VacuumZones, m.vac != 0);
}

void SetupDialogController::fillPasswordStatus()
{
    FieldState& status = field(SetupField::PasswordStatus);
    if (m_clearPassword)
        status.text = "The stored password is removed when you press OK.";
    else if (!m_session.setup.password.empty())
        status.text = "A password is stored. Leave the entry empty to keep it.";
    else
        status.text = "No password is stored.";
}

// -------------------------------------------------------------------------------- saving

bool SetupDialogController::refuseField(SetupField id, std::string message)
{
    // The field keeps what was typed, for the operator to mend, and the setting keeps its
    // last good value: a Cancel or the exit save never stores a 0 made from bad text.
    m_operator.message(message);
    m_focus = id;
    return false;
}

bool SetupDialogController::readReal(SetupField id, const char* name, bool isSigned, float& target, Limit limit)
{
    // Every real of the dialog is a length: inches as decimals or fractions.
    const std::optional<double> value = ReadInchesText(field(id).text);
    if (!value || (!isSigned && *value < 0.0))
        return refuseField(id, CFormat(isSigned ? kNumberMessage : kPositiveNumberMessage, name));
    if (!InRange(limit, *value))
        return refuseField(id, OutOfRangeMessage(name, limit));
    target = ToFloat(*value);
    return true;
}

bool SetupDialogController::readInteger(SetupField id, const char* name, bool isSigned, int& target, Limit limit)
{
    const std::string& text = field(id).text;
    if (!CheckNumberText(text, isSigned))
        return refuseField(id, CFormat(isSigned ? kNumberMessage : kPositiveNumberMessage, name));
    if (!InRange(limit, CAtof(text.c_str())))
        return refuseField(id, OutOfRangeMessage(name, limit));
    target = CAtoi(text.c_str());
    return true;
}

bool SetupDialogController::checkFolder(SetupField id, std::string& target, const char* message, bool emptyAllowed)
{
    target = field(id).text; // kept even when it names no folder
    if (emptyAllowed && target.empty())
        return true;
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::path(target), error))
        return true;
    m_operator.message(message);
    m_focus = id;
    return false;
}

bool SetupDialogController::save()
{
    StringerSettings& s = m_session.stringer;
    MachineSetup& m = m_session.setup;
    constexpr bool kAnySign = true;
    constexpr bool kPositive = false;

    // 1. The current material's values. With no material yet they are checked but have
    //    nowhere to go (Add Mat stores them into the new one).
    Material scratchMaterial;
    const int materialIndex = currentMaterial();
    Material& material = IndexIn(materialIndex, s.materials.size())
        ? s.materials[static_cast<std::size_t>(materialIndex)]
        : scratchMaterial;
    if (!readReal(SetupField::MaterialWidth, "Material Width", kPositive, material.width, Limit::BoardWidth)
        || !readReal(SetupField::MaterialThickness, "Material Thickness", kPositive, material.thickness, Limit::Thickness)
        || !readInteger(SetupField::RoutingFeed, "Routing Feed Rate", kPositive, material.routingFeed, Limit::Feed)
        || !readInteger(SetupField::CutoffFeed, "Cut Off Feed Rate", kPositive, material.cutoffFeed, Limit::Feed)
        || !readInteger(SetupField::MitreFeed, "Miter Feed Rate", kPositive, material.mitreFeed, Limit::Feed)
        || !readInteger(SetupField::NoseFeed, "Nose Feed Rate", kPositive, material.noseFeed, Limit::Feed)
        || !readInteger(SetupField::VerticalFeed, "Vertical Axes Feedrate", kPositive, material.verticalFeed, Limit::Feed)
        || !readInteger(SetupField::CutoffPasses, "Cut Off Passes", kPositive, material.cutoffPasses, Limit::Passes)
        || !readInteger(SetupField::MitrePasses, "Miter Rise Passes", kPositive, material.mitrePasses, Limit::Passes)
        || !readInteger(SetupField::OffsetPasses, "Offset Passes", kPositive, material.offsetPasses, Limit::Passes)
        || !readInteger(SetupField::DrillPecks, "Drill Peck Passes", kPositive, material.drillPecks, Limit::Passes)
        || !readReal(SetupField::FinishedThickness, "Material to Leave", kPositive, material.finishedThickness, Limit::Thickness)
        || !readReal(SetupField::Skin, "Skin to Leave", kPositive, material.skin, Limit::Skin))
        return false;

    // 2. Holes are drilled only for "YES".
    material.drill = field(SetupField::Drill).text == "YES" ? 0 : 1;

    // 3. The current fixture: positions of either sign, then the heads. The messages name
    //    the fixture's field as the dialog shows it beside the fixture list.
    Fixture scratchFixture;
    Fixture& fixture = IndexIn(m_currentFixture, s.fixtures.size())
        ? s.fixtures[static_cast<std::size_t>(m_currentFixture)]
        : scratchFixture;
    if (!readReal(SetupField::FixtureX, "Fixture X", kAnySign, fixture.x, Limit::TablePosition)
        || !readReal(SetupField::FixtureY, "Fixture Y", kAnySign, fixture.y, Limit::TablePosition)
        || !readReal(SetupField::FixtureZ, "Fixture Z", kAnySign, fixture.z, Limit::TablePosition)
        || !readReal(SetupField::FixtureW, "Fixture W", kAnySign, fixture.w, Limit::TablePosition)
        || !readReal(SetupField::FixtureU, "Fixture U", kAnySign, fixture.u, Limit::TablePosition))
        return false;
    fixture.leftSpindle = field(SetupField::LeftSpindle).text == "Z" ? 0 : 1;
    fixture.rightSpindle = field(SetupField::RightSpindle).text == "Z" ? 0 : 1;

    // 4. The entries the lists show become the current ones. A name typed by hand
    //    selects no entry: the current one stays (an index that names nothing would
    //    show and store nothing on the next opening).
    if (const int selected = field(SetupField::MaterialName).selection; IndexIn(selected, s.materials.size()))
        m_session.pages.setupMaterial = selected;
    if (const int selected = field(SetupField::FixtureName).selection; IndexIn(selected, s.fixtures.size()))
        m_currentFixture = selected;

    // 5. The table, home and end positions: machine coordinates, of either sign (a head
    //    parked left of the table's zero is at a negative X).
    if (!readReal(SetupField::TableXStart, "X Start", kAnySign, m.tableX, Limit::TablePosition)
        || !readReal(SetupField::TableYStart, "Y Start", kAnySign, m.tableY, Limit::TablePosition)
        || !readReal(SetupField::TableWidth, "Width", kPositive, m.tableW, Limit::TableSize)
        || !readReal(SetupField::TableHeight, "Height", kPositive, m.tableH, Limit::TableSize)
        || !readReal(SetupField::HomeX, "X Home Position", kAnySign, m.homeX, Limit::TablePosition)
        || !readReal(SetupField::HomeU, "U Home Position", kAnySign, m.homeU, Limit::TablePosition)
        || !readReal(SetupField::EndX, "End X Position", kAnySign, m.endX, Limit::TablePosition)
        || !readReal(SetupField::EndY, "End Y Position", kAnySign, m.endY, Limit::TablePosition)
        || !readReal(SetupField::EndU, "End U Position", kAnySign, m.endU, Limit::TablePosition)
        || !readReal(SetupField::TableBorder, "Border", kPositive, m.tableB, Limit::TableSize))
        return false;

    // 6. The auxiliary commands, as typed.
    m.startCommand = field(SetupField::StartCommand).text;
    m.endCommand = field(SetupField::EndCommand).text;

    // 7. The folders. An empty AutoRun Path is taken: it is the setting that makes every
    //    Run ask for its program file, and refusing it would keep a dialog filled with
    //    that setting from ever closing with OK.
    if (!checkFolder(SetupField::InstallPath, m.installPath, kInstallPathMessage, false)
        || !checkFolder(SetupField::AutorunPath, m.autorunPath, kAutorunPathMessage, true)
        || !checkFolder(SetupField::ControllerPath, m.controllerPath, kControllerPathMessage, false))
        return false;

    // 8. The pins.
    if (!readReal(SetupField::PinFirst, "First Pin", kPositive, s.pins.first, Limit::TablePosition)
        || !readReal(SetupField::PinSecond, "Second Pin", kPositive, s.pins.second, Limit::TablePosition)
        || !readReal(SetupField::PinSpacing, "Pin Spacing", kPositive, s.pins.spacing, Limit::PinSpacing))
        return false;

    // 9. The safe distance: a text that is no positive number is passed over. A distance
    //    under an inch is refused and NOT stored: the pin avoidance must never run with
    //    a distance the dialog has just called too small (a Cancel would keep it).
    if (const std::string& text = field(SetupField::SafeDistance).text; CheckNumberText(text, false)) {
        const float distance = ToFloat(CAtof(text.c_str()));
        if (!InRange(Limit::SafeDistance, distance))
            return refuseField(SetupField::SafeDistance, OutOfRangeMessage("Minimum Distance to Pin", Limit::SafeDistance));
        if (distance < 1.0f) {
            m_operator.message(kSafeDistanceMessage);
            m_focus = SetupField::SafeDistance;
            return false;
        }
        s.pins.safeDistance = distance;
    }

    // 10. The clearance over the board.
    if (!readReal(SetupField::Clearance, "Clearance", kPositive, s.clearance, Limit::Clearance))
        return false;

    // 11. Action on Run and the machine type (a type the list cannot show is kept).
    m.runAction = checked(SetupCheck::CloseOnRun) ? 1 : 0;
    if (const int type = field(SetupField::MachineType).selection; type >= 0)
        m.machineType = type;

    // 12. The table may have changed: the preview pane is to be drawn anew.
    m_previewDue = true;

    // 13. A typed password becomes the stored digest; an empty entry keeps the stored
    //     one, unless "Clear Password" asked for it to go.
    if (const std::string& typed = field(SetupField::Password).text; !typed.empty()) {
        m.password = DigestPassword(typed);
        m_clearPassword = false;
    } else if (m_clearPassword) {
        m.password.clear();
        m_clearPassword = false;
    }
    fillPasswordStatus();
    m.usePassword = checked(SetupCheck::UsePassword) ? 1 : 0;
    m.vac = checked(SetupCheck::VacuumZones) ? 1 : 0;
    return true;
}

// -------------------------------------------------------------------------------- events

void SetupDialogController::selectionChanged(SetupField)
{
    // The values shown belong to the entry shown until now: they are stored first.
    save();
    fill();
}

bool SetupDialogController::acceptNewName(const std::string& name, std::size_t count, std::size_t limit,
                                          const char* what)
{
    // stringer.ini holds at most 20 entries of each list, each name within quotes on one
    // line: a longer list, a longer name or a quote or bracket in it would not read back.
    std::string text;
    if (count >= limit) {
        text = CFormat("No more than %zu %ss can be kept. Delete one before adding another.", limit, what);
    } else if (name.empty()) {
        text = CFormat("Type the name of the new %s first.", what);
    } else if (name.size() > kMaxNameLength) {
        text = CFormat("A %s name may have at most %zu characters.", what, kMaxNameLength);
    } else if (name.find_first_of("\"[") != std::string::npos) {
        text = CFormat("A %s name may not contain \" or [.", what);
    }
    if (text.empty())
        return true;
    m_operator.message(text);
    return false;
}

template <typename Entry>
void SetupDialogController::addEntry(std::vector<Entry>& entries, SetupField list, std::size_t limit,
                                     const char* what, int& selection)
{
    FieldState& names = field(list);
    const std::string name = names.text;
    if (!acceptNewName(name, entries.size(), limit, what)) {
        m_focus = list;
        return;
    }
    // The new entry goes at the end of the list; the values on screen become its values.
    Entry added;
    added.name = name;
    entries.push_back(added);
    const int index = static_cast<int>(entries.size()) - 1;
    names.items.push_back(name);
    names.selection = index;
    selection = index;
    save();
    fill();
}

template <typename Entry>
void SetupDialogController::deleteSelected(std::vector<Entry>& entries, SetupField list, const char* noneMessage,
                                           const char* unselectedMessage, const char* question, int& selection)
{
    if (entries.empty()) {
        m_operator.message(noneMessage);
        return;
    }
    // A name typed by hand names no entry: nothing is deleted, and the operator is told.
    const int selected = field(list).selection;
    if (!IndexIn(selected, entries.size())) {
        m_operator.message(unselectedMessage);
        m_focus = list;
        return;
    }
    if (!m_operator.askYesNo(question))
        return;
    entries.erase(entries.begin() + selected);
    selection = 0;
    fill();
}

void SetupDialogController::addMaterial()
{
    addEntry(m_session.stringer.materials, SetupField::MaterialName, kMaxMaterials, "material",
             m_session.pages.setupMaterial);
}

void SetupDialogController::addFixture()
{
    addEntry(m_session.stringer.fixtures, SetupField::FixtureName, kMaxFixtures, "fixture", m_currentFixture);
}

void SetupDialogController::deleteMaterial()
{
    deleteSelected(m_session.stringer.materials, SetupField::MaterialName, kNoMaterialsMessage,
                   "No material is selected. Choose the material to delete from the Name list.",
                   kDeleteMaterialQuestion, m_session.pages.setupMaterial);
}

void SetupDialogController::deleteFixture()
{
    deleteSelected(m_session.stringer.fixtures, SetupField::FixtureName, kNoFixturesMessage,
                   "No fixture is selected. Choose the fixture to delete from the Positions list.",
                   kDeleteFixtureQuestion, m_currentFixture);
}

void SetupDialogController::useEndYClicked(bool on)
{
    m_session.setup.useYPos = on ? 1 : 0;
    setChecked(SetupCheck::UseEndY, on);
    FieldState& endY = field(SetupField::EndY);
    endY.visible = on;
    if (on)
        endY.text = CFormat("%.4f", static_cast<double>(m_session.setup.endY));
}

void SetupDialogController::printLabelsClicked(bool on)
{
    m_session.setup.printLabels = on ? 1 : 0;
    setChecked(SetupCheck::PrintLabels, on);
}

bool SetupDialogController::vacuumZonesClicked(bool on)
{
    m_session.setup.vac = on ? 1 : 0;
    setChecked(SetupCheck::VacuumZones, on);
    return on;
}

void SetupDialogController::clearPasswordClicked()
{
    if (!canClearPassword())
        return;
    m_clearPassword = true;
    field(SetupField::Password).text.clear();
    fillPasswordStatus();
}

bool SetupDialogController::canClearPassword() const
{
    return !m_session.setup.password.empty() && !m_clearPassword;
}

std::optional<SetupField> SetupDialogController::takeFocus()
{
    std::optional<SetupField> focus = m_focus;
    m_focus.reset();
    return focus;
}

} // namespace torvelix
